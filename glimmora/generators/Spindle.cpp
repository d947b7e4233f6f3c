/*
 * Draws up to three nested spindles built of projected rings, whose widths replay the recent drive
 * of the sound. step keeps the sound's side: it shifts the history, advances turn and pattern time
 * and lets the flashes decay; draw turns that state into segments without changing it. reset has
 * to run once before the history can fill, because step leaves a history of the wrong size alone
 * and draw then treats its values as 0.
 */
#include "glimmora/generators/Spindle.h"

#include "glimmora/generators/ModelInput.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::grow
{
namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr float kScale = 316.8f; // pixels per unit of spindle length
constexpr int kRingPoints = 40;
}

void Spindle::reset (std::uint32_t newSeed)
{
    seed = newSeed;
    age = flash = snareFlash = hats = 0.0f;
    turn = 2.0f * kPi * hash01 (seed, 0, kHashK1, 1274556255u);
    time = 50.0f * hash01 (seed, 0, kHashK1, 3521378774u);

    // Allocated on the first life and left untouched on later ones, so that the shape carries on
    // where it was.
    if (history.size() != (size_t) kHistory)
        history.assign ((size_t) kHistory, 0.0f);
}

void Spindle::step (const Knobs& rawKnobs, const Clock& rawClock, float rawDt) noexcept
{
    const Knobs knobs = saneKnobs (rawKnobs);
    const Clock clock = models::heldClock (rawClock);
    const float dt = models::heldStep (rawDt);
    const Drive& drive = clock.drive;

    age = clock.age;
    time += (1.4f * knobs.motion + 0.25f) * dt;
    turn += (0.6f * knobs.motion + 0.15f) * dt;

    if (dt > 0.0f && history.size() == (size_t) kHistory)
    {
        // The ranges overlap and the values move towards the end, so they are copied from the
        // back; a forward copy would smear the first value over the whole history.
        std::copy_backward (history.begin(), history.end() - 1, history.end());
        history[0] = std::clamp (0.35f * drive.hit + 0.5f * drive.swell + 0.45f * drive.level, 0.0f, 1.5f);
    }

    // The larger of new hit and fading rest wins, so a weak hit can't cut short a strong flash.
    // The exponential of dt makes the decay independent of the frame rate.
    flash = std::max (clock.hitOnset ? 0.5f + 0.5f * drive.hit : 0.0f, flash * std::exp (-7.0f * dt));
    snareFlash = std::max (clock.snareOnset ? 1.0f : 0.0f, snareFlash * std::exp (-3.0f * dt));
    hats = drive.hats;
}

