/*
 * Moves a field of stars towards the viewer and draws each as a streak between its present depth
 * and a point further away. reset builds the field from a seed, step then advances it frame by
 * frame, and draw only reads what step left: age, spin, advance, hats and the stars. The phase
 * functions turn the age into weights that blend drift, gathering, jump and end pulse without any
 * stored phase.
 */
#include "glimmora/generators/Jump.h"

#include "glimmora/generators/ModelInput.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::grow
{
using models::heldDrive;
using models::heldStep;
using models::unit;

namespace
{
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr std::uint32_t kK = kHashK1;

// The canvas point of a field point at a depth: 345.6 x 0.35 pixels a unit at depth 1.
constexpr float kScale = 345.6f * 0.35f;
} // namespace

int Jump::starCount (float density) noexcept
{
    // Density 0.5 gives 650 + 260 = 910. The largest result must stay within kMostStars, the room
    // that reset reserves.
    return (int) (1300.0f * unit (density)) + 260;
}

float Jump::jumpOf (float a) noexcept
{
    return models::smooth ((a - 0.22f) / 0.18f) * (1.0f - models::smooth ((a - 0.88f) / 0.07f));
}

float Jump::gatheringOf (float a) noexcept
{
    return models::smooth ((a - 0.14f) / 0.16f) * (1.0f - models::smooth ((a - 0.36f) / 0.06f));
}

float Jump::pulseOf (float a) noexcept
{
    const float x = (a - 0.905f) * 38.0f;
    return std::exp (-x * x);
}

float Jump::envelopeOf (float a) noexcept
{
    return std::min (1.0f, 25.0f * a) * (1.0f - models::smooth ((a - 0.985f) / 0.015f));
}

Jump::Star Jump::newStar (std::uint32_t j) const noexcept
{
    Star s;
    s.angle = kTwoPi * hash01 (seed, j, kK, 1274556255u);
    // The exponent below 1 pushes stars outwards: a hash of 0.5 becomes about 0.62, so the radius
    // is about 0.90 instead of 0.74.
    s.radius = 0.04f + 1.4f * std::pow (hash01 (seed, j, kK, 3521378774u), 0.7f);
    s.depth = 0.05f + 0.95f * hash01 (seed, j, kK, 1473233997u);
    s.twinkle = kTwoPi * hash01 (seed, j, kK, 3720056516u);
    return s;
}

// Dropped stars go from the end; added ones are new, with hash indices that continue the
// counter, so a field that shrinks and grows again never brings the dropped stars back.
void Jump::resize (int n)
{
    const auto had = stars.size();
    stars.resize ((std::size_t) n);
    for (auto i = had; i < stars.size(); ++i)
        stars[i] = newStar (counter++);
}

void Jump::reset (std::uint32_t newSeed, const Knobs& knobs)
{
    seed = newSeed;
    counter = 0;
    age = time = flash = jolt = advance = 0.0f;
    spin = kTwoPi * hash01 (seed, 0, kK, 2325711063u);
    // Room for the densest field once, so that no later frame allocates.
    stars.reserve ((std::size_t) kMostStars);
    // Emptied first, or resize would keep stars of the previous life. The seed and counter are set
    // by now, so equal seeds and densities give equal fields.
    stars.clear();
    resize (starCount (knobs.density));
}

void Jump::step (const Knobs& knobs, const Clock& clock, float dt) noexcept
{
    dt = heldStep (dt);
    const float density = unit (knobs.density);
    const float motion = unit (knobs.motion);
    const float detail = unit (knobs.detail);
    const float hit = heldDrive (clock.drive).hit;

    age = unit (clock.age);
    time += dt;
    hats = heldDrive (clock.drive).hats;

    // A new hit replaces the flash only if it is stronger than what is left of the last one,
    // whereas snares add up in jolt. The exponentials make both fade at the same pace at any frame
    // rate.
    flash = std::max (clock.hitOnset ? 0.6f + 0.6f * hit : 0.0f, flash * std::exp (-4.0f * dt));
    jolt = jolt * std::exp (-2.0f * dt) + (clock.snareOnset ? 1.6f : 0.0f);

    const float g = jumpOf (age);
    const float p = gatheringOf (age);
    spin += (jolt + 0.04f + 0.5f * detail * g) * dt;

    // At MOTION 0 the drift is 0.05 a second, so the gathering's pull of up to 0.12 can make
    // advance negative and the stars back away.
    advance = dt * ((0.1f * motion + 0.05f) * (1.0f - g) + (3.2f * motion + 0.9f) * g - 0.12f * p
                    + flash * (0.8f * g + 0.15f));

    resize (starCount (density));

    for (auto& s : stars)
    {
        s.depth -= advance;
        if (s.depth < 0.03f)
        {
            // A later newStar can get this same index, because it reads the counter before raising
            // it. The salts here differ from those in newStar, so the two stars still differ.
            const std::uint32_t j = ++counter;
            s.angle = kTwoPi * hash01 (seed, j, kK, 606290992u);
            s.radius = 0.04f + 1.4f * std::pow (hash01 (seed, j, kK, 2853113511u), 0.7f);
            s.depth = 0.9f + 0.1f * hash01 (seed, j, kK, 804968734u);
            s.twinkle = kTwoPi * hash01 (seed, j, kK, 3051791253u);
        }
        // Stars that back out of the far end re-enter near the viewer: 1.01 becomes 0.06. Depth
        // thus stays at 0.03 or more, which draw relies on when it divides by it.
        if (s.depth > 1.0f)
            s.depth -= 0.95f;
    }
}

void Jump::draw (const Lines& lines, const Knobs& knobs) const
{
    const float detail = unit (knobs.detail);
    const float P = pulseOf (age);
    const float E = envelopeOf (age);
    const float g = jumpOf (age);
    const float p = gatheringOf (age);
    const float L = (0.05f + 0.35f * detail) * g + 0.004f + 0.01f * p + std::min (2.0f * advance, 0.2f);
    const float q = (1.0f - P) * g;
    const float tintR = 0.82f - 0.2f * q, tintG = 0.9f - 0.05f * q;

    for (const auto& s : stars)
    {
        // Outer stars turn faster, by 0.6 + 0.4 x radius, so the field shears as it spins.
        const float a = s.angle + (0.6f + 0.4f * s.radius) * spin;
        const float px = s.radius * std::cos (a), py = s.radius * std::sin (a);
        const float headScale = kScale / s.depth;
        const float tailScale = kScale / std::min (s.depth + L, 1.2f);
        const float hx = px * headScale + 640.0f, hy = py * headScale + 360.0f;
        float tx = px * tailScale + 640.0f, ty = py * tailScale + 360.0f;

        // Head and tail lie on one ray from the centre. With the tail off the canvas and the head
        // further out, no part of the streak shows.
        const bool headOut = hx < -50.0f || hx > 1330.0f || hy < -50.0f || hy > 770.0f;
        const bool tailOut = tx < 0.0f || tx > 1280.0f || ty < 0.0f || ty > 720.0f;
        if (headOut && tailOut)
            continue;

        const float t = 0.5f + 0.5f * std::sin (13.0f * time + s.twinkle);
        const float near = 1.0f - s.depth;
        const float B = std::min (1.0f, (0.12f + 0.75f * near * near) * (1.0f + 0.8f * (1.0f - g) * hats * t)
                                            * (0.6f + 0.3f * g) * E
                                        + 0.9f * P);

        // A slow or distant star would shrink to almost no length, so it becomes a level dash of
        // 1.2 pixels.
        if (std::abs (tx - hx) + std::abs (ty - hy) < 1.2f)
        {
            tx = hx + 1.2f;
            ty = hy;
        }
        lines.segment (hx, hy, tx, ty, B * tintR, B * tintG, B);
    }

    // The pulse passes 0.02 from about age 0.853 to 0.957. Rays of 1280 pixels reach beyond the
    // corners, which are about 734 from the centre.
    if (P > 0.02f)
        for (int k = 0; k < kRays; ++k)
        {
            const float theta = kTwoPi * (float) k / (float) kRays + spin;
            lines.segment (640.0f, 360.0f, 640.0f + 1280.0f * std::cos (theta), 360.0f + 1280.0f * std::sin (theta), P, P, P);
        }
}
} // namespace oska::glimmora::grow
