#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace oska::glimmora
{
// The output delay line: holds the main output back by the reported latency so that
// inside a host the sound and its picture leave together. When the latency changes,
// a 10 ms raised-cosine crossfade carries the output from the old delay to the new
// one. A delay at or beyond the line's length is not applied (the output passes
// undelayed). prepare() allocates on the message thread; everything else runs on the
// audio thread without allocating.
class OutputDelay
{
public:
    // channels: the output channel count (at least 1 is kept); the line holds
    // block + int(0.1 x sr) + 1 samples. Clears the line, the write index and the fade.
    void prepare (int channels, double sampleRate, int blockSize);

    // Sets the delay at once, without a crossfade (prepareToPlay); the delay faded
    // out before is forgotten.
    void setDelay (int samples) noexcept;

    // Starts the crossfade when the reported latency differs from the delay in use.
    void follow (int reportedLatency) noexcept;

    // Delays the first min(buffer channels, outputChannels, line channels) channels in place.
    void process (juce::AudioBuffer<float>& buffer, int outputChannels) noexcept;

    int delayInUse() const noexcept { return delay; }
    int previousDelay() const noexcept { return previous; }
    int fadeRemaining() const noexcept { return fadeLeft; }
    int fadeLength() const noexcept { return fadeSamples; }
    int length() const noexcept { return line.getNumSamples(); }

private:
    juce::AudioBuffer<float> line;
    int write = 0;
    int delay = 0;
    int previous = 0;
    int fadeLeft = 0;
    int fadeSamples = 480;
};
}
