#pragma once

#include "glimmora/door/Frame.h"

namespace oska::glimmora
{
// The small sound analysis that only the frame uses: the waveform, the spectral
// tilt and the drive of THE MIX. Audio thread only; nothing here allocates.
class FrameAnalysis
{
public:
    static constexpr int kRingSize = 2048;
    static constexpr int kWaveSpan = 1024;    // the waveform shows the last 1024 samples, every 4th

    FrameAnalysis() noexcept;

    // The engine's sample rate (48000 when not positive); keeps the analysis state.
    void setSampleRate (double sampleRate) noexcept;

    // prepareToPlay: the waveform ring, the filters and the level average start over.
    void reset() noexcept;

    // Per sub-block where THE MIX is present: feeds its samples. A NaN or an infinity
    // in the sound must not stick: it reaches the ring as silence, and filters that it
    // made non-finite start over.
    void analyse (const float* mix, int numSamples) noexcept;

    // Per sub-block, with or without THE MIX: maxHitLevel is the largest of the eight
    // ears' hit levels (negative values count as 0). Two-second time constant.
    void updateLevelAverage (int numSamples, float maxHitLevel) noexcept;

    // Writes wave, tilt and drive into the frame (inside the frame lock).
    void writeInto (Frame& frame) const noexcept;

    float tilt() const noexcept;
    float drive() const noexcept;
    float levelAverage() const noexcept { return average; }

private:
    float ring[kRingSize];
    int w = 0;
    float sr = 48000.0f;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    float low = 0.0f, high = 0.0f;
    float msLow = 0.0f, msHigh = 0.0f, msAll = 0.0f;
    float average = 0.0f;
};
}
