#pragma once

#include <juce_core/juce_core.h>

namespace oska::glimmora::state
{
// The pool holds at most this many files.
constexpr int kMostPoolFiles = 64;

// What adding files to the pool makes of its list: the given files in order, each unless
// the list already holds the same path (compared exactly: on this system two files may
// differ only in letter case), while the list holds fewer than 64. The undo step's label
// ("POOL  + " and the one file's name, or the count and " FILES"); empty when nothing
// was added.
struct PoolAdd
{
    juce::Array<juce::File> files;
    juce::String label;
};
PoolAdd addToPool (const juce::Array<juce::File>& current, const juce::Array<juce::File>& given);

// The list with one file moved, and the step's label; an empty label when the positions
// are not both inside the list or are equal.
PoolAdd moveInPool (const juce::Array<juce::File>& current, int from, int to);

// The most words the instrument remembers.
constexpr int kMostRememberedWords = 400;

// Feeds the remembered words (oldest first) with the words of a WORDS text: split at
// white space and punctuation, upper case, at least two characters, each one moved to the
// end when used again, the oldest dropped past 400.
void rememberWords (juce::StringArray& remembered, const juce::String& text);

// The words file's text: one word a line, CR LF line ends.
juce::String wordsFileText (const juce::StringArray& remembered);
}
