#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events made by hand, on the desktop's main mouse source, for calling a
// component's handlers directly.
namespace mouserig
{
inline const juce::ModifierKeys kLeft { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys kRight { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys kCtrlLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier };

// A press (or drag, or release) at a point of the component, as the component itself
// receives it: the component is both the event's and the original one.
inline juce::MouseEvent eventOn (juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods,
                                 bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, at, now, 1, dragged);
}

// The same press as a listener higher up hears it: relative to that component, still
// naming the component that was pressed.
inline juce::MouseEvent heardBy (juce::Component& listener, const juce::MouseEvent& e)
{
    return e.getEventRelativeTo (&listener);
}
}
