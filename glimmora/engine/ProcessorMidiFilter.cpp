/*
 * Copies the events that pass the channel and program-change tests into a second buffer, unless
 * nothing needs filtering.
 */
#include "glimmora/engine/ProcessorMidiFilter.h"

namespace oska::glimmora
{
bool filterListening (const juce::MidiBuffer& midi, juce::MidiBuffer& scratch, int channel,
                      bool programChanges) noexcept
{
    if (channel == 0 && programChanges)
        return false;

    scratch.clear();
    for (const auto event : midi)
    {
        if (event.numBytes <= 0 || event.data == nullptr)
            continue;

        const int status = event.data[0];
        if (status < 0xF0)
        {
            if (! programChanges && (status & 0xF0) == 0xC0)
                continue;
            // The low nibble counts channels from zero: status 0x92 gives 2 + 1 = 3, so it stays
            // when channel is 3.
            if (channel != 0 && (status & 0x0F) + 1 != channel)
                continue;
        }
        scratch.addEvent (event.data, event.numBytes, event.samplePosition);
    }
    return true;
}
}
