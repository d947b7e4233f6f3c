/*
 * Builds step names and takes them apart around one separator. stepName passes the label through
 * oneLine, which removes any separator, so stepLabel can cut at the first one it finds.
 */
#include "glimmora/state/StepNames.h"

namespace oska::glimmora
{
namespace
{
constexpr juce::juce_wchar kSeparator = 0x1f;
}

juce::String stepName (const juce::String& label)
{
    return oneLine (label) + juce::String::charToString (kSeparator) + juce::String (juce::Time::currentTimeMillis());
}

juce::String oneLine (const juce::String& text)
{
    juce::String line;
    line.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // Tested first because U+001F is also below 0x20 and would otherwise become a blank.
        if (c == kSeparator)
            continue;
        line += (c < 0x20 || c == 0x7f) ? juce::juce_wchar (' ') : c;
    }
    return line;
}

juce::String stepLabel (const juce::String& name)
{
    const auto label = name.upToFirstOccurrenceOf (juce::String::charToString (kSeparator), false, false);
    return label.isEmpty() ? juce::String ("CHANGE") : label;
}
}
