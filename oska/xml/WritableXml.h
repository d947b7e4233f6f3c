#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace oska::xml
{
// XML 1.0 holds tab, line feed, carriage return and the characters from U+0020 on, less
// the surrogates, U+FFFE and U+FFFF. The framework writes any other character as a
// character reference ("&#11;") that no XML reader takes, so a document holding one
// could never be read back. Any thread.
bool canHold (juce::juce_wchar c) noexcept;

// Removes, in place, every character reference to a character XML 1.0 can't hold, in
// text and attribute values (comments, CDATA sections and processing instructions are
// left as they stand). Returns the new size; the bytes past it are left over.
size_t dropUnholdableReferences (char* text, size_t size) noexcept;

// The element as the framework writes it in this format, less the characters XML 1.0
// can't hold: what every writer of the instrument's XML files and blocks writes.
juce::String writableText (const juce::XmlElement& element,
                           const juce::XmlElement::TextFormat& format = {});
}
