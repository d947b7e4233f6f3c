#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

// Mouse events on a widget as the framework would deliver them, on the desktop's main
// mouse source, handed straight to the widget's handlers.

inline const juce::ModifierKeys kLeftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys kRightButton { juce::ModifierKeys::rightButtonModifier };

// Any event of a press: where the pointer is, where the press began, the buttons and
// keys held, the clicks counted so far (2 for the second of a double-click) and whether
// the press has been dragged.
inline juce::MouseEvent mouseEventAt (juce::Component& widget, juce::Point<float> at, juce::Point<float> downAt,
                                      juce::ModifierKeys mods, int clicks = 1, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &widget, &widget, now, downAt, now, clicks, dragged);
}

// A press at a point of the widget, with buttons and keys held.
inline juce::MouseEvent pressAt (juce::Component& widget, juce::Point<float> at, juce::ModifierKeys mods = kLeftButton)
{
    return mouseEventAt (widget, at, at, mods);
}

// A press at a point, dragged through the moves (offsets from the press) and released
// where the last move ended.
inline void pressAndRelease (juce::Component& widget, juce::Point<float> at,
                             std::initializer_list<juce::Point<float>> moves = {}, juce::ModifierKeys mods = kLeftButton,
                             int clicks = 1)
{
    widget.mouseDown (mouseEventAt (widget, at, at, mods, clicks));
    auto end = at;
    for (const auto& move : moves)
    {
        end = at + move;
        widget.mouseDrag (mouseEventAt (widget, end, at, mods, clicks, true));
    }
    widget.mouseUp (mouseEventAt (widget, end, at, mods.withoutMouseButtons(), clicks, moves.size() > 0));
}

// Two presses in quick succession, each released, then the double-click itself.
inline void doubleClickAt (juce::Component& widget, juce::Point<float> at)
{
    pressAndRelease (widget, at, {}, kLeftButton, 1);
    pressAndRelease (widget, at, {}, kLeftButton, 2);
    widget.mouseDoubleClick (mouseEventAt (widget, at, at, juce::ModifierKeys(), 2));
}

namespace mouserig
{
inline const juce::ModifierKeys kLeft = kLeftButton;
inline const juce::ModifierKeys kRight = kRightButton;
inline const juce::ModifierKeys kCtrlLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier };

// A press (or drag, or release) at a point of the component, as the component itself
// receives it: the component is both the event's and the original one.
inline juce::MouseEvent eventOn (juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods,
                                 bool dragged = false)
{
    return mouseEventAt (component, at, at, mods, 1, dragged);
}

// The same press as a listener higher up hears it: relative to that component, still
// naming the component that was pressed.
inline juce::MouseEvent heardBy (juce::Component& listener, const juce::MouseEvent& e)
{
    return e.getEventRelativeTo (&listener);
}
}
