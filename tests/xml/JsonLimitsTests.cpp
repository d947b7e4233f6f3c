#include "oska/xml/JsonLimits.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
juce::String repeat (const std::string& piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return juce::String (s);
}
}

TEST (JsonLimits, DeepLargeAndCrowdedTextIsRefusedBeforeParsing)
{
    oska::xml::JsonLimits limits;
    limits.maxDepth = 8;
    limits.maxValues = 20;
    limits.maxBytes = 4096;

    struct Case { const char* what; juce::String text; const char* why; };
    const std::vector<Case> cases {
        { "a controller map", "{ \"name\": \"X\", \"links\": [ { \"cc\": 7, \"job\": \"MIX\" } ] }", "" },
        { "eight levels", repeat ("[", 8) + repeat ("]", 8), "" },
        { "nine levels", repeat ("[", 9) + repeat ("]", 9), "TOO DEEP" },
        { "unclosed nine levels", repeat ("{\"a\":", 9), "TOO DEEP" },
        { "brackets inside strings count for nothing", "[\"[[[[[[[[[[[[\", \"\\\"[[[[[[[[[[\"]", "" },
        { "twenty values", "[" + repeat ("1,", 18) + "1]", "" },
        { "twenty-one values", "[" + repeat ("1,", 19) + "1]", "TOO MANY VALUES" },
        { "beyond the size", "\"" + repeat ("x", 5000) + "\"", "TOO LARGE" },
    };

    for (const auto& c : cases)
    {
        juce::String why;
        EXPECT_EQ (oska::xml::checkJson (c.text, why, limits), juce::String (c.why).isEmpty()) << c.what;
        EXPECT_EQ (why, c.why) << c.what;
    }
}

TEST (JsonLimits, TheDefaultsStopWhatWouldOverflowTheParsersStack)
{
    juce::String why;
    EXPECT_FALSE (oska::xml::checkJson (repeat ("[", 200000), why));
    EXPECT_EQ (why, "TOO DEEP");

    const juce::String ordinary ("{\"product\": \"OSKA GLIMMORA\", \"targets\": [1, 2.5, true, null, \"x\"]}");
    EXPECT_TRUE (oska::xml::checkJson (ordinary, why));
    EXPECT_TRUE (juce::JSON::parse (ordinary).isObject());
}
