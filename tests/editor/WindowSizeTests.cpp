/*
 * Checks the arithmetic that turns a scale into a window and a window back into a scale, for a
 * page 900 high and 1240 wide, or 1490 wide with the help column. A requested scale is held to its
 * range, fitted to the display's free area and multiplied out to pixels; pageTransform goes the
 * other way, from a window of arbitrary shape to a scale and an offset. The expected numbers
 * follow from those base sizes, and the tests share nothing but the constant display areas.
 */
#include "glimmora/editor/WindowSize.h"

#include <gtest/gtest.h>

#include <limits>

using namespace oska::glimmora;

namespace
{
const juce::Rectangle<int> kLaptop (0, 0, 1440, 900);
const juce::Rectangle<int> kLarge (0, 0, 3840, 2160);
const juce::Rectangle<int> kTiny (0, 0, 640, 480);
// A default rectangle is empty, which the sizing functions take as no display: nothing is there to
// fit to, so just the scale's own range applies.
const juce::Rectangle<int> kNone;
}

TEST (WindowSize, ScaleLimitsAndAspect)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Finite values go to the nearer end of 0.5 .. 1.75, so 1e308 gives 1.75, but infinity has no
    // nearest size and falls back to 1 as NaN does.
    const std::pair<double, double> clamps[] = { { 1.0, 1.0 }, { 0.3, 0.5 }, { -1.0, 0.5 }, { 1e308, 1.75 },
                                                 { 1.75, 1.75 }, { nan, 1.0 }, { inf, 1.0 }, { -inf, 1.0 } };
    for (const auto& [in, out] : clamps)
        EXPECT_EQ (window::clampScale (in), out) << in;

    const auto open = window::limitsFor (true), closed = window::limitsFor (false);
    // The limits are 0.7 and 1.75 times the base size: 1490 x 0.7 = 1043 and 1490 x 1.75 = 2607.5,
    // cut to 2607. The lower limit is tighter than the 0.5 that clampScale lets through.
    EXPECT_EQ (juce::Rectangle<int> (open.minWidth, open.minHeight, open.maxWidth, open.maxHeight),
               juce::Rectangle<int> (1043, 630, 2607, 1575));
    EXPECT_EQ (juce::Rectangle<int> (closed.minWidth, closed.minHeight, closed.maxWidth, closed.maxHeight),
               juce::Rectangle<int> (868, 630, 2170, 1575));
    EXPECT_DOUBLE_EQ (open.aspect, 1490.0 / 900.0);
    EXPECT_DOUBLE_EQ (closed.aspect, 1240.0 / 900.0);
}

TEST (WindowSize, FittingToTheFreeArea)
{
    // 1440 x 900 with the help column: min ((900 - 64) / 900, (1440 - 16) / 1490) = 0.9289.
    EXPECT_NEAR (window::fitted (1.0, kLaptop, true), 0.9289, 5e-5);
    EXPECT_EQ (window::sizeAt (window::fitted (1.0, kLaptop, true), true), juce::Point<int> (1384, 836));
    EXPECT_EQ (window::fitted (0.8, kLaptop, true), 0.8);                   // asked for less than fits
    // The width would allow (640 - 16) / 1490 = 0.419, but the lower end of the range wins over
    // fitting.
    EXPECT_EQ (window::fitted (1.0, kTiny, true), 0.5);                     // past a small screen's edges
    EXPECT_EQ (window::fitted (1.3, kNone, true), 1.3);                     // no display: as asked
    EXPECT_EQ (window::sizeAt (1.0, false), juce::Point<int> (1240, 900));

    EXPECT_EQ (window::filling (kLarge, true), 1.75);
    // Without the column the height decides: 836 / 900 = 0.929 against 1424 / 1240 = 1.148 for the
    // width.
    EXPECT_NEAR (window::filling (kLaptop, false), 836.0 / 900.0, 1e-12);
    EXPECT_EQ (window::filling (kTiny, true), 0.5);
    EXPECT_EQ (window::filling (kNone, true), 1.75);
}

