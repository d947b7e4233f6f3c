/*
 * Keeps a text and a pointer to an unchanging list behind one spin lock, with new lists built
 * before the lock is taken.
 */
#include "glimmora/engine/Words.h"

#include "glimmora/engine/ProcessorJobs.h"
#include "glimmora/state/DocumentEdits.h"
#include "oska/folders/GuardedRead.h"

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

Words::List Words::remembered() const
{
    const juce::SpinLock::ScopedLockType hold (lock);
    return rememberedWords;
}

void Words::share (juce::StringArray&& list)
{
    List made = std::make_shared<const juce::StringArray> (std::move (list));
    const juce::SpinLock::ScopedLockType hold (lock);
    rememberedWords.swap (made);
    // The list it replaced goes when made does, outside the lock, unless a reader still
    // holds it.
}

juce::StringArray Words::setAndRemember (const juce::String& newText)
{
    // Edits a copy, since readers may still hold the shared list. The lock is not held from here
    // to share(), so two changes at once could lose one of them.
    auto list = *remembered();
    state::rememberWords (list, newText);
    {
        const juce::SpinLock::ScopedLockType hold (lock);
        wordsText = newText;
    }
    share (juce::StringArray (list));
    return list;
}

bool Words::readRemembered (const juce::File& file, juce::String& whyNot)
{
    whyNot = {};
    juce::String text, why;
    // exists() can be false for a link whose target is gone; the second test sends it to the
    // guarded read instead of letting it pass as missing.
    const bool there = file.exists() || file.isSymbolicLink();
    if (there && ! oska::folders::readGuardedText (file, kFileLimit, text, why))
    {
        whyNot = "WORDS  |  THE WORDS FILE " + (why.startsWith ("CAN'T") ? why : "IS " + why)
               + "  |  NO WORDS REMEMBERED FROM IT";
    }
    // Runs after a failed read too, so the earlier list is replaced either way.
    share (parseRememberedWords (text));
    return whyNot.isEmpty();
}
}
