#pragma once

#include <juce_core/juce_core.h>

// The fixed vocabularies that choice rows, menus and the pool take their texts from.
// Each list is built anew on every call.

namespace oska::glimmora
{
// The 22 generator names; the position is the generator index everywhere.
juce::StringArray getGeneratorNames();

// 87 texts: "FOLLOW", "PICTURE 1" .. "PICTURE 64", then the 22 generator names.
juce::StringArray getStepPictureNames();

// The 10 word moods of DESCIFRE: eight word banks, then "YOURS" and "FOLLOW".
juce::StringArray getMoodNames();

// Short name of ear 0..7 (clamped); also the EFX FOLLOW choices 1..8.
juce::String getEarName (int ear);
}
