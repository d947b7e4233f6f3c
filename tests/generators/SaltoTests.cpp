/*
 * Drives a grow::Jump star field directly and checks both its public state and the line vertices
 * it draws. A test resets the field from a seed and knobs, may place single stars by hand, then
 * steps it alone or runs a whole frame, which also empties and refills the output. Many steps use
 * a dt of 0, so that age, density or a hit takes effect while the stars keep their depths. The
 * expected values repeat the generator's constants and hashing, so a change there has to be made
 * here too.
 */
#include "SaltoRig.h"

#include "common/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace oska::glimmora;
using namespace oska::test::salto;

namespace
{
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The angle a star gets when it is added by a reset or by rising density, as opposed to being
// reborn. The index is its running number in the field's counter, so the same seed and number give
// the same angle and exact comparison is possible.
float freshAngle (std::uint32_t seed, std::uint32_t index)
{
    return kTwoPi * grow::hash01 (seed, index, grow::kHashK1, 1274556255u);
}

// Segments that leave the canvas centre with one grey colour at both ends: the rays.
int rays (const Output& out)
{
    // A ray is told from a star by exact equality at its start and by its length: the clip-space
    // end is scaled back to pixels and must lie 1280 from the centre, give or take half a pixel.
    int n = 0;
    for (size_t s = 0; s < out.segments(); ++s)
    {
        const float* v = out.segment (s);
        if (v[0] == 0.0f && v[1] == 0.0f && v[2] == v[3] && v[3] == v[4] && v[2] == v[9]
            && std::abs (std::hypot (v[5] * 640.0f, v[6] * 360.0f) - 1280.0f) < 0.5f)
            ++n;
    }
    return n;
}
} // namespace

TEST (Salto, StarCountFollowsDensityAtResetAndEveryFrame)
{
    // The count is 260 + 1300 x density, so 0.5 gives 910. Finite densities are held to 0..1,
    // while NaN and infinity both fall back to the minimum: infinity does not mean full.
    const struct { float density; int stars; } cases[] = {
        { 0.0f, 260 }, { 0.5f, 910 }, { 1.0f, 1560 }, { -3.0f, 260 }, { 7.0f, 1560 }, { kNan, 260 }, { kInf, 260 },
    };
    for (const auto& c : cases)
    {
        grow::Jump jump;
        jump.reset (5, knobs (c.density));
        EXPECT_EQ ((int) jump.stars.size(), c.stars) << c.density;
        EXPECT_EQ (jump.counter, (std::uint32_t) c.stars) << c.density;

        // The same count must be reached from the smallest field by a step, even one in which no
        // time passes.
        grow::Jump grown;
        grown.reset (5, knobs (0.0f));
        grown.step (knobs (c.density), clockAt (0.1f), 0.0f);
        EXPECT_EQ ((int) grown.stars.size(), c.stars) << c.density;
    }
}

TEST (Salto, ResetFillsTheFieldFromTheSeedAlone)
{
    grow::Jump a, b;
    a.reset (77, knobs (0.4f));
    for (int i = 0; i < 50; ++i)
        a.step (knobs (0.9f), clockAt (0.3f), 0.05f);
    a.reset (77, knobs (0.4f)); // a used field, reset again
    b.reset (77, knobs (0.4f));
    ASSERT_EQ (a.stars.size(), b.stars.size());
    EXPECT_EQ (a.counter, b.counter);
    EXPECT_EQ (a.spin, b.spin);
    EXPECT_EQ (a.time, 0.0f);
    for (size_t i = 0; i < a.stars.size(); ++i)
    {
        EXPECT_EQ (a.stars[i].angle, b.stars[i].angle);
        EXPECT_EQ (a.stars[i].depth, b.stars[i].depth);
        EXPECT_EQ (a.stars[i].angle, freshAngle (77, (std::uint32_t) i));
        EXPECT_GE (a.stars[i].radius, 0.04f);
        EXPECT_LE (a.stars[i].radius, 1.44f);
        EXPECT_GE (a.stars[i].depth, 0.05f);
        EXPECT_LE (a.stars[i].depth, 1.0f);
    }

    grow::Jump other;
    other.reset (78, knobs (0.4f));
    // Two seeds may agree on a few angles by chance, so a handful of matches is allowed.
    int same = 0;
    for (size_t i = 0; i < other.stars.size(); ++i)
        same += other.stars[i].angle == a.stars[i].angle;
    EXPECT_LT (same, 5);
}

