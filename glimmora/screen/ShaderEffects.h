#pragma once

// The GLSL 1.20 sources of the effect chain's two programs.
namespace oska::glimmora::screen::shaders
{
// The twenty effects of the EFX slots, one branch each, chosen by the uniform fx.
const char* effectFragment();
// ESTELA's trail of up to ten earlier pictures.
const char* estelaFragment();
}
