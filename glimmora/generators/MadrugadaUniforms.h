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

    // What the program reads of them, worked out here once a frame in single precision and
    // in the order the program had them: a fragment program works out an expression of its
    // uniforms alone again for every pixel. The lamps' places and flicker stay there: they
    // are hashes of the renderer's own sine, which differs from this one in the last bits.
    // So does how far each lamp is lit, read from a table by the lamp's index the rainy
    // program drew a few pixels apart from the dry one.
    float line = 0.0f, fog = 0.0f, water = 0.0f, light = 0.0f, lamps = 0.0f, end = 1.0f;
    float lampCount = 6.0f;
    float lx = 0.5f, ly = 0.56f, sx = 0.5f; // the pale light and the searchlight
    float snareAt = 0.0f;                   // where along the sky the snare flashes
    float rain = 0.0f;
    float grain = 0.0f;                     // the offset of the film grain's hash
};

// Hands set (name, value) every uniform the program reads, in one place for every caller.
template <typename Set>
void eachUniform (const MadrugadaUniforms& u, Set&& set)
{
    set ("time", u.time);
    set ("seed", u.seed);
    set ("swell", u.swell);
    set ("snare", u.snare);
    set ("level", u.level);
    set ("detail", u.detail);
    set ("ringT", u.ringT);
    set ("ringHit", u.ringHit);
    set ("line", u.line);
    set ("fog", u.fog);
    set ("water", u.water);
    set ("light", u.light);
    set ("end", u.end);
    set ("lampCount", u.lampCount);
    set ("lx", u.lx);
    set ("ly", u.ly);
    set ("sx", u.sx);
    set ("snareAt", u.snareAt);
    set ("rain", u.rain);
    set ("lamps", u.lamps);
    set ("rain", u.rain);
    set ("grain", u.grain);
}

// From the life fraction, the view clock, this frame's GROW seed of the slot, the drive, the
// knobs and the last hit onset (its view clock, negative while there was none, and strength).
// Pure.
MadrugadaUniforms madrugadaUniforms (float age, float clock, std::uint32_t growSeed, const Drive& drive,
                                     const Knobs& knobs, float lastHitClock, float lastHitStrength) noexcept;

// False only where the program's rain amount is 0 whatever the hats: up to 0.55 of the life
// and at its very end. Pure.
bool madrugadaRains (float age) noexcept;
} // namespace oska::glimmora::grow
