#include "ProcessorRig.h"

#include <gtest/gtest.h>

#include <limits>

using namespace oska::glimmora;

namespace
{
constexpr int kStretch = 42, kColor = 59;

// A standalone processor playing by hand at 120 BPM, prepared at 48 kHz.
std::unique_ptr<OskaGlimmoraProcessor> playingProcessor()
{
    auto processor = makeProcessor (true);
    setRow (*processor, 133, 120.0f);
    return processor;
}

void lfo (OskaGlimmoraProcessor& processor, int k, int wave, int rate, int target, float depth)
{
    const int r0 = 138 + 5 * k;
    setRow (processor, r0, 1.0f);
    setRow (processor, r0 + 1, (float) wave);
    setRow (processor, r0 + 2, (float) rate);
    setRow (processor, r0 + 3, (float) target);
    setRow (processor, r0 + 4, depth);
}

// The heard value of a row after each of `blocks` blocks of 64 samples.
std::vector<float> heardOver (OskaGlimmoraProcessor& processor, int row, int blocks)
{
    processor.prepareToPlay (48000.0, 64);
    std::vector<float> values;
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        values.push_back (processor.heard (row));
    }
    return values;
}
}

TEST (ProcessorLfo, SwingsItsTargetAroundTheKnob)
{
    auto processor = playingProcessor();
    setRow (*processor, 0, 0.0f);              // CUT off: no step locks
    setRow (*processor, kStretch, 0.25f);
    lfo (*processor, 0, 0, 5, 0, 1.0f);        // SINE, 1/4 (one beat), STRETCH, depth 1
    const auto values = heardOver (*processor, kStretch, 750);   // 1 s: two cycles

    const auto [low, high] = std::minmax_element (values.begin(), values.end());
    EXPECT_NEAR (*low, 0.0f, 1e-6f);          // 0.25 - 0.5, clamped
    EXPECT_NEAR (*high, 0.75f, 1e-3f);
    EXPECT_NEAR (processor->getRawValue (kStretch), 0.25f, 1e-6f);   // the knob never moves
    EXPECT_NE (probe (*processor).getLfos ().valueOf (0), 0.0f);
}

TEST (ProcessorLfo, OpposedLfosOnOneTargetCancel)
{
    auto processor = playingProcessor();
    setRow (*processor, 0, 0.0f);
    setRow (*processor, kColor, 0.4f);
    lfo (*processor, 0, 2, 5, 12, 0.5f);       // SQUARE on COLOR
    lfo (*processor, 1, 2, 5, 12, -0.5f);      // the same, inverted
    for (float value : heardOver (*processor, kColor, 200))
        ASSERT_NEAR (value, 0.4f, 1e-6f);
}

TEST (ProcessorLfo, PausedByHandTheLfoStandsStill)
{
    auto processor = playingProcessor();
    setRow (*processor, 0, 0.0f);
    lfo (*processor, 0, 0, 5, 0, 1.0f);
    heardOver (*processor, kStretch, 100);
    processor->setPaused (true);
    const auto values = heardOver (*processor, kStretch, 200);
    for (float value : values)
        ASSERT_EQ (value, values.front());
}

TEST (ProcessorLocks, AStepLockWinsOverTheLfo)
{
    auto processor = playingProcessor();
    setRow (*processor, 0, 1.0f);              // CUT on
    setRow (*processor, 1, 6.0f);              // STEP 1/4: one step a beat
    setRow (*processor, 2, 4.0f);              // LENGTH 4
    lfo (*processor, 0, 0, 5, 0, 1.0f);

    auto table = probe (*processor).getLocks ().copy();
    table.steps[1][kStretch] = 0.9f;
    probe (*processor).getLocks ().replace (table);

    // Two seconds: four steps of 0.5 s; step 1 (the second) holds STRETCH at 0.9 exactly.
    const auto values = heardOver (*processor, kStretch, 1500);
    int locked = 0;
    for (size_t b = 0; b < values.size(); ++b)
    {
        const double seconds = (double) (b + 1) * 64.0 / 48000.0;
        const int step = (int) std::floor (seconds * 2.0 - 1e-9) % 4;
        const double within = std::fmod (seconds * 2.0, 1.0);
        if (within < 0.01 || within > 0.99)
            continue;   // the block straddles a step boundary
        if (step == 1)
        {
            ++locked;
            ASSERT_EQ (values[b], 0.9f) << b;
        }
        else
        {
            ASSERT_NE (values[b], 0.9f) << b;
        }
    }
    EXPECT_GT (locked, 100);
}

TEST (ProcessorLocks, TheEditedStepAndCutOffApplyNoLock)
{
    for (int variant = 0; variant < 2; ++variant)
    {
        auto processor = playingProcessor();
        setRow (*processor, kStretch, 0.2f);
        setRow (*processor, 0, variant == 0 ? 1.0f : 0.0f);
        auto table = probe (*processor).getLocks ().copy();
        for (auto& step : table.steps)
            step[kStretch] = 0.9f;
        probe (*processor).getLocks ().replace (table);
        if (variant == 0)
        {
            // STEP 4 BARS with LENGTH 1: the song stays on step 0 (index 0) throughout.
            setRow (*processor, 1, 10.0f);
            setRow (*processor, 2, 1.0f);
            probe (*processor).setLockEditStep (0);
        }
        for (float value : heardOver (*processor, kStretch, 100))
            ASSERT_NEAR (value, 0.2f, 1e-6f) << variant;
    }
}
