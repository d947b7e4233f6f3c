/*
 * Looks up lengths in beats by choice index; an index outside the table gives its first or last
 * entry.
 */
#include "glimmora/engine/VaivenTables.h"

#include <algorithm>
#include <array>

namespace oska::glimmora
{
double tideRateBeats (int index) noexcept
{
    static constexpr std::array<double, 9> kTideRateBeats { 1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 128.0, 256.0 };
    return kTideRateBeats[(size_t) std::clamp (index, 0, 8)];
}

double crossingBeats (int index) noexcept
{
    // Entry 0 is no time at all, so callers must not divide by it.
    static constexpr std::array<double, 9> kCrossingBeats { 0.0, 0.25, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0 };
    return kCrossingBeats[(size_t) std::clamp (index, 0, 8)];
}
}
