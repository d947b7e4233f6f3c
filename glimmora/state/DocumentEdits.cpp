/*
 * Works out edits to a pool of files and to a list of remembered words. The pool functions leave
 * the given list alone and return a changed copy with a label, while rememberWords changes its
 * list in place.
 */
#include "glimmora/state/DocumentEdits.h"

namespace oska::glimmora::state
{
namespace
{
bool holdsPath (const juce::Array<juce::File>& files, const juce::File& file)
{
    for (const auto& f : files)
        if (f.getFullPathName() == file.getFullPathName())
            return true;
    return false;
}
}

PoolAdd addToPool (const juce::Array<juce::File>& current, const juce::Array<juce::File>& given)
{
    PoolAdd result { current, {} };
    if (given.isEmpty() || current.size() >= kMostPoolFiles)
        return result;

    juce::File lastAdded;
    int added = 0;
    for (const auto& file : given)
    {
        if (result.files.size() >= kMostPoolFiles)
            break;
        // Looking in the growing result, not in current, also skips a file given twice in one
        // call.
        if (holdsPath (result.files, file))
            continue;
        result.files.add (file);
        lastAdded = file;
        ++added;
    }

    if (added == 1)
        result.label = "POOL  + " + lastAdded.getFileName().toUpperCase();
    else if (added > 1)
        result.label = "POOL  + " + juce::String (added) + " FILES";
    return result;
}

PoolAdd moveInPool (const juce::Array<juce::File>& current, int from, int to)
{
    PoolAdd result { current, {} };
    if (! juce::isPositiveAndBelow (from, current.size()) || ! juce::isPositiveAndBelow (to, current.size()) || from == to)
        return result;

    result.files.move (from, to);
    // The name comes from current because, after the move, position from in the result holds
    // another file.
    result.label = "POOL  MOVE " + current[from].getFileName().toUpperCase();
    return result;
}

void rememberWords (juce::StringArray& remembered, const juce::String& text)
{
    juce::StringArray words;
    // Neighbouring separators, as in a comma and a space, give empty tokens, which the loop skips.
    words.addTokens (text.toUpperCase(), " \n\r\t,.;:!?\"", "");

    for (const auto& word : words)
    {
        if (word.trim().isEmpty() || word.length() < 2)
            continue;
        // Removing before adding keeps one copy: AB fed to AB, CD gives CD, AB.
        remembered.removeString (word, false);
        remembered.add (word);

        // Trimmed as it goes, so that a long text costs no more than the list's length
        // per word; the oldest go first either way.
        if (remembered.size() > kMostRememberedWords)
            remembered.removeRange (0, remembered.size() - kMostRememberedWords);
    }
}

juce::String wordsFileText (const juce::StringArray& remembered)
{
    return remembered.joinIntoString ("\r\n");
}
}
