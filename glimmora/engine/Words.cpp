#include "glimmora/engine/Words.h"

#include "glimmora/engine/ProcessorJobs.h"
#include "glimmora/state/DocumentEdits.h"

namespace oska::glimmora
{
juce::String Words::text() const
{
    const juce::SpinLock::ScopedLockType hold (lock);
    return wordsText;
}

void Words::setText (const juce::String& newText)
{
    const juce::SpinLock::ScopedLockType hold (lock);
    wordsText = newText;
}

juce::StringArray Words::setAndRemember (const juce::String& newText)
{
    const juce::SpinLock::ScopedLockType hold (lock);
    wordsText = newText;
    state::rememberWords (rememberedWords, newText);
    return rememberedWords;
}

juce::StringArray Words::remembered() const
{
    const juce::SpinLock::ScopedLockType hold (lock);
    return rememberedWords;
}

void Words::readRemembered (const juce::File& file)
{
    auto words = file.existsAsFile() ? parseRememberedWords (file.loadFileAsString()) : juce::StringArray();
    const juce::SpinLock::ScopedLockType hold (lock);
    rememberedWords.swapWith (words);
}
}
