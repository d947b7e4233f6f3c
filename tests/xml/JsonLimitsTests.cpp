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

// The parser takes strings in single and double quotes, escapes inside them, and takes
// whatever follows a minus as the number's first digit; it reads its text one decoded
// character at a time. Each form below hides 100,000 levels from a check that knows less
// (the last two through UTF-8 that is not well formed), and each is refused before the
// parser recurses into them: by the check, or by the parser stopping at once where it
// reads the text in its canonical form. Without these guards any of them ends the process.
TEST (JsonLimits, NoStringFormHidesDepthFromTheCheck)
{
    const std::string deep (100000, '[');
    std::string overlong;   // "[" written in two bytes, which the parser decodes as "["
    for (int i = 0; i < 100000; ++i)
        overlong += "\xc1\x9b";
    std::string minusCloses;   // the minus eats "]" as its digit: every "[" stays open
    for (int i = 0; i < 100000; ++i)
        minusCloses += "[-],";

    struct Case { const char* what; std::string text; const char* why = "TOO DEEP"; };
    const std::vector<Case> cases {
        { "a quote in single quotes", "{\"x\":['\"'," + deep },
        { "a single quote in double quotes, then single quotes", "{\"x\":[\"'\",'\"'," + deep },
        { "an escaped single quote", "{\"x\":['\\'\"'," + deep },
        { "an escaped double quote", "{\"x\":[\"\\\"'\"," + deep },
        { "an escaped backslash before the quote", "{\"x\":['\\\\','\"'," + deep },
        { "a unicode escape of a quote", "{\"x\":['\\u0027\"'," + deep },
        { "a minus that eats a double quote", "{\"x\":[-\",1," + deep },
        { "a minus that eats a single quote", "{\"x\":[- \t'," + deep },
        { "a minus that eats a closing bracket", "{\"x\":" + minusCloses },
        { "brackets in two bytes", "{\"x\":" + overlong },
        // Read raw, the parser would skip the quote with the bracket and recurse.
        { "a closing bracket in broken UTF-8 that swallows a quote", "{\"x\":[[\xe1\x9d\"," + deep,
          "1:9: ERROR: EXPECTED ',' OR ']'" },
    };

    for (const auto& c : cases)
    {
        juce::String why;
        juce::var json;
        EXPECT_FALSE (oska::xml::parseJson (c.text.data(), c.text.size(), json, why)) << c.what;
        EXPECT_EQ (why, c.why) << c.what;
        EXPECT_TRUE (json.isVoid()) << c.what;
        EXPECT_EQ (oska::xml::checkJson (c.text.data(), c.text.size(), why), juce::String (c.why) != "TOO DEEP") << c.what;
    }
}

TEST (JsonLimits, TheReaderGivesTheParsersResultOrItsMessage)
{
    struct Case { const char* what; std::string text; const char* why; };
    const std::vector<Case> cases {
        { "every string form, read", R"({"a": 'single [[ "quoted"', "b": -1, "c": "\"[[\\", "d": [-2.5e1]})", "" },
        { "not JSON", "oskamap", "1:1: ERROR: EXPECTED '{' OR '['" },
        { "cut short", R"({"a": [)", "1:8: ERROR: UNEXPECTED EOF IN ARRAY DECLARATION" },
        // The parser would read its first digit past the end of the text, and on from there.
        { "a minus at the end", "[-", "NOT READABLE JSON" },
        { "a minus and blanks at the end", "{\"a\": - \n\t", "NOT READABLE JSON" },
        { "nothing after a NUL is read", std::string ("[1]\0[[[[", 8), "" },
    };

    for (const auto& c : cases)
    {
        juce::String why;
        juce::var json;
        EXPECT_EQ (oska::xml::parseJson (c.text.data(), c.text.size(), json, why), juce::String (c.why).isEmpty()) << c.what;
        EXPECT_EQ (why, c.why) << c.what;
    }

    juce::String why;
    juce::var json;
    ASSERT_TRUE (oska::xml::parseJson (juce::String (cases[0].text), json, why)) << why;
    EXPECT_EQ (json["a"].toString(), "single [[ \"quoted\"");
    EXPECT_EQ ((int) json["b"], -1);
    EXPECT_EQ (json["c"].toString(), "\"[[\\");
    EXPECT_DOUBLE_EQ ((double) json["d"][0], -25.0);
}
