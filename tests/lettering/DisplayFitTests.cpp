#include "oska/lettering/DisplayFit.h"

#include <gtest/gtest.h>

namespace
{
using Display = juce::Displays::Display;

// A display whose user area is its total area less a band along the top (a menu bar), so
// that each display's answer is told apart from its total area.
Display display (int x, int y, int w, int h, bool isMain = false)
{
    Display d {};
    d.isMain = isMain;
    d.totalArea = { x, y, w, h };
    d.userArea = { x, y + 25, w, h - 25 };
    d.scale = 1.0;
    d.dpi = 96.0;
    return d;
}
}

TEST (DisplayFit, FreeAreaRulesOverADisplayList)
{
    // Left 1920 x 1080 (primary), right 1280 x 1024 beside it, a third far below.
    const juce::Array<Display> three { display (0, 0, 1920, 1080, true), display (1920, 0, 1280, 1024),
                                       display (0, 3000, 800, 600) };
    const auto left = three[0].userArea, right = three[1].userArea, below = three[2].userArea;
    using R = juce::Rectangle<int>;
    using P = juce::Point<int>;
    const std::optional<R> none;
    const std::optional<P> noMouse;

    struct Case { const char* what; juce::Array<Display> displays; std::optional<R> onScreen; std::optional<P> mouse; R expected; };
    const Case cases[] = {
        { "showing, mostly on the right", three, R (1800, 100, 400, 300), P (10, 10), right },
        { "showing, mostly on the left", three, R (1700, 100, 400, 300), P (3000, 10), left },
        { "showing, a tie: the later display", three, R (1820, 100, 200, 300), P (10, 10), right },
        { "showing on no display: the last one wins", three, R (5000, 5000, 10, 10), P (10, 10), below },
        { "not showing: the display under the mouse", three, none, P (2000, 500), right },
        { "not showing, mouse on no display: the nearest centre", three, none, P (400, 2500), below },
        { "no mouse, not showing: the primary", three, none, noMouse, left },
        { "no primary and nothing else to go by", { display (0, 0, 800, 600) }, none, noMouse, R() },
        { "no display at all", {}, R (0, 0, 100, 100), P (10, 10), R() },
    };
    for (const auto& c : cases)
        EXPECT_EQ (oska::fit::freeArea (c.displays, c.onScreen, c.mouse), c.expected) << c.what;

    // Two centres at the same distance from the mouse: the later display.
    const juce::Array<Display> twins { display (0, 0, 100, 100), display (200, 0, 100, 100) };
    EXPECT_EQ (oska::fit::freeArea (twins, none, P (150, 50)), twins[1].userArea);
}

// Under the test's X server (no window manager) the free area is a whole screen of it.
TEST (DisplayFit, FreeAreaOfTheDesktop)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    if (displays.isEmpty())
        GTEST_SKIP() << "no display";

    const auto area = oska::fit::freeArea (nullptr);
    EXPECT_FALSE (area.isEmpty());
    EXPECT_TRUE (std::any_of (displays.begin(), displays.end(), [&] (const Display& d) { return d.userArea == area; }));
}

TEST (DisplayFit, ScaleToFitAndKeptInside)
{
    EXPECT_NEAR (oska::fit::scaleToFit ({ 0, 0, 1440, 900 }, 1490, 900), 836.0 / 900.0, 1e-12);
    EXPECT_NEAR (oska::fit::scaleToFit ({ 0, 0, 1000, 5000 }, 1490, 900), 984.0 / 1490.0, 1e-12);

    using R = juce::Rectangle<int>;
    const R area (0, 25, 1440, 875);
    struct Case { R window, expected; };
    const Case cases[] = {
        { R (100, 100, 800, 600), R (100, 100, 800, 600) },      // inside: where it was
        { R (1000, 500, 800, 600), R (640, 300, 800, 600) },     // past the right and bottom edges
        { R (-300, -50, 800, 600), R (0, 25, 800, 600) },        // past the left and top edges
        { R (500, 500, 2000, 1000), R (0, 25, 2000, 1000) },     // larger than the area: its left and top
    };
    for (const auto& c : cases)
        EXPECT_EQ (oska::fit::keptInside (c.window, area), c.expected) << c.window.toString();
}
