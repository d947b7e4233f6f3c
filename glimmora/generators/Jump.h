#pragma once

#include "glimmora/generators/GrowCommon.h"

#include <cstdint>
#include <vector>

namespace oska::glimmora::grow
{
// SALTO: a field of stars seen from inside that makes one jump a life. The stars drift, are
// held back, stream past as tinted streaks while the field spins faster, settle on arrival,
// and near the end of the life a pulse of 180 rays leaves the centre. Render thread only.
class Jump
{
public:
    struct Star
    {
        float angle = 0.0f;   // around the line of travel, radians
        float radius = 0.0f;  // from the line of travel, 0.04 .. 1.44
        float depth = 0.0f;   // ahead of the viewer, 0.03 .. 1
        float twinkle = 0.0f; // phase of the shimmer, radians
    };

    static constexpr int kRays = 180;
    static constexpr int kMostStars = 1560;

    // 260 stars at DENSITY 0 up to 1560 at DENSITY 1.
    static int starCount (float density) noexcept;

    // A new field of the density's size from the seed; the vector keeps its storage.
    void reset (std::uint32_t newSeed, const Knobs& knobs);

    // One frame: flash, jolt, spin, how far the field moves, its size for the density, and
    // the stars that pass the viewer reborn far ahead.
    void step (const Knobs& knobs, const Clock& clock, float dt) noexcept;

    // One streak a star in view, then the rays while the end pulse shows.
    void draw (const Lines& lines, const Knobs& knobs) const;

    // The phases of a life: the jump (0.22 .. 0.40 up, 0.88 .. 0.95 down), the gathering
    // (0.14 .. 0.30 up, 0.36 .. 0.42 down), the end pulse peaking at 0.905 and the fade.
    static float jumpOf (float age) noexcept;
    static float gatheringOf (float age) noexcept;
    static float pulseOf (float age) noexcept;
    static float envelopeOf (float age) noexcept;

    std::vector<Star> stars;
    float age = 0.0f;
    float time = 0.0f;
    float flash = 0.0f;
    float spin = 0.0f;
    float jolt = 0.0f;
    float hats = 0.0f;
    float advance = 0.0f;
    std::uint32_t seed = 1;
    std::uint32_t counter = 0;

private:
    Star newStar (std::uint32_t index) const noexcept;
    void resize (int n);
};
} // namespace oska::glimmora::grow
