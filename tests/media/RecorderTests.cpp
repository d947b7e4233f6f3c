#include "glimmora/media/FilmWriter.h"
#include "glimmora/media/Recorder.h"
#include "media/MediaFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

namespace
{
using oska::glimmora::Recorder;
using Clock = std::chrono::steady_clock;
using oska::glimmora::testing::pumpUntil;

const juce::File kFfprobe ("/usr/bin/ffprobe");
const juce::File kFfmpeg ("/usr/bin/ffmpeg");

juce::String run (const juce::StringArray& args)
{
    juce::ChildProcess p;
    if (! p.start (args, juce::ChildProcess::wantStdOut))
        return {};
    auto out = p.readAllProcessOutput();
    p.waitForProcessToFinish (60000);
    return out;
}

// A test picture: a grey ramp with the picture's number as 16 binary blocks
// across the top; a flash is a white picture. Rows bottom to top, BGRA.
std::vector<std::uint8_t> picture (bool flash)
{
    std::vector<std::uint8_t> px ((size_t) Recorder::kPictureBytes);
    for (int y = 0; y < Recorder::kHeight; ++y)
    {
        auto* row = px.data() + (size_t) y * Recorder::kRowBytes;
        for (int x = 0; x < Recorder::kWidth; ++x)
        {
            const auto v = flash ? (std::uint8_t) 255 : (std::uint8_t) (30 + (x * 60) / Recorder::kWidth);
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = v;
            row[x * 4 + 3] = 255;
        }
    }
    return px;
}

void stampNumber (std::vector<std::uint8_t>& px, int number)
{
    for (int y = Recorder::kHeight - 80; y < Recorder::kHeight; ++y)
    {
        auto* row = px.data() + (size_t) y * Recorder::kRowBytes;
        for (int x = 0; x < Recorder::kWidth; ++x)
        {
            const std::uint8_t v = ((number >> (x / 80)) & 1) ? 150 : 20;
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = v;
        }
    }
}

// The real writer, watched: counts the flash's pictures that reach it. The recorder drops
// a picture it can't take at once (by design, never waiting), so on a loaded machine a
// flash of a few pictures may never reach the film; the test flashes until one has.
class WatchedWriter : public oska::glimmora::media::FilmWriter
{
public:
    explicit WatchedWriter (std::shared_ptr<std::atomic<int>> flashesTaken)
        : inner (oska::glimmora::media::makeFilmWriter()), taken (std::move (flashesTaken)) {}

