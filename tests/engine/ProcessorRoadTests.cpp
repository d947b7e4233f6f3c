/*
 * Sends audio and MIDI through the processor block by block and checks what comes out and what is
 * left behind: delay, silence, emptied MIDI buffers, published frames and sample counters. The
 * usual path is to make a processor, choose a sync mode if the default tight one is not wanted,
 * call prepareToPlay and then process. Impulses and constant signals serve as input because a
 * delay or a fade can be read straight off the output. Inner state such as the engine's frame ring
 * is reached through probe.
 */
#include "ProcessorRig.h"

#include "glimmora/engine/ProcessorMidiFilter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace oska::glimmora;

namespace
{
// A fixed seed makes the noise the same on each run; the samples lie between -1 and 1.
void fillNoise (juce::AudioBuffer<float>& buffer, int seed)
{
    juce::Random random (seed);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
}

// Compares with exact zero, so even the faintest sample counts as sound; -1 means the channel is
// silent throughout.
int firstNonZero (const juce::AudioBuffer<float>& buffer, int channel)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (buffer.getSample (channel, i) != 0.0f)
            return i;
    return -1;
}

// Runs `total` samples of input through the processor in blocks of `block` and
// returns the output of channel 0.
std::vector<float> runThrough (OskaGlimmoraProcessor& processor, const std::vector<float>& input, int block)
{
    std::vector<float> output;
    juce::MidiBuffer midi;
    for (size_t start = 0; start < input.size(); start += (size_t) block)
    {
        // The last block is cut to what remains, so the output is as long as the input even when
        // the length is not a multiple of the block size.
        const int n = (int) std::min ((size_t) block, input.size() - start);
        juce::AudioBuffer<float> buffer (2, n);
        // Both channels get the same samples.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                buffer.setSample (c, i, input[start + (size_t) i]);
        processor.processBlock (buffer, midi);
        for (int i = 0; i < n; ++i)
            output.push_back (buffer.getSample (0, i));
    }
    return output;
}
}

TEST (ProcessorRoad, ABlockOf150SamplesRunsSubBlocksOf64And64And22)
{
    auto processor = makeProcessor (false);
    processor->setSyncMode (0);
    // At 8000 Hz a sub-block of 64 samples lasts 8 ms, more than the ring's slot
    // spacing, so every sub-block's frame keeps a slot of its own.
    processor->prepareToPlay (8000.0, 512);

    juce::AudioBuffer<float> buffer (2, 150);
    buffer.clear();
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);

    // One frame per sub-block, stamped by its first sample: three frames, the newest
    // 128 samples after the oldest.
    const auto& ring = probe (*processor).getEngine ().frameRing();
    // 150 = 64 + 64 + 22, with the sub-blocks starting at samples 0, 64 and 128. The last start
    // lies 128 / 8000 s = 16 ms after the first.
    ASSERT_EQ (ring.count(), 3);
    Frame newest, oldest;
    // A time far in the future picks the newest frame, one far in the past the oldest.
    ring.copyFrame (newest, 1e300);
    ring.copyFrame (oldest, -1e300);
    EXPECT_NEAR (newest.stamp - oldest.stamp, 128.0 * 1000.0 / 8000.0, 1e-6);
    // Both counters advance by the samples really processed, 150, not by three full sub-blocks of
    // 64, which would be 192.
    EXPECT_EQ (probe (*processor).getEngine ().getSampleClock(), 150);
    EXPECT_EQ (probe (*processor).getSampleCounter (), 150);
}

TEST (ProcessorRoad, AnEmptyBlockRunsNoSubBlockButRefreshesTheHeardValues)
{
    auto processor = makeProcessor (false);
    processor->prepareToPlay (48000.0, 512);
    setRow (*processor, 42, 0.8f);   // STRETCH

    juce::AudioBuffer<float> buffer (2, 0);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);

    // With no samples there is no frame and the counter stands still, yet the knob's new value is
    // heard.
    EXPECT_EQ (probe (*processor).getEngine ().frameRing().count(), 0);
    EXPECT_NEAR (processor->heard (42), 0.8f, 1e-6f);
    EXPECT_EQ (probe (*processor).getSampleCounter (), 0);
}

