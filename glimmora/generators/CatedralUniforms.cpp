#include "glimmora/generators/CatedralUniforms.h"

#include "glimmora/generators/ModelInput.h"

#include <cmath>

namespace oska::glimmora::grow
{
CatedralUniforms catedralUniforms (float age, float clock, const Drive& drive, const Knobs& knobs, float slotSeed) noexcept
{
    const auto k = saneKnobs (knobs);
    const auto d = saneDrive (drive);
    age = models::unit (age);
    clock = finiteOr (clock, 0.0f);
    slotSeed = finiteOr (slotSeed, 0.0f);

    const float s = smoothstep (age / 0.78f);
    const float e = smoothstep ((age - 0.93f) / 0.07f);

    CatedralUniforms u;
    u.folds = (2.6f + 2.4f * k.detail) * s;
    u.twist = 0.05f * std::sin (0.2f * clock) + (0.15f + 0.85f * k.density) * s + 0.4f * d.snare;
    u.push = 3.0f + 0.12f * d.hit + 0.08f * d.swell;
    u.dist = 4.4f - 3.1f * s + 1.2f * e;
    u.yaw = clock * (0.05f + 0.25f * k.motion) + slotSeed;
    u.pitch = 0.35f + 0.25f * std::sin (0.07f * clock);
    u.fade = 1.0f - e;
    u.hats = d.hats;
    u.time = clock;
    return u;
}

int catedralFoldCount (float folds) noexcept
{
    // The same test in the same single precision as the march's own: a fold counts while
    // folds - i is above 0, and the folds stop at the first that is not.
    int n = 0;
    while (n < 6 && folds - (float) n > 0.0f)
        ++n;
    return n;
}
} // namespace oska::glimmora::grow
