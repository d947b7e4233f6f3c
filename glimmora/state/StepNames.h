#pragma once

#include <juce_core/juce_core.h>

namespace oska::glimmora
{
// The names of undo steps: a label, the unit separator U+001F, then the milliseconds
// since 1970 in decimal, so two steps of the same label stay apart and the history can
// show when each was made. The history list's panel names and reads steps with these.

// The name of a step with this label, made now; the label becomes one line.
juce::String stepName (const juce::String& label);

// A text as one line, as the status line, menus and labels show names: U+001F is taken
// out (a file name may hold it) and every other control character becomes a blank.
juce::String oneLine (const juce::String& text);

// The label of a step name, as everything that shows a step to the user shows it: the
// text before the first separator (the whole name when it holds none), "CHANGE" when
// that is empty.
juce::String stepLabel (const juce::String& name);
}
