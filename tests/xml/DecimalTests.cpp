#include "oska/xml/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (Decimal, ReadsTheNumberAtTheStartAndNeverOverflows)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { const char* text; double value; };
    const Case cases[] = {
        { "2.5e-3", 0.0025 }, { "  12abc", 12.0 }, { "-3.9", -3.9 }, { "+7", 7.0 }, { "", 0.0 }, { "abc", 0.0 },
        { "0x10", 0.0 }, { "1e4000000000", inf }, { "-1e999", -inf }, { "1e308", 1e308 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (oska::xml::decimalOf (c.text), c.value) << c.text;

    for (const char* text : { "nan", "-NaN", "inf", "+Infinity" })
        EXPECT_TRUE (std::isnan (oska::xml::decimalOf (text))) << text;
}
