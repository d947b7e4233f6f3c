#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace oska::glimmora::ui
{
// The VAIVÉN strip: where the sound crosses between its shores. With PAD off, the eight
// shore cells over a track on which the ferry runs from shore A to the route's last
// shore; with PAD on, the square whose corners W, X, Y, Z are shores A .. D, the puck
// that mixes them, and one row per corner beside it. Dragging the ferry or the puck is
// one named step; a click on a shore opens its menu (take the knobs, a preset or a
// file, record it BY HAND, keep only one part of it, empty it) or ends its BY HAND
// edit. It shows where the knobs put the ferry or puck (a ring) and where the sound
// really is (the dot), which TIDE and the CROSSING time move on the audio side.
class VaivenStrip : public juce::Component,
                    public juce::SettableTooltipClient
{
public:
    explicit VaivenStrip (EditorDoor& door);
    ~VaivenStrip() override;

    // Status texts; may be empty.
    std::function<void (const juce::String&)> onSay;

    // The tooltip the editor gives the strip.
    static juce::String tooltipText();

    // The editor's tick: where the VAIVÉN blend last stood (the readout's ferry, padX
    // and padY, each 0..1; anything else is taken to the nearest end, what is not a
    // number to 0). The strip repaints itself.
    void showHeard (float ferry, float padX, float padY);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    //==============================================================================
    // The shores.

    // What the strip writes under shore i: empty for an empty shore (and for shore A,
    // which is the knobs); the name in capitals for a whole shore; for one that holds
    // only some knobs, the name and how many it holds ("BY HAND  (3)").
    juce::String shoreLabel (int i) const;

    // Ends shore i's BY HAND edit when it is the one open and says what the shore now
    // holds; false (and nothing done) otherwise.
    bool endEditingIfOn (int i);

    // Opens shore i's menu on its ferry cell; the choice arrives later.
    void showShoreMenu (int i);

    // The menu of shore i, as showShoreMenu shows it; files receives the preset files
    // its MY PRESETS lists, in the order of their items.
    juce::PopupMenu shoreMenu (int i, juce::Array<juce::File>& files) const;

    // Carries out the choice r of shore i's menu (0: dismissed) against the files the
    // menu offered.
    void shoreChosen (int i, int r, const juce::Array<juce::File>& files);

    //==============================================================================
    // Geometry, in the strip's pixels.

    // What a press at a point reaches: the ferry's track, the pad square (with a
    // margin of 4), a shore cell (ferry mode) or a corner row (pad mode), or nothing
    // (the gaps between them).
    enum class Spot { nothing, track, puck, shore };
    struct Target
    {
        Spot spot = Spot::nothing;
        int shore = -1;   // the shore of a cell or row
    };
    Target targetAt (juce::Point<float> p) const;

    // The route position under x on a strip of this width whose route has count shores:
    // 0 at the centre of cell A and to its left, 1 at the centre of the route's last cell
    // and beyond it.
    static float ferryPositionUnder (float x, float width, int count);

    // The pad square's side for a strip of this height: 131 from 133 up, else height - 1,
    // at least 1.
    static float squareSide (int height);

    // The pad value (PAD X, PAD Y, each 0..1, y growing upward) under a point.
    static juce::Point<float> padValueUnder (juce::Point<float> p, float side);

    // The corner weights W, X, Y, Z of a pad point; they sum to 1.
    static std::array<float, 4> cornerWeights (float x, float y);

    // The curve TIDE walks the pad point along (shape 0 SINE, 1 RAMP, 2 STEP, 3 HOLD),
    // around the knobs' point held to 0.3 .. 0.7, in 96 straight segments on a square
    // of this side; it closes on itself.
    static juce::Path tidePath (int shape, float knobX, float knobY, float side);

private:
    static juce::String labelOf (const ShoreSet& shores, int i);

    float raw (int row) const;
    bool isOn() const;
    bool padMode() const;
    int routeCount() const;
    void say (const juce::String& text) const;
    void setRow (int row, float value);
    void movePuck (juce::Point<float> p);
    void moveFerry (juce::Point<float> p);

    void paintFerry (juce::Graphics& g, const ShoreSet& shores);
    void paintPad (juce::Graphics& g, const ShoreSet& shores);

    EditorDoor& door;
    bool ferryDrag = false;
    bool puckDrag = false;

    float heardFerry = 0.0f;
    float heardPadX = 0.5f;
    float heardPadY = 0.5f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VaivenStrip)
};
}
