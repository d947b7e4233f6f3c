#pragma once

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace oska::glimmora::media
{
// Owns one FFmpeg object and frees it with the library's own function for its kind.
// It reads as the raw pointer wherever FFmpeg takes one; replace() hands FFmpeg's
// "make it here" functions the place to put a new object (the old one freed first).
template <typename T, void (*Free) (T*)>
class FfmpegHandle
{
public:
    FfmpegHandle() noexcept = default;
    explicit FfmpegHandle (T* owned) noexcept : ptr (owned) {}
    ~FfmpegHandle() { reset(); }

    FfmpegHandle (const FfmpegHandle&) = delete;
    FfmpegHandle& operator= (const FfmpegHandle&) = delete;

    void reset (T* other = nullptr) noexcept
    {
        if (ptr != nullptr)
            Free (ptr);
        ptr = other;
    }

    T** replace() noexcept
    {
        reset();
        return &ptr;
    }

    // Gives the object up without freeing it.
    T* release() noexcept
    {
        T* p = ptr;
        ptr = nullptr;
        return p;
    }

    T* get() const noexcept { return ptr; }
    operator T*() const noexcept { return ptr; }
    T* operator->() const noexcept { return ptr; }

private:
    T* ptr = nullptr;
};

namespace ffmpeg
{
    inline void freeFrame (AVFrame* f) { av_frame_free (&f); }
    inline void freePacket (AVPacket* p) { av_packet_free (&p); }
    inline void freeCodec (AVCodecContext* c) { avcodec_free_context (&c); }
    inline void closeInput (AVFormatContext* f) { avformat_close_input (&f); }
    // An output context never owns its custom I/O: that has a handle of its own.
    inline void freeOutput (AVFormatContext* f) { f->pb = nullptr; avformat_free_context (f); }
    inline void freeIo (AVIOContext* io) { av_freep (&io->buffer); avio_context_free (&io); }
    inline void freeResampler (SwrContext* s) { swr_free (&s); }
    inline void freeScaler (SwsContext* s) { sws_freeContext (s); }
    inline void freeFifo (AVAudioFifo* f) { av_audio_fifo_free (f); }
}

using FramePtr = FfmpegHandle<AVFrame, ffmpeg::freeFrame>;
using PacketPtr = FfmpegHandle<AVPacket, ffmpeg::freePacket>;
using CodecPtr = FfmpegHandle<AVCodecContext, ffmpeg::freeCodec>;
using InputPtr = FfmpegHandle<AVFormatContext, ffmpeg::closeInput>;
using OutputPtr = FfmpegHandle<AVFormatContext, ffmpeg::freeOutput>;
using IoPtr = FfmpegHandle<AVIOContext, ffmpeg::freeIo>;
using ResamplerPtr = FfmpegHandle<SwrContext, ffmpeg::freeResampler>;
using ScalerPtr = FfmpegHandle<SwsContext, ffmpeg::freeScaler>;
using FifoPtr = FfmpegHandle<AVAudioFifo, ffmpeg::freeFifo>;
}
