#pragma once

#include "glimmora/state/FactoryPresets.h"

#include <juce_core/juce_core.h>

namespace oska::glimmora::state
{
// Every row of a ticked group back to its catalogue default; other rows keep their values.
// The groups are the catalogue's modules (partOf); the rows of no module (NOTES PICK, the
// VAIVÉN, tempo and pad rows, MOOD, MEMORY and COLOR MOOD) are never reset.
void resetGroups (ValueSet& values, const juce::StringArray& ids);

// The groups a RESET of these ids resets, in the order given: SHORES counts only while a
// shore is stored.
juce::StringArray groupsReset (const juce::StringArray& ids, bool anyShore);
}
