#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace oska::glimmora::media
{
// The platform half of the film recorder: an MPEG-4 file with an H.264 picture
// track and a stereo AAC sound track. The recorder keeps the timing rules, the
// rings and the texts; a writer only encodes and muxes what it is given.
//
// Opening runs in four stages so that the recorder can name the one that failed.
// Everything after `begin` runs on the film's own worker thread.
class FilmWriter
{
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr int kPictureBitRate = 16000000;
    static constexpr int kKeyFrameInterval = 60;
    static constexpr int kTimeScale = 60000;
    static constexpr int kSoundBitRate = 256000;
    static constexpr int kMaxSoundRate = 48000;

    virtual ~FilmWriter() = default;

    // Makes the container for the file. False: the file can't be written.
    virtual bool create (const juce::File& file) = 0;
    // Sets up the picture and the sound tracks (sound at min(48000, rate) Hz).
    virtual bool addTracks (double soundRate) = 0;
    // Sets up the conversion of interleaved float stereo at soundRate.
    virtual bool describeSound (double soundRate) = 0;
    // Writes the film's header; the timeline starts at 0.
    virtual bool begin() = 0;

    virtual bool canTakePicture() = 0;
    virtual bool canTakeSound() = 0;

    // One 1280 x 720 BGRA picture; firstRow is the top row of the upright
    // picture, rowStride the distance in bytes to the next row below it
    // (negative for bottom-up pictures). time is in 1/60000 s.
    virtual bool appendPicture (const std::uint8_t* firstRow, int rowStride, std::int64_t time) = 0;
    // Interleaved left/right float frames whose first frame plays at `seconds`.
    // A later time than the end of the previous stretch leaves a silent gap;
    // an earlier one overlaps and the overlapping frames are skipped.
    virtual bool appendSound (const float* interleaved, int frames, double seconds) = 0;

    // Flushes the encoders and writes the index. True when the film is complete.
    virtual bool finish() = 0;
    // Why an append or `finish` failed, in upper case; empty when nothing failed.
    virtual juce::String failure() const = 0;
    // Whether any picture or any sound reached the file.
    virtual bool wrotePicture() const = 0;
    virtual bool wroteSound() const = 0;
};

// The writer on FFmpeg's libraries: libx264 (High), FFmpeg's AAC encoder,
// libswscale for BGRA to 4:2:0 and libswresample for the sound.
std::unique_ptr<FilmWriter> makeFilmWriter();
}
