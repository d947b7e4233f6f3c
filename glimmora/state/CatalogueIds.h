#pragma once

#include <juce_core/juce_core.h>

namespace oska::glimmora
{
// The catalogue row whose id equals this text exactly, -1 when none has it. Files
// name parameters by id; presets, locks and shores turn them into rows through
// this one lookup (built once on first use, then read from any thread).
int rowOfCatalogueId (const juce::String& id);
}
