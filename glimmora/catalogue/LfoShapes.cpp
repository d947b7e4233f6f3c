/*
 * Computes LFO waves and turns the indexes of musical choice rows into lengths in beats or bars.
 * lfoValue splits a running phase into a cycle number and a position within the cycle: the plain
 * waves use only the position, while the random ones hash the cycle number with the seed. No state
 * is kept between calls, so a jump in the phase needs no reset. The length functions clamp their
 * index and read a small table.
 */
#include "glimmora/catalogue/LfoShapes.h"

#include <cmath>
#include <cstdint>

namespace oska::glimmora
{
namespace
{
// One random value per cycle, in -1..1 in steps of 2^-23: a 64-bit mix of the cycle
// number and the seed, so every LFO replays the same sequence on every run.
float cycleHash (std::int64_t cycle, int seed) noexcept
{
    // Going through 32 bits first avoids sign extension: seed -1 becomes 0x00000000FFFFFFFF, not
    // 64 set bits.
    const std::uint64_t s = (std::uint64_t) (std::uint32_t) seed;
    // The products are unsigned so that overflow wraps, which is defined; negative cycle numbers
    // work too.
    std::uint64_t z = ((std::uint64_t) cycle * 0x9E3779B97F4A7C15ull) ^ (s * 0xBF58476D1CE4E5B9ull);
    z ^= z >> 31;
    z *= 0x94D049BB133111EBull;
    // The top 24 bits fit a float exactly: 0 gives -1, and the largest, 16777215, gives 1 - 2^-23,
    // so 1 itself is not reached.
    return (float) (z >> 40) * (1.0f / 16777216.0f) * 2.0f - 1.0f;
}

struct ChoiceLength
{
    double value;
    bool inBars;
};
}

float lfoValue (int wave, double phase, int seed) noexcept
{
    wave = juce::jlimit (0, 6, wave);
    // A broken clock (NaN or infinite position) must not reach the integer conversion below.
    if (! std::isfinite (phase))
        phase = 0.0;
    // floor rather than truncation keeps negative phases running forward: -0.25 gives cycle -1 and
    // f = 0.75.
    const double whole = std::floor (phase);
    const auto cycle = (std::int64_t) whole;
    const auto f = (float) (phase - whole);

    switch (wave)
    {
        case 0: return std::sin (f * 6.2831855f);
        // Starts at 0 and rises like the sine: 1 at f = 0.25, 0 at 0.5, -1 at 0.75, and the pieces
        // meet there without a jump.
        case 1:
            if (f < 0.25f) return 4.0f * f;
            if (f < 0.75f) return 2.0f - 4.0f * f;
            return 4.0f * f - 4.0f;
        case 2: return f < 0.5f ? 1.0f : -1.0f;
        case 3: return 1.0f - 2.0f * f;
        case 4: return 2.0f * f - 1.0f;
        case 5: return cycleHash (cycle, seed);
        default:
        {
            // A cosine-eased glide that reaches the next cycle's value at the cycle's end.
            const float from = cycleHash (cycle, seed);
            // The increment is done unsigned so that the largest cycle number wraps instead of
            // overflowing a signed integer.
            const float to = cycleHash ((std::int64_t) ((std::uint64_t) cycle + 1u), seed);
            return from + (to - from) * (0.5f - 0.5f * std::cos (3.1415927f * f));
        }
    }
}

juce::StringArray getLfoTargetNames()
{
    juce::StringArray names;
    for (const auto& target : kLfoTargets)
        names.add (target.name);
    return names;
}

double getCutRateBeats (int index, int beatsPerBar) noexcept
{
    static constexpr ChoiceLength kCutRates[11] = {
        { 1.0 / 8.0, false }, { 1.0 / 6.0, false }, { 1.0 / 4.0, false }, { 1.0 / 3.0, false },
        { 1.0 / 2.0, false }, { 2.0 / 3.0, false }, { 1.0, false }, { 2.0, false },
        { 1.0, true }, { 2.0, true }, { 4.0, true }
    };
    // In 4/4, index 8 is one bar and gives 4 beats, while index 5 stays 2/3 of a beat in any
    // metre.
    const auto& length = kCutRates[juce::jlimit (0, 10, index)];
    return length.inBars ? length.value * beatsPerBar : length.value;
}

double getLfoRateBeats (int index, int beatsPerBar) noexcept
{
    static constexpr ChoiceLength kLfoRates[12] = {
        { 1.0 / 8.0, false }, { 1.0 / 4.0, false }, { 1.0 / 3.0, false }, { 1.0 / 2.0, false },
        { 2.0 / 3.0, false }, { 1.0, false }, { 2.0, false },
        { 1.0, true }, { 2.0, true }, { 4.0, true }, { 8.0, true }, { 16.0, true }
    };
    const auto& length = kLfoRates[juce::jlimit (0, 11, index)];
    return length.inBars ? length.value * beatsPerBar : length.value;
}

double getStutterBeats (int index) noexcept
{
    static constexpr double kStutters[4] = { 1.0 / 16.0, 1.0 / 8.0, 1.0 / 4.0, 1.0 / 2.0 };
    return kStutters[juce::jlimit (0, 3, index)];
}

double getVideoLockBars (int index) noexcept
{
    static constexpr double kVideoLocks[6] = { 0.0, 1.0, 2.0, 4.0, 8.0, 16.0 };
    return kVideoLocks[juce::jlimit (0, 5, index)];
}

double paletteTurnBars (int index) noexcept
{
    // Indexes 0 and 1 both give 0, so a caller must look at the index itself to tell HOLD from
    // EVERY CUT.
    static constexpr double kPaletteTurns[5] = { 0.0, 0.0, 1.0, 4.0, 16.0 };
    return kPaletteTurns[juce::jlimit (0, 4, index)];
}
}
