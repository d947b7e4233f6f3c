/*
 * Turns presses and drags on the strip into parameter changes, and points into route or pad
 * positions. targetAt resolves a press according to the current mode: the puck or track starts a
 * drag, a shore ends its edit or opens its menu. A drag opens a named step and a host gesture,
 * writes its parameters on each move and closes the gesture on release. The two drag flags are not
 * set together, and they decide what later moves and the destructor do.
 */
#include "glimmora/ui/VaivenStrip.h"

#include "glimmora/catalogue/Rows.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::ui
{
namespace
{
constexpr float kCellHeight = 30.0f;
// Cells end at 30, so the two pixels between them and the track reach nothing.
constexpr float kTrackTop = 32.0f;
constexpr float kRowsLeft = 160.0f;
constexpr float kPuckMargin = 4.0f;

// The finite test comes first because clamp would let NaN through; NaN and both infinities become
// 0.
float unit (float v)
{
    return std::isfinite (v) ? std::clamp (v, 0.0f, 1.0f) : 0.0f;
}
}

VaivenStrip::VaivenStrip (EditorDoor& d) : door (d) {}

// A strip taken away in the middle of a drag still closes the gestures it opened, so
// the host never sees a gesture that does not end.
VaivenStrip::~VaivenStrip()
{
    // Needs the door still alive, since the strip holds it only by reference.
    if (puckDrag)
        for (int row : { rows::vaivenPadX, rows::vaivenPadY })
            if (auto* p = door.getRowParameter (row))
                p->endChangeGesture();

    if (ferryDrag)
        if (auto* p = door.getRowParameter (rows::vaivenPosition))
            p->endChangeGesture();
}

juce::String VaivenStrip::tooltipText()
{
    return juce::String::fromUTF8 (
               "THE SHORES. A is always the knobs. Click B .. H to take a preset (or the knobs as they are now) "
               "as a shore. Drag along the line to send the ferry between them: the sound crosses, the knobs "
               "never move. Shores live in the song, not in presets.")
           + "\n\n"
           + juce::String::fromUTF8 (
               "ANYTHING RIDES: a shore can also be only some knobs. In a shore's menu, BY HAND: turn any knobs "
               "(THE SCREEN, the LFOs, REACT, SHAPES too) and only they ride on that shore; click the shore again "
               "or Esc ends it. THIS SHORE MOVES ONLY ...: keep just one part of it (only its COLOR, only its "
               "EFX). A shore that holds some knobs shows how many; everything it leaves out follows the knobs");
}

void VaivenStrip::showHeard (float ferry, float padX, float padY)
{
    heardFerry = unit (ferry);
    heardPadX = unit (padX);
    heardPadY = unit (padY);
    repaint();
}

//==============================================================================
float VaivenStrip::raw (int row) const
{
    // A value that is not finite reads as 0, which means off for the switches and the shortest
    // route for routeCount.
    const float v = door.getRawValue (row);
    return std::isfinite (v) ? v : 0.0f;
}

bool VaivenStrip::isOn() const
{
    return raw (rows::vaivenOn) > 0.5f;
}

bool VaivenStrip::padMode() const
{
    return raw (rows::vaivenPad) > 0.5f;
}

int VaivenStrip::routeCount() const
{
    // The float is bounded before the cast because converting one outside int's range is
    // undefined. The fraction is then dropped: 3.0 gives 5 shores, 2.9 gives 4, and 7.0 is held to
    // 6 and gives 8.
    return std::clamp ((int) std::clamp (raw (rows::vaivenRoute), -1.0f, 7.0f), 0, 6) + 2;
}

void VaivenStrip::say (const juce::String& text) const
{
    // Calling an empty std::function would throw, so a strip without a listener stays silent.
    if (onSay != nullptr && text.isNotEmpty())
        onSay (text);
}

void VaivenStrip::setRow (int row, float value)
{
    // The value is cut to 0..1 before the conversion, so this suits only rows whose own range is 0
    // to 1. A row without a parameter is skipped.
    if (auto* p = door.getRowParameter (row))
        p->setValueNotifyingHost (p->convertTo0to1 (unit (value)));
}

//==============================================================================
// Geometry.

float VaivenStrip::ferryPositionUnder (float x, float width, int count)
{
    const float u = std::max (width, 0.0f) / 8.0f;
    const float n = (float) std::clamp (count, 2, 8);
    // With width 800 and 5 shores, the end centres lie at 50 and 450, so x 250 gives 200 / 400 =
    // 0.5. The floor of 1 avoids dividing by zero on a strip without width.
    return unit ((x - u / 2.0f) / std::max ((n - 0.5f) * u - u / 2.0f, 1.0f));
}

float VaivenStrip::squareSide (int height)
{
    // Heights 132 and 133 both give 131, so the side does not jump where the rule changes.
    return height >= 133 ? 131.0f : (float) std::max (height - 1, 1);
}

juce::Point<float> VaivenStrip::padValueUnder (juce::Point<float> p, float side)
{
    const float s = std::max (side, 1.0f);
    // Screen y grows downward, so it is subtracted to make the value grow upward: with side 131, y
    // 131.5 gives 0 and y 0.5 gives 1. The half pixel is the square's offset from the strip's
    // edge.
    return { unit ((p.x - 0.5f) / s), unit ((s + 0.5f - p.y) / s) };
}

std::array<float, 4> VaivenStrip::cornerWeights (float x, float y)
{
    // For x 0.25 and y 0.5 the weights are 0.375, 0.125, 0.375 and 0.125. Both inputs must lie in
    // 0..1, or some weights turn negative.
    return { (1.0f - x) * (1.0f - y), x * (1.0f - y), (1.0f - x) * y, x * y };
}

VaivenStrip::Target VaivenStrip::targetAt (juce::Point<float> p) const
{
    const float w = (float) getWidth();

    if (padMode())
    {
        const float s = squareSide (getHeight());
        // A side of 131 accepts points from -3.5 up to but not including 135.5, so a puck at the
        // edge can still be caught; the rows start well to the right, at 160.
        const float lo = 0.5f - kPuckMargin, hi = s + 0.5f + kPuckMargin;
        if (p.x >= lo && p.x < hi && p.y >= lo && p.y < hi)
            return { Spot::puck, -1 };

        // Rows of 19 with gaps of 2 that belong to no row.
        if (p.x >= kRowsLeft && p.x < w && p.y >= 0.0f)
            for (int r = 0; r < 4; ++r)
                if (p.y >= 21.0f * (float) r && p.y < 21.0f * (float) r + 19.0f)
                    return { Spot::shore, r };

        // Pad mode stops here, so the track and cells of ferry mode cannot be reached from it.
        return {};
    }

    if (p.y >= kTrackTop)
        return { Spot::track, -1 };

    if (p.y >= 0.0f && p.y < kCellHeight)
    {
        // At width 800 cell 0 spans 2 to 98 and cell 1 starts at 102; the same sums place the menu
        // in showShoreMenu.
        const float u = w / 8.0f;
        for (int i = 0; i < 8; ++i)
        {
            const float x = (float) i * u + 2.0f;
            if (p.x >= x && p.x < x + (u - 4.0f))
                return { Spot::shore, i };
        }
    }

    return {};
}

//==============================================================================
// The pointer.

void VaivenStrip::movePuck (juce::Point<float> p)
{
    const auto v = padValueUnder (p, squareSide (getHeight()));
    setRow (rows::vaivenPadX, v.x);
    setRow (rows::vaivenPadY, v.y);
    repaint();
}

void VaivenStrip::moveFerry (juce::Point<float> p)
{
    // Width and route are read on each move, so a change of either during a drag takes effect at
    // the next one.
    setRow (rows::vaivenPosition, ferryPositionUnder (p.x, (float) getWidth(), routeCount()));
    repaint();
}

// A second press during a drag is ignored; it would open another gesture before the first had
// ended.
void VaivenStrip::mouseDown (const juce::MouseEvent& event)
{
    // Right-button and ctrl clicks belong to the editor's MIDI learn menu (the framework
    // counts ctrl as a pop-up click on macOS only).
    if (event.mods.isPopupMenu() || event.mods.isCtrlDown() || ferryDrag || puckDrag)
        return;

    const auto p = event.position;
    const auto target = targetAt (p);

    switch (target.spot)
    {
        case Spot::puck:
            puckDrag = true;
            door.beginStep (juce::String::fromUTF8 ("VAIVÉN  THE PUCK"));
            for (int row : { rows::vaivenPadX, rows::vaivenPadY })
                if (auto* parameter = door.getRowParameter (row))
                    parameter->beginChangeGesture();
            // Comes after the step and gestures are opened, so the jump to the pressed point
            // belongs to them too.
            movePuck (p);
            return;

        case Spot::track:
            ferryDrag = true;
            door.beginStep (juce::String::fromUTF8 ("VAIVÉN  THE FERRY"));
            if (auto* parameter = door.getRowParameter (rows::vaivenPosition))
                parameter->beginChangeGesture();
            moveFerry (p);
            return;

        case Spot::shore:
            if (target.shore == 0)
            {
                say (padMode() ? "CORNER W  |  ALWAYS THE KNOBS  |  TURN A KNOB AND W CHANGES"
                               : "SHORE A  |  ALWAYS THE KNOBS  |  TURN A KNOB AND SHORE A CHANGES");
                return;
            }
            // The click that ends an edit does nothing more; another click is needed to open the
            // menu.
            if (! endEditingIfOn (target.shore))
                showShoreMenu (target.shore);
            return;

        case Spot::nothing:
            return;
    }
}

void VaivenStrip::mouseDrag (const juce::MouseEvent& event)
{
    // The flag decides, not the spot under the pointer, so a drag that leaves the square goes on
    // with its values held at the edge.
    if (puckDrag)
        movePuck (event.position);
    else if (ferryDrag)
        moveFerry (event.position);
}

void VaivenStrip::mouseUp (const juce::MouseEvent&)
{
    if (puckDrag)
    {
        // Cleared so that neither a later drag event nor the destructor acts on a gesture already
        // ended.
        puckDrag = false;
        for (int row : { rows::vaivenPadX, rows::vaivenPadY })
            if (auto* parameter = door.getRowParameter (row))
                parameter->endChangeGesture();
        // The parameters were written all the same; this only explains why no change is heard.
        if (! isOn())
            say (juce::String::fromUTF8 ("VAIVÉN IS OFF  |  TURN IT ON TO HEAR THE PAD"));
    }
    else if (ferryDrag)
    {
        ferryDrag = false;
        if (auto* parameter = door.getRowParameter (rows::vaivenPosition))
            parameter->endChangeGesture();
        if (! isOn())
            say (juce::String::fromUTF8 ("VAIVÉN IS OFF  |  TURN IT ON TO HEAR THE CROSSING"));
    }
}
}
