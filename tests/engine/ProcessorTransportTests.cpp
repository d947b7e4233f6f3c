/*
 * Drives whole processor blocks and then reads back the transport, tempo and song position they
 * left behind. The tests cover the three sources of timing: a host's play head, incoming sound,
 * and the engine's own count when the transport is run by hand. Settings such as a new play head,
 * a pause or a return to bar 1 are made between blocks, and their effect is checked after the next
 * block has run.
 */
#include "ProcessorRig.h"

#include <gtest/gtest.h>

#include <optional>

using namespace oska::glimmora;

namespace
{
// A host's play head reporting what a test sets.
struct FakeHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    juce::Optional<PositionInfo> info;
};

// The sign flips on every sample, so the block peaks at exactly the given level and averages zero
// over an even length. The default level leaves it silent.
void runBlock (OskaGlimmoraProcessor& processor, float level = 0.0f, int n = 512)
{
    juce::AudioBuffer<float> buffer (2, n);
    buffer.clear();
    if (level != 0.0f)
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                buffer.setSample (c, i, (i % 2 == 0 ? level : -level));
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}
}

TEST (ProcessorTransport, InsideAHostThePlayHeadDecides)
{
    auto processor = makeProcessor (false);
    processor->prepareToPlay (48000.0, 512);

    // No play head: 120 BPM, position 0, 4 beats a bar, not playing.
    runBlock (*processor);
    auto t = probe (*processor).getLastTransport ();
    EXPECT_EQ (t.tempo, 120.0);
    EXPECT_EQ (t.position, 0.0);
    EXPECT_EQ (t.beatsPerBar, 4);
    EXPECT_FALSE (t.playing);
    EXPECT_TRUE (t.outsidePosition);

    FakeHead head;
    processor->setPlayHead (&head);
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (97.0);
    info.setPpqPosition (12.5);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 7, 8 });
    info.setIsPlaying (true);
    head.info = info;
    runBlock (*processor);
    t = probe (*processor).getLastTransport ();
    EXPECT_EQ (t.tempo, 97.0);
    EXPECT_EQ (t.position, 12.5);
    EXPECT_EQ (t.beatsPerBar, 7);
    EXPECT_TRUE (t.playing);
    EXPECT_NEAR (processor->getPadEngine()->getBeat(), 12.5, 1e-9);
    EXPECT_TRUE (processor->getPadEngine()->getHasPosition());

    // A tempo of 1 or less counts as 120; BACK TO BAR 1 is dropped inside a host.
    info.setBpm (0.5);
    // The head holds its own copy of the position, so the new tempo reaches the processor only
    // through this assignment.
    head.info = info;
    processor->returnToBarOne();
    runBlock (*processor);
    EXPECT_EQ (probe (*processor).getLastTransport ().tempo, 120.0);
    // 448 samples at 120 BPM are 448 * 2 / 48000 = 0.01867 beats, giving 12.51867. An obeyed
    // return to bar 1 would have left the position near 0 instead.
    EXPECT_NEAR (probe (*processor).getEngine ().getSongPosition(), 12.5 + 448.0 * 120.0 / 60.0 / 48000.0, 1e-9);
    // The head is declared after the processor and so is destroyed before it; detaching it keeps
    // the processor from holding a dangling pointer.
    processor->setPlayHead (nullptr);
}

TEST (ProcessorTransport, TheStandaloneStartsBySound)
{
    auto processor = makeProcessor (true);
    probe (*processor).getSync ().setStart (2);
    processor->prepareToPlay (48000.0, 512);

    runBlock (*processor);
    EXPECT_FALSE (processor->isPlaying());

    // The block after a loud one starts the transport at bar 1.
    runBlock (*processor, 0.0031f);
    runBlock (*processor, 0.0031f);
    EXPECT_TRUE (processor->isPlaying());
    EXPECT_FALSE (probe (*processor).getLastTransport ().outsidePosition);

    // At exactly 0.003 silence grows; after 4 s the transport stops.
    const int blocks = (int) std::ceil (4.0 * 48000.0 / 512.0) + 2;
    // 4 s are exactly 375 blocks of 512, and the two extra carry the run just past the limit.
    for (int b = 0; b < blocks; ++b)
        runBlock (*processor, 0.003f);
    EXPECT_FALSE (processor->isPlaying());
}

TEST (ProcessorTransport, ByHandTheEngineKeepsThePosition)
{
    auto processor = makeProcessor (true);
    setRow (*processor, 133, 120.0f);
    processor->prepareToPlay (48000.0, 480);
    for (int b = 0; b < 100; ++b)
        runBlock (*processor, 0.0f, 480);
    EXPECT_TRUE (processor->isPlaying());
    EXPECT_NEAR (probe (*processor).getEngine ().getSongPosition(), 2.0, 1e-5);   // 1 s at 120 BPM

    processor->setPaused (true);
    // These 24000 samples would add one beat, reaching 3.0, if the pause did not hold the
    // position.
    for (int b = 0; b < 50; ++b)
        runBlock (*processor, 0.0f, 480);
    EXPECT_FALSE (processor->isPlaying());
    EXPECT_NEAR (probe (*processor).getEngine ().getSongPosition(), 2.0, 1e-5);

    processor->setPaused (false);
    processor->returnToBarOne();
    runBlock (*processor, 0.0f, 480);
    // The return takes effect before the block is counted, so one block leaves 0.02 beats, neither
    // 0 nor 2.02.
    EXPECT_NEAR (probe (*processor).getEngine ().getSongPosition(), 480.0 * 2.0 / 48000.0, 1e-7);
}