TEST (WindowSize, ApplySizeSavesTheScaleAskedFor)
{
    struct Case { double asked; juce::Rectangle<int> area; bool help; juce::Point<int> size; double saved; };
    // The saved scale is the request after clamping but before fitting, so a small screen doesn't
    // overwrite a larger choice. The size uses the fitted scale: 1490 x 1.75 = 2607.5 rounds to
    // 2608 on the large screen.
    const Case cases[] = {
        { 1.75, kLaptop, true, { 1384, 836 }, 1.75 },    // fitted to the screen, remembered as asked
        { 1.75, kLarge, true, { 2608, 1575 }, 1.75 },    // a screen large enough takes it
        { 0.3, kLaptop, true, { 745, 450 }, 0.5 },
        { 0.3, kLaptop, false, { 620, 450 }, 0.5 },
        { 9.0, kNone, false, { 2170, 1575 }, 1.75 },
        { std::numeric_limits<double>::quiet_NaN(), kLarge, true, { 1490, 900 }, 1.0 },
    };
    for (const auto& c : cases)
    {
        const auto change = window::applySize (c.asked, c.area, c.help);
        EXPECT_EQ (change.size, c.size) << c.asked << " on " << c.area.toString();
        EXPECT_EQ (change.saved, c.saved) << c.asked;
        EXPECT_EQ (change.size, window::sizeAt (change.scale, c.help));
    }
}

TEST (WindowSize, HelpToggleKeepsTheScale)
{
    // At scale 1 on a large screen the window goes from 1490 x 900 to 1240 x 900 and back.
    EXPECT_EQ (window::sizeAt (window::afterHelpToggle (900, kLarge, false), false), juce::Point<int> (1240, 900));
    EXPECT_EQ (window::sizeAt (window::afterHelpToggle (900, kLarge, true), true), juce::Point<int> (1490, 900));
    // Opening it on the laptop shrinks the page to what fits; with no display the scale stands.
    EXPECT_EQ (window::sizeAt (window::afterHelpToggle (900, kLaptop, true), true), juce::Point<int> (1384, 836));
    // The page is 900 high with or without the column, so the height alone gives the scale: 1350 /
    // 900 = 1.5.
    EXPECT_EQ (window::afterHelpToggle (1350, kNone, true), 1.5);
}

TEST (WindowSize, OneTransformPutsThePageIntoAnyWindow)
{
    struct Case { int w, h; bool help; double scale; int tx, ty; };
    // The smaller of the two ratios is the scale, and half of what is left over becomes the
    // offset, as in (2000 - 1240) / 2 = 380. In the last row 1384 / 1490 is just below 836 / 900;
    // the sliver of height left over floors to 0.
    const Case cases[] = {
        { 1240, 900, false, 1.0, 0, 0 },
        { 1240, 900, true, 1240.0 / 1490.0, 0, 75 },             // floor ((900 - 900 x 1240 / 1490) / 2)
        { 2000, 900, false, 1.0, 380, 0 },                      // wider: height-limited, centred across
        { 1490, 1200, true, 1.0, 0, 150 },
        { 0, 0, true, 1.0, -745, -450 },                        // no size: scale 1
        { 745, 450, true, 0.5, 0, 0 },
        { 1384, 836, true, 1384.0 / 1490.0, 0, 0 },             // width-limited
    };
    for (const auto& c : cases)
    {
        const auto t = window::pageTransform (c.w, c.h, c.help);
        EXPECT_DOUBLE_EQ (t.scale, c.scale) << c.w << " x " << c.h;
        EXPECT_EQ (t.tx, c.tx) << c.w << " x " << c.h;
        EXPECT_EQ (t.ty, c.ty) << c.w << " x " << c.h;
    }

    // The help column's corner lands right of the content's, on the same transform.
    const auto t = window::pageTransform (1240, 900, true).transform();
    const auto corner = juce::Point<float> (1240.0f + 250.0f, 900.0f).transformedBy (t);
    EXPECT_NEAR (corner.x, 1240.0f, 1e-3f);
    // The scaled page is 900 x 1240 / 1490 = 748.99 high; the tolerance of one pixel covers that
    // and the floored offset.
    EXPECT_NEAR (corner.y, 75.0f + 749.0f, 1.0f);
}