    bool create (const juce::File& file) override { return inner->create (file); }
    bool addTracks (double rate) override { return inner->addTracks (rate); }
    bool describeSound (double rate) override { return inner->describeSound (rate); }
    bool begin() override { return inner->begin(); }
    bool canTakePicture() override { return inner->canTakePicture(); }
    bool canTakeSound() override { return inner->canTakeSound(); }
    bool appendPicture (const std::uint8_t* firstRow, int rowStride, std::int64_t time) override
    {
        // Below the numbered band, the plain picture is a grey ramp and the flash white.
        if (firstRow[200 * rowStride + 4 * 640] == 255)
            ++*taken;
        return inner->appendPicture (firstRow, rowStride, time);
    }
    bool appendSound (const float* interleaved, int frames, double seconds) override { return inner->appendSound (interleaved, frames, seconds); }
    bool finish() override { return inner->finish(); }
    juce::String failure() const override { return inner->failure(); }
    bool wrotePicture() const override { return inner->wrotePicture(); }
    bool wroteSound() const override { return inner->wroteSound(); }

private:
    std::unique_ptr<oska::glimmora::media::FilmWriter> inner;
    std::shared_ptr<std::atomic<int>> taken;
};

struct FilmRun
{
    double clickAt = -1; // film time given to the click's first sample
    std::vector<double> flashes; // film times at which the flash's pictures were offered
    int offered = 0;
};

// Films `seconds` of a 60 Hz numbered picture and a 1 kHz tone pushed in real
// time from an audio thread in blocks of 512; at 1.5 s a click, and a flash from
// the first picture due at 1.5 s: ten pictures, and more until one has reached the
// film's writer.
FilmRun filmTone (Recorder& rec, double rate, double seconds, const std::atomic<int>& flashesTaken)
{
    FilmRun result;
    const double flashTime = 1.5;
    std::atomic<bool> audioDone { false };

    std::thread audio ([&]
    {
        const int block = 512;
        std::vector<float> left ((size_t) block), right ((size_t) block);
        const float* chans[2] = { left.data(), right.data() };
        const double first = rec.seconds();
        const auto t0 = Clock::now();
        const auto clickSample = (std::int64_t) std::llround ((flashTime - first) * rate);
        result.clickAt = first + (double) clickSample / rate;
        for (std::int64_t done = 0; done < (std::int64_t) (seconds * rate); done += block)
        {
            for (int i = 0; i < block; ++i)
            {
                const auto s = done + i;
                float v = 0.2f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) s / rate);
                if (s >= clickSample && s < clickSample + (std::int64_t) (0.005 * rate))
                    v = 0.9f;
                left[(size_t) i] = v;
                right[(size_t) i] = v;
            }
            rec.pushAudio (chans, 2, block);
            std::this_thread::sleep_until (t0 + std::chrono::duration<double> ((double) (done + block) / rate));
        }
        audioDone = true;
    });

    auto plain = picture (false);
    const auto white = picture (true);
    double lastOffer = -1.0;
    const auto t0 = Clock::now();
    for (int k = 0; k < (int) (seconds * 60.0); ++k)
    {
        std::this_thread::sleep_until (t0 + std::chrono::duration<double> (k / 60.0));
        // Like a 60 Hz render thread, never sooner than the recorder takes
        // pictures, even when this thread woke late for the previous one.
        while (rec.seconds() - lastOffer < 0.82 / 60.0 + 0.0005)
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        const double t = rec.seconds();
        lastOffer = t;
        if (t >= flashTime && (result.flashes.size() < 10 || flashesTaken.load() == 0))
        {
            result.flashes.push_back (t);
            rec.offerPicture (white.data());
        }
        else
        {
            stampNumber (plain, k);
            rec.offerPicture (plain.data());
        }
        result.offered++;
    }
    audio.join();
    return result;
}

struct Probe
{
    juce::var streams;
    std::vector<double> keyGaps; // pictures from each key frame to the next, or to the film's end
    int pictures = 0;
    double duration = 0;
};

juce::var streamOf (const juce::var& streams, const juce::String& type)
{
    if (auto* a = streams.getArray())
        for (auto& s : *a)
            if (s["codec_type"].toString() == type)
                return s;
    return {};
}

Probe probe (const juce::File& film)
{
    Probe p;
    auto json = juce::JSON::parse (run ({ kFfprobe.getFullPathName(), "-v", "error", "-show_streams", "-show_format",
                                          "-of", "json", film.getFullPathName() }));
    p.streams = json["streams"];
    p.duration = json["format"]["duration"].toString().getDoubleValue();
    auto packets = juce::StringArray::fromLines (run ({ kFfprobe.getFullPathName(), "-v", "error", "-select_streams", "v",
                                                         "-show_entries", "packet=flags", "-of", "csv=p=0",
                                                         film.getFullPathName() }));
    int sinceKey = -1;
    for (auto& line : packets)
    {
        if (line.trim().isEmpty())
            continue;
        p.pictures++;
        if (line.startsWith ("K"))
        {
            if (sinceKey >= 0)
                p.keyGaps.push_back (sinceKey + 1);
            sinceKey = 0;
        }
        else if (sinceKey >= 0)
            sinceKey++;
    }
    // The last run counts too, so that a short film (one key frame) still shows its run.
    if (sinceKey >= 0)
        p.keyGaps.push_back (sinceKey + 1);
    return p;
}

