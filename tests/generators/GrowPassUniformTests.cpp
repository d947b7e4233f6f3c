#include "GrowRig.h"

#include "glimmora/generators/CatedralUniforms.h"
#include "glimmora/generators/MadrugadaUniforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace oska::glimmora;
using oska::test::growrig::knobs;

namespace
{
float smooth (float x)
{
    const float c = std::fmin (std::fmax (x, 0.0f), 1.0f);
    return c * c * (3.0f - 2.0f * c);
}
} // namespace

TEST (CatedralUniforms, FoldsGrowAndTheCameraComesInThenBacksOffAndFades)
{
    const Drive none;
    const struct { float age, detail, folds, dist, fade; } cases[] = {
        { 0.0f, 0.5f, 0.0f, 4.4f, 1.0f },
        { 0.39f, 0.0f, 2.6f * 0.5f, 4.4f - 3.1f * 0.5f, 1.0f },     // halfway up the growth
        { 0.78f, 0.0f, 2.6f, 1.3f, 1.0f },                          // DETAIL 0: the third fold 60 % in
        { 0.9f, 1.0f, 5.0f, 1.3f, 1.0f },                           // DETAIL 1: five folds, never six
        { 0.965f, 1.0f, 5.0f, 1.3f + 1.2f * 0.5f, 0.5f },           // backing off
        { 1.0f, 1.0f, 5.0f, 2.5f, 0.0f },                           // black
    };
    for (const auto& c : cases)
    {
        const auto u = grow::catedralUniforms (c.age, 0.0f, none, knobs (0.5f, 0.5f, c.detail), 0.0f);
        EXPECT_NEAR (u.folds, c.folds, 1e-5f) << c.age;
        EXPECT_NEAR (u.dist, c.dist, 1e-5f) << c.age;
        EXPECT_NEAR (u.fade, c.fade, 1e-5f) << c.age;
        EXPECT_FLOAT_EQ (u.push, 3.0f);
    }
}

TEST (CatedralUniforms, TheMusicTwistsAndSwellsTheFoldsAndTheSeedTurnsTheCamera)
{
    Drive d;
    d.hit = 1.0f;
    d.swell = 1.0f;
    d.snare = 1.0f;
    d.hats = 0.7f;
    const float clock = 10.0f;
    const auto u = grow::catedralUniforms (0.5f, clock, d, knobs (1.0f, 1.0f, 0.0f), 1.618f);
    const float s = smooth (0.5f / 0.78f);
    EXPECT_NEAR (u.twist, 0.05f * std::sin (2.0f) + 1.0f * s + 0.4f, 1e-5f);
    EXPECT_NEAR (u.push, 3.2f, 1e-6f);
    EXPECT_NEAR (u.yaw, clock * 0.3f + 1.618f, 1e-5f);
    EXPECT_NEAR (u.pitch, 0.35f + 0.25f * std::sin (0.7f), 1e-6f);
    EXPECT_FLOAT_EQ (u.hats, 0.7f);
    EXPECT_FLOAT_EQ (u.time, clock);

    // Another slot seed turns the camera only.
    const auto v = grow::catedralUniforms (0.5f, clock, d, knobs (1.0f, 1.0f, 0.0f), 3.236f);
    EXPECT_NEAR (v.yaw - u.yaw, 1.618f, 1e-5f);
    EXPECT_EQ (v.folds, u.folds);
    EXPECT_EQ (v.twist, u.twist);
    EXPECT_EQ (v.dist, u.dist);

    // Not-a-number input gives a finite picture.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Drive bad { nan, nan, nan, nan, nan };
    const auto w = grow::catedralUniforms (nan, nan, bad, knobs (nan, nan, nan), nan);
    for (float f : { w.folds, w.twist, w.push, w.dist, w.yaw, w.pitch, w.fade, w.hats, w.time })
        EXPECT_TRUE (std::isfinite (f));
}

