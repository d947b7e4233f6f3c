#include "glimmora/engine/VaivenTables.h"

#include <algorithm>

namespace oska::glimmora
{
const std::array<double, 9>& getTideRateBeats()
{
    static const std::array<double, 9> kTideRateBeats { 1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 128.0, 256.0 };
    return kTideRateBeats;
}

const std::array<double, 9>& getCrossingBeats()
{
    static const std::array<double, 9> kCrossingBeats { 0.0, 0.25, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0 };
    return kCrossingBeats;
}

double tideRateBeats (int index) noexcept
{
    return getTideRateBeats()[(size_t) std::clamp (index, 0, 8)];
}

double crossingBeats (int index) noexcept
{
    return getCrossingBeats()[(size_t) std::clamp (index, 0, 8)];
}
}
