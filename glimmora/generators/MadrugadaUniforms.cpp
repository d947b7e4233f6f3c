#include "glimmora/generators/MadrugadaUniforms.h"

#include "glimmora/generators/ModelInput.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::grow
{
MadrugadaUniforms madrugadaUniforms (float age, float clock, std::uint32_t growSeed, const Drive& drive,
                                     const Knobs& knobs, float lastHitClock, float lastHitStrength) noexcept
{
    const auto k = saneKnobs (knobs);
    const auto d = saneDrive (drive);
    clock = finiteOr (clock, 0.0f);
    lastHitClock = finiteOr (lastHitClock, -1.0f);

    MadrugadaUniforms u;
    u.age = models::unit (age);
    u.time = std::fmod (clock, 3000.0f);
    // In double: a seed of up to 2^32 times 0.0137 needs more digits than a float has for
    // its remainder of 50 to mean anything.
    u.seed = (float) std::fmod ((double) growSeed * 0.0137, 50.0);
    u.swell = d.swell;
    u.snare = d.snare;
    u.hats = d.hats;
    u.level = d.level;
    u.density = k.density;
    u.detail = k.detail;
    u.ringT = lastHitClock >= 0.0f ? clock - lastHitClock : -1.0f;
    u.ringHit = finiteOr (lastHitStrength, 0.0f);

    // Falls from 1 to 0 when a > b, as the program's own.
    const auto ss = [] (float a, float b, float x)
    {
        const float c = std::clamp ((x - a) / (b - a), 0.0f, 1.0f);
        return c * c * (3.0f - 2.0f * c);
    };
    const auto fract = [] (float x) { return x - std::floor (x); };
    constexpr float horizon = 0.46f;
    u.line = ss (0.0f, 0.07f, u.age);
    u.fog = ss (0.05f, 0.30f, u.age);
    u.water = ss (0.10f, 0.35f, u.age);
    u.light = ss (0.24f, 0.42f, u.age);
    u.lamps = ss (0.34f, 0.72f, u.age);
    u.end = 1.0f - ss (0.92f, 1.0f, u.age);
    u.lampCount = 6.0f + 14.0f * u.density;
    u.lx = 0.5f + 0.28f * std::sin (0.06f * u.time + u.seed);
    u.ly = horizon + 0.10f + 0.015f * std::sin (0.23f * u.time);
    u.sx = 0.5f + 0.45f * std::sin (0.09f * u.time + 2.0f * u.seed);
    u.snareAt = fract (7.3f * u.seed);
    u.rain = ss (0.55f, 0.78f, u.age) * (0.35f + 0.65f * u.hats) * (1.0f - ss (0.92f, 1.0f, u.age));
    u.grain = 113.0f * fract (7.0f * u.time);
    return u;
}

bool madrugadaRains (float age) noexcept
{
    // The rain rises from 0 after 0.55 and its last factor is 0 again at 1.
    age = models::unit (age);
    return age > 0.55f && age < 1.0f;
}
} // namespace oska::glimmora::grow
