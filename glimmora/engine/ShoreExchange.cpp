/*
 * Passes sets of parameter values between threads through a buffer that a spin lock guards and a
 * version number marks. put() and putAll() wait for the lock and raise the version once per call,
 * after store() has written the places. tryCopyTo() gives up at once on a busy lock and copies
 * only when the versions differ.
 */
#include "glimmora/engine/ShoreExchange.h"

#include <algorithm>

namespace oska::glimmora
{
void ShoreExchange::store (int place, const float* values01) noexcept
{
    if (values01 != nullptr)
        std::copy (values01, values01 + kParamCount, handed[(size_t) place].begin());
    handedPresent[(size_t) place] = values01 != nullptr;
}

void ShoreExchange::put (int place, const float* values01) noexcept
{
    if (place < 1 || place >= kPlaces)
        return;

    const juce::SpinLock::ScopedLockType hold (handOver);
    store (place, values01);
    ++handedVersion;
}

void ShoreExchange::putAll (const std::array<const float*, kPlaces>& places) noexcept
{
    const juce::SpinLock::ScopedLockType hold (handOver);
    for (int place = 1; place < kPlaces; ++place)
        store (place, places[(size_t) place]);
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

            // An empty place leaves its old values in the copy, so a reader must test the present
            // flag first.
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
