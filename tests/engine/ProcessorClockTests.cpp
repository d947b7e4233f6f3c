/*
 * Checks the road from MIDI clock messages to the transport's tempo, position and playing state,
 * first through whole processor blocks and then on the clock reader alone with random bytes. run()
 * builds the clock messages from the processor's own sample counter, so several calls in a row
 * continue one stream of ticks. The results are read back through probe() after the blocks have
 * run, and the transport seen then is the one of the last block. There are 24 ticks to a beat, so
 * a count of ticks divided by 24 gives beats.
 */
#include "ProcessorRig.h"

#include "glimmora/engine/MidiClock.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;

namespace
{
constexpr double kRate = 48000.0;

// A standalone processor following the MIDI clock, prepared at 48 kHz.
std::unique_ptr<OskaGlimmoraProcessor> clockedProcessor()
{
    auto processor = makeProcessor (true);
    probe (*processor).getSync ().setStart (1);
    processor->prepareToPlay (kRate, 512);
    return processor;
}

// Runs `blocks` blocks of 512 samples, with a clock message wherever the running
// sample count crosses a multiple of `interval` seconds (when interval > 0) and the
// given messages at the start of the first block.
void run (OskaGlimmoraProcessor& processor, int blocks, double interval,
          std::initializer_list<juce::MidiMessage> first = {})
{
    juce::AudioBuffer<float> buffer (2, 512);
    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();
        juce::MidiBuffer midi;
        if (b == 0)
            for (const auto& message : first)
                midi.addEvent (message, 0);

        if (interval > 0.0)
        {
            const auto start = probe (processor).getSampleCounter ();
            const double period = interval * kRate;
            // The first tick at or after the block's start, found from the absolute count. With a
            // period of 1000 and a start of 512 that is tick 1, at offset 488; from 1024 it would
            // be tick 2 at 2000, beyond the block's end at 1536, so no message is added.
            for (auto tick = (int64_t) std::ceil ((double) start / period);
                 (double) tick * period < (double) (start + 512); ++tick)
                midi.addEvent (juce::MidiMessage::midiClock(),
                               (int) ((int64_t) std::llround ((double) tick * period) - start) % 512);
        }
        processor.processBlock (buffer, midi);
    }
}
}

TEST (ProcessorClock, FollowsAClockAt120BeatsAMinute)
{
    auto processor = clockedProcessor();
    // 0.0208333 s is 999.9984 samples; 24 of them last just under half a second, hence 120 BPM.
    run (*processor, 200, 0.0208333, { juce::MidiMessage::midiStart() });

    const auto& transport = probe (*processor).getLastTransport ();
    EXPECT_NEAR (transport.tempo, 120.0, 0.05);
    EXPECT_TRUE (transport.playing);
    EXPECT_TRUE (transport.outsidePosition);
    EXPECT_TRUE (processor->isPlaying());
    // 200 blocks of 512 samples are 2.133 s: about 4.27 beats.
    EXPECT_NEAR (transport.position, 200.0 * 512.0 / kRate * 2.0, 0.05);
}

TEST (ProcessorClock, ASteadyClockGivesAPositionThatGrowsEvenly)
{
    // 120 BPM at 48 kHz: a clock message every 1000 samples from sample 0, in blocks
    // of 512, so most ticks fall inside a block. Each block starts at the position the
    // last tick and the time since it give, also where that tick lies ahead of the
    // block's start: one straight line, (1 + samples / 1000) / 24 beats.
    auto processor = clockedProcessor();
    run (*processor, 1, 1000.0 / kRate, { juce::MidiMessage::midiStart() });
    for (int block = 1; block < 100; ++block)
    {
        // Read before the block runs, because the position is that of the block's start. At 512
        // one tick has been counted and 512 of 1000 samples have passed, so 1.512 / 24 beats are
        // expected.
        const auto start = probe (*processor).getSampleCounter ();
        run (*processor, 1, 1000.0 / kRate);
        ASSERT_NEAR (probe (*processor).getLastTransport ().position, (1.0 + (double) start / 1000.0) / 24.0, 1e-9)
            << "block " << block;
    }
}

