/*
 * Counts heap allocations inside processBlock and requires none once prepareToPlay has run, for a
 * standalone and a host processor at several block sizes. allocationsOfBlocks feeds noise and a
 * fixed set of MIDI events and sums the counts. A last test makes one allocation on purpose, since
 * a counter that saw nothing would let the first test pass. Both tests skip where counting is
 * unavailable.
 */
#include "ProcessorRig.h"
#include "common/AllocationCounter.h"

#include <gtest/gtest.h>


namespace
{
void fill (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, (random.nextFloat() * 2.0f - 1.0f) * 0.5f);
}

// Blocks with sound, notes, controllers, clock and a MIDI learn of nothing: the road in
// normal use.
int allocationsOfBlocks (OskaGlimmoraProcessor& processor, int blockSize, int blocks)
{
    juce::Random random (3);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    juce::uint8 sysex[100] = {};
    sysex[0] = 0xF0;
    sysex[99] = 0xF7;

    int total = 0;
    for (int b = 0; b < blocks; ++b)
    {
        fill (buffer, random);
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (10, 36, 0.9f), 0);
        // The remainder keeps the controller value within MIDI's 0 to 127 for any number of
        // blocks.
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, b % 128), blockSize / 2);
        midi.addEvent (juce::MidiMessage::midiClock(), blockSize - 1);
        midi.addEvent (sysex, (int) sizeof (sysex), 1);
        {
            // The counter lives only around processBlock, so what filling the buffers allocates
            // stays out of the sum.
            const oska::test::CountAllocations allocations;
            processor.processBlock (buffer, midi);
            total += allocations.count();
        }
    }
    return total;
}
}

TEST (ProcessorAllocation, TheBlockRoadAllocatesNothingAfterPrepare)
{
    if (! oska::test::CountAllocations::available())
        GTEST_SKIP() << "allocations are not counted under a sanitizer";

    for (bool standalone : { true, false })
    {
        auto processor = makeProcessor (standalone);
        probe (*processor).getSync ().setStart (1);
        processor->getMidiSettings().setReceiveChannel (standalone ? 0 : 10);   // the filter runs in one of them
        setRow (*processor, 138, 1.0f);   // LFO 1 on
        setRow (*processor, 126, 1.0f);   // VAIVÉN on
        for (int block : { 64, 150, 512, 2048 })
        {
            // The same processor is prepared again for a larger block, so buffers must grow here
            // and not in the blocks that follow.
            processor->prepareToPlay (48000.0, block);
            EXPECT_EQ (allocationsOfBlocks (*processor, block, 50), 0)
                << (standalone ? "standalone" : "host") << ", blocks of " << block;
        }
    }
}

TEST (ProcessorAllocation, TheCounterSeesAnAllocation)
{
    if (! oska::test::CountAllocations::available())
        GTEST_SKIP() << "allocations are not counted under a sanitizer";

    const oska::test::CountAllocations allocations;
    auto* p = new int[64];
    asm volatile ("" : : "g"(p) : "memory");   // the allocation may not be elided
    delete[] p;
    EXPECT_EQ (allocations.count(), 1);
}
