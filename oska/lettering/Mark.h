#pragma once

#include <juce_graphics/juce_graphics.h>

#include <set>

// The stroke capitals of the product family's wordmark. Letters live on a grid of
// lettering units: the cap top at y 6, the baseline at y 54, so a word drawn at size s
// maps one unit to s / 48 pixels and its capitals stand s pixels tall.
namespace oska::mark
{
struct Glyph
{
    juce::Path path;     // the strokes, open sub-paths (D, O and Q close theirs)
    float advance = 34;  // units to the next letter's origin
    float ink = 61;      // units to the right edge of the visible letter
};

// The two colours of a word: letters, then lit letters and accent strokes.
struct Colours
{
    juce::Colour first, second;
};

// The colour of the construction strokes on the first E (drawn at alpha 0xD9).
struct Hand
{
    juce::Colour colour;
};

// The capital A..Z; any other character is an empty glyph of advance 34.
const Glyph& glyph (wchar_t letter);

// The accent stroke of Á, É, Í, Ó, Ú, Ñ or Ø; empty for every other character.
const juce::Path& markOf (wchar_t character);

// The width of a text in lettering units: every advance but the last letter's, which
// counts with its ink width. 0 for an empty text.
float wordUnits (const juce::String& text);

// Draws the text from the left x with its baseline at y, capitals size pixels tall;
// the letters whose character indices are in lit (and the last one, when lastLit is
// set and no letter carries an accent) in the second colour, and construction strokes
// on the first capital E when asked. Returns the width drawn, in pixels.
float word (juce::Graphics& g, const juce::String& text, float x, float baseline, float size,
            Colours colours, Hand hand, bool lastLit, std::set<int> lit, bool construction);

// Draws the family's symbol (a rounded square holding three half arcs over a half
// disc) into the largest square centred in the area.
void symbol (juce::Graphics& g, juce::Rectangle<float> area, Colours colours, Hand hand, bool lit);

// The text as code points, read as UTF-8 (a malformed sequence reads as U+FFFD).
std::vector<juce::juce_wchar> codePoints (const juce::String& text);

// The letter a character is drawn as: the accented capitals lose their accents,
// everything else goes through the wide upper-case mapping.
wchar_t fold (juce::juce_wchar character);
}
