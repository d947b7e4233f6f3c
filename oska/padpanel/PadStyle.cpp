/*
 * Resolves the lettering, testing the callback first because calling an empty std::function
 * throws.
 */
#include "oska/padpanel/PadStyle.h"

namespace oska::pad
{
juce::Font Style::makeFont (float height) const
{
    if (font)
        return font (height);
    return juce::Font (height, juce::Font::plain);
}
}
