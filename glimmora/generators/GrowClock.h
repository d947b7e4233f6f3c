#pragma once

#include "glimmora/generators/GrowCommon.h"

#include <cstdint>

namespace oska::glimmora::grow
{
// What a picture view hands the GROW clock once a frame, before any generator is drawn.
struct ClockInput
{
    float growSetting = 0.0f; // the heard GROW choice: OFF, 1 BAR, 2 BARS ... 64 BARS
    double barPos = 0.0;      // the frame's song position in bars
    double bpm = 120.0;       // the frame's tempo
    double ahead = 0.0;       // seconds from the frame's stamp to now (0..0.1)
    std::int32_t grows = 0;   // the frame's count of GROW reactions
    bool running = false;     // playing and not QUIETO
    float dt = 0.0f;          // the frame interval in seconds (at most 0.1)
    float viewClock = 0.0f;   // the view clock
    Drive drive;              // driveOf the frame
};

// Bars in one life for a GROW choice: 0 for OFF, else 1, 2, 4 ... 64.
int barsOfGrow (float growSetting) noexcept;

// Seconds in one life at a tempo; GROW OFF counts as 16 bars, tempos below 20 BPM as 20.
float lifeSecondsOf (int bars, double bpm) noexcept;

// 0.1 at the start of a life, 1 from 55 % to 93 % of it, falling towards 0.15 at its end.
float lifeEnvelopeOf (float age) noexcept;

// The seed a grow generator is reset with: the life number, the slot's seed and the
// generator index, mixed in 32-bit wrap-around.
std::uint32_t seedOf (std::int64_t life, float slotSeed, int generator) noexcept;

// What a slot's grow models were last reset for. A model is reset when any of the three
// changes; they start at -1 so the first drawing of a slot always resets.
struct SeedKeys
{
    int lastGenerator = -1;
    std::int64_t lastLife = -1;
    float lastSeed = -1.0f;

    bool due (int generator, std::int64_t life, float slotSeed) const noexcept;
    void take (int generator, std::int64_t life, float slotSeed) noexcept;
};

// The GROW clock of one picture view: age and number of the current life, its length and
// envelope, the time step and the drive with its onsets. Render thread only.
class ClockState
{
public:
    // Advances by one frame and returns what every generator of the frame reads.
    const Clock& advance (const ClockInput& in) noexcept;

    const Clock& clock() const noexcept { return now; }
    double cycleStart() const noexcept { return cycle; }
    int seenGrows() const noexcept { return seen; }

private:
    Clock now;
    double cycle = 0.0;
    int seen = -1;
    float previousHit = 0.0f;
    float previousSnare = 0.0f;
    double lastPos = 0.0;
};
} // namespace oska::glimmora::grow