TEST (ProcessorClock, SettlesOnANewTempoAndIgnoresSlowTicks)
{
    auto processor = clockedProcessor();
    // 24 ticks of 25 ms make a beat of 0.6 s.
    run (*processor, 400, 0.025, { juce::MidiMessage::midiStart() });    // 100 BPM
    EXPECT_NEAR (probe (*processor).getLastTransport ().tempo, 100.0, 0.1);

    // Ticks 300 ms apart count but do not move the tempo.
    run (*processor, 200, 0.3);
    // At 300 ms a tick the tempo would be 8.3 BPM. The 2.13 s of blocks hold seven such ticks,
    // none far enough apart to lose the clock.
    EXPECT_NEAR (probe (*processor).getLastTransport ().tempo, 100.0, 0.1);
}

TEST (ProcessorClock, SongPositionPointerSetsTheTicks)
{
    auto processor = clockedProcessor();
    // 16 sixteenth notes: 96 ticks, 4 beats; stopped, so no fraction is added.
    const juce::MidiMessage pointer = juce::MidiMessage::songPositionPointer (16);
    // The pointer follows the clock message in the same sample, so the count ends on the pointer's
    // own 96 and not on one tick more.
    run (*processor, 1, 0.0, { juce::MidiMessage::midiClock(), pointer });
    EXPECT_EQ (probe (*processor).getMidiClock ().ticks(), 96);
    EXPECT_DOUBLE_EQ (probe (*processor).getLastTransport ().position, 4.0);
    EXPECT_FALSE (probe (*processor).getLastTransport ().playing);

    run (*processor, 1, 0.0, { juce::MidiMessage::midiContinue() });
    EXPECT_TRUE (probe (*processor).getLastTransport ().playing);
}

TEST (ProcessorClock, IsLostAfterTwoSecondsWithoutAMessage)
{
    auto processor = clockedProcessor();
    // Set apart from the clock's 100, so the return to the knob shows in the tempo.
    setRow (*processor, 133, 90.0f);   // TEMPO
    run (*processor, 400, 0.025, { juce::MidiMessage::midiStart() });
    ASSERT_NEAR (probe (*processor).getLastTransport ().tempo, 100.0, 0.1);
    const double stoppedAt = probe (*processor).getLastTransport ().position;

    run (*processor, 200, 0.0);   // 2.13 s of silence
    EXPECT_FALSE (probe (*processor).getMidiClock ().present());
    EXPECT_NEAR (probe (*processor).getLastTransport ().tempo, 90.0, 1e-4);
    EXPECT_TRUE (probe (*processor).getLastTransport ().playing);          // playing keeps its state
    // The last tick fell at sample 204000, before the last measured block's start at 204288, so
    // without another only the rest of that tick can be added.
    EXPECT_LE (probe (*processor).getLastTransport ().position, stoppedAt + 1.0 / 24.0);
}

TEST (ProcessorClock, OnlyTheStandaloneByClockReadsTheClock)
{
    auto host = makeProcessor (false);
    probe (*host).getSync ().setStart (1);
    host->prepareToPlay (kRate, 512);
    run (*host, 10, 0.0208333, { juce::MidiMessage::midiStart() });
    EXPECT_FALSE (probe (*host).getMidiClock ().present());

    auto byHand = makeProcessor (true);
    // Sync start is left as it comes, which here means the clock is not followed: the transport
    // plays by itself until paused.
    byHand->prepareToPlay (kRate, 512);
    run (*byHand, 10, 0.0208333, { juce::MidiMessage::midiStart() });
    EXPECT_FALSE (probe (*byHand).getMidiClock ().present());
    EXPECT_FALSE (probe (*byHand).getLastTransport ().outsidePosition);
    EXPECT_TRUE (probe (*byHand).getLastTransport ().playing);
    byHand->setPaused (true);
    run (*byHand, 1, 0.0);
    EXPECT_FALSE (probe (*byHand).getLastTransport ().playing);
}

