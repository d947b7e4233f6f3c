#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include "glimmora/engine/FeedSound.h"

using namespace oska::glimmora;

namespace
{
constexpr size_t kMidiBytes = 12296;
constexpr int kScratchBuffers = 11;
}

// Everything the audio thread needs before its first block. Message thread, with the
// audio callbacks stopped.
void OskaGlimmoraProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    filteredMidi.ensureSize (kMidiBytes);

    for (int row = 0; row < kRows; ++row)
        blockValues[(size_t) row] = rawValues[(size_t) row]->load (std::memory_order_relaxed);
    blockBase = blockValues;
    heardValues.reset (blockValues.data());

    const double sr = sampleRate > 0.0 ? sampleRate : 48000.0;
    engine.prepare (sr);   // analysers, running state and an empty frame ring

    blockCapacity = std::max (64, maximumBlockSize);
    sourceScratch.calloc ((size_t) kScratchBuffers * (size_t) blockCapacity);

    // The test sound replaces the main input in the standalone application; it is
    // made for the device's rate, so it is read again when the rate changes (a sound
    // that can no longer be read then goes, rather than play at the wrong speed). A
    // missing or unreadable file leaves the input in use.
    if (isStandalone() && (feed.getNumSamples() == 0 || feedRate != sr))
    {
        if (feedFile.isNotEmpty() && juce::File::isAbsolutePath (feedFile) && loadFeedSound (juce::File (feedFile), sr, feed))
            feedRate = sr;
        else
            feed.setSize (0, 0);
        feedPosition = 0;
    }

    outputDelay.prepare (getTotalNumOutputChannels(), sr, std::max (0, maximumBlockSize));

    const int latency = SyncSettings::latencyFor (sync.mode(), sr, isStandalone());
    outputDelay.setDelay (latency);
    sync.setReportedLatency (latency);
    setLatencySamples (latency);
}

void OskaGlimmoraProcessor::delayOutputs (juce::AudioBuffer<float>& buffer) noexcept
{
    outputDelay.process (buffer, getTotalNumOutputChannels());
}

// While the host bypasses the instrument the output keeps its latency; nothing else
// runs (no MIDI, no analysis, no frames, no film sound).
void OskaGlimmoraProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    outputDelay.follow (sync.reportedLatency());
    delayOutputs (buffer);

    if (! buffer.hasBeenCleared())
        for (int c = getTotalNumOutputChannels(); c < buffer.getNumChannels(); ++c)
            buffer.clear (c, 0, buffer.getNumSamples());

    if (isStandalone())
        buffer.clear();

    midi.clear();
}
