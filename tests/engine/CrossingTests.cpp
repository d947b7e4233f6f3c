/*
 * Checks which two generators are blended, and how far, while a position moves between shores A to
 * H. Generator numbers go through ShoreGenerators, are loaded into CrossingInputs and are then
 * read by generatorCrossing, which returns whether there is a crossing and fills in first, second
 * and mix. A route picks two neighbouring shores; the pad picks among the first four by weight.
 * Shore A stands for the live generator throughout.
 */
#include "glimmora/engine/GeneratorCrossing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using oska::glimmora::CrossingInputs;
using oska::glimmora::ShoreGenerators;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Outcome { bool crossing; int first; int second; float mix; };

Outcome cross (const CrossingInputs& in)
{
    // No generator or mix can be -100, so a value still at -100 afterwards proves that the call
    // didn't write that output.
    Outcome o { false, -100, -100, -100.0f };
    o.crossing = oska::glimmora::generatorCrossing (in, o.first, o.second, o.mix);
    return o;
}

// VAIVÉN on, live generator 3; shores B..H hold generators 10..16.
CrossingInputs onRoute (float route, float position)
{
    // Slot 0 is left at its default, because shore A takes its generator from in.generator. The
    // other slots get distinct numbers, so a result tells which shore it came from: 12 can only be
    // D.
    CrossingInputs in;
    in.vaiven = 1.0f;
    in.generator = 3.0f;
    in.route = route;
    in.routePosition = position;
    for (int k = 1; k < 8; ++k)
        in.shoreGenerators[(size_t) k] = 9 + k;
    return in;
}

CrossingInputs onPad (float x, float y)
{
    // The route values stay in place and would give a crossing from 3 to 10 with mix 0; setting
    // pad makes the pad position count instead.
    auto in = onRoute (0.0f, 0.0f);
    in.pad = 1.0f;
    in.padX = x;
    in.padY = y;
    return in;
}
}

TEST (GeneratorCrossing, ShoreGeneratorsPublishMinusOneForEmptyShores)
{
    ShoreGenerators gens;
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (gens.get (k), -1) << "no shore is stored at construction";

    // A stored value is cut to a whole number and held to 21 at the top, so 7.9 gives 7 and 40
    // gives 21. NaN counts as no generator, and indices outside 1 .. 7 are ignored.
    gens.publish (1, true, 7.9f);
    gens.publish (2, true, kNaN);
    gens.publish (3, false, 5.0f);
    gens.publish (4, true, 40.0f);
    gens.publish (0, true, 9.0f);   // shore A is never written
    gens.publish (8, true, 9.0f);

    EXPECT_EQ (gens.get (1), 7);
    EXPECT_EQ (gens.get (2), -1);
    EXPECT_EQ (gens.get (3), -1);
    EXPECT_EQ (gens.get (4), 21);
    EXPECT_EQ (gens.get (0), -1);
    EXPECT_EQ (gens.get (8), -1);

    CrossingInputs in;
    oska::glimmora::loadShoreGenerators (gens, in);
    EXPECT_EQ (in.shoreGenerators[1], 7);
    EXPECT_EQ (in.shoreGenerators[2], -1);
}

TEST (GeneratorCrossing, RouteTable)
{
    struct Case { const char* what; CrossingInputs in; Outcome want; };
    auto sameAsLive = onRoute (0.0f, 0.5f);
    sameAsLive.shoreGenerators[1] = 3;
    auto belowZero = onRoute (-3.0f, 1.0f);
    auto capped = onRoute (40.0f, 1.0f);

    // A route value r runs over r + 2 shores, at most 8, and the position is spread over the legs
    // between them. With 8 shores, 0.5 x 7 = 3.5 lands halfway along the leg from index 3 to 4,
    // generators 12 and 13. Equal generators return false although the outputs are written.
    const Case cases[] = {
        { "2 shores at 1", onRoute (0.0f, 1.0f), { true, 3, 10, 1.0f } },
        { "2 shores at 0", onRoute (0.0f, 0.0f), { true, 3, 10, 0.0f } },
        { "8 shores at 0.5", onRoute (6.0f, 0.5f), { true, 12, 13, 0.5f } },   // D and E
        { "3 shores at 0.75", onRoute (1.0f, 0.75f), { true, 10, 11, 0.5f } },
        { "position beyond 1", onRoute (1.0f, 3.0f), { true, 10, 11, 1.0f } },
        { "same generators", sameAsLive, { false, 3, 3, 0.5f } },
        { "negative route", belowZero, { true, 3, 10, 1.0f } },
        { "route capped at 8", capped, { true, 15, 16, 1.0f } },
    };

    for (const auto& c : cases)
    {
        const auto got = cross (c.in);
        EXPECT_EQ (got.crossing, c.want.crossing) << c.what;
        EXPECT_EQ (got.first, c.want.first) << c.what;
        EXPECT_EQ (got.second, c.want.second) << c.what;
        EXPECT_FLOAT_EQ (got.mix, c.want.mix) << c.what;
    }
}

