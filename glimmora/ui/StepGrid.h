#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace oska::glimmora::ui
{
// The cut sequencer's 32 steps, one page of 16 in sight beside the two page keys. A
// cell shows its step's ACTION as a letter and a fill, its CHANCE as the fill's height,
// its PICTURE as a small label, its locks as a dot, the playing step and an open lock
// edit. A click advances the ACTION, a vertical drag sets the CHANCE, a double-click
// clears the step's locks, a right-click opens the step's menu (or a page key's).
// Every change is one named undo step. Nothing of it is saved: what it shows comes
// from the parameters, the lock table and the frames the editor's tick hands it.
class StepGrid : public juce::Component
{
public:
    explicit StepGrid (EditorDoor& door);
    ~StepGrid() override;

    // The status line; may be empty.
    std::function<void (const juce::String&)> onSay;

    // What the editor's tick hands over from the newest frame (its step, -1 none, and
    // whether the transport plays) and the step under an open lock edit (-1 none).
    // Repaints when any of them moved, and at every tick while a lock edit is open (its
    // outline pulses); keeps the edited step's page in sight, else with FOLLOW on the
    // playing page. True when it repainted.
    bool showFrame (int frameStep, bool framePlaying, int lockEditStep);

    int getPage() const noexcept { return page; }
    bool isFollowing() const noexcept { return follow; }

    //==============================================================================
    // Where things are, in the grid's own space: the page column at the left (keys 1
    // and 2 above the FOLLOW bar), then 16 columns of cells above their numbers. A
    // cell takes clicks one pixel beyond its drawn edges.
    struct Geometry
    {
        float keyHeight;   // each page key's
        float cellWidth;   // one column's, gaps included
        float cellHeight;
    };
    Geometry geometry() const noexcept;
    // The drawn cell of a column 0..15.
    juce::Rectangle<float> cellArea (int column) const noexcept;
    // The step (0..31) whose cell takes a press at the point, -1 for none.
    int stepAt (juce::Point<float> point) const noexcept;
    // The page key (0 for "1", 1 for "2") under the point, -1 for none.
    int pageKeyAt (juce::Point<float> point) const noexcept;

    // The hover hint of the area under the point, sent once per kind of area.
    void hintFor (juce::Point<float> point);

    //==============================================================================
    // The menus: each built as data, handled by its result id, shown asynchronously.
    juce::PopupMenu stepMenu (int step) const;
    void stepMenuChosen (int step, int result);
    juce::PopupMenu pageMenu (int page) const;
    void pageMenuChosen (int result);
    // What a shown menu calls with its result: nothing once the grid is gone.
    std::function<void (int)> stepMenuResult (int step);
    std::function<void (int)> pageMenuResult();
    void showMenu (int step);
    void showPageMenu (int page);

    //==============================================================================
    // The ACTION names by value ("HOLD" .. "BLACK", empty outside 0..5), the letter a
    // cell shows for one (none for HOLD), and what a cell says of its PICTURE ("P12",
    // the first letters of a generator, nothing for FOLLOW).
    static juce::String actionName (int action);
    static juce::String actionLetter (int action);
    static juce::String pictureLabel (int picture, const juce::StringArray& pictureNames);

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

private:
    // A click step of the current press pair: the name it has in the history and the
    // ACTION it left behind, so that a double-click can take the pair back.
    struct ClickStep
    {
        int step;
        juce::String name;
        int actionBefore;
    };

    int lengthHeard() const;
    int actionHeard (int step) const;
    int actionRaw (int step) const;
    int pictureRaw (int step) const;
    // A row set to a value in its own units, within one gesture.
    void setRow (int row, float value);
    void say (const juce::String& text) const;

    void pressPageKey (int key);
    void advanceAction (int step);
    void unlockKeepingAction (int step);
    void endChanceGesture();
    void copyPage (int from, int to);

    void paintKeys (juce::Graphics& g, float keyHeight, int length, bool cutOn);
    void paintStep (juce::Graphics& g, int step, int length, bool cutOn, juce::StringArray& pictureNames);

    EditorDoor& door;

    int playStep = -1;      // the newest frame's step, -1 none
    int pressedStep = -1;   // the step of the press under way, -1 none
    int editStep = -1;      // the step whose lock edit was open at the last tick
    int page = 0;           // 0 shows steps 1..16, 1 shows 17..32
    bool follow = false;    // the page in sight follows the playing step
    bool playing = false;
    bool dragged = false;   // the press has become a CHANCE drag
    float startChance = 1.0f;
    int hoverKind = -1;     // the hint sent last: -1 none, 0 the page keys, 1 the steps
    juce::RangedAudioParameter* dragParameter = nullptr;  // the CHANCE under a drag's gesture
    std::vector<ClickStep> pairClicks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepGrid)
};
}
