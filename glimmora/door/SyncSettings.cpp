#include "glimmora/door/SyncSettings.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora
{
void SyncSettings::setNudge (int milliseconds) noexcept
{
    nudgeValue.store (std::clamp (milliseconds, -80, 80), std::memory_order_relaxed);
}

int SyncSettings::latencyFor (int mode, double sampleRate, bool standalone) noexcept
{
    if (mode != tight || standalone)
        return 0;
    // Before a device gives a rate the host is told the 25 ms of 48 kHz.
    return sampleRate > 0.0 ? (int) std::lround (0.025 * sampleRate) : 1200;
}
}