// Film time of the first bright picture and of the first loud sample, read
// back by decoding the film.
std::pair<double, double> flashAndClick (const juce::File& film)
{
    double flash = -1;
    auto lines = juce::StringArray::fromLines (run ({ kFfmpeg.getFullPathName(), "-v", "error", "-i", film.getFullPathName(),
                                                       "-an", "-vf", "signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=-",
                                                       "-f", "null", "-" }));
    double pts = 0;
    for (auto& line : lines)
    {
        if (line.contains ("pts_time:"))
            pts = line.fromFirstOccurrenceOf ("pts_time:", false, false).getDoubleValue();
        else if (line.startsWith ("lavfi.signalstats.YAVG=") && flash < 0
                 && line.fromFirstOccurrenceOf ("=", false, false).getDoubleValue() > 200.0)
            flash = pts;
    }

    const auto pcm = film.getSiblingFile (film.getFileNameWithoutExtension() + ".f32");
    run ({ kFfmpeg.getFullPathName(), "-v", "error", "-y", "-i", film.getFullPathName(), "-vn", "-af",
           "aresample=async=1:first_pts=0", "-ac", "1", "-ar", "48000", "-f", "f32le", pcm.getFullPathName() });
    juce::MemoryBlock data;
    pcm.loadFileAsData (data);
    const auto* s = static_cast<const float*> (data.getData());
    double click = -1;
    for (size_t i = 0; i < data.getSize() / 4; ++i)
        if (std::abs (s[i]) > 0.6f)
        {
            click = (double) i / 48000.0;
            break;
        }
    return { flash, click };
}

// One 3 s film at a device rate, read back. ASSERTs end only this film.
void filmAndReadBack (double rate, const juce::File& folder)
{
    const auto film = folder.getChildFile ("films").getChildFile ("tone " + juce::String ((int) rate) + ".mp4");

    auto flashesTaken = std::make_shared<std::atomic<int>> (0);
    Recorder rec ([flashesTaken] { return std::make_unique<WatchedWriter> (flashesTaken); });
    juce::String error;
    ASSERT_TRUE (rec.start (film, rate, error)) << error;
    EXPECT_TRUE (rec.isRecording());
    const auto filmed = filmTone (rec, rate, 3.0, *flashesTaken);

    std::atomic<int> calls { 0 };
    bool okSeen = false;
    juce::File fileSeen;
    rec.stop ([&] (bool ok, juce::File f) { okSeen = ok; fileSeen = f; calls++; });
    EXPECT_FALSE (rec.isRecording());
    EXPECT_EQ (rec.seconds(), 0.0);
    pumpUntil ([&] { return calls.load() > 0; }, oska::testing::kPatienceMs);
    ASSERT_EQ (calls.load(), 1);
    EXPECT_TRUE (okSeen) << rec.lastFailure();
    EXPECT_EQ (fileSeen, film);

    const auto p = probe (film);
    const auto v = streamOf (p.streams, "video");
    const auto a = streamOf (p.streams, "audio");
    EXPECT_EQ (v["codec_name"].toString(), "h264");
    EXPECT_EQ (v["profile"].toString(), "High");
    EXPECT_EQ ((int) v["width"], 1280);
    EXPECT_EQ ((int) v["height"], 720);
    EXPECT_EQ (a["codec_name"].toString(), "aac");
    EXPECT_EQ ((int) a["channels"], 2);
    EXPECT_EQ (a["sample_rate"].toString(), juce::String ((int) std::min (rate, 48000.0)));
    // How long the film is and how many pictures it holds depend on how the machine
    // kept up (pictures are dropped by design, never waited for): the benchmark of a
    // minute's real-time filming measures both. Here the film has some of each.
    EXPECT_GT (p.duration, 0.0);
    EXPECT_GT (p.pictures, 0);
    ASSERT_FALSE (p.keyGaps.empty());
    for (auto gap : p.keyGaps)
        EXPECT_LE (gap, 60);

    // The picture stands upright: the numbered band is at the top. The film's first picture
    // is a plain one (a later time may find the flash where the machine dropped pictures).
    const auto gray = folder.getChildFile ("frame.yuv");
    run ({ kFfmpeg.getFullPathName(), "-v", "error", "-y", "-i", film.getFullPathName(), "-frames:v", "1",
             "-f", "rawvideo", "-pix_fmt", "yuv420p", gray.getFullPathName() });
    juce::MemoryBlock frame;
    gray.loadFileAsData (frame);
    ASSERT_EQ (frame.getSize(), (size_t) (1280 * 720 * 3 / 2));
    const auto* g = static_cast<const std::uint8_t*> (frame.getData());
    EXPECT_NEAR (g[40 * 1280 + 1240], 20 * 219 / 255 + 16, 8) << "top band";
    EXPECT_NEAR (g[700 * 1280 + 1240], (30 + 1240 * 60 / 1280) * 219 / 255 + 16, 8) << "ramp below";

    const auto [flash, click] = flashAndClick (film);
    ASSERT_GE (flash, 0.0);
    ASSERT_GE (click, 0.0);
    // The first bright picture of the film is one of the flash's offers (the
    // first unless the machine dropped it) at the time it was offered.
    ASSERT_FALSE (filmed.flashes.empty());
    double offered = filmed.flashes.front();
    for (double f : filmed.flashes)
        if (std::abs (f - flash) < std::abs (offered - flash))
            offered = f;
    EXPECT_NEAR (flash, offered, 0.002);
    EXPECT_NEAR (click, filmed.clickAt, 0.003);
    // What the film adds to the offset the two were given: the sound's and
    // the picture's clocks agree.
    const double syncError = (flash - click) - (offered - filmed.clickAt);
    EXPECT_NEAR (syncError, 0.0, 0.003);
    const auto at = std::to_string ((int) rate);
    ::testing::Test::RecordProperty ("flash_minus_click_ms_" + at, juce::String ((flash - click) * 1000.0, 2).toStdString());
    ::testing::Test::RecordProperty ("sync_error_ms_" + at, juce::String (syncError * 1000.0, 2).toStdString());
    // Where the first flash reached the film and this test offered it within a picture of
    // the click (a busy machine may wake the picture thread late), the two stand within a
    // picture of each other in the film too.
    if (offered == filmed.flashes.front() && offered - filmed.clickAt <= 1.0 / 60.0)
    {
        EXPECT_LE (std::abs (flash - click), 1.0 / 60.0 + 0.003) << "flash " << flash << " click " << click;
    }
}