TEST (Salto, SameSeedAndInputsDrawTheSameLife)
{
    grow::Jump a, b;
    Output oa, ob;
    a.reset (9, knobs (0.7f));
    b.reset (9, knobs (0.7f));
    for (int i = 0; i < 600; ++i)
    {
        auto c = clockAt ((float) i / 600.0f, 0.05f);
        c.hitOnset = i % 37 == 0;
        c.snareOnset = i % 53 == 0;
        c.drive.hit = 0.8f;
        c.drive.hats = 0.5f * (float) (i % 3);
        frame (a, oa, knobs (0.7f), c, i == 0 ? 0.0f : 0.05f);
        frame (b, ob, knobs (0.7f), c, i == 0 ? 0.0f : 0.05f);
        ASSERT_EQ (oa.vertices, ob.vertices) << "frame " << i;
    }
    EXPECT_GT (a.counter, 910u); // stars were reborn on the way
}

TEST (Salto, TheReseedingFrameMovesNothingButAHitStillFlashes)
{
    grow::Jump jump;
    jump.reset (3, knobs (0.5f));
    const auto before = jump.stars;
    auto c = clockAt (0.5f, 0.1f);
    c.hitOnset = true;
    c.drive.hit = 1.0f;
    jump.step (knobs (0.5f), c, 0.0f);
    EXPECT_FLOAT_EQ (jump.flash, 1.2f);
    EXPECT_EQ (jump.advance, 0.0f);
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ (jump.stars[i].depth, before[i].depth);

    // Outside the jump the flash adds 1.2 x 0.15 to a travel rate of 0.05 at MOTION 0.
    grow::Jump kicked;
    kicked.reset (3, knobs (0.5f));
    auto early = clockAt (0.05f);
    early.hitOnset = true;
    early.drive.hit = 1.0f;
    kicked.step (knobs (0.5f, 0.0f), early, 0.1f);
    // The flash counts in full in the frame of its hit: 0.1 x (0.05 + 0.18) = 0.023.
    EXPECT_NEAR (kicked.advance, 0.1f * (0.05f + 1.2f * 0.15f), 1e-6f);
}

TEST (Salto, StarsPassingTheViewerAreRebornFarAheadAndPushedBackOnesReturn)
{
    grow::Jump jump;
    jump.reset (11, knobs (0.0f));
    // Just above the nearest allowed depth of 0.03, so the advance of more than 0.2 asserted below
    // is sure to carry this star past the viewer.
    jump.stars[0].depth = 0.035f;
    jump.stars[1].depth = 0.9995f;
    const auto counter = jump.counter;

    // Full speed ahead: star 0 passes the viewer.
    jump.step (knobs (0.0f, 1.0f), clockAt (0.6f), 0.1f);
    ASSERT_GT (jump.advance, 0.2f);
    EXPECT_GE (jump.stars[0].depth, 0.9f);
    EXPECT_LE (jump.stars[0].depth, 1.0f);
    // A rebirth hashes the number after the old counter, with a different last constant than
    // freshAngle uses. Star 0 must be the first star reborn in this step for that number to be its
    // own.
    EXPECT_EQ (jump.stars[0].angle, kTwoPi * grow::hash01 (11, counter + 1, grow::kHashK1, 606290992u));
    EXPECT_GT (jump.counter, counter);
    for (const auto& s : jump.stars)
    {
        EXPECT_GE (s.depth, 0.03f);
        EXPECT_LE (s.depth, 1.0f);
    }

    // Held back at the start of the jump with MOTION 0 the field moves backward: a star pushed
    // past depth 1 comes back 0.95 nearer.
    grow::Jump back;
    back.reset (11, knobs (0.0f));
    back.stars[1].depth = 0.9995f;
    back.step (knobs (0.0f, 0.0f), clockAt (0.23f), 0.1f);
    ASSERT_LT (back.advance, 0.0f);
    // The advance is negative here, so subtracting it raises the depth. With an advance of -0.01
    // the star would reach 1.0095 and come back at 0.0595.
    EXPECT_NEAR (back.stars[1].depth, 0.9995f - back.advance - 0.95f, 1e-6f);
}

