/*
 * Holds two readers of leading decimal text to a table of inputs: decimalOf answers every text
 * with a double, readFiniteDecimal also tells whether a finite number was there.
 */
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

    // Words for infinity must give NaN too, unlike an overflowing exponent; NaN equals nothing,
    // itself included, so EXPECT_EQ could not check it.
    for (const char* text : { "nan", "-NaN", "inf", "+Infinity" })
        EXPECT_TRUE (std::isnan (oska::xml::decimalOf (text))) << text;
}

TEST (Decimal, AFiniteNumberOrNone)
{
    struct Case { const char* text; bool read; double value; };
    // Underflow still counts as read (1e-400 gives 0), overflow does not.
    const Case cases[] = {
        { "0.7", true, 0.7 }, { " -3", true, -3.0 }, { "4abc", true, 4.0 }, { "1e308", true, 1e308 }, { ".5", true, 0.5 },
        { "1e-400", true, 0.0 }, { "abc", false, 0 }, { "", false, 0 }, { "-", false, 0 }, { "e5", false, 0 },
        { "nan", false, 0 }, { "inf", false, 0 }, { "-Infinity", false, 0 }, { "1e400", false, 0 }, { "-1e400", false, 0 },
    };
    for (const auto& c : cases)
    {
        // 42 is no case's result, so a refused text must leave the caller's value untouched.
        double value = 42.0;
        EXPECT_EQ (oska::xml::readFiniteDecimal (c.text, value), c.read) << c.text;
        EXPECT_EQ (value, c.read ? c.value : 42.0) << c.text;
    }
}
