#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace oska::glimmora
{
// The MIDI listening filter: with channel 0 every channel passes, with 1..16 only
// that channel; system messages always pass; program changes are dropped when
// programChanges is off; empty events are dropped. Returns false, touching nothing,
// when the filter lets everything through (channel 0 with program changes on);
// otherwise the passing events, in order, replace scratch's contents. Never
// allocates while scratch has room.
bool filterListening (const juce::MidiBuffer& midi, juce::MidiBuffer& scratch, int channel,
                      bool programChanges) noexcept;
}
