/*
 * Decodes the first real video track of a file frame by frame and scales chosen frames into
 * images. The calls go `open`, `start`, then `nextSample` until it returns false, when `getStatus`
 * tells how the reading ended. `scaleInto` works on the frame that the last `nextSample` left
 * behind, so it has to come before the next one. Damage met on the way is noted in `sawError` and
 * does not stop the reading, but turns the final status into failed.
 */
#include "glimmora/media/Decoder.h"
#include "glimmora/media/DecoderSetup.h"
#include "glimmora/media/FfmpegHandles.h"
#include "glimmora/media/FfmpegScaler.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <tuple>

namespace oska::glimmora::media
{
namespace
{
    constexpr int kScalerThreads = 4;

    // Given to FFmpeg as the buffer's free function. A null one would select FFmpeg's default,
    // which would free memory that belongs to the image.
    void keepPixels (void*, uint8_t*) {}

    // Bicubic, in slices on a few threads of the scaler's own: scaling is most of the
    // reader's own work per kept frame, while decoding runs on the decoder's threads.
    SwsContext* makeScaler (int sw, int sh, AVPixelFormat source, int dw, int dh)
    {
        return makeThreadedScaler (sw, sh, source, dw, dh, AV_PIX_FMT_BGRA, SWS_BICUBIC, kScalerThreads);
    }

    // Videos through FFmpeg: the QuickTime / MPEG-4 demuxer (and no other, so that a
    // playlist or a list of files renamed .mp4 can never make it open other files or
    // addresses), the first video track's decoder, and libswscale for the scaling.
    class VideoDecoderFfmpeg final : public VideoDecoder
    {
    public:
        VideoDecoderFfmpeg() { setUpFfmpeg(); }

