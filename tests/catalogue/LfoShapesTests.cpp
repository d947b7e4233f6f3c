/*
 * Pins down the modulation waves, the table of things they can drive, and the choice-to-length
 * conversions for musical time. Phase is counted in cycles: the plain waves depend only on its
 * fraction, while the random and drifting ones also depend on the cycle's whole number and on a
 * seed. The drifting wave is checked against the random one, so a changed hash shows up in the
 * reference values first. The target table is then checked against the parameter rows and the menu
 * names by position.
 */
#include <gtest/gtest.h>
#include "glimmora/catalogue/LfoShapes.h"
#include "glimmora/catalogue/ParamSpec.h"

using namespace oska::glimmora;

namespace
{
// The order is the wave number passed to lfoValue, so sine must stay 0 and drift 6.
enum Wave { sine, triangle, square, saw, ramp, randomWave, drift };
}

TEST (LfoShapes, PlainWavesAtTheirCorners)
{
    struct Case { int wave; double phase; float value; };
    // Phases wrap downwards: 7.25 acts as 0.25, and -0.25 as 0.75. Saw at 0.75 gives 1 - 2 * 0.75
    // = -0.5; ramp at 2.75 gives 2 * 0.75 - 1 = 0.5.
    const Case cases[] = {
        { triangle, 0.0, 0.0f }, { triangle, 0.25, 1.0f }, { triangle, 0.5, 0.0f }, { triangle, 0.75, -1.0f },
        { triangle, 0.125, 0.5f }, { triangle, -0.25, -1.0f }, { triangle, 7.25, 1.0f },
        { square, 0.0, 1.0f }, { square, 0.49, 1.0f }, { square, 0.5, -1.0f }, { square, 0.99, -1.0f },
        { saw, 0.0, 1.0f }, { saw, 0.5, 0.0f }, { saw, 0.75, -0.5f },
        { ramp, 0.0, -1.0f }, { ramp, 0.5, 0.0f }, { ramp, 2.75, 0.5f },
        { sine, 0.0, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (lfoValue (c.wave, c.phase, 7919), c.value) << c.wave << " at " << c.phase;
    // The peaks are compared with a tolerance because the sine is rounded.
    EXPECT_NEAR (lfoValue (sine, 0.25, 0), 1.0f, 1e-6f);
    EXPECT_NEAR (lfoValue (sine, -0.25, 0), -1.0f, 1e-6f);
}

TEST (LfoShapes, WaveNumbersAreClamped)
{
    for (double phase : { 0.1, 1.3, 2.9, -4.6 })
    {
        EXPECT_EQ (lfoValue (9, phase, 7919), lfoValue (drift, phase, 7919));
        EXPECT_EQ (lfoValue (-1, phase, 7919), lfoValue (sine, phase, 7919));
    }
}

// Reference values of the cycle hash, worked out apart from this code.
TEST (LfoShapes, RandomHoldsOneHashPerCycle)
{
    EXPECT_FLOAT_EQ (lfoValue (randomWave, 3.0, 7919), 0.4281477928f);
    EXPECT_FLOAT_EQ (lfoValue (randomWave, 3.999, 7919), 0.4281477928f);
    EXPECT_FLOAT_EQ (lfoValue (randomWave, 0.5, 7919), 0.2331578732f);
    // Cycles are found by rounding down, so -0.25 lies in cycle -1 and must not share cycle 0's
    // value.
    EXPECT_FLOAT_EQ (lfoValue (randomWave, -0.25, 7919), 0.1818377972f);
    EXPECT_FLOAT_EQ (lfoValue (randomWave, 1.0, 15838), 0.2197670937f);
    EXPECT_FLOAT_EQ (lfoValue (randomWave, 0.0, -1), 0.5795892477f);
    EXPECT_FLOAT_EQ (lfoValue (randomWave, 1.2, -1), -0.7127598524f);

    int same = 0;
    for (int cycle = 0; cycle < 32; ++cycle)
        same += lfoValue (randomWave, cycle, 7919) == lfoValue (randomWave, cycle, 15838) ? 1 : 0;
    // One chance match in 32 cycles is tolerated; more would mean the seed hardly matters.
    EXPECT_LT (same, 2);
}

TEST (LfoShapes, DriftGlidesFromThisCycleToTheNext)
{
    for (int cycle = -3; cycle < 6; ++cycle)
    {
        EXPECT_FLOAT_EQ (lfoValue (drift, cycle, 23757), lfoValue (randomWave, cycle, 23757));
        EXPECT_NEAR (lfoValue (drift, cycle + 0.999999, 23757), lfoValue (randomWave, cycle + 1, 23757), 1e-4f);
        const float from = lfoValue (randomWave, cycle, 23757), to = lfoValue (randomWave, cycle + 1, 23757);
        // The halfway value is the plain average, which a straight line and a symmetrical ease
        // both satisfy, so the curve's shape is left open.
        EXPECT_NEAR (lfoValue (drift, cycle + 0.5, 23757), (from + to) * 0.5f, 1e-5f);
    }
}

TEST (LfoShapes, EveryWaveStaysInRange)
{
    for (int wave = 0; wave < 7; ++wave)
    {
        // A phase that is not finite counts as 0. A NaN result would fail here too, since NaN
        // never equals itself.
        EXPECT_EQ (lfoValue (wave, std::nan (""), 7919), lfoValue (wave, 0.0, 7919));
        EXPECT_EQ (lfoValue (wave, HUGE_VAL, 7919), lfoValue (wave, 0.0, 7919));
    }
    for (int wave = 0; wave < 7; ++wave)
        for (double phase = -5.0; phase < 5.0; phase += 0.0137)
        {
            const float v = lfoValue (wave, phase, 7919);
            EXPECT_TRUE (v >= -1.0f && v <= 1.0f) << wave << " at " << phase;
        }
}

TEST (LfoShapes, TargetsAreRealRowsNamedInTheMenus)
{
    const auto names = getLfoTargetNames();
    ASSERT_EQ (names.size(), 27);
    EXPECT_EQ (getParamSpec (141).choices, names);
    for (int i = 0; i < 27; ++i)
    {
        const auto& row = getParamSpec (kLfoTargets[(size_t) i].row);
        EXPECT_EQ (row.kind, kindReal) << i;
        EXPECT_EQ (names[i], kLfoTargets[(size_t) i].name);
        // Targets 19 to 24 may carry menu names that differ from their rows' names, so their row
        // numbers are pinned below instead.
        if (i < 19 || i > 24)
        {
            EXPECT_EQ (row.name, names[i]) << i;
        }
    }
    EXPECT_EQ (kLfoTargets[10].row, 57);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ (kLfoTargets[(size_t) (19 + s)].row, 161 + s);
    // These two run against the row order: 23 is row 154 and 24 is row 153.
    EXPECT_EQ (kLfoTargets[23].row, 154);
    EXPECT_EQ (kLfoTargets[24].row, 153);
}

TEST (MusicalTime, ChoiceLengths)
{
    // The second argument is the beats in a bar and matters for bar-long choices: LFO choice 7 in
    // 3 gives 3 beats, and the longest in 5 gives 16 * 5 = 80. Numbers past either end take the
    // nearest choice.
    struct Case { double got, want; };
    const Case cases[] = {
        { getCutRateBeats (0, 4), 0.125 }, { getCutRateBeats (1, 4), 1.0 / 6.0 }, { getCutRateBeats (3, 4), 1.0 / 3.0 },
        { getCutRateBeats (6, 4), 1.0 }, { getCutRateBeats (7, 4), 2.0 }, { getCutRateBeats (8, 3), 3.0 },
        { getCutRateBeats (10, 4), 16.0 }, { getCutRateBeats (12, 4), 16.0 }, { getCutRateBeats (-3, 4), 0.125 },
        { getLfoRateBeats (0, 4), 0.125 }, { getLfoRateBeats (4, 4), 2.0 / 3.0 }, { getLfoRateBeats (6, 4), 2.0 },
        { getLfoRateBeats (7, 3), 3.0 }, { getLfoRateBeats (11, 4), 64.0 }, { getLfoRateBeats (20, 5), 80.0 },
        { getLfoRateBeats (-1, 4), 0.125 },
        { getStutterBeats (0), 1.0 / 16.0 }, { getStutterBeats (3), 0.5 }, { getStutterBeats (9), 0.5 },
        { getStutterBeats (-1), 1.0 / 16.0 },
        { getVideoLockBars (0), 0.0 }, { getVideoLockBars (3), 4.0 }, { getVideoLockBars (5), 16.0 },
        { getVideoLockBars (6), 16.0 },
        { paletteTurnBars (0), 0.0 }, { paletteTurnBars (1), 0.0 }, { paletteTurnBars (2), 1.0 },
        { paletteTurnBars (3), 4.0 }, { paletteTurnBars (7), 16.0 }, { paletteTurnBars (-2), 0.0 },
    };
    for (size_t i = 0; i < std::size (cases); ++i)
        EXPECT_DOUBLE_EQ (cases[i].got, cases[i].want) << "case " << i;
}
