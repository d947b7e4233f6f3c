#pragma once

#include "glimmora/generators/GrowCommon.h"

#include <algorithm>
#include <cmath>

// What the ESTALLIDO, HUSO, TRAZO and RAÍZ models share beyond the driver's helpers: an easing
// curve, rounding, and the holding of the time step and the clock to spans on which none of
// their arithmetic can overflow, loop long or make a NaN.
namespace oska::glimmora::grow::models
{
// 1 - (1 - x)³ of x clamped to 0..1.
inline float easeOutCubic (float x) noexcept
{
    const float c = 1.0f - std::clamp (x, 0.0f, 1.0f);
    return 1.0f - c * c * c;
}

// The nearest whole number, halves away from zero, of a value held to a small span first.
inline int roundAway (float x) noexcept
{
    return (int) std::lround (std::clamp (x, -1.0e6f, 1.0e6f));
}

// A frame never steps more than 0.1 s; a step that is not a number or goes back is none.
inline float heldStep (float dt) noexcept
{
    return std::clamp (finiteOr (dt, 0.0f), 0.0f, 0.1f);
}

// The clock members the models read: age 0..1, a life of 1 s to a day, a sane drive.
inline Clock heldClock (const Clock& c) noexcept
{
    Clock h = c;
    h.age = std::clamp (finiteOr (c.age, 0.0f), 0.0f, 1.0f);
    h.lifeSeconds = std::clamp (finiteOr (c.lifeSeconds, 32.0f), 1.0f, 86400.0f);
    h.dt = heldStep (c.dt);
    h.drive = saneDrive (c.drive);
    return h;
}
} // namespace oska::glimmora::grow::models
