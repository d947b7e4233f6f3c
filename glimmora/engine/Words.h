#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace oska::glimmora
{
// The WORDS text and the remembered words. The message thread changes them; the
// picture side reads them from any thread. The remembered words are shared as one list
// that never changes once made: a change makes a new list, so a reader takes its copy
// (one pointer) behind a spin lock that no one holds for longer than that.
class Words
{
public:
    using List = std::shared_ptr<const juce::StringArray>;

    // The words file's size limit. The program keeps at most 400 words in it, some
    // kilobytes; its lines have no limit of their own, so the bytes are limited, far
    // above what the program writes and below what would swamp the start.
    static constexpr size_t kFileLimit = 2 * 1024 * 1024;

    juce::String text() const;
    void setText (const juce::String& newText);

    // Never null.
    List remembered() const;

    // Sets the text and feeds its words to the remembered words; returns a copy of the
    // list for the words file, which the caller writes outside the lock.
    juce::StringArray setAndRemember (const juce::String& newText);

    // Forgets every remembered word; the text stays.
    void forget() { share ({}); }

    // Reads the remembered words from a words file: one phrase per line. A missing
    // file leaves none. One that is there but is not a file, is too large or can't be
    // opened leaves none too and is not read: false with the status line that says so.
    // Message thread.
    bool readRemembered (const juce::File& file, juce::String& whyNot);

private:
    void share (juce::StringArray&& list);

    juce::String wordsText;
    List rememberedWords = std::make_shared<const juce::StringArray>();
    mutable juce::SpinLock lock;
};
}
