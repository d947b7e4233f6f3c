/*
 * Decodes a bitmap through FFmpeg into one frame that is kept, then scales that frame into an ARGB
 * image on request. open checks the header, loads the file, decodes it as a single packet and
 * settles the output size; drawInto needs that to have succeeded and accepts only an image of
 * exactly that size. A failed open leaves no frame and zero sides, so drawInto then returns false.
 * isBitmap looks at the first two bytes on its own and depends on neither.
 */
#include "glimmora/media/PictureDecoderBmp.h"
#include "glimmora/media/DecoderSetup.h"
#include "glimmora/media/FfmpegScaler.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oska::glimmora::media
{
namespace
{
    int32_t readInt32 (const uint8_t* p)
    {
        // Built byte by byte, lowest first, so neither the host's byte order nor alignment
        // matters: 0C 00 00 00 gives 12. The unsigned casts keep the top byte's shift from
        // overflowing an int.
        return (int32_t) ((uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24));
    }
}

PictureDecoderBmp::~PictureDecoderBmp() = default;

bool PictureDecoderBmp::isBitmap (const juce::File& file)
{
    juce::FileInputStream in (file);
    char magic[2] = {};
    return in.openedOk() && in.read (magic, 2) == 2 && magic[0] == 'B' && magic[1] == 'M';
}

bool PictureDecoderBmp::open (const juce::File& file, int maxLongSide)
{
    setUpFfmpeg();
    frame.reset();
    width = height = 0;

    // The header's size is checked before the whole file is loaded, so a huge bitmap is
    // refused without reading it. An OS/2 1.x header (12 bytes) keeps its sides in 16 bits.
    {
        juce::FileInputStream in (file);
        // 26 bytes reach just to the end of the 32-bit height at offset 22; a shorter file is
        // refused.
        uint8_t header[26] = {};
        if (! in.openedOk() || in.read (header, (int) sizeof (header)) != (int) sizeof (header))
            return false;
        const bool os2 = readInt32 (header + 14) == 12;
        const int32_t w = os2 ? (int32_t) ((uint32_t) header[18] | ((uint32_t) header[19] << 8)) : readInt32 (header + 18);
        const int32_t h = os2 ? (int32_t) ((uint32_t) header[20] | ((uint32_t) header[21] << 8)) : readInt32 (header + 22);
        // A negative height is valid and means that the top row is stored first, so its absolute
        // value is checked. INT32_MIN is ruled out before that, as its absolute value does not fit
        // an int.
        if (w <= 0 || h == 0 || h == INT32_MIN || ! isSizeUsable (w, std::abs ((long long) h), maxWholeFramePixels)
            || av_image_check_size ((unsigned) w, (unsigned) std::abs (h), 0, nullptr) < 0)
            return false;
    }

    juce::MemoryBlock data;
    // A packet's size is an int and FFmpeg adds its padding on top, so the file has to leave room
    // for both.
    if (! file.loadFileAsData (data) || data.getSize() > (size_t) INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE)
        return false;

    const AVCodec* codec = avcodec_find_decoder (AV_CODEC_ID_BMP);
    CodecPtr context (codec != nullptr ? avcodec_alloc_context3 (codec) : nullptr);
    PacketPtr packet (av_packet_alloc());
    FramePtr decoded (av_frame_alloc());

    // Each step runs only when the ones before it succeeded; with no BMP codec the context stays
    // null and nothing is opened.
    bool ok = context != nullptr && packet != nullptr && decoded != nullptr
           && avcodec_open2 (context, codec, nullptr) == 0
           && av_new_packet (packet, (int) data.getSize()) == 0;

    if (ok)
    {
        // Only the file's bytes are copied, as av_new_packet has already added and zeroed the
        // padding behind them.
        std::memcpy (packet->data, data.getData(), data.getSize());
        ok = avcodec_send_packet (context, packet) == 0
          && avcodec_receive_frame (context, decoded) == 0
          && decoded->width > 0 && decoded->height > 0;
    }

    if (! ok)
        return false;

    // The member takes the frame over only after a full decode. Its pixel buffers are
    // reference-counted, so they outlive the codec context.
    frame.reset (decoded.release());
    const int longSide = std::max (frame->width, frame->height);
    if (longSide > maxLongSide)
    {
        // With a limit of 1920, 4000 x 3000 becomes 1920 x 1440; for 4000 x 1 the height would
        // round to 0 and is held at 1.
        const double s = (double) maxLongSide / (double) longSide;
        width = std::max (1, (int) std::lround (frame->width * s));
        height = std::max (1, (int) std::lround (frame->height * s));
    }
    else
    {
        width = frame->width;
        height = frame->height;
    }
    return true;
}

bool PictureDecoderBmp::drawInto (juce::Image& destination)
{
    if (frame == nullptr || destination.getWidth() != width || destination.getHeight() != height
        || destination.getFormat() != juce::Image::ARGB)
        return false;

    // The scaler is needed even when the size stays the same, because it also converts the frame's
    // pixel format to BGRA.
    const ScalerPtr scaler (sws_getContext (frame->width, frame->height, (AVPixelFormat) frame->format,
                                            width, height, AV_PIX_FMT_BGRA,
                                            SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
    if (scaler == nullptr)
        return false;

    juce::Image::BitmapData out (destination, juce::Image::BitmapData::writeOnly);
    uint8_t* planes[4] = { out.data, nullptr, nullptr, nullptr };
    // The image's own line stride is passed, so rows with padding at their end are written
    // correctly.
    int strides[4] = { out.lineStride, 0, 0, 0 };
    const int rows = sws_scale (scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    if (rows != height)
        return false;

    // JUCE holds ARGB colours multiplied by alpha, while swscale does not multiply them, so this
    // has to follow the scaling.
    premultiplyIfTranslucent (out, (AVPixelFormat) frame->format);
    return true;
}
}
