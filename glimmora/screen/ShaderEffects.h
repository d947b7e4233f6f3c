#pragma once

#include <juce_core/juce_core.h>

// The GLSL 1.20 sources of the effect chain's two programs.
namespace oska::glimmora::screen::shaders
{
// The effect program of EFX type 1..20 (others clamped): one of the twenty effects.
juce::String effectFragment (int type);
// Its vertex program: the full-frame quad and what the effect works out once per frame there.
juce::String effectVertex (int type);
// ESTELA's trail of up to ten earlier pictures.
const char* estelaFragment();
}
