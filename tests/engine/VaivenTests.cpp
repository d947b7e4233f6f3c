/*
 * Runs VaivenWalk one 10 ms block at a time and compares its positions and block values with
 * figures worked out by hand. A test sets knobs or puts shores into the exchange, then calls
 * Rig::block(), which hands process() a copy of the knobs to overwrite. The walk carries its
 * position, tide phase and copy of the shores from block to block, so the order of calls within a
 * test matters. Knobs are in the units of their range, shores in the 0..1 scale. The last test
 * uses ShoreExchange without a walk.
 */
#include "glimmora/catalogue/Rows.h"
#include "glimmora/engine/ShoreExchange.h"
#include "glimmora/engine/VaivenWalk.h"
#include "glimmora/state/Tide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using oska::glimmora::AudioShores;
using oska::glimmora::kParamCount;
using oska::glimmora::ShoreExchange;
using oska::glimmora::Transport;
using oska::glimmora::VaivenWalk;
using oska::vaiven::Carry;
namespace rows = oska::glimmora::rows;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kRate = 48000.0;
constexpr int kBlock = 480;          // 10 ms: 0.02 beats at 120 BPM

// Rows with their own ranges so that the host normalisation shows.
constexpr int kSkewed = 10;          // 20..20000, centre 1000
constexpr int kChoice = 11;          // 0..4 in whole steps, switches at the midpoint
constexpr int kPlain = 12;           // 0..1
constexpr int kKept = 40;            // never carried

// One range per row, 0..1 unless set here. The walk blends in the normalised scale, so the skewed
// row tells that apart from a blend in plain units: halfway gives 1000, not 10010.
std::vector<juce::NormalisableRange<float>> testRanges()
{
    std::vector<juce::NormalisableRange<float>> ranges ((size_t) kParamCount, juce::NormalisableRange<float> (0.0f, 1.0f));
    ranges[kSkewed] = juce::NormalisableRange<float> (20.0f, 20000.0f);
    // The skew is worked out from the start and end already set, so it has to follow the range.
    ranges[kSkewed].setSkewForCentre (1000.0f);
    ranges[kChoice] = juce::NormalisableRange<float> (0.0f, 4.0f, 1.0f);
    return ranges;
}

// Carry 1 blends a row, 0 keeps it on its knob and 2 switches it whole from one shore to another.
// The carries are indexed by row, like the knobs and the ranges.
std::vector<Carry> testCarries()
{
    std::vector<Carry> carries ((size_t) kParamCount, Carry (1));
    for (int row : { kKept, 121 })
        carries[(size_t) row] = Carry (0);
    for (int row = 63; row <= 94; ++row)
        carries[(size_t) row] = Carry (0);
    for (int row = 126; row <= 137; ++row)
        carries[(size_t) row] = Carry (0);
    carries[kChoice] = Carry (2);
    return carries;
}

// Fixture with the walk switched on and CUT as the crossing, so a new POSITION is reached within
// one block unless a test picks a slower crossing.
struct Rig
{
    std::unique_ptr<VaivenWalk> walk = std::make_unique<VaivenWalk> (testRanges());
    std::unique_ptr<ShoreExchange> shores = std::make_unique<ShoreExchange>();
    std::vector<Carry> carries = testCarries();
    std::vector<float> knobs = std::vector<float> ((size_t) kParamCount, 0.0f);
    Transport transport;

    Rig()
    {
        // The default 0 lies outside 20..20000; 20 is the low end and normalises to 0.
        knobs[kSkewed] = 20.0f;
        knobs[rows::vaivenOn] = 1.0f;
        knobs[rows::vaivenCrossing] = 0.0f;   // CUT
    }

    // Runs one block on a copy of the knobs and returns the block values.
    std::vector<float> block()
    {
        // process() writes the blend over its input. Working on a copy keeps the knobs as set by
        // hand, so the next block blends from them and not from the last result.
        auto values = knobs;
        walk->process (values.data(), kBlock, kRate, transport, carries, *shores);
        return values;
    }

    // A shore in the 0..1 scale, NaN everywhere but the rows given.
    static std::vector<float> shore (std::initializer_list<std::pair<int, float>> rows)
    {
        std::vector<float> v ((size_t) kParamCount, kNaN);
        for (auto [row, value] : rows)
            v[(size_t) row] = value;
        return v;
    }
};
}

