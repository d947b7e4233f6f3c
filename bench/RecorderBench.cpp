// Film writing speed: the film writer against FFmpeg's command line on the same
// pictures and sound at the same settings, and a minute of real-time filming
// through the recorder.
#include "glimmora/media/FilmWriter.h"
#include "glimmora/media/Recorder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
using oska::glimmora::Recorder;
using oska::glimmora::media::FilmWriter;
using Clock = std::chrono::steady_clock;

// BM_FilmWriter gives each picture 800 sound frames, so 600 pictures use 480000 frames, exactly
// the ten seconds that tone (kRate * 10) makes. Changing this count means changing that length
// too.
constexpr int kPictures = 600; // 10 s at 60 Hz
// Divides evenly by 60, which gives the whole 800 sound frames per picture. FFmpeg's command
// repeats the rate as text, so the two must change together.
constexpr int kRate = 48000;

juce::File benchFolder()
{
    auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("oska-recorder-bench");
    f.createDirectory();
    return f;
}

// Moving pictures with their number in binary blocks, so that every picture
// differs like the instrument's do: eight drawn once, the number stamped on.
// Rows top to bottom, BGRA.
struct Pictures
{
    // Kept apart from px so that a stamp is wiped by the next copy and doesn't build up in the
    // base.
    std::vector<std::vector<std::uint8_t>> bases;
    std::vector<std::uint8_t> px = std::vector<std::uint8_t> ((size_t) Recorder::kPictureBytes);

    Pictures()
    {
        for (int b = 0; b < 8; ++b)
        {
            std::vector<std::uint8_t> p ((size_t) Recorder::kPictureBytes);
            for (int y = 0; y < Recorder::kHeight; ++y)
                for (int x = 0; x < Recorder::kWidth; ++x)
                {
                    auto* d = p.data() + (size_t) y * Recorder::kRowBytes + (size_t) x * 4;
                    // The sum wraps at 256, and each base shifts the diagonal ramp by 16. At x =
                    // 100, y = 50 in base 7 it is 150 + 112 = 262, so v is 6 and the pixel's bytes
                    // are 6, 249, 18, 255.
                    const auto v = (std::uint8_t) ((x + y + b * 16) & 0xff);
                    d[0] = v;
                    d[1] = (std::uint8_t) (255 - v);
                    d[2] = (std::uint8_t) ((v * 3) & 0xff);
                    d[3] = 255;
                }
            bases.push_back (std::move (p));
        }
    }

    // Returns the one shared buffer, so the picture lasts until the next call. The number must not
    // be negative, as it picks the base by its remainder.
    const std::uint8_t* make (int number)
    {
        std::memcpy (px.data(), bases[(size_t) (number % 8)].data(), px.size());
        for (int y = 0; y < 80; ++y)
        {
            auto* row = px.data() + (size_t) y * Recorder::kRowBytes;
            // Each 80-pixel block shows one bit, the lowest at the left: number 5 gives bright,
            // dark, bright, then dark. Alpha keeps the base's 255.
            for (int x = 0; x < Recorder::kWidth; ++x)
                row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = ((number >> (x / 80)) & 1) ? 220 : 20;
        }
        return px.data();
    }
};

// Interleaved stereo, the same sample left and right. At 1000 Hz a cycle is 48 frames, so a whole
// second ends where it began and can be looped without a click.
std::vector<float> tone (int frames)
{
    std::vector<float> s ((size_t) frames * 2);
    for (int i = 0; i < frames; ++i)
        s[(size_t) i * 2] = s[(size_t) i * 2 + 1] = 0.25f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / kRate);
    return s;
}

void BM_FilmWriter (benchmark::State& state)
{
    Pictures pictures;
    const auto sound = tone (kRate * 10);
    const auto film = benchFolder().getChildFile ("writer.mp4");
    for (auto _ : state)
    {
        film.deleteFile();   // a film never replaces a file that is there
        auto w = oska::glimmora::media::makeFilmWriter();
        if (! w->create (film) || ! w->addTracks (kRate) || ! w->describeSound (kRate) || ! w->begin())
        {
            state.SkipWithError ("the film writer didn't open");
            return;
        }
        for (int k = 0; k < kPictures; ++k)
        {
            // The picture's time counts 60000 ticks to the second while the sound's is in seconds:
            // picture 60 is at 60000 and its sound at 1.0.
            w->appendPicture (pictures.make (k), Recorder::kRowBytes, (std::int64_t) k * 1000);
            // 1600 floats are 800 stereo frames. The last picture, 599, starts at float 958400 and
            // ends at 960000, the end of the tone.
            w->appendSound (sound.data() + (size_t) k * 1600, 800, k / 60.0);
        }
        // Finishing stays inside the timed loop, as closing FFmpeg's pipe does below, so both
        // figures cover the whole film.
        w->finish();
    }
    state.counters["pictures_per_s"] = benchmark::Counter ((double) kPictures * (double) state.iterations(), benchmark::Counter::kIsRate);
}

