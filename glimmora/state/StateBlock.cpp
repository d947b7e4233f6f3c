/*
 * Packs XML text into a binary block and unpacks it: a four-byte magic number, a four-byte length,
 * both little-endian, then the text and a zero byte. blockText checks size, magic number and text
 * in turn, and on failure leaves text empty and puts the reason in why.
 */
#include "glimmora/state/StateBlock.h"

#include "oska/xml/WritableXml.h"

#include <cstring>

namespace oska::glimmora::state
{
void writeBlock (const juce::XmlElement& xml, juce::MemoryBlock& dest)
{
    dest.reset();
    {
        // The stream must be gone before getSize() is read, because its destructor trims the block
        // to the bytes written.
        juce::MemoryOutputStream out (dest, false);
        out.writeInt ((int) kBlockMagic);
        // Holds the place of the length, known only once the text is filtered.
        out.writeInt (0);
        xml.writeTo (out, juce::XmlElement::TextFormat().singleLine());
    }

    // A text may hold a character XML can't hold (a word processor's U+000B pasted into
    // WORDS): the block would never read back, so such characters are not written.
    auto* text = static_cast<char*> (dest.getData()) + 8;
    dest.setSize (8 + oska::xml::dropUnholdableReferences (text, dest.getSize() - 8) + 1, false);
    static_cast<char*> (dest.getData())[dest.getSize() - 1] = 0;

    // 9 is the 8-byte header plus the final zero: 100 bytes of text make a block of 109.
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) (dest.getSize() - 9));
    std::memcpy (static_cast<char*> (dest.getData()) + 4, &length, sizeof (length));
}

bool blockText (const void* data, size_t size, juce::String& text, juce::String& why)
{
    text.clear();

    if (data == nullptr || size < 9)
    {
        why = "THE STATE IS TOO SHORT";
        return false;
    }

    if (size > kLargestBlock)
    {
        why = "THE STATE IS TOO LARGE";
        return false;
    }

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != kBlockMagic)
    {
        why = "THIS IS NOT A SAVED STATE";
        return false;
    }

    const size_t claimed = juce::ByteOrder::littleEndianInt (bytes + 4);
    // A claimed length beyond the block is cut to the bytes present, and a zero byte ends the text
    // earlier.
    size_t length = juce::jmin (claimed, size - 8);
    if (const void* zero = std::memchr (bytes + 8, 0, length))
        length = (size_t) (static_cast<const char*> (zero) - (bytes + 8));

    if (length == 0)
    {
        why = "THE STATE HOLDS NO TEXT";
        return false;
    }

    if (! juce::CharPointer_UTF8::isValidString (bytes + 8, (int) length))
    {
        why = "THE STATE IS NOT UTF-8 TEXT";
        return false;
    }

    text = juce::String::fromUTF8 (bytes + 8, (int) length);
    return true;
}
}
