/*
 * Checks the luminance and contrast formulas against known values, then reach, which moves a text
 * colour until it stands out enough from its ground. The later tests use contrast and luminance to
 * judge what reach returns, so a fault in the formulas would show up there too.
 */
#include "oska/lettering/Legible.h"

#include <gtest/gtest.h>

#include <limits>

using oska::legible::contrast;
using oska::legible::luminance;
using oska::legible::reach;

TEST (Legible, LuminanceAndContrastFollowTheWcagFormulas)
{
    EXPECT_DOUBLE_EQ (luminance (juce::Colours::black), 0.0);
    EXPECT_NEAR (luminance (juce::Colours::white), 1.0, 1e-12);
    // A channel at 10 / 255 lies below the 0.03928 knee and is linearised as c / 12.92.
    EXPECT_NEAR (luminance (juce::Colour (0xFF0A0A0A)), 10.0 / 255.0 / 12.92, 1e-12);
    // 128 / 255 = 0.502 lies above the knee: ((0.502 + 0.055) / 1.055) to the power 2.4 is about
    // 0.216.
    EXPECT_NEAR (luminance (juce::Colour (0xFF808080)), 0.2158605, 1e-6);
    // The largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR (contrast (juce::Colours::white, juce::Colours::black), 21.0, 1e-9);
    EXPECT_DOUBLE_EQ (contrast (juce::Colours::black, juce::Colours::white),
                      contrast (juce::Colours::white, juce::Colours::black));
    // Alpha plays no part.
    EXPECT_DOUBLE_EQ (luminance (juce::Colour (0x10E4E2DA)), luminance (juce::Colour (0xFFE4E2DA)));
}

TEST (Legible, ReachKeepsWhatAlreadyMeetsTheRatioButMakesItOpaque)
{
    EXPECT_EQ (reach (juce::Colours::white, juce::Colours::black, 5.0f), juce::Colours::white);
    EXPECT_EQ (reach (juce::Colour (0x80FFFFFF), juce::Colours::black, 5.0f), juce::Colours::white);
    // A ratio of 1 or less is met by any pair, even equal colours.
    for (float ratio : { 1.0f, 0.5f, -3.0f })
        EXPECT_EQ (reach (juce::Colour (0x4077756B), juce::Colour (0xFF77756B), ratio), juce::Colour (0xFF77756B));
}

TEST (Legible, ReachLiftsOnDarkGroundsAndSinksOnLightOnesKeepingTheHue)
{
    struct Case { juce::uint32 fg, bg; float ratio; };
    const Case cases[] = {
        { 0xFF77756B, 0xFF1F1E1B, 5.0f },  // OSKA dim on its panel
        { 0xFF7A8C84, 0xFF171E1C, 5.0f },  // NOCTURNO
        { 0xFF7CC2B1, 0xFF072A23, 5.0f },  // ABISAL
        { 0xFF204060, 0xFF204060, 5.0f },  // equal, dark
        { 0xFFA0C0E0, 0xFFA0C0E0, 3.0f },  // equal, light
        { 0x00102030, 0xFF000000, 7.0f },  // transparent text
    };

    for (const auto& c : cases)
    {
        const juce::Colour fg (c.fg), bg (c.bg);
        const auto r = reach (fg, bg, c.ratio);
        SCOPED_TRACE (r.toDisplayString (true).toStdString());
        EXPECT_EQ (r.getAlpha(), 255);
        EXPECT_GE (contrast (r, bg), c.ratio);
        // Three outcomes: a pair that already meets the ratio only turns opaque, a dark ground
        // lifts the text, a light one sinks it. Near a luminance of 0.18 white and black contrast
        // about equally with the ground: 1.05 / 0.23 = 4.57 and 0.23 / 0.05 = 4.6.
        if (contrast (fg, bg) >= c.ratio)
            EXPECT_EQ (r, fg.withAlpha ((juce::uint8) 255));
        else if (luminance (bg) < 0.18)
            EXPECT_GT (luminance (r), luminance (fg));
        else
            EXPECT_LT (luminance (r), luminance (fg));
        // Hue is a fraction of a full turn, so 0.02 allows 7.2 degrees.
        EXPECT_NEAR (r.getHue(), fg.getHue(), 0.02f);
    }

    // The first step that reaches the ratio is taken, not a later one.
    const juce::Colour dim (0xFF77756B), panel (0xFF1F1E1B);
    const auto lifted = reach (dim, panel, 5.0f);
    // Halfway between the largest and smallest channel: (119 + 107) / 2 / 255, about 0.443.
    const float l0 = (0x77 + 0x6B) / 2.0f / 255.0f;
    const float s = (float) (0x77 - 0x6B) / (float) 0x77;
    int step = 1;
    // Each step goes a hundredth of the way from l0 to white, so step 1 has lightness 0.443 +
    // 0.00557. Hue and s stay fixed.
    while (contrast (juce::Colour::fromHSL (dim.getHue(), s, l0 + (1 - l0) * step / 100.0f, 1.0f), panel) < 5.0)
        ++step;
    EXPECT_EQ (lifted, juce::Colour::fromHSL (dim.getHue(), s, l0 + (1 - l0) * step / 100.0f, 1.0f));
}

TEST (Legible, RatiosNoColourReachesEndInWhiteOrBlack)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 30 is above the highest possible ratio of 21, so the search runs out: white on the dark
    // ground, black on the light one.
    EXPECT_EQ (reach (juce::Colour (0xFF336699), juce::Colour (0xFF101010), 30.0f), juce::Colours::white);
    EXPECT_EQ (reach (juce::Colour (0xFF336699), juce::Colour (0xFFF0F0F0), 30.0f), juce::Colours::black);
    // No comparison with NaN holds and no contrast is infinite, so these must end in the same way.
    EXPECT_EQ (reach (juce::Colour (0xFF336699), juce::Colour (0xFF101010), nan), juce::Colours::white);
    EXPECT_EQ (reach (juce::Colour (0xFF336699), juce::Colour (0xFFF0F0F0), inf), juce::Colours::black);
}
