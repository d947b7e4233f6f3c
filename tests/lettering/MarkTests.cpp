#include "oska/lettering/Mark.h"

#include <gtest/gtest.h>

using namespace oska::mark;

namespace
{
juce::String utf8 (const char* s)
{
    return juce::String (juce::CharPointer_UTF8 (s));
}

const juce::Colour kFirst (0xFFFF0000), kSecond (0xFF00FF00), kHand (0xFF0000FF);

juce::Image drawn (const juce::String& text, float size, bool lastLit, std::set<int> lit, bool construction,
                   float* width = nullptr)
{
    juce::Image image (juce::Image::ARGB, 420, 140, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    const float w = word (g, text, 20.0f, 100.0f, size, { kFirst, kSecond }, { kHand }, lastLit, std::move (lit), construction);
    if (width != nullptr)
        *width = w;
    return image;
}

// The strongest share of each colour inside an area of the picture.
struct Inks { int first = 0, second = 0, hand = 0, any = 0; };

Inks inksIn (const juce::Image& image, juce::Rectangle<int> area)
{
    Inks n;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getAlpha() == 0) continue;
            ++n.any;
            if (c.getRed() > 200 && c.getGreen() < 60) ++n.first;
            if (c.getGreen() > 200 && c.getRed() < 60) ++n.second;
            if (c.getBlue() > 150 && c.getRed() < 60 && c.getGreen() < 60) ++n.hand;
        }
    return n;
}
}

