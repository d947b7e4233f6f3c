#pragma once

#include <juce_core/juce_core.h>

namespace oska::test
{
// An empty folder of the test's own in the temporary folder, made anew on each call.
inline juce::File freshFolder (const juce::String& name)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("oska-test-" + name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}
}
