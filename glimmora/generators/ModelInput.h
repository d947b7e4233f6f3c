#pragma once

#include "glimmora/generators/GrowCommon.h"

#include <algorithm>
#include <cmath>

// What the ESTALLIDO, HUSO, TRAZO and RAÍZ models share beyond the driver's types: the
// smoothstep of their shape curves, and the holding of outside values (heard knobs, the
// frame's drive, the clock, the time step) to spans on which none of their arithmetic can
// overflow, loop long or make a NaN.
namespace oska::glimmora::grow::models
{
// x²(3 - 2x) of x clamped to 0..1.
inline float smooth (float x) noexcept
{
    const float c = std::clamp (x, 0.0f, 1.0f);
    return c * c * (3.0f - 2.0f * c);
}

// 1 - (1 - x)³ of x clamped to 0..1.
inline float easeOutCubic (float x) noexcept
{
    const float c = 1.0f - std::clamp (x, 0.0f, 1.0f);
    return 1.0f - c * c * c;
}

// The nearest whole number, halves away from zero, of a value already held to a small span.
inline int roundAway (float x) noexcept
{
    return (int) std::lround (std::clamp (x, -1.0e6f, 1.0e6f));
}

inline float finiteOr (float v, float fallback) noexcept
{
    return std::isfinite (v) ? v : fallback;
}

inline float unit (float v) noexcept
{
    return std::clamp (finiteOr (v, 0.0f), 0.0f, 1.0f);
}

// Heard knobs are 0..1 and the dimension 1..5; anything else is held there.
inline Knobs heldKnobs (const Knobs& k) noexcept
{
    Knobs h;
    h.density = unit (k.density);
    h.motion = unit (k.motion);
    h.detail = unit (k.detail);
    h.dimension = std::clamp (k.dimension, 1, 5);
    return h;
}

// The drive is capped at 1.6 where it is made; a value from elsewhere is held to 0..4.
inline Drive heldDrive (const Drive& d) noexcept
{
    const auto one = [] (float v) { return std::clamp (finiteOr (v, 0.0f), 0.0f, 4.0f); };
    return { one (d.hit), one (d.swell), one (d.snare), one (d.hats), one (d.level) };
}

// A frame never steps more than 0.1 s; a step that is not a number or goes back is none.
inline float heldStep (float dt) noexcept
{
    return std::clamp (finiteOr (dt, 0.0f), 0.0f, 0.1f);
}

// The clock members the models read: age 0..1, a life of 1 s to a day, a held drive.
inline Clock heldClock (const Clock& c) noexcept
{
    Clock h = c;
    h.age = unit (c.age);
    h.lifeSeconds = std::clamp (finiteOr (c.lifeSeconds, 32.0f), 1.0f, 86400.0f);
    h.dt = heldStep (c.dt);
    h.drive = heldDrive (c.drive);
    return h;
}
} // namespace oska::glimmora::grow::models