TEST (ProcessorRoad, TheStandaloneApplicationNeverSounds)
{
    auto processor = makeProcessor (true);
    processor->prepareToPlay (48000.0, 512);

    // The sizes cover a full block, an uneven split, exactly one sub-block and a single sample;
    // the size also seeds the noise.
    for (int block : { 512, 150, 64, 1 })
    {
        juce::AudioBuffer<float> buffer (2, block);
        fillNoise (buffer, block);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
        processor->processBlock (buffer, midi);

        EXPECT_EQ (firstNonZero (buffer, 0), -1);
        EXPECT_EQ (firstNonZero (buffer, 1), -1);
        EXPECT_TRUE (midi.isEmpty());
    }
    // The output is silent, but the input was still listened to.
    EXPECT_TRUE (processor->hasHeardSomething());
}

TEST (ProcessorRoad, TightLatencyInsideAHostDelaysTheOutputExactly)
{
    for (double rate : { 48000.0, 44100.0 })
    {
        auto processor = makeProcessor (false);
        processor->prepareToPlay (rate, 512);
        // 25 ms in samples: 1200 at 48000 Hz, 1103 at 44100 Hz.
        const int latency = (int) std::lround (0.025 * rate);
        EXPECT_EQ (processor->getLatencySamples(), latency);
        EXPECT_EQ (probe (*processor).getSync ().reportedLatency(), latency);

        std::vector<float> input (4096, 0.0f);
        input[0] = 1.0f;
        const auto output = runThrough (*processor, input, 512);
        // Exact comparison: the impulse must arrive whole on one sample, with no gain change and
        // no smearing. ASSERT ends the test at the first wrong sample instead of reporting
        // thousands.
        for (size_t i = 0; i < output.size(); ++i)
            ASSERT_EQ (output[i], i == (size_t) latency ? 1.0f : 0.0f) << "rate " << rate << " sample " << i;
    }
}

TEST (ProcessorRoad, LiveAndTheStandaloneKeepNoLatency)
{
    auto live = makeProcessor (false);
    live->setSyncMode (0);
    live->prepareToPlay (48000.0, 256);
    EXPECT_EQ (live->getLatencySamples(), 0);
    std::vector<float> input (1024, 0.0f);
    input[10] = 0.5f;
    // Without latency the output must equal the input sample for sample.
    EXPECT_EQ (runThrough (*live, input, 256), input);

    auto standalone = makeProcessor (true);
    // The standalone application stays in tight mode as well; its latency is 0 because of the
    // wrapper, not the mode.
    EXPECT_EQ (probe (*standalone).getSync ().mode(), 1);
    standalone->prepareToPlay (48000.0, 256);
    EXPECT_EQ (standalone->getLatencySamples(), 0);
    EXPECT_EQ (probe (*standalone).getSync ().reportedLatency(), 0);
}

TEST (ProcessorRoad, SwitchingFromTightToLiveCrossfadesOverTenMilliseconds)
{
    auto processor = makeProcessor (false);
    processor->prepareToPlay (48000.0, 480);

    std::vector<float> ones (48000, 1.0f);
    // One second of ones is far longer than the 1200-sample delay, so whatever the line gives back
    // next is 1.
    runThrough (*processor, ones, 480);   // the line is full of ones now

    processor->setSyncMode (0);
    // The reported latency drops at once, while the sound moves over gradually in the blocks that
    // follow.
    EXPECT_EQ (processor->getLatencySamples(), 0);

    // A constant input stays constant through the crossfade; a step shows its shape.
    std::vector<float> ramp (960);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 2.0f;
    const auto out = runThrough (*processor, ramp, 480);
    // Share of the old (1200-late, ones) signal falls from 1 to 0 over 480 samples.
    EXPECT_NEAR (out[0], 1.0f, 1e-4f);
    // Halfway through the fade: 0.5 * 1 + 0.5 * 2 = 1.5. The old path still gives ones for the
    // whole fade, because the new twos would need 1200 samples to come through it and the fade
    // lasts 480.
    EXPECT_NEAR (out[240], 1.5f, 1e-2f);
    EXPECT_FLOAT_EQ (out[480], 2.0f);
    EXPECT_FLOAT_EQ (out[959], 2.0f);
    // The fade may not dip on its way up; the small tolerance allows for float rounding.
    for (size_t i = 1; i < 480; ++i)
        ASSERT_GE (out[i], out[i - 1] - 1e-6f);
}

