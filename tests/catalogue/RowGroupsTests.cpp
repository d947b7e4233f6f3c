#include <gtest/gtest.h>
#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/RowModules.h"
#include "glimmora/catalogue/Rows.h"

#include <climits>
#include <algorithm>
#include <functional>
#include <set>

using namespace oska::glimmora;

namespace
{
// Rows written as the product lists them: single rows and "first-last" spans, blank-separated.
std::set<int> rowsIn (const char* list)
{
    std::set<int> rows;
    for (const auto& token : juce::StringArray::fromTokens (list, " ", ""))
    {
        const int dash = token.indexOfChar ('-');
        const int first = (dash < 0 ? token : token.substring (0, dash)).getIntValue();
        const int last = dash < 0 ? first : token.substring (dash + 1).getIntValue();
        for (int row = first; row <= last; ++row)
            rows.insert (row);
    }
    return rows;
}

// Every row of the catalogue and the numbers around it that callers may pass.
std::vector<int> everyRowAndBeyond()
{
    std::vector<int> rows { INT_MIN, -2, -1, kParamCount, kParamCount + 3, 100000, INT_MAX };
    for (int row = 0; row < kParamCount; ++row)
        rows.push_back (row);
    return rows;
}
}

// Each rule that groups rows, pinned over every row: the rows it holds and no other.
TEST (RowGroups, EachRuleHoldsExactlyItsRows)
{
    struct Rule { const char* name; std::function<bool (int)> holds; const char* rows; };
    const Rule rules[] = {
        { "lockable", isLockable, "3-7 41-62 95-110 122-125 138-247 264-267 316" },
        { "VAIVEN never moves", vaivenNeverMoves, "40 63-94 121 126-137" },
        { "a taken shore leaves empty", takenShoreLeavesEmpty, "40 63-94 121-152 173 174" },
        { "pad target", isPadTarget,
          "3 6 42-45 47-50 52-54 57-59 62 122-125 142 147 152 153-155 161-168 173 177 179 182 265 266" },
    };

    for (const auto& rule : rules)
    {
        const auto expected = rowsIn (rule.rows);
        for (int row : everyRowAndBeyond())
            EXPECT_EQ (rule.holds (row), expected.count (row) == 1) << rule.name << ", row " << row;
    }
}

// The modules (RESET's groups) and the pad menu's sections, pinned over every row; a
// row outside every list gets the empty name.
TEST (RowGroups, ModulesAndPadSectionsNameExactlyTheirRows)
{
    struct Named { const char* name; const char* rows; };
    const Named modules[] = {
        { "CUT", "0-7 40 177 181 182 264-266" },
        { "STEPS", "8-39 248-263 268-315" },
        { "DISTORT", "41-45" }, { "BEAM", "46-50" }, { "AFTERGLOW", "51-54" }, { "PAPER", "55-58" },
        { "COLOR", "59-62 183" },
        { "EARS", "63-110 184-247" },
        { "LISTEN", "111-120" },
        { "SCREEN", "122-125 173" },
        { "LFO", "138-152" },
        { "GEN", "153-155 174-176 180 316" },
        { "EFX", "156-172" },
    };
    const Named sections[] = {
        { "CUT", "0-39 182 268-299" },
        { "DISTORT", "41-45" }, { "BEAM", "46-50" }, { "AFTERGLOW", "51-54" }, { "PAPER", "55-58" },
        { "COLOR", "59-62" },
        { "EARS", "63-110 184-247" },
        { "THE SCREEN", "122-125" },
        { "LFO", "138-152" },
        { "GENERATOR", "153-155 174-176 180 316" },
        { "EFX", "156-172" },
    };

    const auto nameOf = [] (const auto& table, int row) -> juce::String
    {
        for (const auto& entry : table)
            if (rowsIn (entry.rows).count (row) == 1)
                return entry.name;
        return {};
    };

    for (int row : everyRowAndBeyond())
    {
        EXPECT_EQ (partOf (row), nameOf (modules, row)) << "row " << row;
        EXPECT_EQ (sectionNameOfRow (row), nameOf (sections, row)) << "row " << row;
    }
}

// RESET, RANDOM and the editor's pages ask a module for its rows; the modules and the
// rows of no module share the catalogue out between them with nothing left over.
TEST (RowGroups, EveryRowBelongsToExactlyOneModule)
{
    const juce::StringArray modules { "CUT", "STEPS", "DISTORT", "BEAM", "AFTERGLOW", "PAPER", "COLOR", "EARS",
                                      "LISTEN", "SCREEN", "LFO", "GEN", "EFX", "" };
    std::vector<int> owners ((size_t) kParamCount, 0);
    for (const auto& module : modules)
    {
        const auto rows = rowsOf (module);
        EXPECT_TRUE (std::is_sorted (rows.begin(), rows.end())) << module;
        for (int row : rows)
        {
            ASSERT_TRUE (row >= 0 && row < kParamCount) << module;
            ++owners[(size_t) row];
            EXPECT_EQ (partOf (row), module) << "row " << row;
        }
    }
    for (int row = 0; row < kParamCount; ++row)
        EXPECT_EQ (owners[(size_t) row], 1) << "row " << row;

    EXPECT_EQ (rowsOf (""), std::vector<int> ({ 121, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137,
                                                178, 179, 267 }));
    for (const char* notAModule : { "cut", "SHORES", "THE SCREEN", " GEN" })
        EXPECT_TRUE (rowsOf (notAModule).empty()) << notAModule;
}

// A step's ACTION, CHANCE and PICTURE rows carry its number in their ids; a step outside
// 1..32 takes the nearest one's rows.
TEST (RowGroups, EachStepHasItsThreeRows)
{
    for (int step = -3; step < 36; ++step)
    {
        const auto n = juce::String (juce::jlimit (0, 31, step) + 1);
        EXPECT_EQ (getParamSpec (rows::actionOfStep (step)).id, "step" + n) << step;
        EXPECT_EQ (getParamSpec (rows::chanceOfStep (step)).id, "chance" + n) << step;
        EXPECT_EQ (getParamSpec (rows::pictureOfStep (step)).id, "stepPic" + n) << step;
    }
}