void BM_FfmpegCommandLine (benchmark::State& state)
{
    Pictures pictures;
    const auto folder = benchFolder();
    const auto soundFile = folder.getChildFile ("tone.f32");
    const auto sound = tone (kRate * 10);
    // The pipe carries the pictures, so the sound goes through a file, written once before the
    // timing starts. The raw floats are read back as f32le, which takes a little-endian machine.
    soundFile.replaceWithData (sound.data(), sound.size() * sizeof (float));
    const auto film = folder.getChildFile ("command-line.mp4");
    // The size, rates and sample format are spelled out because raw input has no header. The
    // picture size must match Recorder's constants, or FFmpeg would cut the stream into pictures
    // at the wrong bytes.
    const auto command = "/usr/bin/ffmpeg -v error -y -f rawvideo -pix_fmt bgra -s 1280x720 -r 60 -i - "
                         "-f f32le -ar 48000 -ac 2 -i '" + soundFile.getFullPathName() + "' "
                         "-c:v libx264 -preset veryfast -profile:v high -pix_fmt yuv420p -b:v 16000000 -g 60 "
                         "-c:a aac -b:a 256000 -ar 48000 -ac 2 '" + film.getFullPathName() + "'";
    for (auto _ : state)
    {
        FILE* pipe = ::popen (command.toRawUTF8(), "w");
        if (pipe == nullptr)
        {
            state.SkipWithError ("ffmpeg didn't start");
            return;
        }
        for (int k = 0; k < kPictures; ++k)
            std::fwrite (pictures.make (k), 1, (size_t) Recorder::kPictureBytes, pipe);
        // Closing the pipe ends FFmpeg's input and waits for it to exit, so the encoding still
        // pending is timed too.
        if (::pclose (pipe) != 0)
        {
            state.SkipWithError ("ffmpeg failed");
            return;
        }
    }
    state.counters["pictures_per_s"] = benchmark::Counter ((double) kPictures * (double) state.iterations(), benchmark::Counter::kIsRate);
}

// Counts what reaches the real writer.
class CountingWriter final : public FilmWriter
{
public:
    // Only references to the counters are kept, so they must outlive every writer the recorder
    // makes.
    CountingWriter (std::atomic<int>& p, std::atomic<long>& s) : inner (oska::glimmora::media::makeFilmWriter()), pictures (p), frames (s) {}
    bool create (const juce::File& f) override { return inner->create (f); }
    bool addTracks (double r) override { return inner->addTracks (r); }
    bool describeSound (double r) override { return inner->describeSound (r); }
    bool begin() override { return inner->begin(); }
    bool canTakePicture() override { return inner->canTakePicture(); }
    bool canTakeSound() override { return inner->canTakeSound(); }
    bool appendPicture (const std::uint8_t* top, int stride, std::int64_t t) override
    {
        const auto from = Clock::now();
        const bool ok = inner->appendPicture (top, stride, t);
        const double ms = std::chrono::duration<double, std::milli> (Clock::now() - from).count();
        slowest = std::max (slowest, ms);
        pictures += ok ? 1 : 0;
        return ok;
    }
    // Shared by all instances, because the recorder owns the writers its factory makes and the
    // benchmark has no hold on them when it reports.
    static inline double slowest = 0;
    bool appendSound (const float* s, int n, double at) override
    {
        const bool ok = inner->appendSound (s, n, at);
        // Counts frames per channel, not floats, so dividing by kRate gives seconds of sound.
        frames += ok ? n : 0;
        return ok;
    }
    bool finish() override { return inner->finish(); }
    juce::String failure() const override { return inner->failure(); }
    bool wrotePicture() const override { return inner->wrotePicture(); }
    bool wroteSound() const override { return inner->wroteSound(); }

private:
    std::unique_ptr<FilmWriter> inner;
    std::atomic<int>& pictures;
    std::atomic<long>& frames;
};

