/*
 * Removes numeric references to characters XML can't hold, such as "&#1;", from XML text.
 * dropUnholdableReferences makes one pass and compacts the buffer in place, with
 * unholdableReferenceAt measuring each candidate and canHold judging its value. Comments, CDATA
 * sections and processing instructions are copied whole, since "&#" is plain text there.
 * writableText serialises an element and sends the result through the same pass.
 */
#include "oska/xml/WritableXml.h"

#include <cstring>

namespace oska::xml
{
bool canHold (juce::juce_wchar c) noexcept
{
    // Unsigned, so that a negative wide character lands above 0x10ffff and is refused.
    const auto u = (juce::uint32) c;
    return u == 0x9 || u == 0xa || u == 0xd
        || (u >= 0x20 && u <= 0xd7ff)
        || (u >= 0xe000 && u <= 0xfffd)
        || (u >= 0x10000 && u <= 0x10ffff);
}

namespace
{
bool startsWith (const char* at, const char* end, const char* prefix) noexcept
{
    const auto n = std::strlen (prefix);
    return (size_t) (end - at) >= n && std::memcmp (at, prefix, n) == 0;
}

// Where a section that holds no references ends (just past its closing text), or the
// end of the text when it never closes.
const char* pastSection (const char* at, const char* end, const char* closing) noexcept
{
    const auto n = std::strlen (closing);
    for (; (size_t) (end - at) >= n; ++at)
        if (std::memcmp (at, closing, n) == 0)
            return at + n;
    return end;
}

// The length of a reference "&#...;" at `at` to a character XML can't hold; 0 for any
// other text, a well-formed reference to a character it holds included.
size_t unholdableReferenceAt (const char* at, const char* end) noexcept
{
    if (end - at < 4 || at[0] != '&' || at[1] != '#')
        return 0;

    const bool hex = at[2] == 'x';
    const char* p = at + (hex ? 3 : 2);
    // 64 bits wide, because the capped value times 16 would overflow 32.
    juce::uint64 value = 0;
    int digits = 0;

    for (; p < end && *p != ';'; ++p, ++digits)
    {
        int d;
        if (*p >= '0' && *p <= '9')                 d = *p - '0';
        else if (hex && *p >= 'a' && *p <= 'f')     d = *p - 'a' + 10;
        else if (hex && *p >= 'A' && *p <= 'F')     d = *p - 'A' + 10;
        else                                        return 0;

        // Past the last character there is: the value only has to stay out of range.
        value = juce::jmin ((juce::uint64) 0x7fffffff, value * (hex ? 16u : 10u) + (juce::uint64) d);
    }

    if (p >= end || digits == 0)
        return 0;

    // "&#x1f;" gives 1 * 16 + 15 = 31, which canHold refuses: the length is 6, semicolon included.
    return canHold ((juce::juce_wchar) value) ? 0 : (size_t) (p + 1 - at);
}
}

size_t dropUnholdableReferences (char* text, size_t size) noexcept
{
    if (text == nullptr)
        return 0;

    const char* read = text;
    const char* const end = text + size;
    char* write = text;

    const auto copyUpTo = [&] (const char* until)
    {
        // Nothing has to move until the first drop; after it the two ranges may overlap, hence
        // memmove.
        if (write != read)
            std::memmove (write, read, (size_t) (until - read));
        write += until - read;
        read = until;
    };

    while (read < end)
    {
        const char* next = read;
        while (next < end && *next != '<' && *next != '&')
            ++next;
        copyUpTo (next);
        if (read >= end)
            break;

        if (*read == '<')
        {
            // For an ordinary tag only the "<" is copied here, so references in its attribute
            // values are still examined.
            const char* until = read + 1;
            if (startsWith (read, end, "<!--"))
                until = pastSection (read + 4, end, "-->");
            else if (startsWith (read, end, "<![CDATA["))
                until = pastSection (read + 9, end, "]]>");
            else if (startsWith (read, end, "<?"))
                until = pastSection (read + 2, end, "?>");
            copyUpTo (until);
        }
        else if (const auto n = unholdableReferenceAt (read, end); n > 0)
        {
            read += n;
        }
        else
        {
            // Steps past the ampersand alone, which keeps "&amp;" intact and the loop advancing.
            copyUpTo (read + 1);
        }
    }

    return (size_t) (write - text);
}

juce::String writableText (const juce::XmlElement& element, const juce::XmlElement::TextFormat& format)
{
    juce::MemoryBlock block;
    {
        // The stream trims the block to the written size when it is destroyed, so this scope must
        // close before getSize is used.
        juce::MemoryOutputStream out (block, false);
        element.writeTo (out, format);
    }
    const auto size = dropUnholdableReferences (static_cast<char*> (block.getData()), block.getSize());
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()), (int) size);
}
}
