#pragma once

#include <juce_core/juce_core.h>

namespace oska::glimmora
{
// The WORDS text and the remembered words. The message thread changes them; the
// picture side reads copies from any thread, each behind a short spin lock.
class Words
{
public:
    juce::String text() const;
    void setText (const juce::String& newText);

    juce::StringArray remembered() const;

    // Sets the text and feeds its words to the remembered words; returns a copy of the
    // list for the words file, which the caller writes outside the lock.
    juce::StringArray setAndRemember (const juce::String& newText);

    // Reads the remembered words from a words file: one phrase per line. A missing
    // file leaves none. Message thread.
    void readRemembered (const juce::File& file);

private:
    juce::String wordsText;
    juce::StringArray rememberedWords;
    mutable juce::SpinLock lock;
};
}
