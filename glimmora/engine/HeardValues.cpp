/*
 * Holds the last values the sound used, one atomic per row, and decides whether they are recent
 * enough to show. store writes the rows and then marks the time; heard asks isFresh and falls back
 * to the caller's raw value, while value returns the stored one whatever its age.
 */
#include "glimmora/engine/HeardValues.h"

namespace oska::glimmora
{
HeardValues::HeardValues()
{
    for (int row = 0; row < kParamCount; ++row)
        values[(size_t) row].store (getParamSpec (row).def, std::memory_order_relaxed);

    stampMs.store (0, std::memory_order_relaxed);
}

void HeardValues::store (const float* blockValues, uint32_t nowMs) noexcept
{
    for (int row = 0; row < kParamCount; ++row)
        values[(size_t) row].store (blockValues[row], std::memory_order_relaxed);

    stampMs.store (nowMs, std::memory_order_relaxed);
    anyStored.store (true, std::memory_order_relaxed);
}

void HeardValues::reset (const float* newValues) noexcept
{
    // Stamp and flag are left alone, so if the last block is still fresh, heard returns these new
    // values at once.
    for (int row = 0; row < kParamCount; ++row)
        values[(size_t) row].exchange (newValues[row]);
}

bool HeardValues::isFresh (uint32_t nowMs) const noexcept
{
    // The unsigned difference survives the wrap: a stamp 100 ms before it read 50 ms after it
    // gives 150, still fresh.
    return anyStored.load (std::memory_order_relaxed)
           && (uint32_t) (nowMs - stampMs.load (std::memory_order_relaxed)) < kFreshMs;
}

float HeardValues::heard (int row, uint32_t nowMs, float rawValue) const noexcept
{
    if (row < 0 || row >= kParamCount || ! isFresh (nowMs))
        return rawValue;

    return values[(size_t) row].load (std::memory_order_relaxed);
}

float HeardValues::heard (int row, float rawValue) const noexcept
{
    return heard (row, juce::Time::getMillisecondCounter(), rawValue);
}

float HeardValues::value (int row) const noexcept
{
    if (row < 0 || row >= kParamCount)
        return 0.0f;

    return values[(size_t) row].load (std::memory_order_relaxed);
}
}