TEST (GeneratorCrossing, PadTable)
{
    struct Case { const char* what; CrossingInputs in; Outcome want; };
    auto centreBSame = onPad (0.5f, 0.5f);
    centreBSame.shoreGenerators[1] = 3;            // B shows the live generator: C is the partner
    auto allSame = onPad (0.3f, 0.6f);
    for (int k = 1; k < 4; ++k)
        allSame.shoreGenerators[(size_t) k] = 3;

    // The heaviest corner comes first and the heaviest one with a different generator second; mix
    // is the second's share of those two weights. At (0.8, 0.9) D weighs 0.72 and C 0.18, so mix
    // is 0.18 / 0.9 = 0.2. Without a partner the outputs stay untouched.
    const Case cases[] = {
        { "centre", onPad (0.5f, 0.5f), { true, 3, 10, 0.5f } },
        { "centre, B like A", centreBSame, { true, 3, 11, 0.5f } },
        { "corner A only", onPad (0.0f, 0.0f), { false, -100, -100, -100.0f } },
        { "towards D", onPad (0.8f, 0.9f), { true, 12, 11, (0.2f * 0.9f) / (0.72f + 0.18f) } },
        { "all four alike", allSame, { false, -100, -100, -100.0f } },
    };

    for (const auto& c : cases)
    {
        const auto got = cross (c.in);
        EXPECT_EQ (got.crossing, c.want.crossing) << c.what;
        EXPECT_EQ (got.first, c.want.first) << c.what;
        EXPECT_EQ (got.second, c.want.second) << c.what;
        EXPECT_NEAR (got.mix, c.want.mix, 1e-6) << c.what;
        if (got.crossing)
        {
            // The partner never outweighs the first corner, so its share can't pass one half.
            EXPECT_LE (got.mix, 0.5f) << c.what;
        }
    }
}

// An empty shore (published -1) or one without a GENERATOR value shows the live
// generator, as the blend takes the knobs there: never a crossing into it.
TEST (GeneratorCrossing, EmptyShoresShowTheLiveGenerator)
{
    ShoreGenerators gens;               // nothing stored yet
    CrossingInputs in = onRoute (6.0f, 0.6f);
    // Loading replaces the generators 10 .. 16 that onRoute filled in with -1; without it the
    // route would cross.
    oska::glimmora::loadShoreGenerators (gens, in);

    for (float p : { 0.0f, 0.3f, 0.5f, 1.0f })
    {
        in.routePosition = p;
        EXPECT_FALSE (cross (in).crossing) << "route position " << p;
    }

    in.pad = 1.0f;
    for (float x : { 0.2f, 0.5f, 0.9f })
    {
        in.padX = x;
        in.padY = 1.0f - x;
        EXPECT_FALSE (cross (in).crossing) << "pad x " << x;
    }

    // Only shore C stored with generator 8: the route crosses only on legs touching C.
    gens.publish (2, true, 8.0f);
    gens.publish (1, true, kNaN);
    // The inputs hold the numbers from the last load, so a publish takes effect only after loading
    // again.
    oska::glimmora::loadShoreGenerators (gens, in);
    in.pad = 0.0f;
    in.route = 2.0f;                    // A B C D
    // Four shores make three legs, so 1/6 x 3 = 0.5 is the middle of the first leg. B was
    // published with NaN and shows generator 3, the same as A.
    in.routePosition = 1.0f / 6.0f;     // between A and B: both live
    EXPECT_FALSE (cross (in).crossing);
    in.routePosition = 0.5f;            // between B and C
    const auto bc = cross (in);
    EXPECT_TRUE (bc.crossing);
    EXPECT_EQ (bc.first, 3);
    EXPECT_EQ (bc.second, 8);
    in.routePosition = 1.0f;            // between C and D (empty)
    const auto cd = cross (in);
    EXPECT_TRUE (cd.crossing);
    EXPECT_EQ (cd.second, 3) << "an empty shore shows the live generator";
}

TEST (GeneratorCrossing, VaivenOffLeavesTheOutputsAlone)
{
    auto in = onRoute (0.0f, 1.0f);
    // 0.49 still counts as off. The position is one that crosses when the switch is on, so the
    // switch alone stops it.
    in.vaiven = 0.49f;
    const auto got = cross (in);
    EXPECT_FALSE (got.crossing);
    EXPECT_EQ (got.first, -100);
    EXPECT_EQ (got.mix, -100.0f);

    auto pad = onPad (0.5f, 0.5f);
    pad.vaiven = 0.0f;
    EXPECT_FALSE (cross (pad).crossing);
}
