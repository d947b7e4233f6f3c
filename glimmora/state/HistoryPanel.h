#pragma once

#include <juce_core/juce_core.h>

namespace oska::glimmora::ui
{
// The names of undo steps. The history list shows only the label; the time after the
// separator keeps two steps of the same label apart.
struct HistoryPanel
{
    // The label, U+001F, then the milliseconds since 1970 in decimal digits.
    static juce::String name (const juce::String& label);
    // The label of a step name, as everything that shows a step to the user shows it:
    // the text before the separator (the whole name when it holds none), "CHANGE" when
    // that is empty.
    static juce::String labelOf (const juce::String& name);
};
}
