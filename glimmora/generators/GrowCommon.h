#pragma once

#include "glimmora/generators/Drive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace oska::glimmora::grow
{
// The generator knobs, read afresh every frame from the heard values.
struct Knobs
{
    float density = 0.0f;
    float motion = 0.0f;
    float detail = 0.0f;
    int dimension = 1; // 1..5
};

// A value from outside (a heard row, a frame) that is not a number counts as the fallback.
inline float finiteOr (float v, float fallback) noexcept
{
    return std::isfinite (v) ? v : fallback;
}

// The knobs as the models may use them: each 0..1 and the dimension 1..5, whatever was heard.
inline Knobs saneKnobs (const Knobs& k) noexcept
{
    Knobs s;
    s.density = std::clamp (finiteOr (k.density, 0.0f), 0.0f, 1.0f);
    s.motion = std::clamp (finiteOr (k.motion, 0.0f), 0.0f, 1.0f);
    s.detail = std::clamp (finiteOr (k.detail, 0.0f), 0.0f, 1.0f);
    s.dimension = std::clamp (k.dimension, 1, 5);
    return s;
}

// The knobs from the heard DENSITY, MOTION, DETAIL and DIMENSION: the dimension choice
// (1D .. 5D) truncated, held to 0..4 and counted from 1.
inline Knobs knobsOfHeard (float density, float motion, float detail, float dimension) noexcept
{
    const float d = std::clamp (std::isnan (dimension) ? 0.0f : dimension, 0.0f, 4.0f);
    return { density, motion, detail, (int) d + 1 };
}

// The drive values as the models may use them. driveOf caps them at 1.6; a frame that holds
// something else (not a number, or far beyond) is held to a span on which no model's
// arithmetic can overflow.
inline Drive saneDrive (const Drive& d) noexcept
{
    const auto one = [] (float v) { return std::clamp (finiteOr (v, 0.0f), 0.0f, 4.0f); };
    return { one (d.hit), one (d.swell), one (d.snare), one (d.hats), one (d.level) };
}

// c x c x (3 - 2c) of c = e clamped to 0..1.
inline float smoothstep (float e) noexcept
{
    const float c = std::clamp (e, 0.0f, 1.0f);
    return c * c * (3.0f - 2.0f * c);
}

// Where a lines generator puts its segments: pairs of vertices of five floats each (clip-space
// x and y on the 1280 x 720 canvas, then r, g, b of additive light). Nothing is written while
// out is null.
struct Lines
{
    std::vector<float>* out = nullptr;

    // Canvas pixels (y down) to clip space.
    static float clipX (float px) noexcept { return px * (2.0f / 1280.0f) - 1.0f; }
    static float clipY (float py) noexcept { return 1.0f - py * (2.0f / 720.0f); }

    // One segment between two canvas points, one colour at both ends.
    void segment (float x0, float y0, float x1, float y1, float r, float g, float b) const
    {
        segment (x0, y0, r, g, b, x1, y1, r, g, b);
    }

    // One segment with a colour at each end.
    void segment (float x0, float y0, float r0, float g0, float b0,
                  float x1, float y1, float r1, float g1, float b1) const
    {
        if (out == nullptr)
            return;
        const float v[10] = { clipX (x0), clipY (y0), r0, g0, b0,
                              clipX (x1), clipY (y1), r1, g1, b1 };
        out->insert (out->end(), v, v + 10);
    }
};

// The two multipliers every use of the hash passes as K.
constexpr std::uint32_t kHashK1 = 668265263u;
constexpr std::uint32_t kHashK2 = 2246822519u;

// The stateless hash every grow generator draws all of its randomness from: the same seed,
// index, multiplier and salt always give the same value in 0..1.
inline float hash01 (std::uint32_t seed, std::uint32_t index, std::uint32_t k, std::uint32_t salt) noexcept
{
    std::uint32_t h = seed * 374761393u + index * k + salt;
    h ^= h >> 13;
    h *= 1274126177u;
    const std::uint32_t v = (h & 0xFFFFFFu) ^ (h >> 16);
    return (float) v / 16777215.0f;
}

// What the GROW clock hands every generator's frame step: computed once a frame by the
// picture view before any generator is drawn.
struct Clock
{
    float age = 0.0f;             // 0..1 within the current life
    std::int64_t life = 0;        // a change starts a new life
    float lifeSeconds = 32.0f;    // one life at the current tempo
    float lifeEnvelope = 1.0f;    // 0.1..1 over the life
    float dt = 0.0f;              // the generators' time step in seconds (0 while stopped)
    Drive drive;
    bool hitOnset = false;
    bool snareOnset = false;
    float clock = 0.0f;           // the view clock
    float lastHitClock = -1.0f;
    float lastHitStrength = 0.0f;
};
// A stable sort of a few elements in place: the same order std::stable_sort gives, without
// the buffer it allocates (a model's new life is made on the render thread).
template <typename Iterator, typename Less>
void stableSortFew (Iterator first, Iterator last, Less less)
{
    for (auto i = first; i != last; ++i)
        for (auto j = i; j != first && less (*j, *(j - 1)); --j)
            std::iter_swap (j, j - 1);
}

} // namespace oska::glimmora::grow