TEST (Mark, WordUnitsOfWords)
{
    struct Case { const char* text; float units; };
    const Case cases[] = {
        { "", 0.0f },
        { "OSKA", 74 + 74 + 72 + 61 },
        { "oska", 74 + 74 + 72 + 61 },  // lower case measures as capitals
        { "OI", 74 + 11 },
        { "GLIMMORA", 74 + 74 + 24 + 74 + 74 + 74 + 74 + 61 },
        { "A1", 74 + 61 },              // a blank last letter counts with ink 61
        { "A B", 74 + 34 + 61 },
        { "\xc3\x91" "\xc3\x98", 74 + 61 },  // Ñ and Ø fold to N and O
        { "WT", 76 + 63 },
        { "\xe2\x86\x92", 61 },         // an arrow has no glyph
        { "\xff" "A", 34 + 61 },        // a malformed byte is one blank character
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (wordUnits (utf8 (c.text)), c.units) << c.text;
}

TEST (Mark, GlyphsOutsideTheCapitalsAreBlankAdvances)
{
    for (wchar_t c : { L'a', L'1', L' ', L'@', (wchar_t) 0x1F600, (wchar_t) 0 })
    {
        EXPECT_TRUE (glyph (c).path.isEmpty());
        EXPECT_EQ (glyph (c).advance, 34.0f);
        EXPECT_EQ (glyph (c).ink, 61.0f);
    }
    EXPECT_EQ (glyph (L'I').advance, 24.0f);
    EXPECT_EQ (glyph (L'I').ink, 11.0f);
    EXPECT_FALSE (glyph (L'Q').path.isEmpty());
    EXPECT_FALSE (markOf (0xD1).isEmpty());
    EXPECT_TRUE (markOf (L'N').isEmpty());
    EXPECT_EQ (fold (0xD8), L'O');
    EXPECT_EQ (fold (L'k'), L'K');
}

TEST (Mark, DrawingReturnsTheWidthAndEmptyTextDrawsNothing)
{
    float width = 0;
    drawn ("OSKA", 15.0f, false, {}, false, &width);
    EXPECT_FLOAT_EQ (width, 87.8125f);

    const auto empty = drawn ({}, 30.0f, true, { 0 }, true, &width);
    EXPECT_EQ (width, 0.0f);
    EXPECT_EQ (inksIn (empty, empty.getBounds()).any, 0);
}

TEST (Mark, TheLastLetterLightsUnlessAnAccentTakesItsPlace)
{
    // O I at size 48: O spans x 20 + 6..56, I stands at x 20 + 74 + 6.
    const auto plain = drawn ("OI", 48.0f, true, {}, false);
    EXPECT_GT (inksIn (plain, { 20, 40, 60, 70 }).first, 0);
    EXPECT_EQ (inksIn (plain, { 96, 40, 12, 70 }).first, 0);
    EXPECT_GT (inksIn (plain, { 96, 40, 12, 70 }).second, 0);

    // A Ñ O: the tilde makes the word accented, so O keeps the first colour and only
    // the tilde (above the cap top) is in the second.
    const auto accented = drawn (utf8 ("A\xc3\x91" "O"), 48.0f, true, {}, false);
    const int oLeft = 20 + 74 + 74;
    EXPECT_GT (inksIn (accented, { oLeft, 60, 62, 40 }).first, 0);
    EXPECT_EQ (inksIn (accented, { oLeft, 60, 62, 40 }).second, 0);
    EXPECT_GT (inksIn (accented, { 20 + 74, 30, 62, 24 }).second, 0);

    // A caller's lit set still counts.
    const auto chosen = drawn ("OI", 48.0f, false, { 0 }, false);
    EXPECT_GT (inksIn (chosen, { 20, 40, 60, 70 }).second, 0);
}

TEST (Mark, ConstructionStrokesGoOnTheFirstCapitalEOnly)
{
    // The strokes run 14 units below the baseline: at size 48, y 100..114.
    const auto none = drawn ("OSKA", 48.0f, false, {}, true);
    EXPECT_EQ (inksIn (none, { 0, 104, 420, 12 }).hand, 0);

    const auto twoEs = drawn ("EE", 48.0f, false, {}, true);
    EXPECT_GT (inksIn (twoEs, { 20, 104, 14, 12 }).hand, 0);
    EXPECT_EQ (inksIn (twoEs, { 20 + 74, 104, 14, 12 }).hand, 0);

    const auto notAsked = drawn ("EE", 48.0f, false, {}, false);
    EXPECT_EQ (inksIn (notAsked, { 0, 104, 420, 12 }).hand, 0);
}

TEST (Mark, HostileTextIsMeasuredAndDrawnWithoutTrouble)
{
    const juce::String longText = juce::String::repeatedString ("GLIMMORA", 1250);
    const juce::String control = juce::String::charToString (1) + "\t\n" + juce::String::charToString (0x7F);
    const juce::String emoji = utf8 ("\xf0\x9f\x98\x80" "A");
    const juce::String combining = utf8 ("E\xcc\x81");  // E and a combining acute
    // A cut sequence, read as the framework reads text it is handed unchecked.
    const juce::String broken (juce::CharPointer_UTF8 ("\xe2\x82"));

    EXPECT_FLOAT_EQ (wordUnits (longText), 1250.0f * (74 + 74 + 24 + 74 + 74 + 74 + 74 + 74) - 13.0f);
    EXPECT_FLOAT_EQ (wordUnits (control), 34.0f * 3 + 61.0f);
    EXPECT_FLOAT_EQ (wordUnits (emoji), 34.0f + 61.0f);
    EXPECT_FLOAT_EQ (wordUnits (combining), 74.0f + 61.0f);

    for (const auto& t : { longText, control, emoji, combining, broken })
    {
        float width = -1;
        drawn (t, 6.0f, true, { -5, 1 << 30 }, true, &width);
        EXPECT_TRUE (std::isfinite (width));
    }
}

TEST (Mark, SymbolDrawsInsideItsSquareAndNothingForAnEmptyArea)
{
    juce::Image image (juce::Image::ARGB, 200, 100, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        symbol (g, { 0, 0, 200, 100 }, { kFirst, kSecond }, { kHand }, false);
        symbol (g, { 10, 10, 0, 50 }, { kFirst, kSecond }, { kHand }, false);
    }
    // The square is centred: x 50..150. Nothing outside it; the half disc in the
    // second colour sits just above its centre.
    EXPECT_EQ (inksIn (image, { 0, 0, 48, 100 }).any, 0);
    EXPECT_EQ (inksIn (image, { 152, 0, 48, 100 }).any, 0);
    EXPECT_GT (inksIn (image, { 50, 0, 100, 100 }).first, 0);
    EXPECT_GT (inksIn (image, { 93, 46, 5, 6 }).second, 0);
}
