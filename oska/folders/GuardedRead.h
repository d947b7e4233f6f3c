#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace oska::folders
{
// Reads a file that may hold anything another program or the user put there. Only a
// regular file (or a link to one) is read: never a FIFO, a device, a socket or a
// folder, so that a read can neither wait for ever nor stream without end; it is
// opened without waiting and judged by what was opened, and never more than maxBytes
// are kept, even from a file that grows while it is read.
//
// False with a short upper-case reason, one of "NOT A FILE" (also where nothing is),
// "CAN'T BE OPENED" or "TOO LARGE"; data is then empty. Any thread.
bool readGuarded (const juce::File& file, size_t maxBytes, juce::MemoryBlock& data, juce::String& why);

// The same, as UTF-8 text: a byte-order mark at the start is left out; bytes that are
// no UTF-8 are read as the framework reads them.
bool readGuardedText (const juce::File& file, size_t maxBytes, juce::String& text, juce::String& why);
}
