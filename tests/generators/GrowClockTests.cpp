/*
 * Checks the clock that turns a song position into a life number and an age within that life,
 * along with the hash, seeds, knobs and reset keys that go with it. Most tests are tables of
 * inputs and expected values. The ClockState tests feed a series of ClockInput frames into one
 * state, so their order matters: the cycle start, the crept age and the previous drive values
 * carry over from frame to frame. The last test feeds bad numbers and checks only that the results
 * stay in range.
 */
#include "glimmora/generators/GrowClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace oska::glimmora;
using namespace oska::glimmora::grow;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The GROW choice for "16 BARS".
constexpr float kSixteenBars = 5.0f;

// With GROW on, the age follows barPos and not dt, so a test can jump straight to any bar. With
// GROW off it is dt that moves the age.
ClockInput playing (double barPos, float growSetting = kSixteenBars, int grows = 0)
{
    ClockInput in;
    in.growSetting = growSetting;
    in.barPos = barPos;
    in.bpm = 120.0;
    in.grows = grows;
    in.running = true;
    in.dt = 1.0f / 60.0f;
    return in;
}
} // namespace

TEST (GrowHash, GivesTheValuesOfItsFormula)
{
    // Worked by hand from the formula, in 32-bit wrap-around.
    struct Case { std::uint32_t seed, index, k, salt; std::uint32_t v; };
    // The values of v lie below 2 to the 24th, so a float holds them exactly and the results can
    // be compared without a tolerance. The rows with all bits set make the 32-bit arithmetic wrap.
    const Case cases[] = {
        { 0, 0, kHashK1, 0, 0 },
        { 1, 0, kHashK1, 1274556255u, 6087352 },
        { 12345, 7, kHashK2, 99, 2823424 },
        { 0xFFFFFFFFu, 0xFFFFFFFFu, kHashK1, 0xFFFFFFFFu, 10120160 },
        { 42, 3, kHashK1, 3004999567u, 2382177 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (hash01 (c.seed, c.index, c.k, c.salt), (float) c.v / 16777215.0f) << c.seed << " " << c.salt;
}

TEST (GrowSeed, MixesTheLowBitsOfTheLifeTheSlotSeedAndTheGenerator)
{
    struct Case { std::int64_t life; float slotSeed; int generator; std::uint32_t seed; };
    // The slot seed counts in whole thousandths. For the fourth row, 5 * 7919 + 1618 + 14 * 104729
    // + 17 = 1507436. The next life with the same other inputs is 7919 further on, as the first
    // two rows show.
    const Case cases[] = {
        { 0, 0.0f, 15, 1570952u },
        { 1, 0.0f, 15, 1578871u },
        { (std::int64_t (1) << 32) + 1, 0.0f, 15, 1578871u }, // only the low 32 bits of the life count
        { 5, 1.618f, 14, 1507436u },
        { 123456789012, 3.236f, 21, 3793701998u },
        { 0, 0.0019f, 0, 18u },  // 1.9 truncated to 1
        { 0, -0.0019f, 0, 16u }, // -1.9 truncated toward zero to -1, then wrapped
    };
    for (const auto& c : cases)
        EXPECT_EQ (seedOf (c.life, c.slotSeed, c.generator), c.seed) << c.life << " " << c.slotSeed;

    // A slot seed that is not finite counts as 0. Converting such a value to an integer is
    // undefined in C++, so it has to be caught before that.
    EXPECT_EQ (seedOf (7, kNaN, 15), seedOf (7, 0.0f, 15));
    EXPECT_EQ (seedOf (7, kInf, 15), seedOf (7, 0.0f, 15));
}

TEST (GrowKnobs, DimensionIsTheHeardChoiceCountedFromOne)
{
    struct Case { float heard; int dimension; };
    // The heard value is cut to a whole number, then one is added and the result held to 1 to 5:
    // 3.5 gives 3 + 1 = 4. Not a number falls to 1, while infinity goes to the top.
    const Case cases[] = { { 0.0f, 1 }, { 0.99f, 1 }, { 1.0f, 2 }, { 3.5f, 4 }, { 4.0f, 5 }, { 9.0f, 5 },
                           { -2.0f, 1 }, { kNaN, 1 }, { kInf, 5 } };
    for (const auto& c : cases)
        EXPECT_EQ (knobsOfHeard (0.1f, 0.2f, 0.3f, c.heard).dimension, c.dimension) << c.heard;
    const Knobs k = knobsOfHeard (0.1f, 0.2f, 0.3f, 2.0f);
    EXPECT_EQ (k.density, 0.1f);
    EXPECT_EQ (k.motion, 0.2f);
    EXPECT_EQ (k.detail, 0.3f);
}

TEST (GrowClock, BarsOfEachGrowChoice)
{
    struct Case { float setting; int bars; };
    // Choice 0 is OFF and has no bars; from choice 1 on the bars double, so 5 gives 16. Fractions
    // are cut, not rounded, and choices beyond the last stay at 64.
    const Case cases[] = { { -1.0f, 0 }, { 0.0f, 0 }, { 0.9f, 0 }, { 1.0f, 1 }, { 2.7f, 2 }, { 3.0f, 4 },
                           { 5.0f, 16 }, { 7.0f, 64 }, { 8.0f, 64 }, { 1.0e30f, 64 }, { kNaN, 0 }, { kInf, 64 } };
    for (const auto& c : cases)
        EXPECT_EQ (barsOfGrow (c.setting), c.bars) << c.setting;
}

TEST (GrowClock, LifeSecondsByBarsAndTempo)
{
    struct Case { int bars; double bpm; float seconds; };
    // A bar is four beats, so the length is bars * 240 / bpm: 16 bars at 120 give 32 s. A tempo
    // that is not a number also counts as 20, so 8 bars give 1920 / 20 = 96 s. The row with 999
    // shows that fast tempos are not capped there.
    const Case cases[] = {
        { 16, 120.0, 32.0f }, { 1, 120.0, 2.0f }, { 0, 120.0, 32.0f }, // OFF: 16 bars
        { 64, 10.0, 768.0f }, { 4, 20.0, 48.0f }, { 4, 0.0, 48.0f },    // 20 BPM floor
        { 4, 999.0, (float) (960.0 / 999.0) }, { 8, std::nan (""), 96.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (lifeSecondsOf (c.bars, c.bpm), c.seconds) << c.bars << " " << c.bpm;
}

TEST (GrowClock, LifeEnvelopeRisesHoldsAndFalls)
{
    struct Case { float age, envelope; };
    // Rises from 0.1 to 1 by age 0.55, holds until 0.93, then falls to 0.15. Halfway up, at 0.275,
    // it is 0.1 + 0.9 / 2 = 0.55; halfway down, at 0.965, it is 1 - 0.85 / 2 = 0.575.
    const Case cases[] = { { 0.0f, 0.1f }, { 0.275f, 0.55f }, { 0.55f, 1.0f }, { 0.7f, 1.0f },
                           { 0.93f, 1.0f }, { 0.965f, 0.575f }, { 1.0f, 0.15f } };
    for (const auto& c : cases)
        EXPECT_NEAR (lifeEnvelopeOf (c.age), c.envelope, 1.0e-5f) << c.age;
    // The fall must reach 0.15 smoothly from above, with no jump just before the life ends.
    EXPECT_GT (lifeEnvelopeOf (0.99999f), 0.15f);
    EXPECT_LT (lifeEnvelopeOf (0.99999f), 0.1501f);
}

TEST (GrowClock, SixteenBarsAtOneTwentyGiveLivesOfThirtyTwoSeconds)
{
    ClockState state;
    const Clock& first = state.advance (playing (0.0));
    EXPECT_FLOAT_EQ (first.lifeSeconds, 32.0f);
    EXPECT_EQ (first.life, 0);
    EXPECT_FLOAT_EQ (first.age, 0.0f);

    // The age is the part of the 16 bars gone by: 8 / 16 = 0.5.
    EXPECT_NEAR (state.advance (playing (8.0)).age, 0.5f, 1.0e-4f);
    const Clock& late = state.advance (playing (15.99));
    EXPECT_EQ (late.life, 0);
    EXPECT_GT (late.age, 0.99f);
    EXPECT_LT (late.age, 1.0f);

    // 16.01 / 16 is just over 1: the whole part is the life and the rest the age. Bar 40 gives 2.5
    // and so life 2, even though the position jumped there.
    const Clock& next = state.advance (playing (16.01));
    EXPECT_EQ (next.life, 1);
    EXPECT_LT (next.age, 0.01f);
    EXPECT_EQ (state.advance (playing (40.0)).life, 2);
}

TEST (GrowClock, WhileRunningThePositionRunsAheadToNow)
{
    ClockState state;
    ClockInput in = playing (4.0);
    in.ahead = 0.1; // 0.05 bars at 120 BPM
    EXPECT_NEAR (state.advance (in).age, 4.05f / 16.0f, 1.0e-5f);
    // Stopped, the position no longer moves between frames, so running ahead would show a place
    // that is never reached.
    in.running = false;
    EXPECT_NEAR (state.advance (in).age, 4.0f / 16.0f, 1.0e-5f);
}

TEST (GrowClock, ACountChangeRestartsTheCycleButTheFirstFrameDoesNot)
{
    ClockState state;
    const Clock& first = state.advance (playing (5.0, kSixteenBars, 3));
    EXPECT_NEAR (first.age, 5.0f / 16.0f, 1.0e-6f); // the very first frame seen keeps the cycle at 0
    // Each count of grows has its own block of 7919 life numbers, so a restart gives a new life
    // number and with it a new seed.
    EXPECT_EQ (first.life, 3 * 7919);

    const Clock& restarted = state.advance (playing (7.0, kSixteenBars, 4));
    EXPECT_FLOAT_EQ (restarted.age, 0.0f);
    EXPECT_EQ (restarted.life, 4 * 7919);
    EXPECT_DOUBLE_EQ (state.cycleStart(), 7.0);

    // The age is now counted from bar 7: (11 - 7) / 16 = 0.25. Bar 23.5 is 16.5 bars in, which is
    // one life further.
    EXPECT_NEAR (state.advance (playing (11.0, kSixteenBars, 4)).age, 0.25f, 1.0e-6f);
    EXPECT_EQ (state.advance (playing (23.5, kSixteenBars, 4)).life, 4 * 7919 + 1);
}

TEST (GrowClock, GoingBackBeforeTheCycleStartMovesItThere)
{
    ClockState state;
    state.advance (playing (2.0, kSixteenBars, 0));
    state.advance (playing (5.0, kSixteenBars, 1)); // cycle starts at 5
    // Bar 3 lies before the cycle start at 5, which would make the age negative. Moving the start
    // to 3 gives age 0 and leaves the life as it was.
    const Clock& back = state.advance (playing (3.0, kSixteenBars, 1));
    EXPECT_DOUBLE_EQ (state.cycleStart(), 3.0);
    EXPECT_FLOAT_EQ (back.age, 0.0f);
    EXPECT_EQ (back.life, 7919);
    // Shows that the moved start is kept: (7 - 3) / 16 = 0.25, where a start at 5 would give
    // 0.125.
    EXPECT_NEAR (state.advance (playing (7.0, kSixteenBars, 1)).age, 0.25f, 1.0e-6f);
}

TEST (GrowClock, GrowOffCreepsASixteenthABarAndStopsAt086)
{
    ClockState state;
    // barPos stays at 0 throughout, so all growth here comes from dt and the tempo. With GROW off
    // the life is the plain count of grows, without the factor 7919.
    ClockInput in = playing (0.0, 0.0f, 6);
    in.dt = 0.1f; // 0.05 bars a frame at 120 BPM
    const Clock& c = state.advance (in);
    EXPECT_EQ (c.life, 6);
    EXPECT_FLOAT_EQ (c.lifeEnvelope, 1.0f);
    EXPECT_FLOAT_EQ (c.lifeSeconds, 32.0f);

    // Each frame adds 0.05 / 16 = 0.003125, so 160 frames, counting the one above, give 0.5.
    for (int i = 1; i < 160; ++i) // 8 bars in all
        state.advance (in);
    EXPECT_NEAR (state.clock().age, 0.5f, 1.0e-4f);

    in.running = false;
    state.advance (in);
    EXPECT_NEAR (state.clock().age, 0.5f, 1.0e-4f);
    EXPECT_FLOAT_EQ (state.clock().dt, 0.0f);

    in.running = true;
    // 400 frames would add 1.25, far more than needed to reach the stop at 0.86. The life must not
    // change there.
    for (int i = 0; i < 400; ++i)
        state.advance (in);
    EXPECT_FLOAT_EQ (state.clock().age, 0.86f);
    EXPECT_EQ (state.clock().life, 6);

    in.grows = 7; // a GROW reaction: a new life from age 0
    // The age goes back to 0 and then creeps within the same frame, so it shows one frame's worth
    // already.
    const Clock& fresh = state.advance (in);
    EXPECT_EQ (fresh.life, 7);
    EXPECT_NEAR (fresh.age, 0.003125f, 1.0e-6f);
}

TEST (GrowClock, OnsetsOnlyWhileRunningWhilePreviousValuesFollowTheDrive)
{
    ClockState state;
    ClockInput in = playing (0.0);
    in.viewClock = 3.0f;
    in.drive.hit = 0.25f; // from 0: not strictly above 0 + 0.25
    in.drive.snare = 0.3f;
    // The snare needs a rise of more than 0.3, the hit one of more than 0.25. Both are exactly at
    // their limit here and must not fire.
    EXPECT_FALSE (state.advance (in).hitOnset);
    EXPECT_FALSE (state.clock().snareOnset);

    in.drive.hit = 0.6f;
    in.drive.snare = 0.61f;
    in.viewClock = 3.5f;
    // Rises are measured from the last frame: the hit goes up by 0.35 and the snare by 0.31, just
    // enough.
    const Clock& c = state.advance (in);
    EXPECT_TRUE (c.hitOnset);
    EXPECT_TRUE (c.snareOnset);
    EXPECT_FLOAT_EQ (c.lastHitClock, 3.5f);
    EXPECT_FLOAT_EQ (c.lastHitStrength, 0.8f);

    in.running = false;
    in.drive.hit = 0.0f;
    // Brings the previous hit down to 0, so the jump to 1 that follows would be an onset if the
    // clock were running.
    state.advance (in);
    in.drive.hit = 1.0f;
    in.viewClock = 9.0f;
    EXPECT_FALSE (state.advance (in).hitOnset); // stopped: no onsets, but the previous hit is now 1
    EXPECT_FLOAT_EQ (state.clock().lastHitClock, 3.5f);
    EXPECT_FLOAT_EQ (state.clock().dt, 0.0f);

    in.running = true;
    // If previous values were not followed while stopped, starting again would fire a hit for a
    // drum that had sounded long before.
    EXPECT_FALSE (state.advance (in).hitOnset); // still 1: no rise
}

TEST (GrowSeedKeys, ResetWhenGeneratorLifeOrSlotSeedChange)
{
    SeedKeys keys;
    // due only asks and take stores, so the checks after take all compare with the same stored
    // keys. A change in any one of the three is enough.
    EXPECT_TRUE (keys.due (15, 0, 0.0f)); // the first drawing always resets
    keys.take (15, 0, 0.0f);
    EXPECT_FALSE (keys.due (15, 0, 0.0f));
    EXPECT_TRUE (keys.due (14, 0, 0.0f));
    EXPECT_TRUE (keys.due (15, 1, 0.0f));
    EXPECT_TRUE (keys.due (15, 0, 1.618f));
}

TEST (GrowClock, BadInputLeavesAgeLifeAndDriveUsable)
{
    struct Case { const char* what; ClockInput in; };
    std::vector<Case> cases;
    const auto add = [&] (const char* what, auto change) {
        ClockInput in = playing (3.0);
        change (in);
        cases.push_back ({ what, in });
    };
    add ("position not a number", [] (ClockInput& in) { in.barPos = std::nan (""); });
    add ("position infinite", [] (ClockInput& in) { in.barPos = HUGE_VAL; });
    add ("position huge", [] (ClockInput& in) { in.barPos = 1.0e300; });
    add ("tempo 0", [] (ClockInput& in) { in.bpm = 0.0; });
    add ("tempo 999", [] (ClockInput& in) { in.bpm = 999.0; });
    add ("tempo infinite", [] (ClockInput& in) { in.bpm = HUGE_VAL; });
    add ("tempo not a number", [] (ClockInput& in) { in.bpm = std::nan (""); });
    add ("grow not a number", [] (ClockInput& in) { in.growSetting = kNaN; });
    add ("grow huge", [] (ClockInput& in) { in.growSetting = 1.0e30f; });
    add ("dt 10 s", [] (ClockInput& in) { in.dt = 10.0f; });
    add ("dt negative", [] (ClockInput& in) { in.dt = -1.0f; });
    add ("dt not a number", [] (ClockInput& in) { in.dt = kNaN; });
    add ("drive not a number", [] (ClockInput& in) { in.drive = { kNaN, kInf, -kInf, kNaN, 1.0e30f }; });
    add ("ahead not a number", [] (ClockInput& in) { in.ahead = std::nan (""); });
    add ("grow off, tempo infinite", [] (ClockInput& in) { in.growSetting = 0.0f; in.bpm = HUGE_VAL; });

    for (const auto& c : cases)
    {
        ClockState state;
        // Several frames with the same input, since a bad value stored by the first would show
        // only in those after it.
        for (int frame = 0; frame < 5; ++frame)
        {
            const Clock& k = state.advance (c.in);
            // Comparisons with a value that is not a number are false, so these range checks catch
            // that too.
            EXPECT_TRUE (k.age >= 0.0f && k.age < 1.0f) << c.what;
            EXPECT_TRUE (k.dt >= 0.0f && k.dt <= 0.1f) << c.what;
            EXPECT_TRUE (std::isfinite (k.lifeSeconds) && k.lifeSeconds >= 0.0f) << c.what;
            EXPECT_TRUE (std::isfinite (k.lifeEnvelope)) << c.what;
            for (const float v : { k.drive.hit, k.drive.swell, k.drive.snare, k.drive.hats, k.drive.level })
                EXPECT_TRUE (std::isfinite (v) && v >= 0.0f) << c.what;
            // A position of 1e300 is far beyond a 64-bit integer, so it must be limited before it
            // becomes a life number.
            EXPECT_GE (k.life, 0) << c.what;
        }
    }
}
