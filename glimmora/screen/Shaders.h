#pragma once

#include <juce_core/juce_core.h>

// The GLSL 1.20 sources of the picture view's programs, one file each.
namespace oska::glimmora::screen::shaders
{
// Every full-frame program's vertex shader: the quad's corner "position" becomes the
// varying uv, (0, 0) at the bottom left of the target to (1, 1) at the top right.
const char* fullFrameVertex();

const char* copyFragment();
// The compose pass for one morph way 1..8 (drawn only with a picture B), or 0 for a
// frame with no picture B; without layer the generator layer's code is left out. With
// slit it also draws the slit pass: the composite into draw buffer 0, the slit's picture
// into draw buffer 1 (its history bound as hist, its amount slitAmt).
juce::String composeFragment (int way, bool layer = true, bool slit = false);
// The view's compose programs: index way, plus kComposeWays with the generator layer,
// plus twice that with the slit drawn in.
constexpr int kComposeWays = 9;
constexpr int kComposeVariants = kComposeWays * 4;
constexpr int composeVariant (int way, bool layer, bool slit = false) noexcept
{
    return way + (layer ? kComposeWays : 0) + (slit ? kComposeWays * 2 : 0);
}
// The morph way's program for the frame's morphWay (1 FLOW .. 8 BURN; outside values
// count as the nearest way).
int composeWay (float morphWay) noexcept;
const char* slitFragment();
// The slit's mix of a picture with its history (uniforms hist and slitAmt), GLSL 1.20.
const char* slitMix();
// The look pass with every part, each turned off by its zero amount.
const char* lookFragment();
// The look program of the view for the amounts a frame sets: the parts whose amount is
// zero (edges, waveform, grid, afterglow, paper) left out, paper's pattern compiled in.
constexpr int kLookVariants = 64;
int lookVariant (float edgesAmt, float waveAmt, float gridAmt, float glowAmt, float papelAmt, float pattern) noexcept;
juce::String lookFragment (int variant);
const char* finalFragment();
// The same without the ink turn's code, drawn while the turn (uniform inkTurn) is off.
const char* finalFragmentWithoutInk();
bool finalNeedsInk (float inkTurn) noexcept;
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