TEST (VaivenWalk, OffPassesTheKnobsAndFollowsThePosition)
{
    Rig rig;
    rig.knobs[rows::vaivenOn] = 0.0f;
    rig.knobs[rows::vaivenPosition] = 0.8f;
    // Beyond the pad's edge on purpose: the applied X is held to 1.0, while the knob itself passes
    // through as 1.5.
    rig.knobs[rows::vaivenPadX] = 1.5f;
    rig.knobs[rows::vaivenPadY] = 0.25f;
    // A slow crossing, to show that with VAIVÉN off the applied position jumps to the knob without
    // walking.
    rig.knobs[rows::vaivenCrossing] = 8.0f;
    const auto b = rig.shore ({ { kPlain, 1.0f } });
    rig.shores->put (1, b.data());

    EXPECT_EQ (rig.block(), rig.knobs);
    EXPECT_EQ (rig.walk->appliedRoutePosition(), 0.8f);
    EXPECT_EQ (rig.walk->appliedPadX(), 1.0f);
    EXPECT_EQ (rig.walk->appliedPadY(), 0.25f);
    EXPECT_EQ (rig.walk->audioShores().version, 0) << "off: the shores are not even taken over";
}

TEST (VaivenWalk, HandWalkTakesTheCrossingTimePerShore)
{
    // A route number r has r + 2 shores and so r + 1 legs, each taking one crossing time. Blocks
    // are legs times beats over 0.02: route 6 at 1/4 is 7 legs of 1 beat, and 7 / 0.02 = 350.
    struct Case { int route; int crossing; int blocks; };
    const Case cases[] = {
        { 1, 4, 400 },    // 3 shores, 1 BAR: 8 beats = 4 s = 400 blocks
        { 0, 4, 200 },    // 2 shores, 1 BAR: 4 beats
        { 6, 2, 350 },    // 8 shores, 1/4: 7 beats
        { 1, 0, 1 },      // CUT: at once
    };

    for (const auto& c : cases)
    {
        Rig rig;
        rig.knobs[rows::vaivenRoute] = (float) c.route;
        rig.knobs[rows::vaivenCrossing] = (float) c.crossing;
        rig.block();   // switched on at POSITION 0
        rig.knobs[rows::vaivenPosition] = 1.0f;

        int blocks = 0;
        // The cap ends the loop if the walk stalls, so the test then fails on its count instead of
        // hanging.
        while (rig.walk->routePosition() < 1.0f && blocks < 10000)
        {
            rig.block();
            ++blocks;
            EXPECT_EQ (rig.walk->appliedRoutePosition(), rig.walk->routePosition());
        }

        // One block of slack for the rounding of the summed steps; the end position below has
        // none.
        EXPECT_NEAR (blocks, c.blocks, 1) << "route " << c.route << " crossing " << c.crossing;
        EXPECT_EQ (rig.walk->routePosition(), 1.0f) << "never past the target";
    }
}

TEST (VaivenWalk, TideShapesOnTheRoute)
{
    // f is the phase within the cycle and n the number of shores, which lie at k / (n - 1). STEP
    // at f 0.6 with 4 shores: 0.6 * 4 = 2.4, so shore 2, at 2/3. HOLD mirrors around f 0.5: 0.4375
    // and 0.5625 both give 0.75, halfway between B and C.
    struct Case { int shape; double f; int n; float position; };
    const Case cases[] = {
        { 0, 0.0, 3, 0.0f }, { 0, 0.25, 3, 0.5f }, { 0, 0.5, 3, 1.0f },   // SINE
        { 1, 0.3, 5, 0.3f },                                              // RAMP
        { 2, 0.1, 4, 0.0f }, { 2, 0.3, 4, 1.0f / 3.0f }, { 2, 0.6, 4, 2.0f / 3.0f }, { 2, 0.99, 4, 1.0f },
        { 3, 0.0, 3, 0.0f }, { 3, 0.5, 3, 1.0f }, { 3, 0.1, 3, 0.0f },    // HOLD: rests at A
        { 3, 0.25, 3, 0.5f }, { 3, 0.3, 3, 0.5f },                        // resting at B on the way
        { 3, 0.75, 3, 0.5f }, { 3, 0.4375, 3, 0.75f }, { 3, 0.5625, 3, 0.75f },                      // and on the way back
        { 7, 0.25, 3, 0.5f },                                             // an unknown shape is SINE
    };

    for (const auto& c : cases)
        EXPECT_NEAR (VaivenWalk::tideRoutePosition (c.shape, c.f, c.n), c.position, 1e-5)
            << "shape " << c.shape << " f " << c.f << " n " << c.n;
}

