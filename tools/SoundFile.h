#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

namespace oska::tools
{

// Reads any sound file JUCE's basic formats know (WAV, AIFF, FLAC, Ogg) as one
// mono signal, the mean of its channels, resampled to targetRate when that is
// above 0 and differs from the file's rate. Fills reason on failure.
bool readMono (const juce::File& file, double targetRate, std::vector<float>& out, double& rate, juce::String& reason);

} // namespace oska::tools
