/*
 * Carries one audio block from parameters, MIDI and input channels to the engine and the output.
 * processBlock takes one snapshot of the parameters, settles MIDI and transport, then works in
 * short pieces: each starts from the same base values, adds LFOs and step locks, gathers mono
 * sources through takeSources and runs the engine. Delaying the output, feeding the film and
 * clearing the buffers come last, because they overwrite or reuse what the pieces read.
 */
#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include "glimmora/engine/FrameStamp.h"
#include "glimmora/engine/ProcessorMidiFilter.h"

using namespace oska::glimmora;

namespace
{
// A block of 150 samples runs as pieces of 64, 64 and 22.
constexpr int kSubBlock = 64;
// The system tap also fills the two buffers after this one, so sourceScratch needs room for eleven
// buffers of blockCapacity samples.
constexpr int kMixBuffer = 8;      // THE MIX from the feed or the system tap

float largestOf (const float* samples, int n) noexcept
{
    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, n);
    return std::max (std::abs (range.getStart()), std::abs (range.getEnd()));
}
}

void OskaGlimmoraProcessor::filterMidi (juce::MidiBuffer& midi) noexcept
{
    // The swap exchanges the two buffers instead of copying events back; filteredMidi then holds
    // the unfiltered ones.
    if (filterListening (midi, filteredMidi, midiSettings.receiveChannel(),
                         midiSettings.programChange()))
        midi.swapWith (filteredMidi);
}

void OskaGlimmoraProcessor::takeSources (Sources& sources, const juce::AudioBuffer<float>& buffer,
                                         int startSample, int len, double sr) noexcept
{
    for (auto& signal : sources.signal)
        signal = nullptr;

    // Leaves every source null, which processBlock reads as no signal.
    if (len > blockCapacity || sourceScratch == nullptr)
        return;

    const int buses = std::min (Sources::kCount, getBusCount (true));
    int firstChannel = 0;

    for (int i = 0; i < buses; ++i)
    {
        const auto* bus = getBus (true, i);
        const int channels = bus != nullptr && bus->isEnabled() ? bus->getNumberOfChannels() : 0;
        const int first = firstChannel;
        // Advances even when the bus is skipped below, so later buses still find their own
        // channels.
        firstChannel += channels;

        if (channels <= 0 || first + channels > buffer.getNumChannels())
            continue;

        float* mono = sourceScratch.get() + (size_t) i * (size_t) blockCapacity;
        juce::FloatVectorOperations::copy (mono, buffer.getReadPointer (first, startSample), len);
        for (int c = 1; c < channels; ++c)
            juce::FloatVectorOperations::add (mono, buffer.getReadPointer (first + c, startSample), len);
        // The mean, not the sum: 0.8 left and 0.4 right give 0.6.
        if (channels > 1)
            juce::FloatVectorOperations::multiply (mono, 1.0f / (float) channels, len);

        sources.signal[i] = mono;

        // Once the flag is set, the peak is no longer searched for here.
        if (i == 0 && ! somethingHeard.load (std::memory_order_relaxed) && largestOf (mono, len) > 0.0001f)
            somethingHeard.store (true, std::memory_order_relaxed);
    }

    bool feedGaveFilmSound = false;
    const int feedLength = feed.getNumSamples();
    if (feedLength > 0)
    {
        float* mix = sourceScratch.get() + (size_t) kMixBuffer * (size_t) blockCapacity;
        const float* file = feed.getReadPointer (0);
        for (int s = 0; s < len; ++s)
        {
            mix[s] = file[feedPosition];
            if (++feedPosition >= feedLength)
                feedPosition = 0;
        }
        sources.signal[0] = mix;
        somethingHeard.store (true, std::memory_order_relaxed);

        if (recorder.isRecording())
        {
            const float* both[2] = { mix, mix };
            recorder.pushAudio (both, 2, len);
            feedGaveFilmSound = true;
            filmSoundGiven = true;
        }
    }

    // The system's sound wins over the feed and the main input.
    if (systemTap.isRunning())
    {
        float* mono = sourceScratch.get() + (size_t) kMixBuffer * (size_t) blockCapacity;
        float* left = mono + blockCapacity;
        float* right = left + blockCapacity;
        const float peak = systemTap.read (sr, len, mono, left, right);
        sources.signal[0] = mono;

        if (! somethingHeard.load (std::memory_order_relaxed) && peak > 0.0001f)
            somethingHeard.store (true, std::memory_order_relaxed);

        // The feed has already given the film these samples; a second push would add the same
        // stretch of time twice.
        if (! feedGaveFilmSound && recorder.isRecording())
        {
            const float* sides[2] = { left, right };
            recorder.pushAudio (sides, 2, len);
            filmSoundGiven = true;
        }
    }
}

void OskaGlimmoraProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Flushes denormals for the call and restores the previous mode on every way out.
    const juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();
    const double sr = getSampleRate() > 0.0 ? getSampleRate() : 48000.0;

    for (int row = 0; row < kRows; ++row)
        blockValues[(size_t) row] = rawValues[(size_t) row]->load (std::memory_order_relaxed);

    // Read before filterMidi, which may exchange the buffer's contents.
    if (isStandalone() && sync.start() == SyncSettings::midiClock)
        midiClock.read (midi, sampleCounter, sr);
    clockTempo.store (midiClock.present() ? (float) midiClock.tempo() : 0.0f, std::memory_order_relaxed);

    filterMidi (midi);

    if (midiMap != nullptr)
        midiMap->processMidi (midi);

    decideTransport (n, sr);

    vaiven.process (blockValues.data(), n, sr, transport, ferry.getCarries(), shores.exchange());

    // A note-on with velocity 0 means note-off in MIDI, so it does not count as something heard.
    for (const auto event : midi)
        if (event.numBytes >= 3 && (event.data[0] & 0xF0) == 0x90 && event.data[2] > 0)
        {
            somethingHeard.store (true, std::memory_order_relaxed);
            break;
        }

    lfos.prepare (blockValues);

    // Kept apart so that LFO and lock changes from one piece do not pile up in the next.
    blockBase = blockValues;

    outputDelay.follow (sync.reportedLatency());

    engine.setBlockStamp (blockStamp (juce::Time::getMillisecondCounterHiRes(), sync.reportedLatency(), n, sr, sync.nudge()));

    float runningPeak = 0.0f;
    Sources sources;
    filmSoundGiven = false;

    for (int startSample = 0; startSample < n; startSample += kSubBlock)
    {
        const int len = std::min (kSubBlock, n - startSample);
        blockValues = blockBase;
        lfos.apply (blockBase, blockValues, transport.beatsPerBar, rowParameters);
        applyStepLocks (startSample, sr);

        takeSources (sources, buffer, startSample, len, sr);

        if (sources.signal[0] != nullptr)
            runningPeak = std::max (runningPeak, largestOf (sources.signal[0], len));

        engine.process (blockValues, sources, len, transport, midi, startSample);

        if (transport.outsidePosition)
        {
            // At 120 BPM and 48000 Hz, 64 samples advance the LFOs by 64 x 120 / 60 / 48000, about
            // 0.0027 beats.
            if (transport.playing)
                lfos.advance ((double) len * transport.tempo / 60.0 / sr);
        }
        else
        {
            lfos.setBeatPosition (engine.getSongPosition());
        }
    }

    // These are the last piece's values, with its LFOs and locks applied.
    heardValues.store (blockValues.data(), juce::Time::getMillisecondCounter());

    // Works in place, so it has to wait until the loop has read the inputs from this same buffer.
    delayOutputs (buffer);

    // Channels past the outputs may still hold input sound.
    if (! buffer.hasBeenCleared())
        for (int c = getTotalNumOutputChannels(); c < buffer.getNumChannels(); ++c)
            buffer.clear (c, 0, n);

    // Stored only now, so that during the block inputPeak still describes the block before.
    inputPeak = runningPeak;
    sampleCounter += std::max (0, n);

    // Without the feed or the system's sound the film hears what passes the main output.
    if (! filmSoundGiven && n > 0 && recorder.isRecording())
    {
        // Pushed before the standalone clear below, which would otherwise leave the film silent.
        const int channels = std::min ({ 2, getTotalNumOutputChannels(), buffer.getNumChannels() });
        if (channels > 0)
            recorder.pushAudio (buffer.getArrayOfReadPointers(), channels, n);
    }

    // The standalone application never sounds.
    if (isStandalone())
        buffer.clear();

    midi.clear();
}