TEST (VaivenWalk, TideRampOneBarCyclesEveryTwoSeconds)
{
    Rig rig;
    rig.knobs[rows::vaivenTide] = 1.0f;
    rig.knobs[rows::vaivenTideRate] = 2.0f;    // 1 BAR
    rig.knobs[rows::vaivenTideShape] = 1.0f;   // RAMP

    // Standalone, by hand and paused: the tide runs free.
    float previous = 0.0f;
    int jumps = 0;
    for (int b = 1; b <= 410; ++b)   // just over 4 s
    {
        rig.block();
        const float p = rig.walk->routePosition();
        // One block is 0.02 of 4 beats, or 0.005 of a cycle, and the first block already shows
        // that step.
        const double d = std::abs (p - std::fmod (b * 0.005, 1.0));
        // Distance around the cycle: at the wrap the walk may read 0.99999 where 0 is expected,
        // which is a tiny error and not one of almost 1.
        EXPECT_LT (std::min (d, 1.0 - d), 1e-4) << "block " << b;
        if (p < previous)
            ++jumps;
        previous = p;
    }
    // The wraps fall near blocks 200 and 400; the ten blocks after that leave room for a wrap that
    // rounding delays.
    EXPECT_EQ (jumps, 2);

    // STEP with 4 shores: each shore for a quarter of the cycle.
    rig.knobs[rows::vaivenTideShape] = 2.0f;
    // The phase runs on from the ramp, but 200 blocks are one whole cycle, so each shore still
    // gets its 50 wherever the count starts.
    rig.knobs[rows::vaivenRoute] = 2.0f;
    int counts[4] = {};
    for (int b = 0; b < 200; ++b)
    {
        rig.block();
        const float p = rig.walk->routePosition() * 3.0f;
        // Four shores lie at thirds, so three times the position must be whole. The assert also
        // stops a stray value before it is used as an index.
        ASSERT_NEAR (p, std::round (p), 1e-5);
        ++counts[(int) std::round (p)];
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR (counts[k], 50, 1) << "shore " << k;

    // Locked to a playing song: the phase is the song position over the cycle.
    rig.knobs[rows::vaivenTideShape] = 1.0f;
    rig.transport.outsidePosition = true;
    rig.transport.playing = true;
    rig.transport.position = 9.0;                 // 2 cycles of 4 beats and a quarter
    // 9 / 4 = 2.25, so the phase is 0.25 at once, whatever the free-running tide had reached.
    // Adding this block's own step would give 0.255 and fail.
    rig.block();
    EXPECT_NEAR (rig.walk->routePosition(), 0.25f, 1e-6);
}

TEST (VaivenWalk, PadWalksAndTides)
{
    Rig rig;
    rig.knobs[rows::vaivenPad] = 1.0f;
    // A circle of radius 0.3 around 0.9 would leave the pad, so the centre is drawn in to 1 - 0.3
    // = 0.7 on both axes.
    rig.knobs[rows::vaivenPadX] = 0.9f;
    rig.knobs[rows::vaivenPadY] = 0.9f;
    rig.knobs[rows::vaivenTide] = 1.0f;
    rig.knobs[rows::vaivenTideRate] = 0.0f;    // 1/4: one cycle per 50 blocks
    rig.knobs[rows::vaivenTideShape] = 0.0f;   // SINE: a circle

    float minX = 1.0f, maxX = 0.0f, sumX = 0.0f, sumY = 0.0f;
    for (int b = 0; b < 50; ++b)
    {
        rig.block();
        const float x = rig.walk->padX(), y = rig.walk->padY();
        minX = std::min (minX, x);
        maxX = std::max (maxX, x);
        sumX += x;
        sumY += y;
        EXPECT_NEAR (std::hypot (x - 0.7f, y - 0.7f), 0.3f, 1e-5) << "centred at (0.7, 0.7)";
        EXPECT_EQ (rig.walk->appliedPadX(), x);
    }
    EXPECT_NEAR (maxX, 1.0f, 1e-5) << "the circle touches 1.0";
    EXPECT_NEAR (minX, 0.4f, 1e-5);
    // Fifty equal steps make one full turn, so the offsets cancel and the mean is the centre.
    EXPECT_NEAR (sumX / 50.0f, 0.7f, 1e-4);
    EXPECT_NEAR (sumY / 50.0f, 0.7f, 1e-4);

    struct Case { int shape; double f; float x; float y; };
    // The figure of eight fits x = 0.5 + 0.3 sin(2 pi f) and y = 0.5 + 0.18 sin(4 pi f): at f
    // 0.125 y is at its top, 0.68. Shapes 2 and 3 visit the corners (0,0), (1,0), (1,1), (0,1), a
    // quarter each. Shape 3 also glides: f 0.1875 is three quarters through the first quarter and
    // halfway to the next corner.
    const Case shapes[] = {
        { 1, 0.25, 0.8f, 0.5f }, { 1, 0.125, 0.5f + 0.3f * std::sqrt (0.5f), 0.68f },   // figure of eight
        { 2, 0.1, 0.0f, 0.0f }, { 2, 0.3, 1.0f, 0.0f }, { 2, 0.6, 1.0f, 1.0f }, { 2, 0.9, 0.0f, 1.0f },
        { 3, 0.05, 0.0f, 0.0f }, { 3, 0.25, 1.0f, 0.0f }, { 3, 0.1875, 0.5f, 0.0f }, { 3, 0.9375, 0.0f, 0.5f },
    };
    for (const auto& c : shapes)
    {
        // Starts outside the pad, so an output left unwritten fails the check.
        float x = -1.0f, y = -1.0f;
        oska::vaiven::tidePadPoint (c.shape, c.f, 0.5f, 0.5f, x, y);
        EXPECT_NEAR (x, c.x, 1e-5) << "shape " << c.shape << " f " << c.f;
        EXPECT_NEAR (y, c.y, 1e-5) << "shape " << c.shape << " f " << c.f;
    }

    // By hand: one side of the square per CROSSING time, in a straight line.
    Rig hand;
    hand.knobs[rows::vaivenPad] = 1.0f;
    hand.knobs[rows::vaivenCrossing] = 4.0f;   // 1 BAR: 4 beats = 200 blocks per side
    hand.block();
    hand.knobs[rows::vaivenPadX] = 0.6f;
    hand.knobs[rows::vaivenPadY] = 0.8f;       // a distance of exactly 1
    for (int b = 0; b < 100; ++b)
        hand.block();
    EXPECT_NEAR (hand.walk->padX(), 0.3f, 1e-4);
    EXPECT_NEAR (hand.walk->padY(), 0.4f, 1e-4);
    // One block more than the half still to go, to absorb rounding; the walk must then stand
    // exactly on the target.
    for (int b = 0; b < 101; ++b)
        hand.block();
    EXPECT_EQ (hand.walk->padX(), 0.6f);
    EXPECT_EQ (hand.walk->padY(), 0.8f);
}

TEST (VaivenWalk, RouteBlendGoesThroughTheHostNormalisation)
{
    Rig rig;
    // Knob 1 against a shore at 4: a plain blend at 0.5 would give 2.5, or a rounded step, where a
    // switch row must give 4.
    rig.knobs[kChoice] = 1.0f;
    rig.knobs[kPlain] = 0.2f;
    rig.knobs[kKept] = 0.3f;
    // The knobs are shore A, and place 1 is B, the far end of the default two-shore route. kKept
    // is filled in to show that its carry wins over the shore's value.
    const auto b = rig.shore ({ { kSkewed, 1.0f }, { kChoice, 1.0f }, { kKept, 1.0f } });   // kPlain unset
    rig.shores->put (1, b.data());

    struct Case { float position; float skewed; float choice; };
    // A negative skewed value means that column is not checked for the case.
    const Case cases[] = {
        { 0.0f, 20.0f, 1.0f },
        { 0.5f, 1000.0f, 4.0f },   // halfway in the 0..1 scale is the skew centre; a switch row takes B from 0.5
        { 0.49f, -1.0f, 1.0f },
        { 1.0f, 20000.0f, 4.0f },
    };

    for (const auto& c : cases)
    {
        rig.knobs[rows::vaivenPosition] = c.position;
        const auto out = rig.block();
        if (c.skewed > 0.0f)
        {
            // The tolerance grows with the value, since the row spans 20 to 20000.
            EXPECT_NEAR (out[kSkewed], c.skewed, c.skewed * 1e-4) << "position " << c.position;
        }
        EXPECT_EQ (out[kChoice], c.choice) << "position " << c.position;
        EXPECT_NEAR (out[kPlain], 0.2f, 1e-6) << "a row the shore leaves empty follows the knob";
        EXPECT_EQ (out[kKept], 0.3f) << "a kept row always follows its knob";
    }
}

TEST (VaivenWalk, PadBlendMixesTheFourCorners)
{
    Rig rig;
    rig.knobs[rows::vaivenPad] = 1.0f;
    rig.knobs[rows::vaivenPadX] = 0.5f;
    rig.knobs[rows::vaivenPadY] = 0.5f;
    rig.knobs[kPlain] = 0.2f;
    rig.knobs[kChoice] = 2.0f;

    const auto b = rig.shore ({ { kPlain, 1.0f }, { kChoice, 1.0f } });
    const auto d = rig.shore ({ { kPlain, 0.6f } });
    rig.shores->put (1, b.data());
    // Place 3 is D, the corner at (1, 1).
    rig.shores->put (3, d.data());   // C absent: its weight goes to the knobs

    auto out = rig.block();
    EXPECT_NEAR (out[kPlain], 0.25f * (0.2f + 1.0f + 0.2f + 0.6f), 1e-6);
    EXPECT_EQ (out[kChoice], 2.0f) << "equal weights: A leads";

    rig.knobs[rows::vaivenPadX] = 0.7f;       // B leads
    rig.knobs[rows::vaivenPadY] = 0.2f;
    out = rig.block();
    EXPECT_EQ (out[kChoice], 4.0f);
    // The weights are A (1-x)(1-y), B x(1-y), C (1-x)y and D xy. With x 0.7 and y 0.2 that is
    // 0.24, 0.56, 0.06 and 0.14, where C's share takes the knob value 0.2.
    EXPECT_NEAR (out[kPlain], 0.24f * 0.2f + 0.56f * 1.0f + 0.06f * 0.2f + 0.14f * 0.6f, 1e-6);
}

TEST (VaivenWalk, BusyShoresLockDelaysAChangeByOneBlock)
{
    Rig rig;
    rig.knobs[rows::vaivenPosition] = 1.0f;
    rig.knobs[kPlain] = 0.2f;
    const auto first = rig.shore ({ { kPlain, 0.5f } });
    const auto second = rig.shore ({ { kPlain, 0.9f } });

    rig.shores->put (1, first.data());
    EXPECT_NEAR (rig.block()[kPlain], 0.5f, 1e-6);
    const int seen = rig.walk->audioShores().version;
    EXPECT_EQ (seen, rig.shores->version());

    rig.shores->put (1, second.data());
    {
        // This thread holds the lock while it runs the block. A juce::SpinLock is not re-entrant,
        // so process() may only try it; waiting for it would hang here.
        const juce::SpinLock::ScopedLockType writer (rig.shores->lock());
        EXPECT_NEAR (rig.block()[kPlain], 0.5f, 1e-6) << "busy: the old shores for this block";
    }
    EXPECT_NEAR (rig.block()[kPlain], 0.9f, 1e-6) << "the new ones from the next block";
    EXPECT_EQ (rig.walk->audioShores().version, seen + 1);

    // Emptying the place: the route falls back to the knobs.
    rig.shores->put (1, nullptr);
    EXPECT_NEAR (rig.block()[kPlain], 0.2f, 1e-6);
    EXPECT_FALSE (rig.walk->audioShores().present[1]);
}

// A new set of shores goes over whole: one version step for all seven places, and a copy
// taken after it holds every place of the new set, the emptied ones included.
TEST (ShoreExchange, PutAllHandsOverEveryPlaceInOneStep)
{
    ShoreExchange exchange;
    std::vector<float> b ((size_t) kParamCount, 0.25f), d ((size_t) kParamCount, 0.75f);
    // Fills a place that the new set leaves out, so the copy below shows whether putAll empties
    // it.
    exchange.put (2, b.data());

    AudioShores copy;
    // The try fails when the lock is busy; nobody else holds it here, so it must succeed.
    ASSERT_TRUE (exchange.tryCopyTo (copy));
    ASSERT_TRUE (copy.present[2]);

    const int before = exchange.version();
    // Value-initialised to null pointers, and a null place is handed over as empty.
    std::array<const float*, ShoreExchange::kPlaces> places {};
    places[1] = b.data();
    places[3] = d.data();
    exchange.putAll (places);
    EXPECT_EQ (exchange.version(), before + 1);

    ASSERT_TRUE (exchange.tryCopyTo (copy));
    EXPECT_EQ (copy.version, before + 1);
    for (int place = 1; place < ShoreExchange::kPlaces; ++place)
        EXPECT_EQ (copy.present[(size_t) place], place == 1 || place == 3) << "place " << place;
    // The first row of one place and the last of the other, so a copy cut short would show.
    EXPECT_EQ (copy.values[1][0], 0.25f);
    EXPECT_EQ (copy.values[3][kParamCount - 1], 0.75f);
}
