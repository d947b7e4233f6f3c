#pragma once

#include <juce_graphics/juce_graphics.h>

namespace oska::legible
{
// The relative luminance of a colour, its alpha ignored: the channels linearised
// from sRGB and weighted 0.2126, 0.7152, 0.0722 (WCAG 2).
double luminance (juce::Colour colour) noexcept;

// The contrast ratio of two colours, (lighter + 0.05) / (darker + 0.05): 1 for equal
// colours, 21 for black on white.
double contrast (juce::Colour a, juce::Colour b) noexcept;

// A colour for text of colour fg on the ground bg that reaches the contrast ratio:
// fg itself when it does already, else fg lifted (on a dark ground) or sunk (on a
// light one) in lightness a hundredth at a time, keeping its hue and saturation, and
// plain white or black when even the end of the scale falls short. Always opaque.
juce::Colour reach (juce::Colour fg, juce::Colour bg, float ratio);
}
