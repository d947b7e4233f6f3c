#pragma once

#include "glimmora/catalogue/ParamSpec.h"

#include <juce_core/juce_core.h>

namespace oska::glimmora
{
// The text a real-valued host parameter shows for a value in its row's own units,
// chosen by the row's unit: "120.0 BPM", "25 ms", "2.50 s", "1.50 kHz", "x 1.50",
// "+1.00 oct", "+12 st", "+3.0 dB", and for every other unit a percentage (rows
// whose maximum is 2 or less) or the plain value with 2 decimals. Texts are never
// cut to a length; whole values round a half to the even neighbour.
juce::String valueText (const ParamSpec& spec, float value);
}