        OpenResult open (const juce::File& file) override
        {
            const AVInputFormat* mov = av_find_input_format ("mov");
            AVDictionary* options = nullptr;
            av_dict_set (&options, "protocol_whitelist", "file", 0);
            // The prefix names the one protocol that the option above allows.
            const juce::String url = "file:" + file.getFullPathName();
            const int opened = avformat_open_input (format.replace(), url.toRawUTF8(), mov, &options);
            // Opening leaves the options it did not use in the dictionary, so it is freed here
            // whether or not the file opened.
            av_dict_free (&options);
            if (opened != 0 || avformat_find_stream_info (format, nullptr) < 0)
                return OpenResult::unreadable;

            for (unsigned i = 0; i < format->nb_streams; ++i)
            {
                const AVStream* s = format->streams[i];
                // Cover art is also listed as a video stream, but holds just a still picture, so
                // it is passed over.
                if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && (s->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0)
                {
                    streamIndex = (int) i;
                    break;
                }
            }
            if (streamIndex < 0)
                return OpenResult::noVideoTrack;

            stream = format->streams[streamIndex];
            timeBase = av_q2d (stream->time_base);
            // Subtracted from each timestamp so that the film begins at 0: with a time base of
            // 1/600 and a start of 1200, tick 1500 is (1500 - 1200) / 600 = 0.5 s. An unknown
            // start counts as 0.
            startTicks = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

            // The track's own length comes first, in its time base; the container's is in
            // microseconds, so 12,500,000 gives 12.5 s. With neither known the duration stays 0.
            if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
                duration = (double) stream->duration * timeBase;
            else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
                duration = (double) format->duration / AV_TIME_BASE;

            // The average rate is preferred and the stream's base rate is the fallback; 30000/1001
            // gives about 29.97. If both are unset, frameRate stays 0.
            const AVRational rate = (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
                                        ? stream->avg_frame_rate : stream->r_frame_rate;
            if (rate.num > 0 && rate.den > 0)
                frameRate = av_q2d (rate);

            size_t size = 0;
            // The matrix is nine 32-bit numbers, so side data shorter than 36 bytes is not read.
            if (const auto* matrix = reinterpret_cast<const int32_t*> (av_stream_get_side_data (stream, AV_PKT_DATA_DISPLAYMATRIX, &size));
                matrix != nullptr && size >= 9 * sizeof (int32_t))
            {
                // FFmpeg gives the counter-clockwise angle; the display turn is clockwise.
                const double counterClockwise = av_display_rotation_get (matrix);
                // A matrix that can't be inverted gives NaN, and the rotation then stays 0.
                // Otherwise an angle of -90 becomes a clockwise turn of 90.
                if (std::isfinite (counterClockwise))
                    rotation = -counterClockwise;
            }
            return OpenResult::opened;
        }

        double getDuration() const override { return duration; }
        double getNominalFrameRate() const override { return frameRate; }
        double getRotation() const override { return rotation; }

        bool start (double spanSeconds) override
        {
            // Without a successful `open` there is no track to decode.
            if (stream == nullptr)
                return false;

            const AVCodec* decoder = avcodec_find_decoder (stream->codecpar->codec_id);
            if (decoder != nullptr)
                codec.reset (avcodec_alloc_context3 (decoder));
            // Also catches a codec for which FFmpeg has no decoder, as the context was then never
            // made.
            if (codec == nullptr
                || avcodec_parameters_to_context (codec, stream->codecpar) < 0)
                return false;

            // The thread settings have to be in place before the codec is opened, which is when
            // its threads are set up.
            codec->thread_count = 0;   // as many as the machine has
            codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
            if (avcodec_open2 (codec, decoder, nullptr) < 0)
                return false;

            // One packet and two frames are allocated here and reused for the whole film.
            packet.reset (av_packet_alloc());
            frame.reset (av_frame_alloc());
            target.reset (av_frame_alloc());
            if (packet == nullptr || frame == nullptr || target == nullptr)
                return false;

            span = spanSeconds;
            // Set last, so that a first `start` that fails leaves the status idle and `nextSample`
            // returns false at once.
            status = Status::reading;
            return true;
        }

        Status getStatus() const override { return status; }

        bool nextSample (double& seconds, bool& hasPicture) override
        {
            while (status == Status::reading)
            {
                // The decoder is asked first and fed only when it wants more, since one packet may
                // yield no frame or several. Receiving also releases the previous picture.
                const int received = avcodec_receive_frame (codec, frame);
                if (received == 0)
                {
                    int64_t ts = frame->best_effort_timestamp;
                    if (ts == AV_NOPTS_VALUE)
                        ts = frame->pts;

                    // A frame without a timestamp is placed one frame after the last: at 25 frames
                    // a second, 2.0 is followed by 2.04. With no known rate, 24 is assumed.
                    const double t = ts != AV_NOPTS_VALUE
                                         ? (double) (ts - startTicks) * timeBase
                                         : lastTime + 1.0 / (frameRate > 0.0 ? frameRate : 24.0);
                    lastTime = t;

                    // The end is exclusive: with a span of 10, a frame at 9.96 is returned and one
                    // at 10.0 ends the reading.
                    if (t >= span)
                    {
                        finish();
                        return false;
                    }
                    seconds = t;
                    // A frame without usable pixels still returns true with its time, so the
                    // caller can go on to the next.
                    hasPicture = frame->width > 0 && frame->height > 0 && frame->data[0] != nullptr;
                    return true;
                }

                if (received == AVERROR_EOF)
                {
                    finish();
                    return false;
                }
                // EAGAIN means that the decoder needs another packet; other errors end the reading
                // for good.
                if (received != AVERROR (EAGAIN))
                {
                    status = Status::failed;
                    return false;
                }

                const int read = av_read_frame (format, packet);
                if (read < 0)
                {
                    if (read != AVERROR_EOF)
                        sawError = true;
                    // After this null packet the decoder gives its remaining frames and then
                    // AVERROR_EOF, so the loop doesn't read the file again. That holds after a
                    // read error too, and the frames already held still come out.
                    avcodec_send_packet (codec, nullptr);   // drain what the decoder still holds
                    continue;
                }

                if (packet->stream_index == streamIndex)
                {
                    // A damaged packet is skipped; the decoder conceals what it can.
                    if (avcodec_send_packet (codec, packet) < 0)
                        sawError = true;
                }
                // Released for packets of other tracks as well, before the next read fills it. The
                // decoder keeps its own reference to what it was sent.
                av_packet_unref (packet);
            }
            return false;
        }

        int getSampleWidth() const override { return frame != nullptr ? frame->width : 0; }
        int getSampleHeight() const override { return frame != nullptr ? frame->height : 0; }

        bool scaleInto (juce::Image& destination) override
        {
            if (frame == nullptr || frame->data[0] == nullptr || target == nullptr || destination.getFormat() != juce::Image::ARGB)
                return false;

            const auto source = (AVPixelFormat) frame->format;
            const int dw = destination.getWidth(), dh = destination.getHeight();
            // The scaler is kept while sizes and pixel format stay the same, and made anew when
            // the film changes them midway or the destination has another size. A failed creation
            // is tried again on the next call.
            if (scaler == nullptr || scaledFrom != std::make_tuple (frame->width, frame->height, (int) source, dw, dh))
            {
                scaler.reset (makeScaler (frame->width, frame->height, source, dw, dh));
                scaledFrom = std::make_tuple (frame->width, frame->height, (int) source, dw, dh);
                if (scaler == nullptr)
                    return false;

                // The frame's own colour matrix; untagged HD video is taken as BT.709, as players do.
                int space = frame->colorspace;
                // An untagged frame of 1080 lines gets BT.709, one of 480 lines the scaler's
                // default matrix.
                if (space == AVCOL_SPC_UNSPECIFIED || space == AVCOL_SPC_RESERVED)
                    space = frame->height >= 720 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
                const int fullRange = frame->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
                // Brightness 0 and contrast and saturation of 1 << 16, which is 1.0 in 16.16 fixed
                // point, leave the picture unadjusted.
                sws_setColorspaceDetails (scaler, sws_getCoefficients (space), fullRange,
                                          sws_getCoefficients (SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
            }

            juce::Image::BitmapData out (destination, juce::Image::BitmapData::writeOnly);

            // The destination frame points at the image's own pixels, so the scaler writes
            // straight into them; the buffer reference frees nothing.
            av_frame_unref (target);
            target->width = dw;
            target->height = dh;
            target->format = AV_PIX_FMT_BGRA;
            target->data[0] = out.data;
            target->linesize[0] = out.lineStride;
            // libswscale takes a frame without a buffer reference as not yet allocated and would
            // give it memory of its own, leaving the image unwritten.
            target->buf[0] = av_buffer_create (out.data, (size_t) out.lineStride * (size_t) dh, keepPixels, nullptr, 0);
            if (target->buf[0] == nullptr)
                return false;
            const int scaled = sws_scale_frame (scaler, target, frame);
            // Released before the result is checked, so the reused frame never keeps pointers into
            // the image after this call.
            av_frame_unref (target);
            if (scaled < 0)
                return false;

            // JUCE's ARGB images hold premultiplied colour, so this has to run while `out` still
            // gives access to the pixels.
            premultiplyIfTranslucent (out, source);
            return true;
        }

        // The loop in `nextSample` runs only while the status is reading, so its next call returns
        // false without touching the decoder.
        void cancel() override { status = Status::cancelled; }

    private:
        void finish() { status = sawError ? Status::failed : Status::completed; }

        // Freed in the reverse order: the scaler and frames before the decoder, the
        // decoder before the file it reads.
        InputPtr format;
        CodecPtr codec;
        PacketPtr packet;
        FramePtr frame;
        FramePtr target;
        ScalerPtr scaler;
        std::tuple<int, int, int, int, int> scaledFrom {};
        // Points into `format`, which owns it, and is valid only as long as the file is open.
        const AVStream* stream = nullptr;
        int streamIndex = -1;
        double timeBase = 0.0, duration = 0.0, frameRate = 0.0, rotation = 0.0;
        int64_t startTicks = 0;
        double span = 0.0, lastTime = 0.0;
        bool sawError = false;
        Status status = Status::idle;

        JUCE_DECLARE_NON_COPYABLE (VideoDecoderFfmpeg)
    };
}

std::unique_ptr<VideoDecoder> makeVideoDecoder()
{
    return std::make_unique<VideoDecoderFfmpeg>();
}
}
