#include "generators/GrowModelsRig.h"

#include "glimmora/generators/Spindle.h"

#include <gtest/gtest.h>

using namespace oska::test::growmodels;
using oska::glimmora::grow::Spindle;

namespace
{
// One reset and one frame at an age, drawn.
Output drawnAt (Spindle& spindle, float age, float density, std::uint32_t seed = 7)
{
    spindle.reset (seed);
    spindle.step (knobs (density), clockAt (age), 0.0f);
    Output out;
    spindle.draw (out.lines, knobs (density));
    return out;
}

float meanX (const Output& out, size_t firstSegment, size_t count)
{
    float sum = 0.0f;
    for (size_t s = firstSegment; s < firstSegment + count; ++s)
        sum += out.segment (s).x0;
    return sum / (float) count;
}
} // namespace

TEST (Spindle, RingsFollowAgeAndDensityAndSpindlesFollowDensity)
{
    struct Case
    {
        float age, density;
        int spindles, rings;
        float halfLength; // of the spindles, in units of 316.8 pixels
    };
    const Case cases[] = {
        { 0.0f, 0.0f, 1, 2, 0.004f },    // a newborn spindle: two rings, almost no length
        { 0.0f, 1.0f, 3, 2, 0.004f },
        { 0.3f, 0.5f, 2, 92, 0.5f },     // half grown: (95 + 90) x 0.5 rings
        { 0.7f, 0.0f, 1, 90, 1.0f },
        { 0.7f, 0.2499f, 1, 137, 1.0f },
        { 0.7f, 0.25f, 2, 137, 1.0f },   // two spindles from a quarter on
        { 0.7f, 0.7499f, 2, 232, 1.0f },
        { 0.7f, 0.75f, 3, 232, 1.0f },
        { 0.7f, 1.0f, 3, 280, 1.0f },
        { 0.86f, 1.0f, 3, 280, 1.0f },   // where GROW OFF stops the age
        { 0.97f, 1.0f, 3, 60, 0.216f },  // shrinking at the end of the life
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "age " << c.age << " density " << c.density);
        Spindle spindle;
        const auto out = drawnAt (spindle, c.age, c.density);
        const size_t ringSegments = (size_t) (c.spindles * c.rings * 40);
        ASSERT_EQ (out.segments(), ringSegments + 23);

        // The axis runs 10 pixels beyond the spindles' length (times 1.02) on both ends.
        const auto axis = out.segment (ringSegments);
        const float length = 1.02f * 316.8f * c.halfLength;
        EXPECT_NEAR (axis.y0, 360.0f - length - 10.0f, 0.6f);
        EXPECT_NEAR (axis.y1, 360.0f + length + 10.0f, 0.6f);
        EXPECT_FLOAT_EQ (axis.x0, 640.0f);

        // The ruler's every fifth tick is the longer one.
        const auto shortTick = out.segment (ringSegments + 3);
        const auto longTick = out.segment (ringSegments + 7);
        EXPECT_NEAR (longTick.x1 - longTick.x0, 10.0f, 0.01f);
        EXPECT_NEAR (shortTick.x1 - shortTick.x0, 4.0f, 0.01f);
    }
}

TEST (Spindle, HistoryShiftsOnlyWhileTimeRunsAndOutlivesAReset)
{
    Spindle spindle;
    spindle.reset (3);
    ASSERT_EQ (spindle.history.size(), 400u);

    auto frame = [&] (float hit, float swell, float level, float dt) {
        auto clock = clockAt (0.5f, dt);
        clock.drive.hit = hit;
        clock.drive.swell = swell;
        clock.drive.level = level;
        spindle.step (knobs (0.5f), clock, dt);
    };
    frame (1.0f, 0.0f, 0.0f, 0.02f);     // 0.35
    frame (0.0f, 1.0f, 0.0f, 0.02f);     // 0.5
    frame (0.0f, 0.0f, 1.0f, 0.0f);      // stopped: no shift
    EXPECT_FLOAT_EQ (spindle.history[0], 0.5f);
    EXPECT_FLOAT_EQ (spindle.history[1], 0.35f);
    EXPECT_FLOAT_EQ (spindle.history[2], 0.0f);

    frame (100.0f, 100.0f, 100.0f, 0.02f); // held at the top
    frame (-5.0f, -5.0f, -5.0f, 0.02f);    // and at the bottom
    EXPECT_FLOAT_EQ (spindle.history[0], 0.0f);
    EXPECT_FLOAT_EQ (spindle.history[1], 1.5f);

    const auto before = spindle.history;
    spindle.reset (99);
    EXPECT_EQ (spindle.history, before);

    // 400 frames later the oldest values have fallen out.
    for (int i = 0; i < 400; ++i)
        frame (0.0f, 0.0f, 0.2f, 0.02f);
    EXPECT_FLOAT_EQ (spindle.history[399], 0.09f);
}

TEST (Spindle, SnareLeansTheSpindleAndAHitFlashRunsOutward)
{
    Spindle spindle;
    spindle.reset (11);
    auto clock = clockAt (0.7f, 0.0f);
    spindle.step (knobs (0.0f), clock, 0.0f);
    Output calm;
    spindle.draw (calm.lines, knobs (0.0f));

    clock.snareOnset = true;
    clock.hitOnset = true;
    clock.drive.hit = 1.0f;
    spindle.step (knobs (0.0f), clock, 0.0f);
    EXPECT_FLOAT_EQ (spindle.snareFlash, 1.0f);
    EXPECT_FLOAT_EQ (spindle.flash, 1.0f);
    Output leaning;
    spindle.draw (leaning.lines, knobs (0.0f));

    // 90 rings of 40 segments; the first ring is the bottom one, the last the top one.
    const size_t top = 89 * 40;
    const float calmLean = meanX (calm, top, 40) - meanX (calm, 0, 40);
    const float snareLean = meanX (leaning, top, 40) - meanX (leaning, 0, 40);
    EXPECT_LT (std::abs (calmLean), 5.0f);
    EXPECT_GT (snareLean, 80.0f); // 0.36 x 316.8 pixels from the bottom ring to the top one

    // The flash decays with e^(-7 dt), the lean with e^(-3 dt).
    clock.snareOnset = clock.hitOnset = false;
    spindle.step (knobs (0.0f), clock, 0.1f);
    EXPECT_NEAR (spindle.flash, std::exp (-0.7f), 1e-6f);
    EXPECT_NEAR (spindle.snareFlash, std::exp (-0.3f), 1e-6f);
}

TEST (Spindle, SameSeedSameDrawing)
{
    auto run = [] (std::uint32_t seed) {
        Spindle spindle;
        spindle.reset (seed);
        Output out;
        for (int f = 0; f < 30; ++f)
        {
            auto clock = clockAt (0.02f * (float) f);
            clock.drive.level = 0.3f + 0.02f * (float) f;
            clock.hitOnset = f % 7 == 0;
            clock.drive.hit = clock.hitOnset ? 0.8f : 0.0f;
            spindle.step (knobs (0.6f, 0.4f, 0.3f), clock, f == 0 ? 0.0f : 1.0f / 60.0f);
            out.clear();
            spindle.draw (out.lines, knobs (0.6f, 0.4f, 0.3f));
        }
        return out.vertices;
    };
    EXPECT_EQ (run (42), run (42));
    EXPECT_NE (run (42), run (43));
}
