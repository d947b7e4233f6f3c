/*
 * Drives Universe through reset, step and draw and checks both its public state and the segments
 * it hands to the line output. The order of calls matters: reset fills cores, sparks and buffers
 * from a seed, step moves them by the clock, and draw turns each shown spark into a segment that
 * starts where the spark was last drawn. Most expectations therefore depend on what the calls
 * before them left in the same Universe.
 */
#include "generators/GrowModelsRig.h"

#include "glimmora/generators/Universe.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace oska::test::growmodels;
using oska::glimmora::grow::Universe;
namespace grow = oska::glimmora::grow;

namespace
{
// Measures from centre to centre; the sizes of the two cores are not taken off.
float gap (const Universe::Core& a, const Universe::Core& b)
{
    return std::sqrt ((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
} // namespace

TEST (Universe, ResetPlacesCoresApartAndMakesEverySpark)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE (seed);
        Universe u;
        // Values reset must leave alone: spin and frame carry on across a reset, while zoom is set
        // back to 0.9.
        u.spin = 3.0f;
        u.frame = 55;
        // The product wraps at 32 bits. The factor is odd, so the 40 small seeds become 40
        // different values spread over the whole range.
        u.reset (seed * 2654435761u);
        EXPECT_EQ (u.spin, 3.0f);
        EXPECT_EQ (u.frame, 55);
        EXPECT_EQ (u.zoom, 0.9f);

        const int n = (int) u.cores.size();
        ASSERT_GE (n, 6);
        ASSERT_LE (n, 12);
        for (int a = 0; a < n; ++a)
        {
            const auto& c = u.cores[(size_t) a];
            if (a > 0)
            {
                EXPECT_GE (u.cores[(size_t) a - 1].size, c.size) << "largest first";
            }
            for (int b = a + 1; b < n; ++b)
                EXPECT_GE (gap (c, u.cores[(size_t) b]), 0.42f);
            EXPECT_GE (c.size, 0.17f);
            EXPECT_LE (c.size, 0.42f);
            EXPECT_GE (std::abs (c.spin), 0.35f);
            EXPECT_LE (std::abs (c.spin), 0.85f);
            EXPECT_GE (c.arms, 2);
            EXPECT_LE (c.arms, 4);
        }

        // One entry per spark sets the other sizes: 3 x 36000 = 108000 point coordinates, 2 x
        // 36000 = 72000 screen coordinates and 36000 drawn flags.
        ASSERT_EQ (u.sparks.size(), 36000u);
        EXPECT_EQ (u.points, std::vector<float> (108000, 0.0f));
        EXPECT_EQ (u.lastScreen, std::vector<float> (72000, 0.0f));
        EXPECT_EQ (u.drawn, std::vector<char> (36000, 0));

        int members = 0, bridges = 0, free = 0;
        for (const auto& s : u.sparks)
        {
            ASSERT_NEAR (s.dx * s.dx + s.dy * s.dy + s.dz * s.dz, 1.0f, 1e-4f);
            // The core field also tells the kind of spark: 0 and up is the index of its core, -1 a
            // bridge, -2 a free spark. The meaning of reach changes with it.
            if (s.core >= 0)
            {
                ASSERT_LT (s.core, n);
                ASSERT_GE (s.reach, 0.0f);
                members += 1;
            }
            else if (s.core == -1)
            {
                // A bridge runs from its first core to that core's nearest or second nearest.
                const int a = (int) s.reach;
                // For a bridge, reach carries the index of the first core as a float, and other
                // the index of the second.
                ASSERT_GE (a, 0);
                ASSERT_LT (a, n);
                ASSERT_NE (s.other, a);
                // Counts the cores strictly closer to a than the bridge's far end: 0 means it is
                // the nearest, 1 the second nearest.
                int nearer = 0;
                for (int j = 0; j < n; ++j)
                    if (j != a && gap (u.cores[(size_t) j], u.cores[(size_t) a]) < gap (u.cores[(size_t) s.other], u.cores[(size_t) a]))
                        nearer += 1;
                ASSERT_LE (nearer, 1);
                bridges += 1;
            }
            else
            {
                ASSERT_EQ (s.core, -2);
                ASSERT_GE (s.reach, 1.25f);
                ASSERT_LE (s.reach, 2.15f);
                free += 1;
            }
        }
        // The three shares add up to 1. A tolerance of 0.02 is 720 sparks, so between 25920 and
        // 27360 members pass.
        EXPECT_NEAR (members / 36000.0, 0.74, 0.02);
        EXPECT_NEAR (bridges / 36000.0, 0.18, 0.02);
        EXPECT_NEAR (free / 36000.0, 0.08, 0.02);
    }
}

TEST (Universe, DensityChoosesHowManySparksAreDrawn)
{
    Universe u;
    u.reset (12);
    // The counts lie on a straight line, 7000 + 29000 x density: at 0.5 that is 7000 + 14500 =
    // 21500.
    for (const auto& [density, streaks] : { std::pair { 0.0f, 7000u }, { 0.5f, 21500u }, { 1.0f, 36000u } })
    {
        u.step (knobs (density), clockAt (0.4f), 1.0f / 60.0f);
        Output out;
        u.draw (out.lines, knobs (density));
        EXPECT_EQ (out.segments(), streaks) << density;
    }
}

TEST (Universe, BeforeTheBurstAllIsATremblingPoint)
{
    Universe u;
    u.reset (31);
    u.step (knobs (1.0f), clockAt (0.0f, 0.0f), 0.0f);
    Output out;
    u.draw (out.lines, knobs (1.0f));
    ASSERT_EQ (out.segments(), 36000u);
    for (size_t i = 0; i < 36000; ++i)
    {
        const float* p = u.points.data() + i * 3;
        ASSERT_LE (std::sqrt (p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 0.014f * u.sparks[i].radius + 1e-6f);
        // No spark has been drawn before: each is a one-pixel stub at 0.55 in the warm tint.
        const auto s = out.segment (i);
        ASSERT_NEAR (s.x1 - s.x0, 1.0f, 1e-3f);
        ASSERT_NEAR (s.y1, s.y0, 1e-3f);
        // The colour is 0.55 times (1, 0.8, 0.62): 0.55 x 0.8 = 0.44 and 0.55 x 0.62 = 0.341.
        ASSERT_NEAR (s.r0, 0.55f, 1e-5f);
        ASSERT_NEAR (s.g0, 0.44f, 1e-5f);
        ASSERT_NEAR (s.b0, 0.341f, 1e-5f);
    }
}

TEST (Universe, ASnareLightsOneCoreChosenByTheFrame)
{
    Universe u;
    u.reset (77);
    const auto cores = (std::uint32_t) u.cores.size();
    auto snare = clockAt (0.5f, 0.05f);
    snare.snareOnset = true;

    u.step (knobs (0.5f), snare, 0.05f);
    // Read after the step, so that frame has the value the choice was made with. The product wraps
    // at 32 bits before the remainder is taken.
    const auto first = ((std::uint32_t) u.frame * 2654435761u) % cores;
    for (std::uint32_t c = 0; c < cores; ++c)
        EXPECT_EQ (u.cores[c].glow, c == first ? 1.0f : 0.0f) << c;

    u.step (knobs (0.5f), snare, 0.05f);
    const auto second = ((std::uint32_t) u.frame * 2654435761u) % cores;
    int lit = 0;
    for (std::uint32_t c = 0; c < cores; ++c)
        lit += u.cores[c].glow == 1.0f ? 1 : 0;
    EXPECT_EQ (lit, 1);
    EXPECT_EQ (u.cores[second].glow, 1.0f);
    // The frame may pick the same core twice, and then it is simply back at 1. Otherwise the first
    // has faded for 0.05 s at 2.5 per second: exp (-0.125), about 0.88.
    if (second != first)
    {
        EXPECT_NEAR (u.cores[first].glow, std::exp (-0.125f), 1e-6f);
    }
}

TEST (Universe, EachStreakRunsFromWhereItsSparkWasLastDrawn)
{
    Universe u;
    u.reset (5);
    // Full density draws all 36000 sparks, so segment i belongs to the same spark in both
    // pictures.
    const auto k = knobs (1.0f, 1.0f);
    u.step (k, clockAt (0.3f, 0.0f), 0.0f);
    Output before;
    u.draw (before.lines, k);
    u.step (k, clockAt (0.32f), 1.0f / 30.0f);
    Output after;
    u.draw (after.lines, k);

    int streaks = 0;
    for (size_t i = 0; i < 36000; ++i)
    {
        const auto a = before.segment (i), b = after.segment (i);
        const float moved = std::hypot (b.x1 - a.x1, b.y1 - a.y1);
        // Only x1 and y1 are compared, the end where the spark is now. Moves under one pixel are
        // left unchecked.
        if (moved >= 1.0f && moved <= 90.0f)
        {
            ASSERT_NEAR (b.x0, a.x1, 0.01f);
            ASSERT_NEAR (b.y0, a.y1, 0.01f);
            streaks += 1;
        }
        else if (moved > 90.0f)
        {
            ASSERT_NEAR (b.x1 - b.x0, 1.0f, 1e-3f); // a jump starts afresh
        }
    }
    // Keeps the loop from passing on nothing: most sparks must have moved by 1 to 90 pixels.
    EXPECT_GT (streaks, 30000);
}

TEST (Universe, SameSeedSameDrawing)
{
    auto run = [] (std::uint32_t seed) {
        Universe u;
        u.reset (seed);
        Output out;
        for (int f = 0; f < 40; ++f)
        {
            auto clock = clockAt (0.025f * (float) f, f == 0 ? 0.0f : 1.0f / 60.0f);
            // Hits fall on frames 0, 9, 18, 27 and 36, snares on 5, 18 and 31, so frame 18 has
            // both at once.
            clock.hitOnset = f % 9 == 0;
            clock.snareOnset = f % 13 == 5;
            clock.drive.hit = 0.9f;
            clock.drive.hats = 0.5f;
            u.step (knobs (0.3f, 0.7f), clock, clock.dt);
            // Only the last frame's vertices are returned, but they rest on the state built up
            // over all 40.
            out.clear();
            u.draw (out.lines, knobs (0.3f, 0.7f));
        }
        return out.vertices;
    };
    EXPECT_EQ (run (3), run (3));
    EXPECT_NE (run (3), run (4));
}