// The films one after another, so that the test runs one encoder at a time.
TEST (RecorderFilm, IsH264HighAndStereoAacAt48kWithPictureAndSoundInStep)
{
    if (! kFfprobe.existsAsFile() || ! kFfmpeg.existsAsFile())
        GTEST_SKIP() << "ffprobe and ffmpeg are needed to read the film back";
    const auto folder = oska::glimmora::testing::freshFolder ("film");
    for (const double rate : { 48000.0, 96000.0, 22050.0 })
    {
        SCOPED_TRACE ("device rate " + std::to_string ((int) rate));
        filmAndReadBack (rate, folder);
    }
    if (! HasFailure())
        folder.deleteRecursively();
}

// Pictures come from a render thread whose frames are never exactly 1/60 s apart. Every
// picture's packet carries its duration (the gap to the next one, 1/60 s for the last), so
// that a film of 60 pictures a second reads as 60/1 and lasts as long as its pictures show:
// with no duration on the last, its pictures seemed to come faster than they were filmed.
// The pictures go to the writer at their film times as the recorder hands them, each one
// as soon as the writer takes it, so that no busy moment of the machine drops one.
TEST (FilmWriterPictures, SixtyPicturesASecondReadAsSixtyPerSecond)
{
    if (! kFfprobe.existsAsFile())
        GTEST_SKIP() << "ffprobe is needed to read the film back";
    const auto folder = oska::glimmora::testing::freshFolder ("rate");
    const auto film = folder.getChildFile ("rate.mp4");

    auto w = oska::glimmora::media::makeFilmWriter();
    ASSERT_TRUE (w->create (film) && w->addTracks (48000.0) && w->describeSound (48000.0) && w->begin());
    const auto plain = picture (false);
    juce::Random jitter (60);
    constexpr int kPictures = 240;
    for (int k = 0; k < kPictures; ++k)
    {
        // Up to 1 ms early or late, as a render thread at 60 Hz hands them.
        const auto time = (std::int64_t) k * 1000 + 240 + (std::int64_t) jitter.nextInt ({ -60, 61 });
        while (! w->canTakePicture())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        ASSERT_TRUE (w->appendPicture (plain.data() + (size_t) (Recorder::kHeight - 1) * Recorder::kRowBytes,
                                       -Recorder::kRowBytes, time)) << w->failure();
    }
    ASSERT_TRUE (w->finish()) << w->failure();

    const auto json = juce::JSON::parse (run ({ kFfprobe.getFullPathName(), "-v", "error", "-select_streams", "v",
                                                "-show_entries", "stream=r_frame_rate,avg_frame_rate,nb_frames",
                                                "-of", "json", film.getFullPathName() }));
    const auto v = json["streams"][0];
    EXPECT_EQ (v["nb_frames"].toString(), juce::String (kPictures));
    EXPECT_EQ (v["r_frame_rate"].toString(), "60/1");
    const auto average = juce::StringArray::fromTokens (v["avg_frame_rate"].toString(), "/", {});
    ASSERT_EQ (average.size(), 2) << v["avg_frame_rate"].toString();
    EXPECT_NEAR (average[0].getDoubleValue() / average[1].getDoubleValue(), 60.0, 0.1) << v["avg_frame_rate"].toString();
    if (! HasFailure())
        folder.deleteRecursively();
}

