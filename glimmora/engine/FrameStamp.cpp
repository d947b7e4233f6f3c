/*
 * Works out when sound will be heard and marks frames with that time. blockStamp gives the time
 * for a block, subBlockStamp moves it on by the samples before a sub-block, and stampFrame stores
 * the result in the frame.
 */
#include "glimmora/engine/FrameStamp.h"

#include <cmath>
#include <cstdint>

namespace oska::glimmora
{
namespace
{
double usableRate (double sampleRate) noexcept
{
    return sampleRate > 0.0 ? sampleRate : 48000.0;
}
}

double blockStamp (double nowMs, int latencySamples, int blockSamples, double sampleRate,
                   int nudgeMs) noexcept
{
    const double sr = usableRate (sampleRate);
    // For example, now = 1000 with 480 samples each of latency and block at 48000 Hz and no nudge
    // gives 1000 + 20 - 14 = 1006.
    return nowMs + ((double) latencySamples + (double) blockSamples) * 1000.0 / sr
           + (double) nudgeMs - 14.0;
}

double subBlockStamp (double blockStampMs, int startSample, double sampleRate) noexcept
{
    return blockStampMs + (double) startSample * 1000.0 / usableRate (sampleRate);
}

void stampFrame (Frame& frame, double subBlockStampMs, double nowMs) noexcept
{
    frame.stamp = subBlockStampMs > 0.0 ? subBlockStampMs : nowMs;

    // Whole milliseconds, wrapping in 32 bits like the millisecond counter.
    const double rounded = std::round (frame.stamp);
    // Converting a double outside the 64-bit range is undefined, so NaN, infinity and huge stamps
    // become 0 first.
    const auto wide = std::isfinite (rounded) && std::abs (rounded) < 9.0e18 ? (int64_t) rounded : 0;
    frame.ms = (int32_t) (uint32_t) (uint64_t) wide;
}
}
