#pragma once

#include "glimmora/state/FactoryPresets.h"

#include <juce_core/juce_core.h>

namespace oska::glimmora::state
{
// The RESET group a row belongs to: the module names of the catalogue ("CUT", "STEPS",
// "DISTORT", "BEAM", "AFTERGLOW", "PAPER", "COLOR", "EARS", "LISTEN", "SCREEN", "LFO", "GEN",
// "EFX"); empty for the rows RESET never touches (NOTES PICK, the VAIVÉN, tempo and pad
// rows, MOOD, MEMORY and CHAOS).
juce::String resetGroupOf (int row);

// Every row of a ticked group back to its catalogue default; other rows keep their values.
void resetGroups (ValueSet& values, const juce::StringArray& ids);

// The groups a RESET of these ids resets, in the order given: SHORES counts only while a
// shore is stored.
juce::StringArray groupsReset (const juce::StringArray& ids, bool anyShore);
}
