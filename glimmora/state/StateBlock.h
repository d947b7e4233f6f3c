#pragma once

#include <juce_core/juce_core.h>

namespace oska::glimmora::state
{
// The saved state travels as one block: the magic "VC2!", the byte length L of the
// XML text (unsigned, little-endian), the XML text on one line, one zero byte.
constexpr juce::uint32 kBlockMagic = 0x21324356;

// The largest block a restore will look at; anything larger is not a state of ours.
constexpr size_t kLargestBlock = 64u * 1024u * 1024u;

// Writes the element as a block, replacing what dest held.
void writeBlock (const juce::XmlElement& xml, juce::MemoryBlock& dest);

// The XML text a block carries. False, with an upper-case reason, when the bytes are
// not a block: too short, another magic, no text, text that is not UTF-8 (the state
// is always written as UTF-8) or too large. A length that claims more than the block
// holds reads what is there, and the text ends at its first zero byte; whether the
// text parses is the reader's business.
bool blockText (const void* data, size_t size, juce::String& text, juce::String& why);
}
