/*
 * Turns block peaks into a running flag by adding up quiet time, which any louder block clears.
 */
#include "glimmora/engine/SoundStart.h"

#include <algorithm>

namespace oska::glimmora
{
bool SoundStart::follow (float peak, int samples, double sampleRate, bool& backToBarOne) noexcept
{
    backToBarOne = false;

    // A peak of exactly 0.003 still counts as quiet, as does NaN.
    if (peak > kThreshold)
    {
        if (! running && silenceSeconds > kSilenceSeconds)
            backToBarOne = true;
        running = true;
        silenceSeconds = 0.0;
    }
    else
    {
        silenceSeconds += (double) std::max (0, samples) / sampleRate;
        if (silenceSeconds > kSilenceSeconds)
            running = false;
    }

    return running;
}
}
