#include "glimmora/engine/Words.h"

#include "glimmora/engine/ProcessorJobs.h"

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
