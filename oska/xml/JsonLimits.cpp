#include "oska/xml/JsonLimits.h"

#include <cstring>
#include <limits>

namespace oska::xml
{
namespace
{
// The parser walks its text with two kinds of steps that disagree on UTF-8 that is not
// well formed: it reads a character by decoding only the continuation bytes that are
// there, but skips blanks and matched punctuation by the length the first byte
// announces, swallowing whatever follows. On such text a check can't know where the
// parser stands. So the text is first written again with every character in its
// canonical form, decoded exactly as the parser's reading step decodes it; on that
// text both steps agree, and the check below sees what the parser sees. Nothing after
// a NUL is ever read by the parser, so the text ends there.
juce::String canonicalText (const char* data, size_t size)
{
    // Built from the two ends rather than by fromUTF8, which asserts the text is well
    // formed: here it may not be, and that is the case this function exists for.
    const juce::String raw (juce::CharPointer_UTF8 (data), juce::CharPointer_UTF8 (data + size));
    bool plain = true;
    for (size_t i = 0; i < size && plain; ++i)
        plain = (unsigned char) data[i] < 0x80 && data[i] != 0;
    if (plain)
        return raw;

    juce::MemoryOutputStream out (size + 1);
    for (auto p = raw.getCharPointer();;)
    {
        const auto c = p.getAndAdvance();
        if (c == 0)
            break;
        out.appendUTF8Char (c);
    }
    return out.toUTF8();
}

bool refuse (juce::String& why, const char* reason)
{
    why = reason;
    return false;
}

// Follows the parser's own reading, one character at a time, and keeps the depth it
// would recurse to. Wherever the parser goes on reading, the check reads the same
// characters the same way: strings open with either quote and a backslash hides the
// next character; a minus takes the next character after blanks as its first digit
// whatever it is (a quote or a bracket there opens nothing). Where the parser would
// stop with an error, what the check does no longer matters.
bool checkText (const juce::String& text, juce::String& why, const JsonLimits& limits)
{
    why.clear();
    if (text.getNumBytesAsUTF8() > limits.maxBytes)
        return refuse (why, "TOO LARGE");

    int depth = 0;
    int values = 0;
    bool inValue = false;   // inside a number or a literal, which counts once

    const auto countValue = [&]
    {
        if (++values > limits.maxValues)
            return refuse (why, "TOO MANY VALUES");
        return true;
    };

    // Never step past the end: reading a NUL moves past it.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c == '"' || c == '\'')
        {
            inValue = false;
            if (! countValue())
                return false;
            while (! p.isEmpty())
            {
                const auto s = p.getAndAdvance();
                if (s == c)
                    break;
                if (s == '\\' && ! p.isEmpty())
                    ++p;
            }
            continue;
        }

        if (c == '-')
        {
            p = p.findEndOfWhitespace();
            // The parser reads its first digit even at the end of the text, and then on
            // beyond it.
            if (p.isEmpty())
                return refuse (why, "NOT READABLE JSON");
            ++p;
            if (! inValue && ! countValue())
                return false;
            inValue = true;
            continue;
        }

        if (c == '[' || c == '{')
        {
            inValue = false;
            if (++depth > limits.maxDepth)
                return refuse (why, "TOO DEEP");
            if (! countValue())
                return false;
        }
        else if (c == ']' || c == '}')
        {
            inValue = false;
            if (depth > 0)
                --depth;
        }
        else if (c == ',' || c == ':' || juce::CharacterFunctions::isWhitespace (c))
        {
            inValue = false;
        }
        else if (! inValue)
        {
            inValue = true;
            if (! countValue())
                return false;
        }
    }
    return true;
}

bool parseChecked (const juce::String& text, juce::var& result, juce::String& why, const JsonLimits& limits)
{
    result = juce::var();
    if (! checkText (text, why, limits))
        return false;

    juce::var parsed;
    const auto outcome = juce::JSON::parse (text, parsed);
    if (outcome.failed())
    {
        why = outcome.getErrorMessage().toUpperCase();
        return false;
    }
    result = parsed;
    return true;
}

bool fitsAString (size_t size, const JsonLimits& limits)
{
    return size <= limits.maxBytes && size <= (size_t) std::numeric_limits<int>::max();
}
}

bool parseJson (const void* data, size_t size, juce::var& result, juce::String& why, const JsonLimits& limits)
{
    result = juce::var();
    if (! fitsAString (size, limits))
        return refuse (why, "TOO LARGE");
    return parseChecked (canonicalText (static_cast<const char*> (data), size), result, why, limits);
}

bool parseJson (const juce::String& text, juce::var& result, juce::String& why, const JsonLimits& limits)
{
    const auto* utf8 = text.toRawUTF8();
    return parseJson (utf8, std::strlen (utf8), result, why, limits);
}

bool checkJson (const char* text, size_t size, juce::String& why, const JsonLimits& limits)
{
    if (! fitsAString (size, limits))
        return refuse (why, "TOO LARGE");
    return checkText (canonicalText (text, size), why, limits);
}

bool checkJson (const juce::String& text, juce::String& why, const JsonLimits& limits)
{
    const auto* utf8 = text.toRawUTF8();
    return checkJson (utf8, std::strlen (utf8), why, limits);
}
}
