#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A press on a widget as the framework would deliver it: at a point of the widget,
// with buttons and keys held, on the desktop's main mouse source.
inline juce::MouseEvent pressAt (juce::Component& widget, juce::Point<float> at,
                                 juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &widget, &widget, now, at, now, 1, false);
}

inline const juce::ModifierKeys kRightButton { juce::ModifierKeys::rightButtonModifier };
