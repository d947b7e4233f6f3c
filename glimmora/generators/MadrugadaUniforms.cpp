#include "glimmora/generators/MadrugadaUniforms.h"

#include "glimmora/generators/ModelInput.h"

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
    return u;
}

bool madrugadaRains (float age) noexcept
{
    // The rain rises from 0 after 0.55 and its last factor is 0 again at 1.
    age = models::unit (age);
    return age > 0.55f && age < 1.0f;
}
} // namespace oska::glimmora::grow
