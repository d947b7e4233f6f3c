#pragma once

#include "glimmora/generators/GrowCommon.h"

#include <algorithm>
#include <cmath>

// What the ESTALLIDO, HUSO, TRAZO and RAÍZ models share beyond the driver's helpers: an easing
// curve, rounding, a drawn circle, and the holding of the time step and the clock to spans on which none of
// their arithmetic can overflow, loop long or make a NaN.
namespace oska::glimmora::grow::models
{
// 1 - (1 - x)³ of x clamped to 0..1.
inline float easeOutCubic (float x) noexcept
{
    const float c = 1.0f - std::clamp (x, 0.0f, 1.0f);
    return 1.0f - c * c * c;
}

// A value from outside held to 0..1; one that is not a number counts as 0.
inline float unit (float v) noexcept
{
    return std::clamp (finiteOr (v, 0.0f), 0.0f, 1.0f);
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

// A circle (or a polygon of the given sides) from (x + radius, y) through increasing
// angles, y down, as line segments of one colour.
inline void circle (const Lines& lines, float x, float y, float radius, int sides, float r, float g, float b)
{
    constexpr float kTwoPi = 6.28318530717958647692f;
    float px = x + radius, py = y;
    for (int m = 1; m <= sides; ++m)
    {
        const float a = kTwoPi * (float) m / (float) sides;
        const float nx = x + radius * std::cos (a), ny = y + radius * std::sin (a);
        lines.segment (px, py, nx, ny, r, g, b);
        px = nx;
        py = ny;
    }
}
} // namespace oska::glimmora::grow::models
