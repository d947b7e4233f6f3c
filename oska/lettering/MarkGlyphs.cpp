/*
 * Builds the letter shapes of the wordmark and turns text into the characters that select them.
 * codePoints() splits the text, fold() reduces a character to the letter it is drawn as, and
 * glyph() looks that letter up; wordUnits() chains the three to measure a word. markOf() has to be
 * given the character before folding, since folding drops the accent. The shapes sit in static
 * tables built on first use, so the references handed out stay valid and callers must copy a path
 * before transforming it.
 */
#include "oska/lettering/Mark.h"

#include <array>
#include <cwctype>

namespace oska::mark
{
namespace
{
// A few words for writing letter paths the way they are drawn.
struct Pen
{
    juce::Path path;

    // The drawing calls return the pen itself, so a letter is written as one chain. On a temporary
    // Pen() that reference lasts until the end of the full expression, long enough for make() to
    // copy the pen.
    Pen& move (float x, float y) { path.startNewSubPath (x, y); return *this; }
    Pen& line (float x, float y) { path.lineTo (x, y); return *this; }
    Pen& cubic (float x1, float y1, float x2, float y2, float x3, float y3)
    {
        path.cubicTo (x1, y1, x2, y2, x3, y3);
        return *this;
    }
    Pen& close() { path.closeSubPath(); return *this; }
};

// The closed ring shared by O and Q, run clockwise from the top edge. Q adds its tail with move(),
// which opens a new sub-path and leaves the closed ring as it is.
Pen ringO()
{
    Pen p;
    p.move (20, 6).line (42, 6).cubic (51, 6, 56, 11, 56, 20).line (56, 40)
     .cubic (56, 49, 51, 54, 42, 54).line (20, 54).cubic (11, 54, 6, 49, 6, 40)
     .line (6, 20).cubic (6, 11, 11, 6, 20, 6).close();
    return p;
}

// The stem and bowl shared by P and R, drawn up from the baseline and ending back on the stem at y
// 32. R starts its leg on that lower edge, so moving the edge means moving the leg.
Pen bowlP()
{
    Pen p;
    p.move (6, 54).line (6, 6).line (42, 6).cubic (51, 6, 56, 11, 56, 19)
     .cubic (56, 27, 51, 32, 42, 32).line (6, 32);
    return p;
}

// Takes the pen by value, so its path can be moved out without touching the caller's. The defaults
// suit a letter reaching x 56, with ink ending 5 units further at 61; I, at x 6, passes 11 by the
// same margin.
Glyph make (Pen pen, float advance = 74, float ink = 61)
{
    return { std::move (pen.path), advance, ink };
}

// Slot 0 is A and slot 25 is Z. The lambda fills the table once, and C++ guards the initialisation
// of a local static against threads arriving together.
const std::array<Glyph, 26>& letters()
{
    static const std::array<Glyph, 26> kLetters = []
    {
        std::array<Glyph, 26> t;
        t['A' - 'A'] = make (Pen().move (6, 54).line (6, 20).cubic (6, 11, 11, 6, 20, 6).line (42, 6)
                                  .cubic (51, 6, 56, 11, 56, 20).line (56, 54).move (6, 32).line (56, 32));
        t['B' - 'A'] = make (Pen().move (6, 54).line (6, 6).line (40, 6).cubic (48, 6, 52, 10, 52, 18)
                                  .cubic (52, 26, 48, 30, 40, 30).line (6, 30).move (40, 30).line (44, 30)
                                  .cubic (52, 30, 56, 34, 56, 42).cubic (56, 50, 52, 54, 44, 54).line (6, 54));
        t['C' - 'A'] = make (Pen().move (56, 6).line (20, 6).cubic (11, 6, 6, 11, 6, 20).line (6, 40)
                                  .cubic (6, 49, 11, 54, 20, 54).line (56, 54));
        t['D' - 'A'] = make (Pen().move (6, 6).line (40, 6).cubic (50, 6, 56, 12, 56, 22).line (56, 38)
                                  .cubic (56, 48, 50, 54, 40, 54).line (6, 54).close());
        t['E' - 'A'] = make (Pen().move (56, 6).line (6, 6).line (6, 54).line (56, 54).move (6, 30).line (48, 30));
        t['F' - 'A'] = make (Pen().move (56, 6).line (6, 6).line (6, 54).move (6, 30).line (48, 30), 72);
        t['G' - 'A'] = make (Pen().move (56, 6).line (20, 6).cubic (11, 6, 6, 11, 6, 20).line (6, 40)
                                  .cubic (6, 49, 11, 54, 20, 54).line (56, 54).line (56, 32).line (34, 32));
        t['H' - 'A'] = make (Pen().move (6, 6).line (6, 54).move (56, 6).line (56, 54).move (6, 30).line (56, 30));
        t['I' - 'A'] = make (Pen().move (6, 6).line (6, 54), 24, 11);
        t['J' - 'A'] = make (Pen().move (56, 6).line (56, 40).cubic (56, 49, 51, 54, 42, 54).line (6, 54));
        t['K' - 'A'] = make (Pen().move (6, 6).line (6, 54).move (6, 30).line (24, 30).line (52, 6)
                                  .move (24, 30).line (54, 54), 72);
        t['L' - 'A'] = make (Pen().move (6, 6).line (6, 54).line (56, 54));
        t['M' - 'A'] = make (Pen().move (6, 54).line (6, 6).line (18, 6).line (31, 38).line (44, 6)
                                  .line (56, 6).line (56, 54));
        t['N' - 'A'] = make (Pen().move (6, 54).line (6, 6).line (20, 6).line (42, 54).line (56, 54).line (56, 6));
        t['O' - 'A'] = make (ringO());
        t['P' - 'A'] = make (bowlP());
        t['Q' - 'A'] = make (ringO().move (38, 40).line (58, 60), 74, 63);
        t['R' - 'A'] = make (bowlP().move (36, 32).line (56, 54));
        t['S' - 'A'] = make (Pen().move (56, 6).line (18, 6).cubic (10, 6, 6, 10, 6, 18)
                                  .cubic (6, 26, 10, 30, 18, 30).line (44, 30).cubic (52, 30, 56, 34, 56, 42)
                                  .cubic (56, 50, 52, 54, 44, 54).line (4, 54));
        t['T' - 'A'] = make (Pen().move (2, 6).line (58, 6).move (30, 6).line (30, 54), 72, 63);
        t['U' - 'A'] = make (Pen().move (6, 6).line (6, 40).cubic (6, 49, 11, 54, 20, 54).line (42, 54)
                                  .cubic (51, 54, 56, 49, 56, 40).line (56, 6));
        t['V' - 'A'] = make (Pen().move (4, 6).line (27, 54).line (35, 54).line (58, 6));
        t['W' - 'A'] = make (Pen().move (2, 6).line (14, 54).line (20, 54).line (31, 20).line (42, 54)
                                  .line (48, 54).line (60, 6), 76, 65);
        t['X' - 'A'] = make (Pen().move (4, 6).line (58, 54).move (58, 6).line (4, 54));
        t['Y' - 'A'] = make (Pen().move (4, 6).line (31, 30).line (58, 6).move (31, 30).line (31, 54));
        t['Z' - 'A'] = make (Pen().move (6, 6).line (56, 6).line (6, 54).line (56, 54));
        return t;
    }();
    return kLetters;
}

// Accent strokes share the coordinates of the letters, so one transform places both. An empty path
// is kept as well, which gives markOf() something to refer to for characters without an accent.
struct Accents
{
    juce::Path acute, acuteI, tilde, slash, none;
};

const Accents& accents()
{
    static const Accents kAccents = []
    {
        Accents a;
        a.acute = Pen().move (26, -2).line (40, -12).path;
        a.acuteI = Pen().move (2, -2).line (14, -12).path;
        a.tilde = Pen().move (12, -5).cubic (20, -13, 28, -1, 36, -7).cubic (42, -11, 46, -11, 50, -6).path;
        a.slash = Pen().move (5, 59).line (57, 1).path;
        return a;
    }();
    return kAccents;
}
}

const Glyph& glyph (wchar_t letter)
{
    static const Glyph kBlank;
    // The range test guards the table index. A space, a digit or an accented capital that was not
    // folded first gets the blank glyph, which still moves the next letter along.
    if (letter >= L'A' && letter <= L'Z')
        return letters()[(size_t) (letter - L'A')];
    return kBlank;
}

const juce::Path& markOf (wchar_t character)
{
    const auto& a = accents();
    switch (character)
    {
        // Just the capitals are listed, so an accented lower-case letter gets no stroke.
        case 0xC1: case 0xC9: case 0xD3: case 0xDA: return a.acute;   // Á É Ó Ú
        case 0xCD: return a.acuteI;                                   // Í
        case 0xD1: return a.tilde;                                    // Ñ
        case 0xD8: return a.slash;                                    // Ø
        default:   return a.none;
    }
}

wchar_t fold (juce::juce_wchar c)
{
    switch (c)
    {
        case 0xC1: return L'A';
        case 0xC9: return L'E';
        case 0xCD: return L'I';
        case 0xD1: return L'N';
        case 0xD3: case 0xD8: return L'O';
        case 0xDA: return L'U';
        default:   return (wchar_t) std::towupper ((wint_t) c);
    }
}

// Decodes the bytes by hand: the lead byte gives the number of bytes to follow, the first bits of
// the value and the least value that length may encode. For É, the bytes C3 89 give 3 from the
// lead, then (3 << 6) | 9 = 0xC9.
std::vector<juce::juce_wchar> codePoints (const juce::String& text)
{
    constexpr juce::juce_wchar kReplacement = 0xFFFD;
    const auto* s = reinterpret_cast<const unsigned char*> (text.toRawUTF8());
    const size_t n = text.getNumBytesAsUTF8();
    std::vector<juce::juce_wchar> out;
    out.reserve (n);

    for (size_t i = 0; i < n;)
    {
        const unsigned char b = s[i];
        int extra = 0;
        juce::juce_wchar c = 0, least = 0;

        if (b < 0x80)                { out.push_back (b); ++i; continue; }
        else if ((b & 0xE0) == 0xC0) { extra = 1; c = b & 0x1F; least = 0x80; }
        else if ((b & 0xF0) == 0xE0) { extra = 2; c = b & 0x0F; least = 0x800; }
        else if ((b & 0xF8) == 0xF0) { extra = 3; c = b & 0x07; least = 0x10000; }
        else                         { out.push_back (kReplacement); ++i; continue; }

        // k counts the bytes taken, lead included, and ends at extra + 1 for a complete sequence.
        // The loop also stops at the end of the text, so a cut-off sequence reads nothing beyond
        // it.
        size_t k = 1;
        for (; (int) k <= extra && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k)
            c = (c << 6) | (s[i + k] & 0x3F);

        // Turns away sequences that are too short, values written in more bytes than they need,
        // surrogates and values past the Unicode range. For E2 82 41, k stops at 2, one U+FFFD is
        // stored and reading goes on at 41, the letter A.
        if ((int) k <= extra || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        {
            // A broken sequence stands for one character; reading resumes after the
            // bytes that still belonged to it.
            out.push_back (kReplacement);
            i += k;
            continue;
        }

        out.push_back (c);
        i += k;
    }

    return out;
}

float wordUnits (const juce::String& text)
{
    const auto chars = codePoints (text);
    float units = 0;

    for (size_t i = 0; i < chars.size(); ++i)
    {
        const auto& g = glyph (fold (chars[i]));
        // For "OSKA" this adds 74 + 74 + 72 and then the ink of A, 61, giving 281. Comparing i + 1
        // with the size avoids subtracting from an unsigned count.
        units += i + 1 < chars.size() ? g.advance : g.ink;
    }

    return units;
}
}