TEST (RecorderEnds, AFilmStoppedBeforeItsFirstPictureKeepsItsSoundAndOneLeftAtQuitIsFinished)
{
    if (! kFfprobe.existsAsFile())
        GTEST_SKIP() << "ffprobe is needed to read the film back";
    const auto folder = oska::glimmora::testing::freshFolder ("film");

    // Sound only: the film is complete and says that it has no picture.
    {
        Recorder rec;
        juce::String error;
        const auto film = folder.getChildFile ("sound only.mp4");
        ASSERT_TRUE (rec.start (film, 44100, error)) << error;
        std::vector<float> tone (441, 0.1f);
        const float* chans[1] = { tone.data() };
        for (int i = 0; i < 50; ++i)
            rec.pushAudio (chans, 1, 441);
        int calls = 0;
        bool ok = false;
        rec.stop ([&] (bool o, juce::File) { ok = o; calls++; });
        pumpUntil ([&] { return calls > 0; }, oska::testing::kPatienceMs);
        EXPECT_EQ (calls, 1);
        EXPECT_TRUE (ok);
        EXPECT_EQ (rec.lastFailure(), "THE FILM HAS NO PICTURE");
        const auto p = probe (film);
        EXPECT_EQ (streamOf (p.streams, "audio")["codec_name"].toString(), "aac");
        EXPECT_NEAR (p.duration, 0.5, 0.1);
    }

    // Nothing at all: no film to keep.
    {
        Recorder rec;
        juce::String error;
        const auto empty = folder.getChildFile ("empty.mp4");
        ASSERT_TRUE (rec.start (empty, 48000, error)) << error;
        int calls = 0;
        bool ok = true;
        rec.stop ([&] (bool o, juce::File) { ok = o; calls++; });
        pumpUntil ([&] { return calls > 0; }, oska::testing::kPatienceMs);
        EXPECT_EQ (calls, 1);
        EXPECT_FALSE (ok);
        EXPECT_EQ (rec.lastFailure(), "NOTHING WAS FILMED");
        EXPECT_FALSE (empty.exists()) << "the name is free for the next film";
        ASSERT_TRUE (rec.start (empty, 48000, error)) << error;
        rec.stop ({});
    }

    // The recorder goes (the application quits) while a film runs: the film
    // is still finished with its index before the destructor returns.
    const auto film = folder.getChildFile ("quit.mp4");
    {
        Recorder rec;
        juce::String error;
        ASSERT_TRUE (rec.start (film, 48000, error)) << error;
        auto px = picture (false);
        for (int k = 0; k < 30; ++k)
        {
            stampNumber (px, k);
            rec.offerPicture (px.data());
            std::this_thread::sleep_for (std::chrono::milliseconds (17));
        }
    }
    const auto p = probe (film);
    EXPECT_EQ (streamOf (p.streams, "video")["codec_name"].toString(), "h264");
    EXPECT_GE (p.pictures, 10);
    folder.deleteRecursively();
}

