/*
 * Turns a frame's song position, tempo and drive into the number and age of the current life.
 * ClockState::advance takes one frame at a time and keeps the cycle start, the last position and
 * the previous drive levels between calls. With GROW on, the age follows from the distance to the
 * cycle start; with GROW OFF it is added up from frame steps. The life number goes into seedOf and
 * SeedKeys, which tell when a model is due for a reset and with what seed.
 */
#include "glimmora/generators/GrowClock.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::grow
{
namespace
{
// Ages are kept below 1: a float rounding of 0.99999999 must not reach the next life.
constexpr float kBelowOne = 0.99999994f;

// More lives than any song has; keeps the life count far inside 64 bits.
constexpr double kMostLives = 1.0e15;

double finiteOrD (double v, double fallback) noexcept
{
    return std::isfinite (v) ? v : fallback;
}
} // namespace

int barsOfGrow (float growSetting) noexcept
{
    if (! (growSetting >= 1.0f)) // OFF, and anything that is not a number
        return 0;
    const int v = growSetting >= 7.0f ? 7 : (int) growSetting;
    // A setting of 3.9 truncates to 3 and gives 1 << 2 = 4 bars; 7 and above give 64.
    return 1 << (v - 1);
}

float lifeSecondsOf (int bars, double bpm) noexcept
{
    const double tempo = std::isfinite (bpm) ? std::max (bpm, 20.0) : 20.0;
    return (float) ((bars > 0 ? bars * 240.0 : 3840.0) / tempo);
}

float lifeEnvelopeOf (float age) noexcept
{
    const float a = smoothstep (age / 0.55f);
    const float b = smoothstep ((age - 0.93f) / 0.07f);
    return (0.1f + 0.9f * a) * (1.0f - 0.85f * b);
}

std::uint32_t seedOf (std::int64_t life, float slotSeed, int generator) noexcept
{
    float scaled = finiteOr (slotSeed, 0.0f) * 1000.0f;
    // A finite slotSeed can still overflow to infinity when multiplied, hence the second check.
    // The clamp keeps the value inside 64 bits, where the cast is defined.
    scaled = std::clamp (finiteOr (scaled, 0.0f), -9.0e18f, 9.0e18f);
    const auto slotPart = (std::uint32_t) (std::uint64_t) (std::int64_t) scaled; // toward zero, then wrapped
    const auto lifePart = (std::uint32_t) (std::uint64_t) life;
    return lifePart * 7919u + slotPart + (std::uint32_t) generator * 104729u + 17u;
}

bool SeedKeys::due (int generator, std::int64_t life, float slotSeed) const noexcept
{
    return generator != lastGenerator || life != lastLife || slotSeed != lastSeed;
}

void SeedKeys::take (int generator, std::int64_t life, float slotSeed) noexcept
{
    lastGenerator = generator;
    lastLife = life;
    lastSeed = slotSeed;
}

const Clock& ClockState::advance (const ClockInput& in) noexcept
{
    const int bars = barsOfGrow (in.growSetting);
    // Beyond any real tempo the position would run off; below 0 it would run back.
    const double bpm = std::clamp (finiteOrD (in.bpm, 0.0), 0.0, 10000.0);
    const double ahead = std::clamp (finiteOrD (in.ahead, 0.0), 0.0, 0.1);
    const float dt = std::clamp (finiteOr (in.dt, 0.0f), 0.0f, 0.1f);

    double pos = finiteOrD (in.barPos, lastPos);
    if (in.running)
        pos += ahead * bpm / 240.0;
    lastPos = pos;

    if (cycle > pos) // the song went back
        cycle = pos;

    if (in.grows != seen)
    {
        // seen starts at -1, so the first frame only records the count and does not restart the
        // cycle.
        if (seen >= 0)
        {
            cycle = pos;
            now.age = 0.0f;
        }
        seen = in.grows;
    }

    if (bars > 0)
    {
        const double d = std::max (pos - cycle, 0.0);
        // With 4 bars, cycle 0 and pos 10.5, lives is 2 and the age is (10.5 - 8) / 4 = 0.625.
        const double lives = std::min (std::floor (d / bars), kMostLives);
        // Each reaction shifts the number by 7919, so the life after it gets a new number although
        // lives counts from 0 again.
        now.life = (std::int64_t) in.grows * 7919 + (std::int64_t) lives;
        now.age = std::clamp ((float) ((d - lives * bars) / bars), 0.0f, kBelowOne);
        now.lifeEnvelope = lifeEnvelopeOf (now.age);
    }
    else
    {
        now.life = in.grows;
        if (in.running)
            now.age += (float) (dt * bpm / 240.0 / 16.0);
        // Without bars the age waits at 0.86, short of the jump's fall at 0.88 and the gears'
        // break-up at 0.92, until a reaction sets it back to 0.
        now.age = std::clamp (now.age, 0.0f, 0.86f);
        now.lifeEnvelope = 1.0f;
    }

    now.dt = in.running ? dt : 0.0f;
    now.lifeSeconds = lifeSecondsOf (bars, in.bpm);
    now.clock = finiteOr (in.viewClock, now.clock);

    now.drive = saneDrive (in.drive);
    const float hit = now.drive.hit;
    const float snare = now.drive.snare;
    if (in.running)
    {
        now.hitOnset = hit > previousHit + 0.25f;
        now.snareOnset = snare > previousSnare + 0.3f;
        if (now.hitOnset)
        {
            now.lastHitClock = now.clock;
            now.lastHitStrength = 0.5f + 0.5f * hit;
        }
    }
    else
    {
        now.hitOnset = false;
        now.snareOnset = false;
    }
    // Stored while stopped too, so a level that is already high when playback resumes is not taken
    // for an onset.
    previousHit = hit;
    previousSnare = snare;
    return now;
}
} // namespace oska::glimmora::grow
