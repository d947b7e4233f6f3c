#include "glimmora/media/FilmWriter.h"
#include "glimmora/media/DecoderSetup.h"
#include "glimmora/media/FfmpegHandles.h"
#include "glimmora/media/FfmpegScaler.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace oska::glimmora::media
{
namespace
{
// Space held back beside a film while it is written. When the disk fills up
// it is given back, so that the encoders' last packets and the film's index
// still fit and the film stays playable with what it had.
constexpr off_t kReserveBytes = 16 * 1024 * 1024;
constexpr int kIoBufferBytes = 256 * 1024;
constexpr int kScaleThreads = 4;
// Pictures waiting for the encoder: a stall of the encoder up to this many
// pictures (130 ms at 60 Hz) costs no picture.
constexpr int kQueuedPictures = 8;

// FFmpeg 6.1 made the data of a write callback const.
#if LIBAVFORMAT_VERSION_MAJOR >= 61
using WriteData = const std::uint8_t*;
#else
using WriteData = std::uint8_t*;
#endif

// The sample rates FFmpeg's AAC encoder accepts; a device rate outside them
// is resampled to the nearest one below 48000 Hz.
int aacRateFor (double soundRate)
{
    static const int kRates[] = { 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000 };
    const double wanted = std::min (soundRate, (double) FilmWriter::kMaxSoundRate);
    for (int r : kRates)
        if (std::abs (r - wanted) < 0.5)
            return r;
    for (int r : kRates)
        if (r <= wanted)
            return r;
    return 8000;
}

class FfmpegFilmWriter final : public FilmWriter
{
    struct Queued;

public:
    ~FfmpegFilmWriter() override { release(); }

    bool create (const juce::File& file) override
    {
        path = file.getFullPathName().toStdString();
        if (avformat_alloc_output_context2 (format.replace(), nullptr, "mp4", path.c_str()) < 0 || format == nullptr)
            return false;

        // A film never replaces a file that is already there: a name that is taken is a
        // film that can't be written, and the file keeps what it holds.
        fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        holdReserve (file.getParentDirectory());

        auto* buffer = static_cast<unsigned char*> (av_malloc (kIoBufferBytes));
        if (buffer == nullptr)
            return false;
        io.reset (avio_alloc_context (buffer, kIoBufferBytes, 1, this, nullptr, &FfmpegFilmWriter::writePacket,
                                      &FfmpegFilmWriter::seekPacket));
        if (io == nullptr)
        {
            av_free (buffer);
            return false;
        }
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        return true;
    }

    bool addTracks (double soundRate) override
    {
        const AVCodec* h264 = avcodec_find_encoder_by_name ("libx264");
        const AVCodec* aac = avcodec_find_encoder_by_name ("aac");
        if (h264 == nullptr || aac == nullptr)
            return false;

        picture.reset (avcodec_alloc_context3 (h264));
        if (picture == nullptr)
            return false;
        picture->width = kWidth;
        picture->height = kHeight;
        picture->pix_fmt = AV_PIX_FMT_YUV420P;
        picture->time_base = { 1, kTimeScale };
        picture->framerate = { 60, 1 };
        picture->bit_rate = kPictureBitRate;
        picture->gop_size = kKeyFrameInterval;
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            picture->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set (picture->priv_data, "profile", "high", 0);
        // Fast enough to film 60 pictures a second in real time beside the
        // render thread, with B-frames and CABAC of the High profile.
        av_opt_set (picture->priv_data, "preset", "veryfast", 0);
        if (avcodec_open2 (picture, h264, nullptr) < 0)
            return false;

        sound.reset (avcodec_alloc_context3 (aac));
        if (sound == nullptr)
            return false;
        sound->sample_fmt = AV_SAMPLE_FMT_FLTP;
        sound->sample_rate = aacRateFor (soundRate);
        av_channel_layout_default (&sound->ch_layout, 2);
        sound->bit_rate = kSoundBitRate;
        sound->time_base = { 1, sound->sample_rate };
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2 (sound, aac, nullptr) < 0)
            return false;

        pictureStream = avformat_new_stream (format, nullptr);
        soundStream = avformat_new_stream (format, nullptr);
        if (pictureStream == nullptr || soundStream == nullptr)
            return false;
        if (avcodec_parameters_from_context (pictureStream->codecpar, picture) < 0
            || avcodec_parameters_from_context (soundStream->codecpar, sound) < 0)
            return false;
        pictureStream->time_base = picture->time_base;
        soundStream->time_base = sound->time_base;
        return true;
    }

    bool describeSound (double soundRate) override
    {
        // Whole samples a second, as the recorder's sound clock counts them.
        inRate = (double) (int) soundRate;
        AVChannelLayout stereo;
        av_channel_layout_default (&stereo, 2);
        if (swr_alloc_set_opts2 (resampler.replace(), &stereo, AV_SAMPLE_FMT_FLTP, sound->sample_rate,
                                 &stereo, AV_SAMPLE_FMT_FLT, (int) soundRate, 0, nullptr) < 0
            || swr_init (resampler) < 0)
            return false;

        frameSize = sound->frame_size > 0 ? sound->frame_size : 1024;
        fifo.reset (av_audio_fifo_alloc (AV_SAMPLE_FMT_FLTP, 2, frameSize * 8));
        soundFrame.reset (av_frame_alloc());
        pictureFrame.reset (av_frame_alloc());
        soundPacket.reset (av_packet_alloc());
        picturePacket.reset (av_packet_alloc());
        if (fifo == nullptr || soundFrame == nullptr || pictureFrame == nullptr || soundPacket == nullptr
            || picturePacket == nullptr)
            return false;

        soundFrame->nb_samples = frameSize;
        soundFrame->format = AV_SAMPLE_FMT_FLTP;
        soundFrame->sample_rate = sound->sample_rate;
        av_channel_layout_default (&soundFrame->ch_layout, 2);
        pictureFrame->format = AV_PIX_FMT_YUV420P;
        pictureFrame->width = kWidth;
        pictureFrame->height = kHeight;
        if (av_frame_get_buffer (soundFrame, 0) < 0 || av_frame_get_buffer (pictureFrame, 0) < 0)
            return false;

        // BGRA to 4:2:0 in slices on a few threads: the single-threaded
        // conversion alone takes a quarter of a 60 Hz picture's time.
        scaler.reset (makeThreadedScaler (kWidth, kHeight, AV_PIX_FMT_BGRA, kWidth, kHeight,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, kScaleThreads));
        if (scaler == nullptr)
            return false;
        source.reset (av_frame_alloc());
        if (source == nullptr)
            return false;
        source->format = AV_PIX_FMT_BGRA;
        source->width = kWidth;
        source->height = kHeight;
        return scaler != nullptr;
    }

    bool begin() override
    {
        if (avformat_write_header (format, nullptr) < 0)
            return false;
        for (int i = 0; i < kQueuedPictures; ++i)
        {
            auto q = std::make_unique<Queued>();
            q->bgra.resize ((size_t) kWidth * kHeight * 4);
            spare.push_back (q.get());
            queuedStore.push_back (std::move (q));
        }
        started = true;
        encoder = std::thread ([this] { encodePictures(); });
        return true;
    }

    bool canTakePicture() override
    {
        if (! started || stopped.load())
            return false;
        std::lock_guard<std::mutex> l (queueLock);
        return ! spare.empty();
    }

    bool canTakeSound() override { return started && ! stopped.load(); }

    // Copies the picture upright into a spare buffer for the encoder thread,
    // so that a slow moment of the encoder doesn't hold up the film's tick.
    bool appendPicture (const std::uint8_t* firstRow, int rowStride, std::int64_t time) override
    {
        if (! started || stopped.load())
            return false;
        Queued* q = nullptr;
        {
            std::lock_guard<std::mutex> l (queueLock);
            if (spare.empty())
                return false;
            q = spare.back();
            spare.pop_back();
        }
        for (int y = 0; y < kHeight; ++y)
            std::memcpy (q->bgra.data() + (size_t) y * kWidth * 4, firstRow + (std::ptrdiff_t) y * rowStride, (size_t) kWidth * 4);
        q->time = time;
        {
            std::lock_guard<std::mutex> l (queueLock);
            waiting.push_back (q);
        }
        queueWake.notify_one();
        pictureCount++;
        return true;
    }

    bool appendSound (const float* interleaved, int frames, double seconds) override
    {
        if (! canTakeSound() || frames <= 0)
            return false;
        auto at = (std::int64_t) std::llround (seconds * inRate);
        if (! soundBegun)
        {
            soundBegun = true;
            nextInput = at;
            nextOutputPts = (std::int64_t) std::llround (seconds * sound->sample_rate);
        }
        // A frame either way is rounding, not a gap.
        if (std::abs (at - nextInput) <= 1)
            at = nextInput;
        if (at > nextInput)
        {
            // A stretch the recorder had to drop: silence keeps the sound on its clock.
            static const float kSilence[2 * 1024] = {};
            while (nextInput < at)
            {
                const int n = (int) std::min<std::int64_t> (1024, at - nextInput);
                if (! convert (kSilence, n))
                    return false;
                nextInput += n;
            }
        }
        else if (at < nextInput)
        {
            const int skip = (int) std::min<std::int64_t> (frames, nextInput - at);
            interleaved += 2 * skip;
            frames -= skip;
        }
        if (frames > 0)
        {
            if (! convert (interleaved, frames))
                return false;
            nextInput += frames;
        }
        soundCount++;
        return encodeWholeFrames (false);
    }

    bool finish() override
    {
        if (! started)
            return false;
        endEncoder();
        bool ok = ! failed.load();
        if (! failed.load())
        {
            if (soundBegun)
            {
                ok = convert (nullptr, 0) && encodeWholeFrames (true);
                ok = flush (sound, soundStream, soundPacket) && ok;
            }
            // The last picture has no next one: it lasts the nominal 1/60 s.
            if (lastPictureTime >= 0)
                pictureDurations.emplace_back (lastPictureTime, (std::int64_t) kTimeScale / 60);
            lastPictureTime = -1;
            ok = flush (picture, pictureStream, picturePacket) && ok;
        }
        stopped = true;
        if (av_write_trailer (format) < 0 || writeError)
        {
            fail (diskFull ? "THE DISK IS FULL" : "THE FILM COULDN'T BE FINISHED");
            ok = false;
        }
        if (fd >= 0)
        {
            avio_flush (io);
            if (::fsync (fd) != 0 && errno == ENOSPC)
                ok = false;
            ::close (fd);
            fd = -1;
        }
        dropReserve();
        return ok && ! diskFull;
    }

    juce::String failure() const override
    {
        std::lock_guard<std::mutex> l (failureLock);
        return failureText;
    }
    bool wrotePicture() const override { return pictureCount > 0; }
    bool wroteSound() const override { return soundCount > 0; }

private:
    bool fail (const char* why)
    {
        {
            std::lock_guard<std::mutex> l (failureLock);
            if (failureText.isEmpty())
                failureText = why;
        }
        failed = true;
        stopped = true;
        return false;
    }

    // The encoder thread: converts and encodes the queued pictures in order.
    void encodePictures()
    {
        for (;;)
        {
            Queued* q = nullptr;
            {
                std::unique_lock<std::mutex> l (queueLock);
                queueWake.wait (l, [this] { return ! waiting.empty() || endRequested; });
                if (waiting.empty())
                    return;
                q = waiting.front();
                waiting.pop_front();
            }
            if (! failed.load())
                encodeOne (*q);
            std::lock_guard<std::mutex> l (queueLock);
            spare.push_back (q);
        }
    }

    void encodeOne (const Queued& q)
    {
        if (av_frame_make_writable (pictureFrame) < 0)
        {
            fail ("THE FILM RAN OUT OF MEMORY");
            return;
        }
        source->data[0] = const_cast<std::uint8_t*> (q.bgra.data());
        source->linesize[0] = kWidth * 4;
        if (sws_scale_frame (scaler, pictureFrame, source) < 0)
        {
            fail ("THE PICTURE COULDN'T BE CONVERTED");
            return;
        }
        pictureFrame->pts = q.time;
        // The picture before lasts until this one: its packet, when the encoder hands it
        // out, carries that as its duration.
        if (lastPictureTime >= 0)
            pictureDurations.emplace_back (lastPictureTime, q.time - lastPictureTime);
        lastPictureTime = q.time;
        if (avcodec_send_frame (picture, pictureFrame) < 0)
        {
            fail ("THE PICTURE COULDN'T BE ENCODED");
            return;
        }
        drain (picture, pictureStream, picturePacket);
    }

    // Lets the encoder thread finish the queued pictures, then ends it.
    void endEncoder()
    {
        if (! encoder.joinable())
            return;
        {
            std::lock_guard<std::mutex> l (queueLock);
            endRequested = true;
        }
        queueWake.notify_all();
        encoder.join();
    }

    // Feeds interleaved stereo (nullptr: the resampler's tail) into the fifo of
    // planar frames that the AAC encoder takes 1024 at a time.
    bool convert (const float* interleaved, int frames)
    {
        const int capacity = swr_get_out_samples (resampler, frames);
        if (capacity < 0)
            return fail ("THE SOUND COULDN'T BE CONVERTED");
        if (capacity == 0)
            return true;
        if ((int) planar[0].size() < capacity)
        {
            planar[0].resize ((size_t) capacity);
            planar[1].resize ((size_t) capacity);
        }
        std::uint8_t* out[2] = { reinterpret_cast<std::uint8_t*> (planar[0].data()),
                                 reinterpret_cast<std::uint8_t*> (planar[1].data()) };
        const std::uint8_t* in[1] = { reinterpret_cast<const std::uint8_t*> (interleaved) };
        const int made = swr_convert (resampler, out, capacity, interleaved != nullptr ? in : nullptr, frames);
        if (made < 0)
            return fail ("THE SOUND COULDN'T BE CONVERTED");
        if (made > 0 && av_audio_fifo_write (fifo, reinterpret_cast<void**> (out), made) < made)
            return fail ("THE FILM RAN OUT OF MEMORY");
        return true;
    }

    bool encodeWholeFrames (bool includingTail)
    {
        while (av_audio_fifo_size (fifo) >= frameSize || (includingTail && av_audio_fifo_size (fifo) > 0))
        {
            const int n = std::min (frameSize, av_audio_fifo_size (fifo));
            if (av_frame_make_writable (soundFrame) < 0)
                return fail ("THE FILM RAN OUT OF MEMORY");
            soundFrame->nb_samples = n;
            if (av_audio_fifo_read (fifo, reinterpret_cast<void**> (soundFrame->data), n) < n)
                return fail ("THE SOUND COULDN'T BE CONVERTED");
            soundFrame->pts = nextOutputPts;
            nextOutputPts += n;
            if (avcodec_send_frame (sound, soundFrame) < 0)
                return fail ("THE SOUND COULDN'T BE ENCODED");
            if (! drain (sound, soundStream, soundPacket))
                return false;
        }
        soundFrame->nb_samples = frameSize;
        return true;
    }

    bool flush (AVCodecContext* codec, AVStream* stream, AVPacket* pkt)
    {
        if (avcodec_send_frame (codec, nullptr) < 0)
            return false;
        return drain (codec, stream, pkt);
    }

    // Packets go straight to the file (no interleaving queue in the muxer), so
    // that nothing but the index is left to write when the film is finished.
    bool drain (AVCodecContext* codec, AVStream* stream, AVPacket* pkt)
    {
        for (;;)
        {
            const int r = avcodec_receive_packet (codec, pkt);
            if (r == AVERROR (EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return fail ("THE FILM COULDN'T BE ENCODED");
            if (codec == picture.get())
                giveDuration (*pkt);
            av_packet_rescale_ts (pkt, codec->time_base, stream->time_base);
            pkt->stream_index = stream->index;
            int w;
            {
                std::lock_guard<std::mutex> l (muxLock);
                w = av_write_frame (format, pkt);
            }
            av_packet_unref (pkt);
            if (w < 0 || writeError)
                return fail (diskFull ? "THE DISK IS FULL" : "THE FILM COULDN'T BE WRITTEN");
            if (diskFull)
                return fail ("THE DISK IS FULL");
        }
    }

    // Players time a film by its packets' durations: without them a film of pictures that
    // come a little early or late reads as some other rate. The encoder hands out packets
    // in its own order, a few pictures late, by when the next picture's time is known.
    void giveDuration (AVPacket& pkt)
    {
        for (auto it = pictureDurations.begin(); it != pictureDurations.end(); ++it)
            if (it->first == pkt.pts)
            {
                pkt.duration = it->second;
                pictureDurations.erase (it);
                return;
            }
    }

    void holdReserve (const juce::File& folder)
    {
        const auto name = folder.getChildFile (".oska-film-reserve-" + juce::String (::getpid()) + "-"
                                               + juce::String (juce::Random::getSystemRandom().nextInt()))
                              .getFullPathName()
                              .toStdString();
        reserve = ::open (name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (reserve < 0)
            return;
        // Unlinked at once: the space stays held while the descriptor is open,
        // and nothing is left behind if the program ends abruptly.
        ::unlink (name.c_str());
        if (::posix_fallocate (reserve, 0, kReserveBytes) != 0)
            dropReserve();
    }

    void dropReserve()
    {
        if (reserve >= 0)
        {
            ::close (reserve);
            reserve = -1;
        }
    }

    static int writePacket (void* opaque, WriteData data, int size)
    {
        auto& self = *static_cast<FfmpegFilmWriter*> (opaque);
        int done = 0;
        while (done < size)
        {
            const ssize_t w = ::write (self.fd, data + done, (size_t) (size - done));
            if (w > 0)
            {
                done += (int) w;
                continue;
            }
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0 && errno == ENOSPC && self.reserve >= 0)
            {
                self.diskFull = true;
                self.dropReserve();
                continue;
            }
            if (w < 0 && errno == ENOSPC)
                self.diskFull = true;
            self.writeError = true;
            return AVERROR (w < 0 ? errno : EIO);
        }
        return done;
    }

    static std::int64_t seekPacket (void* opaque, std::int64_t offset, int whence)
    {
        auto& self = *static_cast<FfmpegFilmWriter*> (opaque);
        if (whence == AVSEEK_SIZE)
        {
            struct stat st;
            return ::fstat (self.fd, &st) == 0 ? (std::int64_t) st.st_size : AVERROR (errno);
        }
        const off_t r = ::lseek (self.fd, (off_t) offset, whence & ~AVSEEK_FORCE);
        return r < 0 ? AVERROR (errno) : (std::int64_t) r;
    }

    void release()
    {
        stopped = true;
        failed = true; // nothing queued is encoded any more
        endEncoder();
        io.reset();
        format.reset();
        picture.reset();
        sound.reset();
        resampler.reset();
        fifo.reset();
        soundFrame.reset();
        pictureFrame.reset();
        if (source != nullptr)
            source->data[0] = nullptr;
        source.reset();
        soundPacket.reset();
        picturePacket.reset();
        scaler.reset();
        if (fd >= 0)
            ::close (fd);
        fd = -1;
        dropReserve();
    }

    std::string path;
    OutputPtr format;
    IoPtr io;
    CodecPtr picture;
    CodecPtr sound;
    AVStream* pictureStream = nullptr;
    AVStream* soundStream = nullptr;
    ResamplerPtr resampler;
    ScalerPtr scaler;
    FifoPtr fifo;
    FramePtr soundFrame;
    FramePtr pictureFrame;
    FramePtr source;        // wraps the caller's pixels, owns none of them
    PacketPtr soundPacket;   // the film's worker thread
    PacketPtr picturePacket; // the encoder thread, then finish
    std::vector<float> planar[2];
    // The encoder thread's (then finish's): pictures whose packets are still to come out,
    // with their durations; the time of the last picture sent.
    std::deque<std::pair<std::int64_t, std::int64_t>> pictureDurations;
    std::int64_t lastPictureTime = -1;
    int frameSize = 1024;
    double inRate = 48000;
    std::int64_t nextInput = 0;
    std::int64_t nextOutputPts = 0;
    std::atomic<std::int64_t> pictureCount { 0 };
    std::int64_t soundCount = 0;
    int fd = -1;
    int reserve = -1;
    bool started = false;
    std::atomic<bool> stopped { false };
    bool soundBegun = false;
    std::atomic<bool> failed { false };
    std::atomic<bool> writeError { false };
    std::atomic<bool> diskFull { false };
    mutable std::mutex failureLock;
    juce::String failureText;

    struct Queued
    {
        std::vector<std::uint8_t> bgra;
        std::int64_t time = 0;
    };
    std::vector<std::unique_ptr<Queued>> queuedStore;
    std::vector<Queued*> spare;
    std::deque<Queued*> waiting;
    std::mutex queueLock;
    std::condition_variable queueWake;
    bool endRequested = false;
    std::thread encoder;
    std::mutex muxLock; // the muxer takes packets from the encoder thread and the film's worker
};
}

std::unique_ptr<FilmWriter> makeFilmWriter()
{
    // The encoders' reports stay quiet, as the readers' do; failures come back as texts.
    setUpFfmpeg();
    return std::make_unique<FfmpegFilmWriter>();
}
}
