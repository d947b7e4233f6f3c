#include "glimmora/engine/FeedSound.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace oska::glimmora
{
bool loadFeedSound (const juce::File& file, double sampleRate, juce::AudioBuffer<float>& out)
{
    if (! file.existsAsFile())
        return false;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->sampleRate <= 0.0 || reader->numChannels <= 0)
        return false;

    const auto frames = (int) std::min (reader->lengthInSamples, (juce::int64) (reader->sampleRate * 120.0));
    if (frames <= 0)
        return false;

    const int channels = (int) reader->numChannels;
    juce::AudioBuffer<float> sound (channels, frames);
    if (! reader->read (&sound, 0, frames, 0, true, true))
        return false;

    const double rate = sampleRate > 0.0 ? sampleRate : 48000.0;
    const double ratio = reader->sampleRate / rate;
    const int length = (int) ((double) frames / ratio);
    if (length <= 0)
        return false;

    out.setSize (1, length);
    float* feed = out.getWritePointer (0);
    const float scale = 1.0f / (float) channels;

    for (int i = 0; i < length; ++i)
    {
        const int j = std::min ((int) ((double) i * ratio), frames - 1);
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum += sound.getSample (c, j);
        feed[i] = sum * scale;
    }
    return true;
}
}