void Spindle::draw (const Lines& lines, const Knobs& rawKnobs) const
{
    if (lines.out == nullptr)
        return;

    const Knobs knobs = saneKnobs (rawKnobs);
    // Full length is reached at age 0.6 and given up again between 0.9 and 1; the floor keeps the
    // figure from collapsing to exactly zero.
    const float g = std::max (0.004f, smoothstep (age / 0.6f) * (1.0f - smoothstep ((age - 0.9f) / 0.1f)));
    const float fade = 1.0f - smoothstep ((age - 0.96f) / 0.04f);

    const int lastSpindle = models::roundAway (2.0f * knobs.density);
    // At least two rings, since the spacing below divides by rings - 1. Density 0.5 at full length
    // gives 95 + 90 = 185.
    const int rings = std::max (2, (int) ((float) ((int) (190.0f * knobs.density) + 90) * g));
    const float gm = std::max (g, 0.05f);
    const float tilt = 0.16f + 0.06f * std::sin (0.21f * time);
    const float sinTilt = std::sin (tilt), cosTilt = std::cos (tilt);
    const bool haveHistory = history.size() == (size_t) kHistory;

    // One circle of a ring, reused by every ring: the angle steps are the same for all.
    float cosStep[kRingPoints + 1], sinStep[kRingPoints + 1];
    for (int n = 0; n <= kRingPoints; ++n)
    {
        const float theta = 2.0f * kPi * (float) n / (float) kRingPoints;
        cosStep[n] = std::cos (theta);
        sinStep[n] = std::sin (theta);
    }

    for (int j = 0; j <= lastSpindle; ++j)
    {
        const float phi = (1.0f + 0.35f * (float) j) * turn + 0.6f * (float) j;
        const float cosPhi = std::cos (phi), sinPhi = std::sin (phi);
        const float side = 0.07f * (float) j * std::sin (0.3f * time + (float) j);
        // Each further spindle has 0.55 of the light of the one before: 1, 0.55, 0.30.
        const float dim = std::pow (0.55f, (float) j) * fade;
        const float phase = (float) (seed % 11u) + 0.35f * time + 0.9f * (float) j;
        const float waves = 0.4f * (float) (seed % 3u) + 3.2f * knobs.detail + 1.2f;

        for (int k = 0; k < rings; ++k)
        {
            const float y = (2.0f * (float) k / (float) (rings - 1) - 1.0f) * g;
            const float a = std::abs (y);
            // The middle reads the newest value, a = 0.5 reads entry 199 and a = 1 the oldest. a
            // is not divided by g, so a short spindle shows just the recent part.
            const float v = haveHistory ? history[(size_t) std::clamp ((int) (399.0f * a), 0, kHistory - 1)] : 0.0f;

            const float s1 = std::sin (23.0f * y + 1.7f * phase);
            const float s2 = std::sin (kPi * y * waves + phase);
            const float a2 = a * a;
            // Two waves shape the body and the sixth power closes it near full length: at a = 0.5
            // it still leaves 0.98, at a = 1 nothing.
            const float r = (0.17f * (0.5f + 0.5f * s2) + 0.1f + 0.05f * s1) * (1.0f - a2 * a2 * a2) * (0.75f + 0.9f * v);
            // 0.0054 is 1.35 times 0.004, so the radius meets its floor without a jump.
            const float rho = r > 0.004f ? 1.35f * r : 0.0054f;

            // The bright band starts in the middle at flash 1 and runs outwards as the flash
            // fades: at 0.25 it stands at three quarters of the half length.
            const float band = 4.0f * (a / gm - (1.0f - flash));
            const float pulse = flash * std::exp (-band * band);
            const float rhoP = rho * (1.0f + 0.32f * pulse);

            // The shift grows with height, so a snare leans the spindle, its upper half to the
            // right and its lower half to the left.
            const float ox = 0.18f * snareFlash * y + side;
            const float sparkle = 1.0f + 0.6f * hats * (0.5f + 0.5f * std::sin (38.0f * y + 11.0f * time + (float) j));
            const float light = dim * (1.0f + 0.4f * pulse) * sparkle;

            float lastX = 0.0f, lastY = 0.0f, lastDepth = 0.0f;
            for (int n = 0; n <= kRingPoints; ++n)
            {
                // cos and sin of theta + phi from the shared circle and the spindle's turn.
                const float c = cosStep[n] * cosPhi - sinStep[n] * sinPhi;
                const float s = sinStep[n] * cosPhi + cosStep[n] * sinPhi;
                const float X = rhoP * c + ox;
                const float Z = rhoP * s;
                const float depth = y * sinTilt + Z * cosTilt;
                const float Y = y * cosTilt - Z * sinTilt;
                const float w = depth + 3.0f;
                // Depth 0 gives scale 1. Below a distance of 0.6 the scale stays at 5, which is 3
                // / 0.6, so nothing blows up close to the eye.
                const float persp = w > 0.6f ? 3.0f / w : 5.0f;
                const float sx = 640.0f + kScale * X * persp;
                const float sy = 360.0f - kScale * Y * persp;

                if (n > 0)
                {
                    // Nearer parts are brighter: two end depths of -0.25 give 0.22 before the
                    // light factor, two of 0.25 give 0.10.
                    const float b = std::min (1.0f, (0.1f + 0.06f * (1.0f - 2.0f * (lastDepth + depth))) * light);
                    lines.segment (lastX, lastY, sx, sy, 0.86f * b, 0.95f * b, b);
                }
                lastX = sx;
                lastY = sy;
                lastDepth = depth;
            }
        }
    }

    // Axis and ruler follow g as well, about 323 pixels to either side of the centre at full
    // length.
    const float length = 1.02f * kScale * g;
    const float top = 360.0f - length, bottom = 360.0f + length;
    const float c = 0.12f * fade;
    lines.segment (640.0f, top - 10.0f, 640.0f, bottom + 10.0f, c, c, 1.1f * c);
    lines.segment (339.04f, top, 339.04f, bottom, c, c, 1.1f * c);
    for (int i = 0; i <= 20; ++i)
    {
        const float ty = top + (float) i * (bottom - top) / 20.0f;
        // Ticks at every fifth mark are 10 pixels long, the others 4.
        const float from = i % 5 == 0 ? 329.04f : 335.04f;
        lines.segment (from, ty, 339.04f, ty, 1.4f * c, 1.4f * c, 1.5f * c);
    }
}
} // namespace oska::glimmora::grow
