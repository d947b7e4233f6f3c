#include "glimmora/ui/LfoScope.h"

#include "glimmora/catalogue/Rows.h"

#include "common/FakeDoor.h"
#include "common/PictureRig.h"

#include <cmath>
#include <limits>

using namespace looktest;
using oska::glimmora::currentPalette;
using oska::glimmora::ui::LfoScope;
namespace rows = oska::glimmora::rows;

namespace
{
void switchLfo (FakeDoor& door, int lfo, bool on)
{
    door.getRowParameter (rows::lfoOn + rows::lfoRows * lfo)->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

// One LFO's slow sine, as the tick would feed it.
void runSine (LfoScope& scope, int ticks)
{
    for (int i = 0; i < ticks; ++i)
        scope.push (std::sin ((float) i * 0.21f));
}

bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

// The scope drawn with its LFO on and off: the pixels that differ are the trace and its dot.
struct LitAndDim
{
    juce::Image lit, dim;

    LitAndDim (FakeDoor& door, LfoScope& scope, juce::Colour ground)
    {
        switchLfo (door, scope.getLfo(), true);
        lit = renderComponent (scope, ground);
        switchLfo (door, scope.getLfo(), false);
        dim = renderComponent (scope, ground);
    }

    // The first and last rows of the column that hold some of the trace.
    std::pair<int, int> rowsOfTrace (int x) const
    {
        int top = -1, bottom = -1;
        for (int y = 0; y < lit.getHeight(); ++y)
            if (! near (pixel (lit, x, y), pixel (dim, x, y), 8))
            {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        return { top, bottom };
    }
};
}

// The ring keeps the last 60 outputs in order, oldest first; what the tick pushes is
// held to -1..1 and a value that is not a number reads as 0.
TEST (LfoScope, RingKeepsTheLastSixtyHeldToTheField)
{
    FakeDoor door;
    LfoScope scope (door, 1);
    EXPECT_EQ (scope.getWriteIndex(), 0);
    for (int i = 0; i < LfoScope::kLength; ++i)
        EXPECT_EQ (scope.valueAt (i), 0.0f);

    for (int i = 0; i < 75; ++i)
        scope.push ((float) i / 100.0f);
    EXPECT_EQ (scope.getWriteIndex(), 75 % LfoScope::kLength);
    EXPECT_FLOAT_EQ (scope.valueAt (0), 0.15f);
    EXPECT_FLOAT_EQ (scope.valueAt (LfoScope::kLength - 1), 0.74f);

    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float pushed, kept; };
    const Case cases[] = { { std::numeric_limits<float>::quiet_NaN(), 0.0f }, { inf, 1.0f }, { -inf, -1.0f },
                           { 5.0f, 1.0f }, { -5.0f, -1.0f }, { -0.25f, -0.25f } };
    for (const auto& c : cases)
    {
        scope.push (c.pushed);
        EXPECT_EQ (scope.valueAt (LfoScope::kLength - 1), c.kept) << c.pushed;
    }

    // The index is held to the three LFOs, and the switch of each is its own.
    EXPECT_EQ (LfoScope (door, 7).getLfo(), 2);
    EXPECT_EQ (LfoScope (door, -1).getLfo(), 0);
    switchLfo (door, 1, true);
    EXPECT_TRUE (scope.isLit());
    EXPECT_FALSE (LfoScope (door, 0).isLit());
}

// A fresh scope draws flat on its middle line with the dot at the right end; values
// beyond the range stay inside the field; a scope 10 pixels high keeps its trace within
// a pixel of its middle line.
TEST (LfoScope, TraceStaysInItsField)
{
    SkinScope skin (Skin::oska);
    const auto ground = currentPalette().panel;
    FakeDoor door;

    LfoScope fresh (door, 0);
    fresh.setSize (60, 24);   // inner 50 x 16, middle line at y 12
    const LitAndDim flat (door, fresh, ground);
    EXPECT_EQ (flat.rowsOfTrace (30), std::make_pair (11, 12));
    EXPECT_EQ (flat.rowsOfTrace (55), std::make_pair (10, 13));   // the dot, 4 across
    EXPECT_EQ (flat.rowsOfTrace (58), std::make_pair (-1, -1));

    LfoScope wild (door, 0);
    wild.setSize (60, 24);
    for (int i = 0; i < LfoScope::kLength; ++i)
        wild.push (i % 2 == 0 ? 5.0f : -std::numeric_limits<float>::infinity());
    const LitAndDim wide (door, wild, ground);
    for (int x = 0; x < 60; ++x)
    {
        const auto [top, bottom] = wide.rowsOfTrace (x);
        if (top < 0)
            continue;
        EXPECT_GE (top, 2) << x;
        EXPECT_LE (bottom, 21) << x;
    }
    // Held at the edges, the trace still spans the whole inner height (y 4 to 20).
    EXPECT_LE (wide.rowsOfTrace (30).first, 4);
    EXPECT_GE (wide.rowsOfTrace (30).second, 19);

    LfoScope low (door, 0);
    low.setSize (60, 10);   // inner height 2, middle line at y 5
    runSine (low, 90);
    const LitAndDim thin (door, low, ground);
    for (const int x : { 10, 20, 30, 40 })
    {
        const auto [from, to] = thin.rowsOfTrace (x);
        EXPECT_GE (from, 3) << x;
        EXPECT_LE (to, 6) << x;
    }
}

// Fresh and running scopes, on and off, in every skin: lit in the accent while the
// LFO is on, else dim.
TEST (LfoScope, PicturesOfEverySkin)
{
    FakeDoor door;
    for (const auto& s : kSkins)
    {
        SkinScope skin (s.skin);
        const auto& p = currentPalette();
        constexpr int w = 96, h = 30, scale = 2;

        const auto sheet = render (2 * w * scale, 2 * h * scale, p.panel, [&] (juce::Graphics& g)
        {
            for (int running = 0; running < 2; ++running)
                for (int on = 0; on < 2; ++on)
                {
                    switchLfo (door, 0, on == 1);
                    LfoScope scope (door, 0);
                    scope.setSize (w, h);
                    if (running == 1)
                        runSine (scope, 80);
                    juce::Graphics::ScopedSaveState keepState (g);
                    g.addTransform (juce::AffineTransform::translation ((float) (on * w), (float) (running * h))
                                        .scaled ((float) scale));
                    scope.paintEntireComponent (g, true);
                }
        });
        keep (sheet, juce::String ("lfo-scopes-") + s.name);
        if (s.skin == Skin::abisal)
        {
            EXPECT_TRUE (matchesReference (sheet, "lfo-scopes-abisal"));
        }

        LfoScope scope (door, 0);
        scope.setSize (w, h);
        const LitAndDim both (door, scope, p.panel);
        EXPECT_LT (distance (pixel (both.lit, 40, 15), p.accent), distance (pixel (both.dim, 40, 15), p.accent)) << s.name;
    }
}