TEST (MidiClockBytes, AnyBytesKeepTheTicksCountingAndThePositionBelowTheNextTick)
{
    MidiClock clock;
    juce::Random random (7);
    int64_t counter = 0;
    int64_t lastTicks = 0;

    const juce::uint8 start[] = { 0xFA };
    juce::MidiBuffer first;
    first.addEvent (start, 1, 0);
    clock.read (first, counter, kRate);

    for (int block = 0; block < 2000; ++block)
    {
        juce::MidiBuffer midi;
        // Running status, sysex, lone data bytes, truncated pointers, clock storms,
        // positions outside the block.
        for (int e = 0; e < 40; ++e)
        {
            juce::uint8 bytes[8];
            const int size = 1 + random.nextInt (8);
            for (auto& b : bytes)
                b = (juce::uint8) random.nextInt (256);
            if (random.nextInt (3) == 0)
                bytes[0] = 0xF8;
            // A start or a song position would set the count back and break the check that ticks
            // never fall, so both become clock messages.
            if (bytes[0] == 0xF2 || bytes[0] == 0xFA)
                bytes[0] = 0xF8;   // jumps are the clock's own, tested above
            midi.addEvent (bytes, size, random.nextInt (700) - 100);
        }
        // A song position pointer needs two data bytes; with one it must be ignored, or the count
        // would jump to a position of its own.
        const juce::uint8 truncated[] = { 0xF2, 0x10 };
        midi.addEvent (truncated, 2, 3);
        clock.read (midi, counter, kRate);

        // Asked at the block's start, though ticks read from it may lie later; even so the
        // position has to stay below the next tick.
        const double position = clock.position (counter, kRate);
        ASSERT_GE (clock.ticks(), lastTicks) << "block " << block;
        ASSERT_TRUE (std::isfinite (position)) << "block " << block;
        ASSERT_LT (position, (double) (clock.ticks() + 1) / 24.0) << "block " << block;
        ASSERT_TRUE (std::isfinite (clock.tempo()));
        ASSERT_GE (clock.tempo(), 20.0);
        ASSERT_LE (clock.tempo(), 400.0);
        lastTicks = clock.ticks();
        counter += 512;
    }
}

TEST (MidiClockBytes, PositionStaysWithinTheCurrentTick)
{
    MidiClock clock;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::midiStart(), 0);
    midi.addEvent (juce::MidiMessage::midiClock(), 0);
    clock.read (midi, 0, kRate);
    ASSERT_EQ (clock.ticks(), 1);

    // 5000 samples would be five ticks at 120 BPM; the position still waits below the second tick
    // until it arrives.
    for (int64_t at : { 0, 200, 900, 999, 5000 })
    {
        const double position = clock.position (at, kRate);
        EXPECT_GE (position, 1.0 / 24.0);
        EXPECT_LT (position, 2.0 / 24.0);
    }
}

TEST (ProcessorClock, RandomMidiNeverBreaksTheRoad)
{
    for (bool standalone : { true, false })
    {
        auto processor = makeProcessor (standalone);
        probe (*processor).getSync ().setStart (1);
        processor->getMidiSettings().setReceiveChannel (standalone ? 0 : 5);
        processor->getMidiSettings().setProgramChange (standalone);
        processor->prepareToPlay (kRate, 256);

        juce::Random random (standalone ? 21 : 22);
        juce::AudioBuffer<float> buffer (2, 256);
        for (int block = 0; block < 600; ++block)
        {
            buffer.clear();
            juce::MidiBuffer midi;
            for (int e = 0; e < 30; ++e)
            {
                juce::uint8 bytes[16];
                for (auto& b : bytes)
                    b = (juce::uint8) random.nextInt (256);
                if (e % 7 == 0)
                {
                    bytes[0] = 0xF0;   // a sysex, closed
                    bytes[15] = 0xF7;
                    for (int i = 1; i < 15; ++i)
                        bytes[i] &= 0x7F;
                }
                midi.addEvent (bytes, 16, random.nextInt (256));
            }
            for (int tick = 0; tick < 40; ++tick)   // a clock storm
                midi.addEvent (juce::MidiMessage::midiClock(), tick);
            processor->processBlock (buffer, midi);

            const auto& t = probe (*processor).getLastTransport ();
            // The processor takes the incoming events out of the buffer, whatever they were.
            ASSERT_TRUE (midi.isEmpty());
            ASSERT_TRUE (std::isfinite (t.tempo) && std::isfinite (t.position));
            ASSERT_GT (t.tempo, 1.0);
            if (standalone)
            {
                // 400 is the clock's upper bound, so it is checked only where the clock is
                // followed.
                ASSERT_LE (t.tempo, 400.0);
            }
        }
        // 600 blocks of 256 samples: the counter moved by whole blocks whatever the MIDI held.
        EXPECT_EQ (probe (*processor).getSampleCounter (), 600 * 256);
    }
}
