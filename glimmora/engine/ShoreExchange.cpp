#include "glimmora/engine/ShoreExchange.h"

#include <algorithm>

namespace oska::glimmora
{
void ShoreExchange::put (int place, const float* values01) noexcept
{
    if (place < 1 || place >= kPlaces)
        return;

    const juce::SpinLock::ScopedLockType hold (handOver);
    auto& slot = handed[(size_t) place];

    if (values01 != nullptr)
    {
        std::copy (values01, values01 + kParamCount, slot.begin());
        handedPresent[(size_t) place] = true;
    }
    else
    {
        handedPresent[(size_t) place] = false;
    }

    ++handedVersion;
}

bool ShoreExchange::tryCopyTo (AudioShores& copy) const noexcept
{
    if (! handOver.tryEnter())
        return false;

    if (copy.version != handedVersion)
    {
        for (size_t place = 1; place < (size_t) kPlaces; ++place)
        {
            copy.present[place] = handedPresent[place];

            if (handedPresent[place])
                copy.values[place] = handed[place];
        }

        copy.version = handedVersion;
    }

    handOver.exit();
    return true;
}

int ShoreExchange::version() const noexcept
{
    const juce::SpinLock::ScopedLockType hold (handOver);
    return handedVersion;
}
}
