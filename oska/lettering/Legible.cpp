/*
 * Adjusts a text colour until it reads against its ground. reach() measures its candidates with
 * contrast(), which orders the two luminance() values itself, so the colours may be passed either
 * way round. Alpha plays no part in the measuring.
 */
#include "oska/lettering/Legible.h"

#include <algorithm>
#include <cmath>

namespace oska::legible
{
namespace
{
double linear (juce::uint8 channel) noexcept
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
}
}

double luminance (juce::Colour colour) noexcept
{
    return 0.2126 * linear (colour.getRed())
         + 0.7152 * linear (colour.getGreen())
         + 0.0722 * linear (colour.getBlue());
}

double contrast (juce::Colour a, juce::Colour b) noexcept
{
    const double la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

juce::Colour reach (juce::Colour fg, juce::Colour bg, float ratio)
{
    // A ratio that is not a number is met by nothing, so it ends in white or black:
    // legible, whatever the caller meant.
    if (contrast (fg, bg) >= ratio)
        return fg.withAlpha ((juce::uint8) 255);

    const int high = std::max ({ fg.getRed(), fg.getGreen(), fg.getBlue() });
    const int low = std::min ({ fg.getRed(), fg.getGreen(), fg.getBlue() });
    const float hue = fg.getHue();
    const float saturation = high == 0 ? 0.0f : (float) (high - low) / (float) high;
    const float lightness = (float) (high + low) / 2.0f / 255.0f;
    // Near 0.18 white and black contrast about equally, 1.05 / 0.23 = 4.57 against 0.23 / 0.05 =
    // 4.6, so a darker ground leaves more room towards white.
    const bool darkGround = luminance (bg) < 0.18;

    for (int i = 1; i <= 100; ++i)
    {
        const float step = (float) i / 100.0f;
        // A step of 1.0 lands on full or zero lightness. From 0.4, a step of 0.5 gives 0.7 on a
        // dark ground and 0.2 on a light one.
        const float l = darkGround ? lightness + (1.0f - lightness) * step
                                   : lightness * (1.0f - step);
        const auto candidate = juce::Colour::fromHSL (hue, saturation, l, 1.0f);

        if (contrast (candidate, bg) >= ratio)
            return candidate;
    }

    return darkGround ? juce::Colours::white : juce::Colours::black;
}
}
