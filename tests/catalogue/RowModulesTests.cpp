/*
 * Checks which module a row belongs to and how nudge moves a row's value at random. partOf is
 * compared with picked rows and with the size of each module, and isGenParam must agree with it.
 * The nudge tests seed their own juce::Random so that a run repeats exactly, and they check reach,
 * clamping, whole values and how much of the generator a call uses.
 */
#include <gtest/gtest.h>
#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/RowModules.h"

#include <cmath>
#include <map>
#include <set>

using namespace oska::glimmora;

TEST (RowModules, ModulesOfTheRows)
{
    struct Case { int row; const char* module; };
    const Case cases[] = {
        { 0, "CUT" }, { 7, "CUT" }, { 40, "CUT" }, { 177, "CUT" }, { 181, "CUT" }, { 182, "CUT" }, { 264, "CUT" },
        { 266, "CUT" }, { 8, "STEPS" }, { 39, "STEPS" }, { 248, "STEPS" }, { 315, "STEPS" }, { 41, "DISTORT" },
        { 50, "BEAM" }, { 51, "AFTERGLOW" }, { 58, "PAPER" }, { 62, "COLOR" }, { 183, "COLOR" }, { 63, "EARS" },
        { 247, "EARS" }, { 120, "LISTEN" }, { 122, "SCREEN" }, { 173, "SCREEN" }, { 152, "LFO" }, { 316, "GEN" },
        { 156, "EFX" }, { 172, "EFX" }, { 121, "" }, { 126, "" }, { 137, "" }, { 178, "" }, { 179, "" },
        { 267, "" }, { -1, "" }, { 317, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (partOf (c.row), c.module) << c.row;

    // The expected sizes add up to 317, the whole catalogue, so a row that changes module alters
    // two counts. Comparing whole maps also fails on an unexpected module name, because operator[]
    // adds an entry for it.
    std::map<juce::String, int> sizes;
    for (int row = 0; row < kParamCount; ++row)
        ++sizes[partOf (row)];
    const std::map<juce::String, int> expected {
        { "CUT", 15 }, { "STEPS", 96 }, { "DISTORT", 5 }, { "BEAM", 5 }, { "AFTERGLOW", 4 }, { "PAPER", 4 },
        { "COLOR", 5 }, { "EARS", 112 }, { "LISTEN", 10 }, { "SCREEN", 5 }, { "LFO", 15 }, { "GEN", 8 },
        { "EFX", 17 }, { "", 16 },
    };
    EXPECT_EQ (sizes, expected);
}

TEST (RowModules, GeneratorRowsAreTheGenModule)
{
    // Two rows past either end are included: partOf gives the empty name there, so isGenParam must
    // be false.
    for (int row = -2; row < kParamCount + 2; ++row)
        EXPECT_EQ (isGenParam (row), partOf (row) == "GEN") << row;
    EXPECT_FALSE (isGenParam (177));
    EXPECT_FALSE (isGenParam (181));
    EXPECT_TRUE (isGenParam (316));
}

TEST (Nudge, SmallStepAtAmountZero)
{
    juce::Random random (42);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 2000; ++i)
    {
        const float v = nudge (0.5f, 3, 0.0f, random);
        lowest = std::min (lowest, v);
        highest = std::max (highest, v);
    }
    EXPECT_GE (lowest, 0.38f - 1e-6f);
    EXPECT_LE (highest, 0.62f + 1e-6f);
    // A nudge that never moved would pass the two bounds above; these ask the draws to come near
    // 0.12 on both sides.
    EXPECT_LT (lowest, 0.40f);
    EXPECT_GT (highest, 0.60f);
}

TEST (Nudge, WorksInTheSkewedTravel)
{
    // Row 6 runs from 0.25 to 4 with 1 at mid travel, so 0.12 of travel either way reaches from
    // about 0.65 to about 1.49, further up than down.
    const auto range = getRange (6);
    const float low = range.convertFrom0to1 (0.38f), high = range.convertFrom0to1 (0.62f);
    juce::Random random (7);
    float lowest = 4.0f, highest = 0.0f;
    for (int i = 0; i < 2000; ++i)
    {
        const float v = nudge (1.0f, 6, 0.0f, random);
        lowest = std::min (lowest, v);
        highest = std::max (highest, v);
    }
    EXPECT_GE (lowest, low - 1e-4f);
    EXPECT_LE (highest, high + 1e-4f);
    EXPECT_LT (lowest, 0.9f);   // a plain 0.25..4 travel would never leave 0.55..1.45 this unevenly
    EXPECT_GT (highest, 1.2f);
}

TEST (Nudge, ClampsTheValueFirst)
{
    juce::Random a (99), b (99);
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ (nudge (7.0f, 3, 0.0f, a), nudge (1.0f, 3, 0.0f, b));
        // Row 133 runs from 40 to 240, so -3 must act as 40. The twin generators share a seed and
        // are called in step, so only the start value differs.
        EXPECT_EQ (nudge (-3.0f, 133, 0.2f, a), nudge (40.0f, 133, 0.2f, b));
    }
}

TEST (Nudge, StaysInRangeAndWholeForNonRealRows)
{
    juce::Random random (2024);
    for (int row = 0; row < kParamCount; ++row)
    {
        const auto& s = getParamSpec (row);
        for (float amount : { 0.0f, 0.5f, 1.0f })
            for (float value : { s.min, s.def, s.max })
                for (int i = 0; i < 8; ++i)
                {
                    const float v = nudge (value, row, amount, random);
                    ASSERT_TRUE (v >= s.min && v <= s.max) << row << " gave " << v;
                    if (s.kind != kindReal)
                    {
                        ASSERT_EQ (v, std::round (v)) << row;
                    }
                }
    }
    // Row 1 holds whole values 0 to 10. From the middle at full amount, the draws must reach all
    // eleven, both ends included.
    juce::Random wide (5);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i)
        seen.insert ((int) nudge (5.0f, 1, 1.0f, wide));
    EXPECT_EQ (seen.size(), 11u);
    EXPECT_EQ (*seen.begin(), 0);
    EXPECT_EQ (*seen.rbegin(), 10);
}

TEST (Nudge, DrawsOnceAndReplaysFromTheSameState)
{
    juce::Random a (1234), b (1234);
    std::vector<float> first, second;
    for (int row = 0; row < kParamCount; row += 7)
        first.push_back (nudge (getParamSpec (row).def, row, 0.6f, a));
    for (int row = 0; row < kParamCount; row += 7)
        second.push_back (nudge (getParamSpec (row).def, row, 0.6f, b));
    EXPECT_EQ (first, second);

    juce::Random c (77), d (77);
    nudge (0.5f, 3, 0.3f, c);
    // One nextFloat on the twin must leave both generators in the same state.
    d.nextFloat();
    EXPECT_EQ (c.nextInt(), d.nextInt());
}