// A minute of film in real time: a 60 Hz render thread and an audio thread
// pushing 256-frame blocks, as the instrument does. Reports the pictures that
// didn't reach the file.
void BM_RecorderOneMinuteRealTime (benchmark::State& state)
{
    const double seconds = (double) state.range (0);
    std::atomic<int> written { 0 };
    std::atomic<long> frames { 0 };
    int offered = 0, tooClose = 0;
    for (auto _ : state)
    {
        Recorder rec ([&] { return std::make_unique<CountingWriter> (written, frames); });
        juce::String error;
        benchFolder().getChildFile ("minute.mp4").deleteFile();
        if (! rec.start (benchFolder().getChildFile ("minute.mp4"), kRate, error))
        {
            state.SkipWithError (error.toRawUTF8());
            return;
        }
        std::atomic<bool> running { true };
        std::thread audio ([&]
        {
            const auto sound = tone (kRate);
            std::vector<float> l (256), r (256);
            const float* chans[2] = { l.data(), r.data() };
            const auto t0 = Clock::now();
            for (long done = 0; running; done += 256)
            {
                // Loops the one-second tone: in the block starting at frame 47872, i = 128 reaches
                // 48000 and wraps to frame 0.
                for (int i = 0; i < 256; ++i)
                    l[(size_t) i] = r[(size_t) i] = sound[(size_t) (((done + i) % kRate) * 2)];
                rec.pushAudio (chans, 2, 256);
                // Each deadline is reckoned from t0, so a late wake-up delays one block without
                // slowing the average rate. A block lasts about 5.33 ms.
                std::this_thread::sleep_until (t0 + std::chrono::duration<double> ((double) (done + 256) / kRate));
            }
        });
        Pictures pictures;
        std::vector<std::uint8_t> bottomUp ((size_t) Recorder::kPictureBytes);
        double lastOffer = 0;
        const auto t0 = Clock::now();
        for (int k = 0; k < (int) (seconds * 60); ++k)
        {
            // Drawn outside the timed stretch, like the render thread's own work.
            pictures.make (k);
            // Pictures draws from the top row down, while the buffer offered to the recorder
            // starts with the bottom row, so the rows are reversed.
            for (int y = 0; y < Recorder::kHeight; ++y)
                std::memcpy (bottomUp.data() + (size_t) (Recorder::kHeight - 1 - y) * Recorder::kRowBytes,
                             pictures.px.data() + (size_t) y * Recorder::kRowBytes, (size_t) Recorder::kRowBytes);
            std::this_thread::sleep_until (t0 + std::chrono::duration<double> (k / 60.0));
            // Like a view's 60 Hz swaps: never sooner than the recorder takes
            // pictures, even after a late wake-up (those would be dropped by rule).
            while (k > 0 && rec.seconds() - lastOffer < 0.82 / 60.0 + 0.0005)
            {
                // Counts 200-microsecond polls, not pictures: one late picture can add several.
                tooClose++;
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
            lastOffer = rec.seconds();
            rec.offerPicture (bottomUp.data());
            offered++;
        }
        // The audio thread uses rec and this scope's locals by reference, so it is joined before
        // the recorder stops and before any of them goes away.
        running = false;
        audio.join();
        rec.stop ({});
        // Waits for the film before the counters are read, since pictures that reach the writer
        // late would otherwise be reported as dropped.
        rec.waitForFilms (60000);
    }
    state.counters["offered"] = offered;
    state.counters["written"] = written.load();
    // Sixty seconds offer 3600 pictures, so 3597 written would report 3 dropped.
    state.counters["dropped"] = offered - written.load();
    state.counters["waits_for_the_offer_gap"] = tooClose;
    state.counters["slowest_picture_ms"] = CountingWriter::slowest;
    state.counters["sound_s"] = (double) frames.load() / kRate;
}
}

// Wall time is used because encoding may run on other threads or, for FFmpeg, in another process,
// which this thread's processor time would miss. The picture rates are divided by that same time.
BENCHMARK (BM_FilmWriter)->Unit (benchmark::kMillisecond)->Iterations (2)->UseRealTime();
BENCHMARK (BM_FfmpegCommandLine)->Unit (benchmark::kMillisecond)->Iterations (2)->UseRealTime();
BENCHMARK (BM_RecorderOneMinuteRealTime)->Arg (60)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();
