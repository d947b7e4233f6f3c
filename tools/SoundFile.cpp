/*
 * Decodes the whole file into memory, averages its channels, then hands that signal over as it is
 * or resampled; out and rate are written only once decoding has succeeded.
 */
#include "tools/SoundFile.h"

namespace oska::tools
{

bool readMono (const juce::File& file, double targetRate, std::vector<float>& out, double& rate, juce::String& reason)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
    {
        reason = "CAN'T READ " + file.getFullPathName();
        return false;
    }

    const int channels = juce::jmax (1, (int) reader->numChannels);
    const auto length = (int) reader->lengthInSamples;
    // At least one sample is allocated, so a file of length 0 skips the read and succeeds with an
    // empty out.
    juce::AudioBuffer<float> buffer (channels, juce::jmax (1, length));
    buffer.clear();
    if (length > 0 && ! reader->read (&buffer, 0, length, 0, true, true))
    {
        reason = "CAN'T DECODE " + file.getFullPathName();
        return false;
    }

    std::vector<float> mono ((size_t) length);
    for (int c = 0; c < channels; ++c)
    {
        const float* src = buffer.getReadPointer (c);
        // Dividing before adding keeps the sum within the channels' own range: 1.0 and 0.5 give
        // 0.75.
        for (int i = 0; i < length; ++i)
            mono[(size_t) i] += src[i] / (float) channels;
    }

    rate = reader->sampleRate;
    // On this path rate stays the file's own, which callers need to turn samples into seconds.
    if (targetRate <= 0.0 || std::abs (targetRate - rate) < 1.0e-6 || length == 0)
    {
        out = std::move (mono);
        return true;
    }

    // Lagrange resampling; the input is padded with silence so the tail is read.
    const double ratio = rate / targetRate;
    // From 44100 to 22050 the ratio is 2, so 1001 samples become 500.
    const int outLength = (int) std::floor (length / ratio);
    mono.resize ((size_t) length + 16, 0.0f);
    out.assign ((size_t) outLength, 0.0f);
    juce::LagrangeInterpolator interpolator;
    interpolator.process (ratio, mono.data(), out.data(), outLength);
    rate = targetRate;
    return true;
}

} // namespace oska::tools
