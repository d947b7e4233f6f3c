#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace oska::glimmora::ui
{
// The pool as a row of 16:9 thumbnails under the picture: numbered, with a video's
// length or the reason a clip has no picture. A click shows a clip at once, the wheel
// scrolls the row, the right button opens the clip menu (show, move, remove, empty,
// show in the file manager), and every change of the list is one named undo step.
// The clip on screen is outlined. The strip keeps no copy of the pool: every paint,
// click and wheel turn reads it afresh through the door.
class PoolStrip : public juce::Component,
                  public juce::SettableTooltipClient
{
public:
    // Where the thumbnails sit in a strip of a size, scrolled left by some pixels.
    struct Geometry
    {
        float width = 0.0f, height = 0.0f, scroll = 0.0f;

        float thumbHeight() const noexcept { return height - 8.0f; }
        float thumbWidth() const noexcept { return thumbHeight() * 16.0f / 9.0f; }
        float pitch() const noexcept { return thumbWidth() + 6.0f; }
        float left (int clip) const noexcept { return pitch() * (float) clip + 4.0f - scroll; }

        // The clip of `count` under the point, -1 in a gap, above or below the row.
        int clipAt (juce::Point<float> p, int count) const noexcept;
        // How far the wheel may scroll a row of `count` clips.
        float scrollLimit (int count) const noexcept;
    };

    // The menu's items.
    enum MenuItem
    {
        showNow = 1,
        moveLeft = 2,
        moveRight = 3,
        removeClip = 4,
        emptyPool = 5,
        showInFolder = 6
    };

    explicit PoolStrip (EditorDoor& door);
    ~PoolStrip() override;

    // The tick's write: the clip the picture shows now (-1 none); repaints when it changed.
    void setShown (int clip);
    int getShown() const noexcept { return shown; }
    float getScroll() const noexcept { return scroll; }
    Geometry geometry() const noexcept;

    // The text of a clip's number band: "03", and for a video two spaces and its length
    // ("03  12.5 s").
    static juce::String bandText (int clip, const Media* media);

    // The clip menu of a clip, as the current pool makes it.
    juce::PopupMenu clipMenu (int clip) const;
    // Opens the clip menu; its answer goes to menuChosen with the file the clip held.
    void showMenu (int clip);
    // Acts on a menu's answer, but only while the clip still holds the file the menu
    // named: a finished read or an undo may have shifted the list meanwhile.
    void menuChosen (int clip, const juce::File& named, int result);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    // Status texts; may be empty.
    std::function<void (const juce::String&)> onSay;

private:
    void say (const juce::String& text) const;
    void paintClip (juce::Graphics& g, const Geometry& at, int clip) const;

    EditorDoor& door;
    int shown = -1;
    float scroll = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PoolStrip)
};
}
