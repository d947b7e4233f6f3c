#include "glimmora/editor/ModuleTints.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;

// Every number from below the catalogue to past it, against the panels' table as the
// editor's design gives it, range by range (first match wins; a number in no range is
// PICTURE's).
TEST (ModuleTints, EveryRowTakesItsPanelsModule)
{
    struct Range { int first, last, module; };
    const Range table[] = {
        { -1000, -1, 1 }, { 0, 40, 1 }, { 177, 177, 1 }, { 181, 182, 1 }, { 268, 299, 1 },
        { 41, 45, 2 }, { 46, 50, 3 }, { 51, 54, 4 }, { 55, 58, 5 }, { 59, 62, 6 }, { 183, 183, 6 },
        { 63, 110, 7 }, { 184, 247, 7 }, { 111, 121, 8 }, { 138, 152, 10 },
        { 153, 155, 11 }, { 174, 176, 11 }, { 178, 178, 11 }, { 180, 180, 11 }, { 316, 316, 11 },
        { 156, 172, 12 },
    };
    const auto expected = [&table] (int row)
    {
        for (const auto& r : table)
            if (row >= r.first && row <= r.last)
                return r.module;
        return 0;
    };
    for (int row = -20; row <= 340; ++row)
        EXPECT_EQ (moduleOf (row), expected (row)) << "row " << row;

    const std::pair<int, int> spotChecks[] = { { -5, 1 }, { 9, 1 }, { 121, 8 }, { 178, 11 }, { 179, 0 }, { 183, 6 },
                                               { 264, 0 }, { 300, 0 }, { 316, 11 }, { 317, 0 }, { 137, 0 } };
    for (const auto& [row, module] : spotChecks)
        EXPECT_EQ (moduleOf (row), module) << "row " << row;

    EXPECT_EQ (moduleOf (std::numeric_limits<int>::min()), 1);
    EXPECT_EQ (moduleOf (std::numeric_limits<int>::max()), 0);
}
