/*
 * Joins an undo step's label to the current time and cuts the label out again; both functions must
 * use the same separator, U+001F.
 */
#include "glimmora/state/HistoryPanel.h"

namespace oska::glimmora::ui
{
juce::String HistoryPanel::name (const juce::String& label)
{
    return label + juce::String::charToString ((juce::juce_wchar) 0x1f) + juce::String (juce::Time::currentTimeMillis());
}

juce::String HistoryPanel::labelOf (const juce::String& name)
{
    const auto label = name.upToFirstOccurrenceOf (juce::String::charToString ((juce::juce_wchar) 0x1f), false, false);
    return label.isEmpty() ? juce::String ("CHANGE") : label;
}
}