TEST (MadrugadaUniforms, SeedTimeAndTheRing)
{
    Drive d;
    d.swell = 0.1f;
    d.snare = 0.2f;
    d.hats = 0.3f;
    d.level = 0.4f;
    const auto k = knobs (0.25f, 0.9f, 0.75f);

    const struct { std::uint32_t seed; float expected; } seeds[] = {
        { 0u, 0.0f },
        { 1000u, 13.7f },
        { 4000u, 4.8f },              // 54.8 wraps at 50
        { 4294967295u, 1.9415f },    // the largest seed keeps its digits
    };
    for (const auto& s : seeds)
        EXPECT_NEAR (grow::madrugadaUniforms (0.5f, 1.0f, s.seed, d, k, -1.0f, 0.0f).seed, s.expected, 2e-3f) << s.seed;

    auto u = grow::madrugadaUniforms (0.4f, 3001.5f, 7u, d, k, -1.0f, 0.0f);
    EXPECT_NEAR (u.time, 1.5f, 1e-3f); // wraps at 3000 s
    EXPECT_FLOAT_EQ (u.age, 0.4f);
    EXPECT_EQ (u.ringT, -1.0f);         // no hit yet: no ring
    EXPECT_FLOAT_EQ (u.swell, 0.1f);
    EXPECT_FLOAT_EQ (u.snare, 0.2f);
    EXPECT_FLOAT_EQ (u.hats, 0.3f);
    EXPECT_FLOAT_EQ (u.level, 0.4f);
    EXPECT_FLOAT_EQ (u.density, 0.25f);
    EXPECT_FLOAT_EQ (u.detail, 0.75f);

    u = grow::madrugadaUniforms (0.4f, 12.5f, 7u, d, k, 10.0f, 0.9f);
    EXPECT_FLOAT_EQ (u.ringT, 2.5f);
    EXPECT_FLOAT_EQ (u.ringHit, 0.9f);
    u = grow::madrugadaUniforms (0.4f, 10.0f, 7u, d, k, 0.0f, 0.5f); // a hit at clock 0 counts
    EXPECT_FLOAT_EQ (u.ringT, 10.0f);
}

TEST (GrowPassVariants, TheFoldCountAndTheRainPickTheProgramOfTheFrame)
{
    // Every fold whose weight is above 0 counts; a value just past a whole number brings in
    // the next fold, and there are never more than six.
    const struct { float folds; int count; } folds[] = {
        { -1.0f, 0 }, { 0.0f, 0 }, { 1e-6f, 1 }, { 1.0f, 1 }, { 1.0001f, 2 }, { 2.6f, 3 },
        { 3.0f, 3 }, { 5.0f, 5 }, { 5.5f, 6 }, { 9.0f, 6 }, { std::numeric_limits<float>::quiet_NaN(), 0 },
    };
    for (const auto& f : folds)
        EXPECT_EQ (grow::catedralFoldCount (f.folds), f.count) << f.folds;

    // The uniforms' own folds at birth, grown with DETAIL 0 and with DETAIL 1.
    const Drive d;
    EXPECT_EQ (grow::catedralFoldCount (grow::catedralUniforms (0.0f, 1.0f, d, knobs (0.5f, 0.5f, 0.0f), 0.0f).folds), 0);
    EXPECT_EQ (grow::catedralFoldCount (grow::catedralUniforms (0.9f, 1.0f, d, knobs (0.5f, 0.5f, 0.0f), 0.0f).folds), 3);
    EXPECT_EQ (grow::catedralFoldCount (grow::catedralUniforms (0.9f, 1.0f, d, knobs (0.5f, 0.5f, 1.0f), 0.0f).folds), 5);

    // The rain is 0 up to 0.55 of the life and again at its end.
    const struct { float age; bool rains; } ages[] = {
        { 0.0f, false }, { 0.55f, false }, { 0.5501f, true }, { 0.8f, true }, { 0.9999f, true }, { 1.0f, false },
        { -3.0f, false }, { 7.0f, false }, { std::numeric_limits<float>::quiet_NaN(), false },
    };
    for (const auto& a : ages)
        EXPECT_EQ (grow::madrugadaRains (a.age), a.rains) << a.age;
}
