#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

namespace oska::glimmora::media
{
// The platform side of reading a picture: everything that knows a file format. The
// rules of the read (limits, texts) live in MediaReader and hold for any decoder.
class PictureDecoder
{
public:
    virtual ~PictureDecoder() = default;

    // Opens the file and makes its first image with the file's orientation applied and
    // its long side reduced to at most maxLongSide (never enlarged). False when the
    // file holds no image this decoder can read.
    virtual bool open (const juce::File& file, int maxLongSide) = 0;

    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;

    // Asked while a long decode runs; when it says stop, the decode gives up and open
    // returns false. Set before open; may be empty.
    void setShouldStop (std::function<bool()> query) { shouldStop = std::move (query); }

    // The most pixels a picture may claim before anything is decoded: more than the
    // instrument can use, little enough that decoding can't take the machine's memory.
    // Pictures that shrink while they load may claim up to 2^29 (a 20000 x 20000 scan
    // reads); a bitmap, decoded whole at its size, up to 100 megapixels; a GIF, whose
    // frames are drawn on a canvas grown to hold every one of them, 32 megapixels.
    static constexpr long long maxPixels = 1ll << 29;
    static constexpr long long maxWholeFramePixels = 100000000;
    static constexpr long long maxGifCanvasPixels = 32000000;
    static constexpr int maxSide = 32768;
    static bool isSizeUsable (long long width, long long height, long long pixels = maxPixels) noexcept
    {
        return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= pixels;
    }

    // Writes the image into an ARGB picture of getWidth() x getHeight() (premultiplied,
    // blue-green-red-alpha in memory). False when it cannot.
    virtual bool drawInto (juce::Image& destination) = 0;

protected:
    bool stopRequested() const { return shouldStop && shouldStop(); }

    std::function<bool()> shouldStop;
};

// The platform side of reading a video: the first video track of a file, decoded in
// presentation order from time 0.
class VideoDecoder
{
public:
    enum class OpenResult { opened, noVideoTrack, unreadable };
    enum class Status { idle, reading, completed, failed, cancelled };

    virtual ~VideoDecoder() = default;

    virtual OpenResult open (const juce::File& file) = 0;

    // The track's length in seconds: 0 or not finite when the file does not say.
    virtual double getDuration() const = 0;

    // The track's nominal frames per second: 0 when the file does not say.
    virtual double getNominalFrameRate() const = 0;

    // The angle in degrees by which the track's frames are turned clockwise for display
    // (the angle of the track's display transform); 0 for none.
    virtual double getRotation() const = 0;

    // Starts decoding at time 0; samples from spanSeconds on are not delivered.
    // False when decoding cannot start.
    virtual bool start (double spanSeconds) = 0;

    virtual Status getStatus() const = 0;

    // Moves to the next sample: its presentation time in seconds from the start and
    // whether it carries a picture. False when no sample is left; getStatus() then
    // tells whether the track ended (completed) or reading broke down (failed).
    virtual bool nextSample (double& seconds, bool& hasPicture) = 0;

    // The coded size of the current sample's picture.
    virtual int getSampleWidth() const = 0;
    virtual int getSampleHeight() const = 0;

    // Scales the current sample's picture into destination (ARGB, premultiplied, of the
    // size wanted) with high-quality resampling, in one pass.
    virtual bool scaleInto (juce::Image& destination) = 0;

    // Stops reading; the status becomes cancelled.
    virtual void cancel() = 0;
};

// The decoders of this platform.
std::unique_ptr<PictureDecoder> makePictureDecoder();
std::unique_ptr<VideoDecoder> makeVideoDecoder();

// Turns source clockwise by the given number of quarter turns (1, 2 or 3) into
// destination, which must already have the turned size.
void rotateQuarterTurns (const juce::Image& source, juce::Image& destination, int quarterTurns);

// Encodes an opaque ARGB picture as a complete JPEG file of the given quality (0..1).
bool encodeJpeg (const juce::Image& picture, float quality, juce::MemoryBlock& jpeg);
}
