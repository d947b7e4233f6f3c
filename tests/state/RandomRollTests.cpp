/*
 * Checks rolls of random values over the whole set of parameter rows. The roll tests hand
 * rollGroups a value set, a list of group ids, an amount and a seeded juce::Random; it changes the
 * set in place, and the rows are then compared with the rules. The last test makes no roll: it
 * calls RandomMemory's beforeRoll and afterRoll by hand, in that order, to follow which earlier
 * values it keeps.
 */
#include "glimmora/state/RandomRoll.h"

#include <gtest/gtest.h>

#include <set>

using namespace oska::glimmora;
using namespace oska::glimmora::state;

namespace
{
ValueSet defaults()
{
    ValueSet values {};
    for (int row = 0; row < kParamCount; ++row)
        values[(size_t) row] = getParamSpec (row).def;
    return values;
}

// Every row some group's rule may change.
std::set<int> rolledRows()
{
    std::set<int> rows;
    // Both ends count, so add (1, 39) enters 39 rows. Rows in the gaps, such as 40 or 63 to 94,
    // must come out of a roll unchanged.
    const auto add = [&rows] (int first, int last) { for (int r = first; r <= last; ++r) rows.insert (r); };
    add (1, 39);      // CUT rows and the steps 1-16 with their chances
    add (41, 62);     // DISTORT, BEAM, AFTERGLOW, PAPER, COLOR
    add (95, 120);    // roles, SENS, LISTEN
    add (122, 125);   // SCREEN
    add (138, 172);   // LFOs, GEN knobs, EFX
    add (175, 177);
    add (180, 199);   // GROW, MORPH WAY, DRIFT, PALETTE TURNS, DO B, DO C
    add (208, 223);   // AMOUNT B, AMOUNT C
    add (232, 247);   // CHANCE B, CHANCE C
    add (268, 299);   // steps 17-32 with their chances
    return rows;
}
}

TEST (RandomRoll, TheSameSeedRollsTheSameValues)
{
    for (float amount : { 0.0f, 0.5f, 1.0f })
    {
        auto a = defaults(), b = defaults();
        // Each set needs a generator of its own: a roll draws from it and moves it on, so a shared
        // one would give the second roll other numbers.
        juce::Random ra (1234), rb (1234);
        rollGroups (a, getRandomGroups(), amount, ra);
        rollGroups (b, getRandomGroups(), amount, rb);
        EXPECT_EQ (a, b);
        // This holds for amount 0 too, so a roll at 0 is not a roll that does nothing.
        EXPECT_NE (a, defaults());
    }
}

TEST (RandomRoll, TwoHundredRollsKeepEveryRule)
{
    // The generator and the values carry over from roll to roll, so the rules must hold from
    // whatever the roll before left, not just from the defaults.
    juce::Random random (42);
    auto values = defaults();
    const auto rolled = rolledRows();

    for (int i = 0; i < 200; ++i)
    {
        const auto before = values;
        // Runs through 0.0, 0.1 up to 1.0 and starts again: i = 10 gives 1.0, i = 11 gives 0.0.
        const float amount = (float) (i % 11) / 10.0f;
        rollGroups (values, getRandomGroups(), amount, random);

        for (int row = 0; row < kParamCount; ++row)
        {
            const auto& spec = getParamSpec (row);
            const float v = values[(size_t) row];
            EXPECT_TRUE (v >= spec.min && v <= spec.max) << "row " << row << " = " << v;
            if (spec.kind != kindReal)
            {
                EXPECT_EQ (v, std::round (v)) << "row " << row;
            }
            if (rolled.count (row) == 0)
            {
                EXPECT_EQ (v, before[(size_t) row]) << "row " << row << " is no group's";
            }
        }

        EXPECT_NE (values[4], 3.0f) << "ORDER on NOTES ONLY";
        EXPECT_GE (values[1], 2.0f) << "STEP below 1/16";
        EXPECT_GE (values[182], 0.15f) << "DRIFT";
        for (int row = 103; row <= 110; ++row)
            EXPECT_TRUE (values[(size_t) row] >= 0.15f && values[(size_t) row] <= 0.9f) << "SENS row " << row;
        for (int target : { 141, 146, 151 })
            EXPECT_TRUE (values[(size_t) target] != 12.0f && values[(size_t) target] != 13.0f) << "LFO target row " << target;
        EXPECT_EQ (values[8], 1.0f);  // step 1 always cuts ...
        EXPECT_EQ (values[24], 1.0f); // ... every time
        EXPECT_LE (values[52], 0.92f);
    }
}

TEST (RandomRoll, GroupsApplyInTheirOwnOrderAndUnknownIdsDoNothing)
{
    auto forward = defaults(), backward = defaults(), none = defaults(), unknown = defaults();
    juce::Random rf (7), rb (7), rn (7), ru (7);
    rollGroups (forward, { "GEN", "LFO", "CUT" }, 0.6f, rf);
    rollGroups (backward, { "LFO", "CUT", "GEN" }, 0.6f, rb);
    EXPECT_EQ (forward, backward);

    rollGroups (none, {}, 0.6f, rn);
    // Ids are matched as written, so "gen" does not stand for "GEN".
    rollGroups (unknown, { "gen", "NOPE", "" }, 0.6f, ru);
    EXPECT_EQ (none, defaults());
    EXPECT_EQ (unknown, defaults());
    // Had the empty list cost a draw, rn would be ahead of a fresh generator with the same seed.
    EXPECT_EQ (rn.nextInt (1000000), juce::Random (7).nextInt (1000000)); // no draw at all
}

TEST (RandomRoll, AnLfoOnColorOrBloomIsMovedToGlow)
{
    auto values = defaults();
    values[141] = 12.0f;
    values[146] = 13.0f;
    values[151] = 12.0f;
    juce::Random random (3);
    // Amount 0 still has to clear targets that were on 12 or 13 before the roll.
    rollGroups (values, { "LFO" }, 0.0f, random);
    for (int target : { 141, 146, 151 })
        EXPECT_TRUE (values[(size_t) target] != 12.0f && values[(size_t) target] != 13.0f);
}

TEST (RandomRoll, MemoryKeepsTheFirstPreRollUntilOriginalIsShown)
{
    RandomMemory memory;
    auto knobs = defaults();
    EXPECT_FALSE (memory.preRoll.has_value());

    memory.beforeRoll (knobs, { "INIT", 0 });
    auto rolled = knobs;
    rolled[6] = 2.0f;
    memory.afterRoll (rolled, { "INIT", 0 });
    ASSERT_TRUE (memory.preRoll.has_value());
    EXPECT_EQ (*memory.preRoll, knobs);
    EXPECT_EQ (memory.rollValues, rolled);

    // A second roll keeps the first pre-roll values.
    memory.beforeRoll (rolled, { "Salto", 12 });
    EXPECT_EQ (*memory.preRoll, knobs);
    EXPECT_EQ (memory.preRollPreset->name, "INIT");

    // After ORIGINAL showed them, the next roll starts from the knobs as they are.
    memory.showingPreRoll = true;
    memory.beforeRoll (rolled, { "Salto", 12 });
    EXPECT_EQ (*memory.preRoll, rolled);
    EXPECT_EQ (memory.preRollPreset->factory, 12);
    memory.afterRoll (rolled, { "Salto", 12 });
    // With the flag down again, a further roll keeps these pre-roll values, as the second roll did
    // above.
    EXPECT_FALSE (memory.showingPreRoll);

    memory.forget();
    EXPECT_FALSE (memory.preRoll.has_value());
    EXPECT_FALSE (memory.preRollPreset.has_value());
}
