#include "glimmora/engine/OutputDelay.h"

#include <gtest/gtest.h>

using oska::glimmora::OutputDelay;

namespace
{
juce::AudioBuffer<float> impulses (int channels, int n)
{
    juce::AudioBuffer<float> buffer (channels, n);
    buffer.clear();
    for (int c = 0; c < channels; ++c)
        buffer.setSample (c, 0, 1.0f + (float) c);
    return buffer;
}

int firstNonZero (const juce::AudioBuffer<float>& buffer, int channel)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (buffer.getSample (channel, i) != 0.0f)
            return i;
    return -1;
}
}

TEST (OutputDelay, DelaysOnlyTheChannelsItHas)
{
    OutputDelay delay;
    delay.prepare (2, 48000.0, 512);
    EXPECT_EQ (delay.length(), 512 + 4800 + 1);
    EXPECT_EQ (delay.fadeLength(), 480);
    delay.setDelay (100);

    auto buffer = impulses (4, 512);
    delay.process (buffer, 4);
    EXPECT_EQ (firstNonZero (buffer, 0), 100);
    EXPECT_EQ (firstNonZero (buffer, 1), 100);
    EXPECT_EQ (buffer.getSample (1, 100), 2.0f);
    EXPECT_EQ (firstNonZero (buffer, 2), 0);   // beyond the line's channels: unchanged
    EXPECT_EQ (firstNonZero (buffer, 3), 0);
}

TEST (OutputDelay, ADelayBeyondTheLineIsNotApplied)
{
    OutputDelay delay;
    delay.prepare (1, 48000.0, 64);
    delay.setDelay (delay.length());
    auto buffer = impulses (1, 64);
    delay.process (buffer, 1);
    EXPECT_EQ (firstNonZero (buffer, 0), 0);

    // An empty block leaves the line untouched.
    delay.setDelay (10);
    juce::AudioBuffer<float> empty (1, 0);
    delay.process (empty, 1);
    buffer = impulses (1, 64);
    delay.process (buffer, 1);
    EXPECT_EQ (firstNonZero (buffer, 0), 10);
}

TEST (OutputDelay, ALatencyChangeFadesWithARaisedCosine)
{
    OutputDelay delay;
    delay.prepare (1, 48000.0, 480);
    delay.setDelay (0);
    delay.follow (0);
    EXPECT_EQ (delay.fadeRemaining(), 0);   // no change, no fade

    delay.follow (240);
    EXPECT_EQ (delay.previousDelay(), 0);
    EXPECT_EQ (delay.delayInUse(), 240);
    EXPECT_EQ (delay.fadeRemaining(), 480);

    // A constant signal through the fade: the old path carries it from the start, the
    // new one only after 240 samples, so the output dips by the new path's share.
    juce::AudioBuffer<float> buffer (1, 480);
    for (int i = 0; i < 480; ++i)
        buffer.setSample (0, i, 1.0f);
    delay.process (buffer, 1);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), 1.0f);
    const float g = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * 360.0f / 480.0f);
    EXPECT_NEAR (buffer.getSample (0, 120), g, 1e-5f);
    EXPECT_EQ (delay.fadeRemaining(), 0);
}

TEST (OutputDelay, ALongerDelayFadedOutBeforeAPrepareNoLongerCounts)
{
    // TIGHT at 192 kHz, then LIVE: the 4800-sample delay is faded out. Prepared again
    // at 32 kHz (a line of 3265 samples) and TIGHT again, the new 800 samples apply.
    OutputDelay delay;
    delay.prepare (1, 192000.0, 512);
    delay.setDelay (4800);
    delay.follow (0);
    auto buffer = impulses (1, 4096);
    delay.process (buffer, 1);

    delay.prepare (1, 32000.0, 64);
    delay.setDelay (800);
    buffer = impulses (1, 1024);
    delay.process (buffer, 1);
    EXPECT_EQ (firstNonZero (buffer, 0), 800);
}
