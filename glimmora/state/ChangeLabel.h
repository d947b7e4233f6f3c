#pragma once

#include "glimmora/state/FactoryPresets.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace oska::glimmora::state
{
// A row counts as changed when its two values differ by more than this, in the row's
// own units: what the parameters themselves treat as no move.
constexpr float kChangeTolerance = 1e-6f;

// The rows whose values differ between the two sets, in catalogue order.
juce::Array<int> changedRows (const ValueSet& before, const ValueSet& after);

// A parameter's text for a value as a step's label shows it: at most 24 characters,
// with the white space at either end taken off.
juce::String labelText (const juce::String& text);

// The label of a step that moved the knobs from before to after: "CHANGE" when no row
// changed; for one row its display name in upper case, two spaces, its text at before,
// " > " and its text at after ("GLOW  0.40 > 0.62"); for k rows the lowest one's name,
// " + ", k - 1 and " MORE". textOf gives a row's own text for a value in its units.
juce::String changeLabel (const ValueSet& before, const ValueSet& after,
                          const std::function<juce::String (int row, float value)>& textOf);
}
