#pragma once

#include <juce_core/juce_core.h>

// The GLSL 1.20 sources of the picture view's programs, one file each.
namespace oska::glimmora::screen::shaders
{
// Every full-frame program's vertex shader: the quad's corner "position" becomes the
// varying uv, (0, 0) at the bottom left of the target to (1, 1) at the top right.
const char* fullFrameVertex();

const char* copyFragment();
// The compose pass for one morph way 1..8, or 0 for a frame with no picture B.
juce::String composeFragment (int way);
// The morph way's program for the frame's morphWay (1 FLOW .. 8 BURN; outside values
// count as the nearest way).
int composeWay (float morphWay) noexcept;
const char* slitFragment();
const char* lookFragment();
const char* finalFragment();
// The formula generators, one program each: one grey level a pixel. Formula 0..10 is the
// value the program's uniform gen is sent (TEST CARD 0 .. BODY 8, SUN 9, GLITCH 10).
constexpr int kFormulas = 11;
juce::String generatorFragment (int formula);
// Line vertices placed as given in clip space, each with its own additive colour.
const char* linesVertex();
const char* linesFragment();
// A soft glow of twelve directions around each pixel of a line picture.
const char* glowFragment();
// Two generators passing through each other by the mix k.
const char* crossFragment();
}