// A small file system of its own (the test mounts a tmpfs) fills up during the film:
// the film ends there, keeps its index and says why. A user who is not root runs the
// test again inside a user namespace of its own, where it may mount one.
TEST (RecorderEnds, AFullDiskEndsTheFilmEarlyWithWhatItHad)
{
    if (! kFfprobe.existsAsFile())
        GTEST_SKIP() << "ffprobe is needed to read the film back";
    if (::geteuid() != 0)
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        juce::ChildProcess again;
        ASSERT_TRUE (again.start ({ "/usr/bin/unshare", "--user", "--map-root-user", "--mount",
                                    juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                    juce::String ("--gtest_filter=") + test->test_suite_name() + "." + test->name() }));
        const auto output = again.readAllProcessOutput();
        if (output.startsWith ("unshare:"))
            GTEST_SKIP() << "needs root, or a user namespace of its own (unshare) to mount a small file system in: " << output;
        EXPECT_EQ (again.getExitCode(), 0u) << output;
        EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
        return;
    }
    const auto folder = oska::glimmora::testing::freshFolder ("film").getChildFile ("small disk");
    folder.createDirectory();
    if (run ({ "/bin/mount", "-t", "tmpfs", "-o", "size=17m", "tmpfs", folder.getFullPathName() }).isNotEmpty()
        || ! juce::File ("/proc/mounts").loadFileAsString().contains (folder.getFullPathName().replace (" ", "\\040")))
        GTEST_SKIP() << "couldn't mount a small file system";

    const auto film = folder.getChildFile ("full.mp4");
    {
        Recorder rec;
        juce::String error;
        ASSERT_TRUE (rec.start (film, 48000, error)) << error;
        // Noise pictures at 16 Mbit/s fill the 1 MB left beside the film's
        // reserve in about half a second.
        std::vector<std::vector<std::uint8_t>> noise (6, std::vector<std::uint8_t> ((size_t) Recorder::kPictureBytes));
        juce::Random random (7);
        for (auto& p : noise)
            for (auto& b : p)
                b = (std::uint8_t) random.nextInt (256);
        std::vector<float> hiss (800, 0.1f);
        const float* chans[1] = { hiss.data() };
        const auto t0 = Clock::now();
        for (int k = 0; k < 3 * 60; ++k)
        {
            std::this_thread::sleep_until (t0 + std::chrono::duration<double> (k / 60.0));
            rec.offerPicture (noise[(size_t) k % noise.size()].data());
            rec.pushAudio (chans, 1, 800);
        }
        int calls = 0;
        bool ok = true;
        rec.stop ([&] (bool o, juce::File) { ok = o; calls++; });
        pumpUntil ([&] { return calls > 0; }, oska::testing::kPatienceMs);
        EXPECT_EQ (calls, 1);
        EXPECT_FALSE (ok);
        EXPECT_EQ (rec.lastFailure(), "THE DISK IS FULL");
    }
    const auto p = probe (film);
    EXPECT_EQ (streamOf (p.streams, "video")["codec_name"].toString(), "h264");
    EXPECT_GT (p.duration, 0.1);
    RecordProperty ("film_seconds_on_a_full_disk", juce::String (p.duration).toStdString());
    run ({ "/bin/umount", folder.getFullPathName() });
    folder.getParentDirectory().deleteRecursively();
}

// The writer side of a dropped stretch: sound stamped later than the end of
// the previous stretch leaves silence and plays at its own time.
TEST (FilmWriterSound, AGapIsSilentAndTheSoundAfterItKeepsItsTime)
{
    if (! kFfmpeg.existsAsFile())
        GTEST_SKIP() << "ffmpeg is needed to read the film back";
    const auto folder = oska::glimmora::testing::freshFolder ("film");
    for (const double rate : { 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        const auto film = folder.getChildFile ("gap" + juce::String ((int) rate) + ".mp4");
        auto w = oska::glimmora::media::makeFilmWriter();
        ASSERT_TRUE (w->create (film) && w->addTracks (rate) && w->describeSound (rate) && w->begin());
        auto px = picture (false);
        const int n = (int) (rate / 10);
        std::vector<float> tone ((size_t) n * 2, 0.2f), click ((size_t) n * 2, 0.9f);
        for (int k = 0; k <= 72; ++k)
        {
            stampNumber (px, k);
            w->appendPicture (px.data() + (size_t) (Recorder::kHeight - 1) * Recorder::kRowBytes, -Recorder::kRowBytes, k * 1000);
            if (k == 0)
                w->appendSound (tone.data(), n, 0.0);  // 0 .. 0.1 s
            if (k == 60)
                w->appendSound (click.data(), n, 1.0); // a gap, then 1.0 .. 1.1 s
        }
        ASSERT_TRUE (w->finish()) << w->failure();
        const auto [flash, click1] = flashAndClick (film);
        juce::ignoreUnused (flash);
        EXPECT_NEAR (click1, 1.0, 0.003);
    }
    folder.deleteRecursively();
}
}
