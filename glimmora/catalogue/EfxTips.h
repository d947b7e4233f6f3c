#pragma once

#include <juce_core/juce_core.h>

namespace oska::glimmora
{
// The help text of EFX type 0..21 (clamped), shown as "EFX n: " and the tip.
juce::String getEfxTip (int type);
}
