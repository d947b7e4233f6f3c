/*
 * Loads a sound file into a mono buffer at the wanted rate. The file is checked first, then the
 * header's values, and only then is the output filled sample by sample from pieces of 65536
 * frames. Any failure returns before the result is handed over.
 */
#include "glimmora/engine/FeedSound.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>

namespace oska::glimmora
{
namespace
{
constexpr double kSeconds = 120.0;
constexpr double kHighestRate = 768000.0;
constexpr int kMostChannels = 64;
constexpr int kPiece = 65536;

// Judged by what an open without waiting finds, so that a FIFO never blocks.
bool isSmallRegularFile (const juce::File& file)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {};
    // A directory can be opened for reading too, so the type is checked as well as the size.
    const bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= maxFeedFileBytes;
    ::close (fd);
    return ok;
}
}

bool loadFeedSound (const juce::File& file, double sampleRate, juce::AudioBuffer<float>& out)
{
    if (! isSmallRegularFile (file))
        return false;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    // The rate test is written as a negated range so that a NaN, which fails every comparison, is
    // turned down as well.
    if (reader == nullptr || ! (reader->sampleRate > 0.0 && reader->sampleRate <= kHighestRate)
        || reader->numChannels <= 0 || reader->numChannels > (unsigned int) kMostChannels)
        return false;

    const auto frames = std::min (reader->lengthInSamples, (juce::int64) (reader->sampleRate * kSeconds));
    if (frames <= 0)
        return false;

    const double rate = (sampleRate > 0.0 && sampleRate <= kHighestRate) ? sampleRate : 48000.0;
    const double ratio = reader->sampleRate / rate;
    // Ten seconds at 44100 Hz are 441000 frames; at 48000 Hz the ratio is 0.91875 and 480000
    // samples are wanted.
    const double wanted = (double) frames / ratio;
    if (! (wanted >= 1.0) || wanted > (double) std::numeric_limits<int>::max())
        return false;
    const int length = (int) wanted;

    const int channels = (int) reader->numChannels;
    juce::AudioBuffer<float> piece (channels, kPiece);
    juce::AudioBuffer<float> sound (1, length);
    float* feed = sound.getWritePointer (0);
    const float scale = 1.0f / (float) channels;
    juce::int64 pieceStart = 0, pieceEnd = 0;

    for (int i = 0; i < length; ++i)
    {
        // The file position never goes back as i grows, so one piece in memory is enough. The
        // limit keeps rounding from reaching past the last frame.
        const auto j = std::min ((juce::int64) ((double) i * ratio), frames - 1);
        // pieceEnd starts at 0, so the first sample already loads a piece. Each piece starts at
        // the frame needed now.
        if (j >= pieceEnd)
        {
            const auto n = (int) std::min ((juce::int64) kPiece, frames - j);
            if (! reader->read (&piece, 0, n, j, true, true))
                return false;
            pieceStart = j;
            pieceEnd = j + n;
        }

        const int k = (int) (j - pieceStart);
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum += piece.getSample (c, k);
        feed[i] = sum * scale;
    }

    // Reached only when every read succeeded, so a file that fails halfway leaves out as it was.
    out = std::move (sound);
    return true;
}
}