TEST (Salto, DroppedStarsNeverComeBack)
{
    grow::Jump jump;
    jump.reset (21, knobs (1.0f));
    const auto original = jump.stars;
    jump.step (knobs (0.0f), clockAt (0.1f), 0.0f);
    ASSERT_EQ (jump.stars.size(), 260u);
    for (size_t i = 0; i < 260; ++i)
        ASSERT_EQ (jump.stars[i].angle, original[i].angle); // dropped from the end only

    jump.step (knobs (1.0f), clockAt (0.1f), 0.0f);
    ASSERT_EQ (jump.stars.size(), 1560u);
    // Dropping stars doesn't turn the counter back: 1560 were numbered at the reset and 1300 more
    // now, which makes 2860. Star 260 therefore gets number 1560 instead of its old 260, and with
    // it a new angle.
    EXPECT_EQ (jump.counter, 1560u + 1300u);
    int same = 0;
    for (size_t i = 260; i < 1560; ++i)
    {
        ASSERT_EQ (jump.stars[i].angle, freshAngle (21, (std::uint32_t) (1560 + i - 260)));
        same += jump.stars[i].angle == original[i].angle;
    }
    EXPECT_LT (same, 5);
}

TEST (Salto, RaysShowOnlyWhileTheEndPulseDoes)
{
    const struct { float age; bool rays; } cases[] = {
        { 0.0f, false }, { 0.5f, false }, { 0.84f, false }, { 0.86f, true }, { 0.905f, true },
        { 0.95f, true }, { 0.96f, false }, { 1.0f, false },
    };
    for (const auto& c : cases)
    {
        grow::Jump jump;
        Output out;
        jump.reset (4, knobs (0.3f));
        frame (jump, out, knobs (0.3f), clockAt (c.age), 0.0f);
        EXPECT_EQ (rays (out), c.rays ? grow::Jump::kRays : 0) << c.age;
        // Ties the table to the threshold: rays are drawn only where the pulse is above 0.02,
        // which it is from 0.86 to 0.95 in these cases but not at 0.84 or 0.96.
        const float P = grow::Jump::pulseOf (c.age);
        EXPECT_EQ (P > 0.02f, c.rays) << c.age;
    }

    // The rays turn with the field.
    grow::Jump jump;
    Output out;
    jump.reset (4, knobs (0.0f));
    frame (jump, out, knobs (0.0f), clockAt (0.905f), 0.0f);
    // The rays come after the stars in the output, so the first ray sits kRays segments from the
    // end. Its angle is the field's spin itself, and its 1280 pixels reach beyond the canvas
    // corners, which are about 734 from the centre.
    const float* last = out.segment (out.segments() - grow::Jump::kRays);
    EXPECT_NEAR (grow::Lines::clipX (640.0f + 1280.0f * std::cos (jump.spin)), last[5], 1e-4f);
    EXPECT_NEAR (grow::Lines::clipY (360.0f + 1280.0f * std::sin (jump.spin)), last[6], 1e-4f);
    EXPECT_FLOAT_EQ (last[2], grow::Jump::pulseOf (0.905f));
}

TEST (Salto, StarsAreDarkAtBirthAndAStarOnTheAxisDrawsADash)
{
    grow::Jump jump;
    Output out;
    jump.reset (8, knobs (0.5f));
    // At radius 0 both ends of the streak fall on the centre, and a line without length would not
    // show. The dash checked below gives it 1.2 pixels, from 640 to 641.2.
    jump.stars[0].radius = 0.0f;
    frame (jump, out, knobs (0.5f), clockAt (0.0f), 0.0f);
    // Dark stars are still written as black segments. Without this check an empty output would
    // pass the loop below.
    ASSERT_GT (out.segments(), jump.stars.size() / 2);
    for (size_t s = 0; s < out.segments(); ++s)
        for (int v : { 2, 3, 4, 7, 8, 9 })
            ASSERT_EQ (out.segment (s)[v], 0.0f);

    const float* dash = out.segment (0);
    EXPECT_FLOAT_EQ (dash[0], grow::Lines::clipX (640.0f));
    EXPECT_FLOAT_EQ (dash[5], grow::Lines::clipX (641.2f));
    EXPECT_FLOAT_EQ (dash[1], dash[6]);

    // Later in the life the same stars light up, tinted towards blue during the jump.
    frame (jump, out, knobs (0.5f), clockAt (0.6f), 0.0f);
    // Segment 0 is the star on the axis, so this is the next star in view. No time has passed
    // since the first frame; only the age differs.
    const float* lit = out.segment (1);
    EXPECT_GT (lit[4], 0.0f);
    EXPECT_LT (lit[2], lit[4]);
    EXPECT_LT (lit[3], lit[4]);
}

