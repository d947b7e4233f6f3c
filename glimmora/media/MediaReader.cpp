/*
 * Turns one file into one finished record: a picture as a single ARGB image, a video as a run of
 * JPEG frames from its first 30 seconds. readMedia turns away what is not a regular file, picks a
 * decoder by extension and hands over to readPicture or readVideo, which work only through the
 * decoder given. Both clear record first and set it as the last step, so a failure at any point
 * leaves it null with the reason in why. A video sample passes time selection, scaling, turning
 * and encoding before it is appended.
 */
#include "glimmora/media/MediaReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace oska::glimmora::media
{
namespace
{
    juce::Image makeFrameImage (int width, int height)
    {
        // The image is not cleared, so a frame has to be written over all of it before it is used.
        return juce::Image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    }

    // Keeps its image while the size stays, so that a video does not allocate per frame.
    void reuseImage (juce::Image& image, int width, int height)
    {
        if (! image.isValid() || image.getWidth() != width || image.getHeight() != height)
            image = makeFrameImage (width, height);
    }
}

int quarterTurnOf (double angleDegrees)
{
    // Rounding NaN or an infinity to an integer has no defined value, so such an angle means no
    // turn.
    if (! std::isfinite (angleDegrees))
        return 0;

    const auto angle = (long long) std::llround (angleDegrees);
    // The remainder keeps the sign of the angle: -90 stays -90, and adding 360 makes it 270.
    const int r = (int) (((angle % 360) + 360) % 360);
    if (r == 0 || r == 90 || r == 270)
        return r;
    // Any other angle ends here: 89.6 has been rounded to 90 and returned above, but 45 becomes
    // 180.
    return 180;
}

bool readPicture (const juce::File& file, PictureDecoder& decoder,
                  std::shared_ptr<const Media>& record, juce::String& why,
                  const std::function<bool()>& shouldStop)
{
    record.reset();
    static const juce::String kCantRead { "CAN'T READ THIS PICTURE" };

    decoder.setShouldStop (shouldStop);
    if (! decoder.open (file, ReadLimits::pictureLongSide))
    {
        // A failed open looks the same for a stop and for a bad file, so shouldStop is asked again
        // to tell them apart.
        why = shouldStop && shouldStop() ? juce::String ("STOPPED") : kCantRead;
        return false;
    }

    const int w = decoder.getWidth();
    const int h = decoder.getHeight();
    // The size limit is checked again on what the decoder reports, so the record keeps it
    // whichever decoder was given.
    if (w <= 0 || h <= 0 || std::max (w, h) > ReadLimits::pictureLongSide)
    {
        why = kCantRead;
        return false;
    }

    juce::Image picture (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    if (! picture.isValid() || ! decoder.drawInto (picture))
    {
        why = kCantRead;
        return false;
    }

    auto result = std::make_shared<Media>();
    result->kind = Media::kindPicture;
    result->path = file.getFullPathName();
    result->name = file.getFileNameWithoutExtension();
    result->picture = picture;
    result->fps = 24.0;
    result->seconds = 0.0;
    result->width = w;
    result->height = h;
    result->thumbnail = thumbnailOf (picture);
    record = std::move (result);
    why.clear();
    return true;
}

bool readVideo (const juce::File& file, VideoDecoder& decoder, const std::function<bool()>& shouldStop,
                std::shared_ptr<const Media>& record, juce::String& why)
{
    record.reset();
    static const juce::String kCantRead { "CAN'T READ THIS VIDEO" };

    switch (decoder.open (file))
    {
        case VideoDecoder::OpenResult::opened: break;
        case VideoDecoder::OpenResult::noVideoTrack: why = "NO PICTURE IN THIS VIDEO"; return false;
        case VideoDecoder::OpenResult::unreadable: why = kCantRead; return false;
    }

    const double duration = decoder.getDuration();
    // A missing, zero or non-finite duration counts as the full limit; a clip of 12 s keeps its
    // 12, one of 90 s is cut to 30.
    double span = (std::isfinite (duration) && duration > 0.0) ? duration : ReadLimits::videoSpan;
    span = std::min (span, ReadLimits::videoSpan);

    if (! decoder.start (span))
    {
        why = kCantRead;
        return false;
    }

    const int turn = quarterTurnOf (decoder.getRotation());
    const bool swapsSides = turn == 90 || turn == 270;

    const double nominal = decoder.getNominalFrameRate();
    // A nominal rate of 1 or less, or NaN, counts as unknown and gives 24. A rate of 15 stays 15,
    // and 60 becomes 24.
    const double fps = std::min (nominal > 1.0 ? nominal : ReadLimits::maxFps, ReadLimits::maxFps);

    auto result = std::make_shared<Media>();
    result->kind = Media::kindVideo;
    result->path = file.getFullPathName();
    result->name = file.getFileNameWithoutExtension();
    result->fps = fps;
    // The extra one is for the frame at time zero: 30 s at 24 frames per second reserves 721.
    result->frames.reserve ((size_t) std::ceil (span * fps) + 1);

    juce::Image scaled, turned;
    double next = 0.0;
    int sw = 0, sh = 0;

    while (decoder.getStatus() == VideoDecoder::Status::reading)
    {
        if (shouldStop && shouldStop())
        {
            decoder.cancel();
            why = "STOPPED";
            return false;
        }

        double t = 0.0;
        bool hasPicture = false;
        if (! decoder.nextSample (t, hasPicture))
            break;

        // Samples that come too early are dropped before any scaling is spent on them. The
        // tolerance lets a time rounded down to 0.041666 still count as 1/24.
        if (! hasPicture || t + ReadLimits::timeTolerance < next)
            continue;

        const int w = decoder.getSampleWidth();
        const int h = decoder.getSampleHeight();
        // Skipping here, or after a failed scale or encode, leaves next alone, so the following
        // sample can fill the same slot.
        if (w <= 0 || h <= 0)
            continue;

        // The first kept frame sets the record's size; a stream whose frames change size
        // has every later frame scaled to it, so that the record has one frame size.
        if (sw == 0)
        {
            // The width limit applies to the turned frame, while sw and sh are the sides before
            // the turn. A 1920 x 1080 sample turned by 90 has a width of 1080, so it is scaled to
            // 1518 x 854 and then turned to 854 x 1518.
            const int widthAfterTurn = swapsSides ? h : w;
            const double s = std::min (ReadLimits::frameWidth / (double) std::max (1, widthAfterTurn), 1.0);
            sw = std::max (ReadLimits::smallestSide, (int) std::round ((double) w * s));
            sh = std::max (ReadLimits::smallestSide, (int) std::round ((double) h * s));
        }

        reuseImage (scaled, sw, sh);
        if (! decoder.scaleInto (scaled))
            continue;

        const juce::Image* frame = &scaled;
        if (turn != 0)
        {
            if (swapsSides)
                reuseImage (turned, sh, sw);
            else
                reuseImage (turned, sw, sh);
            rotateQuarterTurns (scaled, turned, turn / 90);
            frame = &turned;
        }

        juce::MemoryBlock jpeg;
        if (! encodeJpeg (*frame, ReadLimits::jpegQuality, jpeg))
            continue;
        result->frames.push_back (std::move (jpeg));

        if (! result->thumbnail.isValid())
        {
            // The working images are reused for the next frames, so the thumbnail must own
            // its pixels even when the frame already has the thumbnail's size.
            auto thumb = thumbnailOf (*frame);
            result->thumbnail = (thumb == *frame) ? frame->createCopy() : thumb;
        }
        result->width = frame->getWidth();
        result->height = frame->getHeight();

        // next advances by one frame step, not to the sample's own time. At 60 samples per second
        // those at 0, 0.05 and 0.0833 are kept. After a gap next lags behind, and the samples that
        // follow are kept until it catches up.
        next += 1.0 / fps;
    }

    // A stream that fails midway still gives a record of the frames kept so far; the status
    // matters only when there are none.
    if (result->frames.empty())
    {
        why = decoder.getStatus() == VideoDecoder::Status::failed ? kCantRead
                                                                   : juce::String ("NO FRAMES IN THIS VIDEO");
        return false;
    }

    // The length follows from the kept frames and not from the file's duration: 48 frames at 24
    // make 2 seconds.
    result->seconds = (double) result->frames.size() / fps;
    record = std::move (result);
    why.clear();
    return true;
}

bool readMedia (const juce::File& file, const std::function<bool()>& shouldStop,
                std::shared_ptr<const Media>& record, juce::String& why)
{
    // Only a regular file is opened: opening a FIFO (or a device) waits for a writer that
    // may never come, and the reader thread with it.
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes. record is cleared here
    // because neither of the two reads is reached.
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
    {
        record.reset();
        why = isVideo (file) ? "CAN'T READ THIS VIDEO" : "CAN'T READ THIS PICTURE";
        return false;
    }

    if (isVideo (file))
    {
        auto decoder = makeVideoDecoder();
        return readVideo (file, *decoder, shouldStop, record, why);
    }

    auto decoder = makePictureDecoder();
    return readPicture (file, *decoder, record, why, shouldStop);
}
}
