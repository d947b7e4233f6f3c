#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

// Mouse events made by hand on the desktop's main mouse source and handed straight to
// a widget's handlers, as the framework would deliver them.
namespace uitest
{
inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> at, juce::Point<float> downAt,
                                    juce::ModifierKeys mods, int clicks = 1, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, downAt, now,
                             clicks, dragged);
}

// A press at a point, dragged through the moves (offsets from the press), released
// where the last move ended; `clicks` counts it as the second of a double-click.
inline void press (juce::Component& c, juce::Point<float> at, std::initializer_list<juce::Point<float>> moves = {},
                   juce::ModifierKeys mods = leftButton, int clicks = 1)
{
    c.mouseDown (mouseEvent (c, at, at, mods, clicks));
    auto end = at;
    for (const auto& move : moves)
    {
        end = at + move;
        c.mouseDrag (mouseEvent (c, end, at, mods, clicks, true));
    }
    c.mouseUp (mouseEvent (c, end, at, mods.withoutMouseButtons(), clicks, moves.size() > 0));
}

// Two presses in quick succession: each released, then the double-click itself.
inline void doubleClick (juce::Component& c, juce::Point<float> at)
{
    press (c, at, {}, leftButton, 1);
    press (c, at, {}, leftButton, 2);
    c.mouseDoubleClick (mouseEvent (c, at, at, juce::ModifierKeys(), 2));
}
}