TEST (Salto, StarsOutOfViewAreSkipped)
{
    grow::Jump jump;
    Output out;
    jump.reset (8, knobs (0.0f));
    for (auto& s : jump.stars)
    {
        s.radius = 1.44f;
        s.depth = 0.05f; // far beyond the canvas at both ends
    }
    // One star is put back in view. At age 0.1 there are no rays, so the single segment left has
    // to be this star.
    jump.stars[0].depth = 0.9f;
    frame (jump, out, knobs (0.0f), clockAt (0.1f), 0.0f);
    EXPECT_EQ (out.segments(), 1u);
}

TEST (Salto, AFrameAllocatesNothingAfterReset)
{
    if (! oska::test::CountAllocations::available())
        GTEST_SKIP() << "allocation counting is off under a sanitizer";
    grow::Jump jump;
    Output out;
    // Reset at the lowest density on purpose: the frames below swing between 260 and 1560 stars,
    // so the reset must already have set aside room for the fullest field.
    jump.reset (13, knobs (0.0f));
    // Created after the output and the reset, whose own allocations are allowed.
    oska::test::CountAllocations count;
    for (int i = 0; i < 900; ++i)
    {
        auto c = clockAt ((float) i / 900.0f, 0.05f);
        c.hitOnset = i % 10 == 0;
        c.snareOnset = i % 15 == 0;
        c.drive.hit = 1.0f;
        c.drive.hats = 1.0f;
        frame (jump, out, knobs ((float) (i % 7) / 6.0f, 1.0f, 1.0f), c, 0.05f);
    }
    EXPECT_EQ (count.count(), 0);
}

TEST (Salto, BadInputNeitherCrashesNorLoopsNorMakesNaN)
{
    struct Case
    {
        const char* what;
        grow::Knobs k;
        float hit, hats, age, dt, lifeSeconds;
    };
    // The huge frame times matter for termination: a float of 1e30 doesn't change when 0.95 is
    // taken from it, so bringing a depth back into range by repeated subtraction would never end.
    const Case cases[] = {
        { "not a number everywhere", { kNan, kNan, kNan, 3 }, kNan, kNan, kNan, kNan, kNan },
        { "infinite", { kInf, kInf, kInf, 9 }, kInf, kInf, kInf, kInf, kInf },
        { "minus infinite", { -kInf, -kInf, -kInf, -9 }, -kInf, -kInf, -kInf, -kInf, 0.0f },
        { "huge", { 1e30f, 1e30f, 1e30f, 1 }, 1e30f, 1e30f, 1e30f, 1e30f, 1e30f },
        { "ten-second frames", { 1.0f, 1.0f, 1.0f, 5 }, 1.0f, 1.0f, 0.5f, 10.0f, 1.0f },
        { "stopped", { 0.5f, 0.5f, 0.5f, 2 }, 1.0f, 1.0f, 0.9f, 0.0f, 0.01f },
        { "backwards time", { 0.5f, 1.0f, 0.5f, 2 }, 0.2f, 0.2f, 0.23f, -5.0f, 32.0f },
    };
    for (const auto& c : cases)
    {
        grow::Jump jump;
        Output out;
        jump.reset (99, c.k);
        for (int i = 0; i < 120; ++i)
        {
            auto clock = clockAt (c.age, c.dt);
            clock.lifeSeconds = c.lifeSeconds;
            clock.drive.hit = c.hit;
            clock.drive.hats = c.hats;
            clock.drive.snare = c.hit;
            clock.hitOnset = clock.snareOnset = i % 2 == 0;
            frame (jump, out, c.k, clock, c.dt);
        }
        EXPECT_GE ((int) jump.stars.size(), 260) << c.what;
        EXPECT_LE ((int) jump.stars.size(), 1560) << c.what;
        // Each frame empties the output, so these are the vertices of the last of the 120 frames.
        // The star depths, spin and time below carry over from frame to frame, so a NaN that got
        // into them earlier would normally still be there.
        for (float v : out.vertices)
            ASSERT_TRUE (std::isfinite (v)) << c.what;
        for (const auto& s : jump.stars)
            ASSERT_TRUE (std::isfinite (s.depth) && s.depth >= 0.03f) << c.what;
        EXPECT_TRUE (std::isfinite (jump.spin) && std::isfinite (jump.time)) << c.what;
    }
}
