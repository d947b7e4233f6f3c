/*
 * Turns the incoming sound into the waveform, tilt and drive of a frame. analyse feeds a sample
 * ring, two one-pole low-passes and three running mean squares, while updateLevelAverage keeps a
 * separate smoothed hit level. tilt and drive derive their results from that state on demand, and
 * writeInto reads it without changing it. The members are plain and unlocked, so feeding and
 * reading belong on one thread.
 */
#include "glimmora/engine/FrameAnalysis.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace oska::glimmora
{
namespace
{
constexpr float kTwoPi = 6.283185307179586f;
}

FrameAnalysis::FrameAnalysis() noexcept
{
    std::fill (std::begin (ring), std::end (ring), 0.0f);
    setSampleRate (48000.0);
}

void FrameAnalysis::setSampleRate (double sampleRate) noexcept
{
    sr = sampleRate > 0.0 ? (float) sampleRate : 48000.0f;
    // Per-sample decay factors, so they must follow the rate: at 48000 Hz a is about 0.968 and b
    // about 0.675. c gives the mean squares a time constant of 1.5 seconds.
    a = std::exp (-kTwoPi * 250.0f / sr);
    b = std::exp (-kTwoPi * 3000.0f / sr);
    c = std::exp (-1.0f / (1.5f * sr));
}

void FrameAnalysis::reset() noexcept
{
    std::fill (std::begin (ring), std::end (ring), 0.0f);
    w = 0;
    low = high = 0.0f;
    msLow = msHigh = msAll = 0.0f;
    average = 0.0f;
}

void FrameAnalysis::analyse (const float* mix, int numSamples) noexcept
{
    if (mix == nullptr)
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        const float x = mix[i];
        ring[w] = std::isfinite (x) ? x : 0.0f;
        w = (w + 1) % kRingSize;

        low = a * low + (1.0f - a) * x;
        high = b * high + (1.0f - b) * x;   // the 3000 Hz low-pass; x - high is what lies above

        msLow = c * msLow + (1.0f - c) * low * low;
        const float above = x - high;
        msHigh = c * msHigh + (1.0f - c) * above * above;
        msAll = c * msAll + (1.0f - c) * x * x;
    }

    // One sum: any NaN or infinity in the filters makes it non-finite.
    if (! std::isfinite (low + high + msLow + msHigh + msAll))
        low = high = msLow = msHigh = msAll = 0.0f;
}

void FrameAnalysis::updateLevelAverage (int numSamples, float maxHitLevel) noexcept
{
    // The decay depends on the length, so two sub-blocks of 32 samples fade the average exactly as
    // much as one of 64.
    const float k = std::exp (-0.5f * (float) numSamples / sr);
    average = k * average + (1.0f - k) * std::max (0.0f, maxHitLevel);
    if (! std::isfinite (average))
        average = 0.0f;
}

float FrameAnalysis::tilt() const noexcept
{
    const float l = std::sqrt (msLow);
    const float h = std::sqrt (msHigh);
    // The upper band counts 2.5 times: l = 0.1 and h = 0.04 give a sum of 0.2 and a balanced tilt
    // of 0.5.
    const float sum = l + 2.5f * h;

    // Near silence has no meaningful ratio and reads as the middle; the negated test sends a NaN
    // there too.
    if (! (sum > 0.00001f))
        return 0.5f;

    return std::clamp (l / sum, 0.0f, 1.0f);
}

float FrameAnalysis::drive() const noexcept
{
    return std::clamp (1.5f * std::sqrt (msAll) + 0.8f * average, 0.0f, 1.0f);
}

void FrameAnalysis::writeInto (Frame& frame) const noexcept
{
    // w is the next slot to be written, so half a ring ahead equals 1024 samples back: w = 100
    // starts at 1124 and ends at 99.
    const int start = (w + kWaveSpan) % kRingSize;   // the oldest of the last 1024 samples
    // The floor avoids a division by zero and keeps quiet sound small: a peak of 0.01 is drawn at
    // 0.2 of full height.
    float peak = 0.05f;

    for (int i = 0; i < kWaveSpan; ++i)
        peak = std::max (peak, std::abs (ring[(start + i) % kRingSize]));

    for (int i = 0; i < Frame::kWavePoints; ++i)
        frame.wave[i] = ring[(start + 4 * i) % kRingSize] / peak;

    frame.tilt = tilt();
    frame.drive = drive();
}
}
