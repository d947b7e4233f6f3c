#include "glimmora/engine/MidiClock.h"

#include <algorithm>

namespace oska::glimmora
{
namespace
{
double rateOf (double sr) noexcept
{
    return sr > 0.0 ? sr : 48000.0;
}
}

void MidiClock::read (const juce::MidiBuffer& midi, int64_t sampleCounter, double sr) noexcept
{
    const double rate = rateOf (sr);

    for (const auto event : midi)
    {
        // A host may hand out positions outside the block; they count at its start.
        const int64_t time = sampleCounter + std::max (0, event.samplePosition);
        handle (event.data, event.numBytes, time, rate);
    }

    if (lastClockTime >= 0 && (double) (sampleCounter - lastClockTime) / rate > kLostSeconds)
        lastClockTime = -1;
}

void MidiClock::handle (const juce::uint8* data, int size, int64_t time, double rate) noexcept
{
    if (data == nullptr || size <= 0)
        return;

    switch (data[0])
    {
        case 0xF2:
            if (size >= 3)
                tickCount = ((int64_t) (data[2] & 0x7F) * 128 + (data[1] & 0x7F)) * 6;
            break;

        case 0xF8:
            if (lastClockTime >= 0)
            {
                const double dt = (double) (time - lastClockTime) / rate;
                if (dt > 0.0005 && dt < 0.25)
                    period += (dt - period) * 0.08;
            }
            // Sample time only moves forward, whatever order the events arrive in.
            lastClockTime = std::max (lastClockTime, time);
            if (isRunning)
                ++tickCount;
            break;

        case 0xFA: isRunning = true; tickCount = 0; break;
        case 0xFB: isRunning = true; break;
        case 0xFC: isRunning = false; break;
        default: break;
    }
}

double MidiClock::tempo() const noexcept
{
    return juce::jlimit (20.0, 400.0, 60.0 / (period * 24.0));
}

double MidiClock::position (int64_t sampleCounter, double sr) const noexcept
{
    // A tick that lies after sampleCounter (inside the block) gives a negative time
    // since it: the position then stands that much before the tick just counted.
    double fraction = 0.0;
    if (isRunning && present())
    {
        const double since = (double) (sampleCounter - lastClockTime) / rateOf (sr);
        fraction = std::min (since / period, 0.999);
    }
    return ((double) tickCount + fraction) / 24.0;
}
}
