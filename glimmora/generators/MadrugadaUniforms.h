#pragma once

#include "glimmora/generators/GrowCommon.h"

#include <cstdint>

namespace oska::glimmora::grow
{
// What MADRUGADA's night shore reads each frame.
struct MadrugadaUniforms
{
    float age = 0.0f;
    float time = 0.0f;    // the view clock, wrapping every 3000 s
    float seed = 0.0f;    // the GROW seed folded into 0 .. 50
    float swell = 0.0f, snare = 0.0f, hats = 0.0f, level = 0.0f;
    float density = 0.0f, detail = 0.0f;
    float ringT = -1.0f;  // seconds since the last kick's ring set out; -1 before the first
    float ringHit = 0.0f; // the strength of that kick
};

// From the life fraction, the view clock, this frame's GROW seed of the slot, the drive, the
// knobs and the last hit onset (its view clock, negative while there was none, and strength).
// Pure.
MadrugadaUniforms madrugadaUniforms (float age, float clock, std::uint32_t growSeed, const Drive& drive,
                                     const Knobs& knobs, float lastHitClock, float lastHitStrength) noexcept;

// False only where the program's rain amount is 0 whatever the hats: up to 0.55 of the life
// and at its very end. Pure.
bool madrugadaRains (float age) noexcept;
} // namespace oska::glimmora::grow