TEST (ProcessorRoad, BypassKeepsTheLatencyAndPublishesNoFrame)
{
    auto processor = makeProcessor (false);
    // The block is longer than the 1200-sample delay, so the impulse comes out within this one
    // call.
    processor->prepareToPlay (48000.0, 2048);
    juce::AudioBuffer<float> buffer (2, 2048);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    processor->processBlockBypassed (buffer, midi);

    // The impulse keeps its tight delay, so the track stays in line with the others when bypassed.
    // The note is removed from the buffer but does not count as heard.
    EXPECT_EQ (firstNonZero (buffer, 0), 1200);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_EQ (probe (*processor).getEngine ().frameRing().count(), 0);
    EXPECT_EQ (probe (*processor).getSampleCounter (), 0);
    EXPECT_FALSE (processor->hasHeardSomething());
}

TEST (ProcessorRoad, TheListeningFilterPassesTheChosenChannel)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::programChange (3, 5), 0);
    midi.addEvent (juce::MidiMessage::noteOn (3, 60, 0.8f), 1);
    midi.addEvent (juce::MidiMessage::noteOn (4, 61, 0.8f), 2);
    midi.addEvent (juce::MidiMessage::midiClock(), 3);
    midi.addEvent (juce::MidiMessage::programChange (4, 7), 4);
    const juce::uint8 empty[1] = { 0 };
    midi.addEvent (empty, 0, 5);

    // The events sit at different positions, so a list of positions tells which ones passed. A
    // lone -1 marks a false return, when the caller goes on using its own buffer.
    auto passing = [&midi] (int channel, bool programChanges)
    {
        juce::MidiBuffer scratch;
        scratch.addEvent (juce::MidiMessage::noteOn (9, 1, 1.0f), 0);   // stale contents go
        if (! filterListening (midi, scratch, channel, programChanges))
            return std::vector<int> { -1 };
        std::vector<int> positions;
        for (const auto event : scratch)
            positions.push_back (event.samplePosition);
        return positions;
    };

    EXPECT_EQ (passing (0, true), std::vector<int> { -1 });   // the buffer stays as given
    // Channel 0 listens to all channels, so just the program changes at 0 and 4 fall out. The
    // clock at 3 has no channel and passes in each filtered case; the empty event at 5 is in none
    // of the lists.
    EXPECT_EQ (passing (0, false), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (passing (3, false), (std::vector<int> { 1, 3 }));
    EXPECT_EQ (passing (3, true), (std::vector<int> { 0, 1, 3 }));
    EXPECT_EQ (passing (4, true), (std::vector<int> { 2, 3, 4 }));
}

TEST (ProcessorRoad, ANoteOnTheWrongChannelIsNotHeard)
{
    auto processor = makeProcessor (false);
    processor->prepareToPlay (48000.0, 512);
    processor->getMidiSettings().setReceiveChannel (3);

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (4, 60, 0.8f), 0);
    processor->processBlock (buffer, midi);
    EXPECT_FALSE (processor->hasHeardSomething());
    // The refused note is taken out of the buffer too, so the next event starts from an empty one.
    EXPECT_TRUE (midi.isEmpty());

    midi.addEvent (juce::MidiMessage::noteOn (3, 60, 0.8f), 0);
    processor->processBlock (buffer, midi);
    EXPECT_TRUE (processor->hasHeardSomething());
}
