/*
 * Writes each output sample into a ring and replaces it with one stored earlier. prepare must come
 * first, because with an empty ring process leaves the sound undelayed. After that, setDelay or
 * follow chooses how far back process reads, and process runs down the fade that follow starts.
 */
#include "glimmora/engine/OutputDelay.h"

#include <cmath>

namespace oska::glimmora
{
void OutputDelay::prepare (int channels, double sampleRate, int blockSize)
{
    const int wantedChannels = std::max (1, channels);
    // At 48000 Hz with blocks of 512 this is 512 + 4800 + 1 = 5313 samples, so the longest delay
    // applied is 5312.
    const int wantedLength = std::max (0, blockSize) + (int) (0.1 * sampleRate) + 1;

    if (line.getNumChannels() != wantedChannels || line.getNumSamples() != wantedLength)
        line.setSize (wantedChannels, wantedLength);

    if (! line.hasBeenCleared())
        line.clear();

    write = 0;
    fadeLeft = 0;
    fadeSamples = std::max (1, (int) (0.01 * sampleRate));
}

void OutputDelay::setDelay (int samples) noexcept
{
    // No crossfade follows, so no earlier delay may keep a shorter line from applying it.
    delay = samples;
    previous = samples;
}

void OutputDelay::follow (int reportedLatency) noexcept
{
    if (reportedLatency == delay)
        return;

    previous = delay;
    delay = reportedLatency;
    fadeLeft = fadeSamples;
}

void OutputDelay::process (juce::AudioBuffer<float>& buffer, int outputChannels) noexcept
{
    const int length = line.getNumSamples();
    const int n = buffer.getNumSamples();

    if (length <= std::max (previous, delay) || n <= 0 || delay < 0 || previous < 0)
        return;

    const int channels = std::min ({ buffer.getNumChannels(), outputChannels, line.getNumChannels() });

    for (int i = 0; i < n; ++i)
    {
        // The old delay's weight is 1 when fadeLeft equals fadeSamples and 0.5 halfway down.
        const float g = fadeLeft > 0
                            ? 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * (float) fadeLeft
                                                      / (float) fadeSamples)
                            : 0.0f;
        const int r1 = (write + length - delay) % length;
        const int r0 = (write + length - previous) % length;

        for (int k = 0; k < channels; ++k)
        {
            float* samples = buffer.getWritePointer (k);
            float* delayed = line.getWritePointer (k);
            // Stored before the reads, so a delay of 0 returns this very sample and the in-place
            // write loses nothing.
            delayed[write] = samples[i];
            samples[i] = g == 0.0f ? delayed[r1] : g * delayed[r0] + (1.0f - g) * delayed[r1];
        }

        if (fadeLeft > 0)
            --fadeLeft;

        write = (write + 1) % length;
    }
}
}
