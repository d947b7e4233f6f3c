#pragma once

#include <array>

namespace oska::glimmora::screen
{
// The compose program's values that depend on its uniforms alone and on no hash, worked
// out once a frame here: a software rasteriser would work them out again at every pixel.
// The seeds' hashed draws stay in the program: fract (sin (n) * 43758.5453) magnifies the
// last bit of a sine 43758 times, and the processor's sine and the rasteriser's differ there.

// cos and sin of a turn, as the program rotates by it.
std::array<float, 2> turnOf (float angle) noexcept;

// sin (k pi) of the morph's mix k (clamped to 0..1), the swell of a morph way's edge.
float morphPulse (float k) noexcept;
}
