#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// How a standard control looks, kept on the control itself: the editor, the widgets
// and the tick set it here, the look and feel reads it back at paint time. Underneath
// it is the controls' component properties ("style", "tint", "heard", "side",
// "bipolar", "valueInDial"), written only through these functions so that every value
// is one the look knows. A reader that meets a value it does not know (written around
// these functions) asserts and draws the control as if the value were not set.
namespace oska::glimmora
{
// The looks of a key (a text button). A key given no style draws as a pill.
enum class KeyStyle { tab, page, preset, icon, light, roll, player, pill };

// Which of the skin's accents a knob takes: `accent` beside text, `accent2` beside a light.
enum class KnobSide { text, light };

void setStyle (juce::Component& key, KeyStyle style);
KeyStyle styleOf (const juce::Component& key);
// The style a property's text names; none for a text that names no style.
std::optional<KeyStyle> keyStyleNamed (const juce::String& text);

// The control's module colour, in place of the skin's colour for its style (pills keep theirs).
void setTint (juce::Component& control, juce::Colour tint);
std::optional<juce::Colour> tintOf (const juce::Component& control);

// What the sound has made of a control, shown beside its own value: a knob's or
// fader's value as a proportion 0..1 of its range, a key's switch state, or whether
// a combo box's choice was moved. Cleared when the sound leaves the control alone.
void setHeard (juce::Slider& slider, double proportion);
void setHeard (juce::Button& key, bool on);
void setHeard (juce::ComboBox& box, bool moved);
void setHeard (juce::Slider&, bool) = delete;
void setHeard (juce::Button&, double) = delete;
void setHeard (juce::ComboBox&, double) = delete;
void clearHeard (juce::Component& control);
std::optional<double> heardOf (const juce::Slider& slider);
std::optional<bool> heardOf (const juce::Button& key);
bool heardOf (const juce::ComboBox& box);

// Knob drawing: its accent, whether its lit arc starts at the middle of the travel,
// and whether a large knob prints its value inside the dial (it does unless told not to).
void setSide (juce::Slider& knob, KnobSide side);
KnobSide sideOf (const juce::Slider& knob);
void setBipolar (juce::Slider& knob, bool bipolar);
bool isBipolar (const juce::Slider& knob);
void setValueInDial (juce::Slider& knob, bool shown);
bool showsValueInDial (const juce::Slider& knob);
}
