#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>
#include <memory>

namespace oska::xml
{
// What one document may hold. A file or block beyond any of them is refused whole:
// nothing is built from it.
struct Limits
{
    size_t maxBytes = 8 * 1024 * 1024;
    int maxDepth = 64;                    // the document element is depth 1
    int maxElements = 200000;             // elements and text nodes together
    int maxAttributesPerElement = 256;
    int maxAttributes = 1000000;          // over the whole document
};

// Reads XML that comes from outside (a file the user or another program may have
// written) into a tree. Built on expat: every form JUCE's own parser can be made to
// hang or recurse on is either refused or handled in one pass, and no entity is ever
// expanded: a document with a DOCTYPE is refused, as is any entity reference other
// than the five predefined ones and character references. Processing instructions
// and comments are skipped, text nodes that hold only white space are dropped (as
// JUCE's parser does by default), CDATA becomes text.
//
// On failure the result is null and why holds a short upper-case reason, one of
// "NOT A FILE", "CAN'T BE OPENED", "TOO LARGE", "TOO DEEP", "TOO MANY ELEMENTS",
// "TOO MANY ATTRIBUTES", "HOLDS A DOCUMENT TYPE", "NOT READABLE XML". Any thread. A
// file is read through the guarded read (oska/folders/GuardedRead.h) with the size limit.
std::unique_ptr<juce::XmlElement> read (const juce::File& file, juce::String& why, const Limits& limits = {});
std::unique_ptr<juce::XmlElement> parse (const void* data, size_t size, juce::String& why, const Limits& limits = {});
std::unique_ptr<juce::XmlElement> parse (const juce::MemoryBlock& block, juce::String& why, const Limits& limits = {});
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::String& why, const Limits& limits = {});

// The value tree of a document read from outside, as juce::ValueTree::fromXml makes it,
// with its text left out at every depth (a value tree holds none, and the framework
// stops on one in a debug build); a text element alone gives an invalid tree.
juce::ValueTree toValueTree (const juce::XmlElement& xml);
}
