/*
 * Checks a recorder's start errors, its timing and its hand-over between threads by feeding it
 * sound and pictures and reading back what its film writer was given. A test makes a shared Log
 * and passes it through fakeFactory, so that the FakeWriter of a film answers as the Log's
 * switches say and notes the appends it gets. The switches that decide a failure are set before
 * start, while takeSound is also flipped during a film. Tests that look at the film's contents
 * wait with pumpUntil for an expected result before they take the Log's lock and examine the
 * entries.
 */
#include "glimmora/media/FilmWriter.h"
#include "glimmora/media/Recorder.h"
#include "media/MediaFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <chrono>
#include <mutex>
#include <thread>

namespace
{
using oska::glimmora::Recorder;
using oska::glimmora::media::FilmWriter;
using oska::glimmora::testing::freshFolder;
using oska::glimmora::testing::pumpUntil;

// What a film writer was given, for the recorder's timing rules.
struct Log
{
    // One appendSound call, refused or not. `at` is in seconds of film time, and the two sample
    // values are the left and right of the buffer's first frame, which is enough to tell which
    // pushed block begins there.
    struct Sound
    {
        double at;
        int frames;
        float firstLeft, firstRight;
        bool ok;
    };
    // Guards the four vectors below. The switches and rates are atomic instead, and failStage is
    // plain because the tests set it before the recorder starts.
    std::mutex lock;
    std::vector<Sound> sounds;
    // Picture times in ticks of 1/60000 s, so a sixtieth of a second is 1000.
    std::vector<std::int64_t> pictures;
    std::vector<std::uint8_t> topLeft, bottomLeft;
    // While false, canTakeSound refuses, so pushed sound piles up in the recorder's ring until a
    // test lets it through.
    std::atomic<bool> takeSound { true };
    // How many of the next appends fail. With 1, the first append is refused and brings it to 0,
    // and the second succeeds.
    std::atomic<int> failSoundAppends { 0 };
    int failStage = -1; // 0 create, 1 tracks, 2 sound format, 3 begin
    std::atomic<double> tracksRate { 0.0 }, soundRate { 0.0 };

    // Counts the frames of refused appends too, so a test can wait for a block that the writer was
    // told to fail. It takes the lock itself, so a caller must not already hold it.
    std::int64_t framesSeen()
    {
        std::lock_guard<std::mutex> l (lock);
        std::int64_t n = 0;
        for (auto& s : sounds)
            n += s.frames;
        return n;
    }
};

// Stands in for the real writer without making a file: the four opening stages succeed unless
// failStage names them, and appends are written to the Log.
class FakeWriter final : public FilmWriter
{
public:
    explicit FakeWriter (std::shared_ptr<Log> l) : log (std::move (l)) {}
    bool create (const juce::File&) override { return log->failStage != 0; }
    bool addTracks (double rate) override
    {
        log->tracksRate = rate;
        return log->failStage != 1;
    }
    bool describeSound (double rate) override
    {
        log->soundRate = rate;
        return log->failStage != 2;
    }
    bool begin() override { return log->failStage != 3; }
    bool canTakePicture() override { return true; }
    bool canTakeSound() override { return log->takeSound.load(); }
    bool appendPicture (const std::uint8_t* top, int stride, std::int64_t t) override
    {
        std::lock_guard<std::mutex> l (log->lock);
        log->pictures.push_back (t);
        log->topLeft.push_back (top[0]);
        // The stride is counted in signed arithmetic because it may be negative: a picture stored
        // bottom row first is handed over from its last row, walking back through memory.
        log->bottomLeft.push_back (top[(std::ptrdiff_t) stride * (kHeight - 1)]);
        return true;
    }
    bool appendSound (const float* s, int frames, double at) override
    {
        const bool ok = log->failSoundAppends.load() <= 0;
        if (! ok)
            log->failSoundAppends--;
        std::lock_guard<std::mutex> l (log->lock);
        // Noted even when refused, so that a test can compare the time of a failed buffer with the
        // one after it. Reading s[0] and s[1] needs at least one frame.
        log->sounds.push_back ({ at, frames, s[0], s[1], ok });
        return ok;
    }
    bool finish() override { return true; }
    juce::String failure() const override { return {}; }
    bool wrotePicture() const override { return true; }
    bool wroteSound() const override { return true; }

private:
    std::shared_ptr<Log> log;
};

// A new writer comes from every call but the Log stays the same, so several films of one recorder
// add up in it.
Recorder::WriterFactory fakeFactory (std::shared_ptr<Log> log)
{
    return [log] { return std::make_unique<FakeWriter> (log); };
}

// Pushes one block of 480 stereo frames whose samples all carry `value`
// (the right side carries -value).
void pushBlock (Recorder& rec, float value, int channels = 2)
{
    // Static buffers are shared between calls, so one thread at a time may push blocks. With one
    // channel the right buffer still holds -value, which lets a test notice if it were used.
    static float left[480], right[480];
    std::fill (std::begin (left), std::end (left), value);
    std::fill (std::begin (right), std::end (right), -value);
    const float* chans[2] = { left, right };
    rec.pushAudio (chans, channels, 480);
}

TEST (RecorderStart, NamesTheStageThatFailedAndStaysIdle)
{
    const auto folder = freshFolder ("start");
    const auto blocker = folder.getChildFile ("a file");
    blocker.replaceWithText ("not a folder");
    // A folder under a film's name, for the real writer to fail on further down.
    folder.getChildFile ("taken.mp4").createDirectory();

    struct Case
    {
        int failStage;
        juce::File film;
        juce::String error;
    };
    // The first case fails before any writer stage, since a folder can't be made below a plain
    // file. In the others failStage picks the stage and so the message.
    const Case cases[] = {
        { -1, blocker.getChildFile ("deeper").getChildFile ("x.mp4"), "CAN'T MAKE " + blocker.getChildFile ("deeper").getFullPathName() },
        { 0, folder.getChildFile ("a.mp4"), "CAN'T WRITE THE FILM" },
        { 1, folder.getChildFile ("b.mp4"), "THE FILM WON'T TAKE THE PICTURE OR THE SOUND" },
        { 2, folder.getChildFile ("c.mp4"), "THE SOUND'S FORMAT" },
        { 3, folder.getChildFile ("d.mp4"), "THE FILM WON'T START" },
    };
    // Rates no device gives: refused before anything is made (0 and below mean 48000).
    for (const double rate : { 7999.0, 768001.0, 1.0e7, 3.0e8, std::numeric_limits<double>::infinity() })
    {
        auto log = std::make_shared<Log>();
        Recorder rec (fakeFactory (log));
        juce::String error;
        const auto film = folder.getChildFile ("rate.mp4");
        EXPECT_FALSE (rec.start (film, rate, error)) << rate;
        EXPECT_EQ (error, "THE SOUND'S RATE") << rate;
        EXPECT_FALSE (rec.isRecording()) << rate;
        EXPECT_FALSE (film.exists()) << rate;
    }
    // Both ends of the accepted range count as inside it, and a rate that is not a number is let
    // through as well.
    for (const double rate : { 8000.0, 768000.0, std::numeric_limits<double>::quiet_NaN() })
    {
        auto log = std::make_shared<Log>();
        Recorder rec (fakeFactory (log));
        juce::String error;
        EXPECT_TRUE (rec.start (folder.getChildFile ("fine.mp4"), rate, error)) << rate << error;
        rec.stop ({});
    }

    for (const auto& c : cases)
    {
        auto log = std::make_shared<Log>();
        log->failStage = c.failStage;
        Recorder rec (fakeFactory (log));
        juce::String error;
        EXPECT_FALSE (rec.start (c.film, 48000, error)) << c.error;
        EXPECT_EQ (error, c.error);
        EXPECT_FALSE (rec.isRecording());
        EXPECT_EQ (rec.seconds(), 0.0);
    }

    // The real writer on a target it can't open: a folder in the file's place.
    Recorder real;
    juce::String error;
    EXPECT_FALSE (real.start (folder.getChildFile ("taken.mp4"), 48000, error));
    EXPECT_EQ (error, "CAN'T WRITE THE FILM");
    EXPECT_TRUE (folder.getChildFile ("taken.mp4").isDirectory());

    // ... and on a name that a file already has: the file is left as it was.
    const auto existing = folder.getChildFile ("existing.mp4");
    existing.replaceWithText ("an earlier film");
    EXPECT_FALSE (real.start (existing, 48000, error));
    EXPECT_EQ (error, "CAN'T WRITE THE FILM");
    EXPECT_EQ (existing.loadFileAsString(), "an earlier film");
    EXPECT_FALSE (real.isRecording());
    folder.deleteRecursively();
}

TEST (RecorderStart, SecondStartLeavesTheRunningFilmAlone)
{
    const auto folder = freshFolder ("second");
    auto log = std::make_shared<Log>();
    Recorder rec (fakeFactory (log));
    juce::String error;
    ASSERT_TRUE (rec.start (folder.getChildFile ("one.mp4"), 48000, error));
    EXPECT_TRUE (error.isEmpty());
    // A second start reports success because a film is running, and the error text alone tells the
    // caller that it was not the new one.
    EXPECT_TRUE (rec.start (folder.getChildFile ("two.mp4"), 44100, error));
    EXPECT_EQ (error, "ALREADY RECORDING");
    EXPECT_EQ (rec.getFile(), folder.getChildFile ("one.mp4"));
    EXPECT_TRUE (rec.isRecording());

    int calls = 0;
    juce::File seen;
    // The sum shows who called: 1 for a film that ended well, 100 for one that failed, 1000 for
    // the second stop. It is 1 only if the first callback came once, with success.
    rec.stop ([&] (bool ok, juce::File f) { calls += ok ? 1 : 100; seen = f; });
    rec.stop ([&] (bool, juce::File) { calls += 1000; }); // not recording: never called
    pumpUntil ([&] { return calls > 0; }, oska::testing::kPatienceMs);
    // Pumps on for 50 ms with a condition that can't come true, to give a stray second callback
    // time to show up in the sum.
    pumpUntil ([] { return false; }, 50);
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (seen, folder.getChildFile ("one.mp4"));
    folder.deleteRecursively();
}

// The sound's time runs on the frames pushed, counting those the full ring
// dropped, so the sound after a gap stays where it was played.
class RecorderSoundClock : public ::testing::TestWithParam<double>
{
};

TEST_P (RecorderSoundClock, AGapFromAFullRingKeepsTheSoundOnTime)
{
    const double rate = GetParam();
    auto log = std::make_shared<Log>();
    // Held back before start, so that nothing drains while the ring fills.
    log->takeSound = false;
    Recorder rec (fakeFactory (log));
    juce::String error;
    ASSERT_TRUE (rec.start (freshFolder ("clock").getChildFile ("f.mp4"), rate, error));

    // The ring holds 8 s of stereo floats, 768000 at 48000 Hz. This must follow the recorder's own
    // size, or the frame counts awaited below are wrong.
    const int ringFloats = 2 * (int) (rate * 8.0);
    // One float of the ring stays unused, which matters when blocks would fill it exactly: at
    // 48000 Hz, 767999 / 960 gives 799 blocks, not 800. A block takes 960 floats, two for each of
    // its 480 frames.
    const int fits = (ringFloats - 1) / 960; // blocks of 480 frames that fit
    const int pushed = fits + 200;
    for (int b = 0; b < pushed; ++b)
        pushBlock (rec, (float) b);
    log->takeSound = true;
    // The ring must be drained before more is pushed, or the five blocks after the gap could be
    // dropped as well.
    ASSERT_TRUE (pumpUntil ([&] { return log->framesSeen() == (std::int64_t) fits * 480; }, oska::testing::kPatienceMs));
    for (int b = pushed; b < pushed + 5; ++b)
        pushBlock (rec, (float) b);
    ASSERT_TRUE (pumpUntil ([&] { return log->framesSeen() == (std::int64_t) (fits + 5) * 480; }, oska::testing::kPatienceMs));

    std::lock_guard<std::mutex> l (log->lock);
    // Times are compared with the first buffer's, because the sound starts at the film time of its
    // arrival and not at 0.
    const double first = log->sounds.front().at;
    bool found = false;
    // Samples carry their block's number, so the first block after the gap is found by its value.
    // At 48000 Hz that is block 999, due 999 * 480 / 48000 = 9.99 s after the first, although only
    // 799 blocks came before it in the film.
    for (auto& s : log->sounds)
        if (s.firstLeft == (float) pushed)
        {
            found = true;
            EXPECT_NEAR (s.at - first, (double) pushed * 480.0 / (int) rate, 1e-9);
        }
    EXPECT_TRUE (found) << "the stretch after the gap starts a sound buffer of its own";
    EXPECT_EQ (log->sounds.front().firstRight, -0.0f);
}

// At 48000 and 96000 Hz the ring is a whole number of blocks long, 800 and 1600, so the unused
// float costs a block. At 22050 Hz it is 367.5 blocks, and 367 fit either way.
INSTANTIATE_TEST_SUITE_P (Rates, RecorderSoundClock, ::testing::Values (48000.0, 96000.0, 22050.0));

TEST (RecorderSound, AFailedAppendKeepsTheFollowingSoundOnTimeAndMonoFillsBothSides)
{
    auto log = std::make_shared<Log>();
    log->failSoundAppends = 1;
    Recorder rec (fakeFactory (log));
    juce::String error;
    ASSERT_TRUE (rec.start (freshFolder ("fail").getChildFile ("f.mp4"), 48000, error));
    pushBlock (rec, 0.25f);
    // Waiting here keeps the two blocks in separate appends, which the count of two buffers below
    // relies on.
    ASSERT_TRUE (pumpUntil ([&] { return log->framesSeen() == 480; }, oska::testing::kPatienceMs));
    pushBlock (rec, 0.5f, 1);
    ASSERT_TRUE (pumpUntil ([&] { return log->framesSeen() == 960; }, oska::testing::kPatienceMs));

    std::lock_guard<std::mutex> l (log->lock);
    ASSERT_EQ (log->sounds.size(), 2u);
    EXPECT_FALSE (log->sounds[0].ok);
    EXPECT_TRUE (log->sounds[1].ok);
    EXPECT_NEAR (log->sounds[1].at - log->sounds[0].at, 0.01, 1e-9);
    EXPECT_EQ (log->sounds[1].firstLeft, 0.5f);
    // The right buffer held -0.5, so 0.5 here shows that the single channel was copied to both
    // sides.
    EXPECT_EQ (log->sounds[1].firstRight, 0.5f);
}

TEST (RecorderPictures, OffersTooCloseAreDroppedAndPicturesStandUpright)
{
    auto log = std::make_shared<Log>();
    Recorder rec (fakeFactory (log));
    juce::String error;
    ASSERT_TRUE (rec.start (freshFolder ("pictures").getChildFile ("f.mp4"), 48000, error));

    // Bottom row (first in memory) 10, top row (last) 200.
    std::vector<std::uint8_t> px ((size_t) Recorder::kPictureBytes, 0);
    std::fill (px.begin(), px.begin() + Recorder::kRowBytes, (std::uint8_t) 10);
    std::fill (px.end() - Recorder::kRowBytes, px.end(), (std::uint8_t) 200);

    // Offers at once, again after 40 ms until the film has taken one of them: an offer that
    // meets the film's writer busy is dropped too, by design, and a loaded machine meets it
    // so more often.
    constexpr double kGap = 0.82 / 60.0;
    // One round of offers, with the film times read just before and just after it, so a picture
    // taken from it must be stamped between the two.
    struct Offers { double from, to; int count; };
    std::vector<Offers> made;
    const auto filmedIn = [&log] (const Offers& o)
    {
        std::lock_guard<std::mutex> l (log->lock);
        return (int) std::count_if (log->pictures.begin(), log->pictures.end(), [&o] (std::int64_t t)
        {
            // Picture times are whole ticks, so the range is widened to whole ticks: a round begun
            // at 740.7 ticks also accepts a picture stamped 740.
            return (double) t >= std::floor (o.from * 60000.0) && (double) t <= std::ceil (o.to * 60000.0);
        });
    };
    const auto offerUntilFilmed = [&] (int atOnce)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + oska::testing::kPatienceMs;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            Offers o { rec.seconds(), 0.0, atOnce };
            for (int i = 0; i < atOnce; ++i)
                rec.offerPicture (px.data());
            o.to = rec.seconds();
            made.push_back (o);
            const bool filmed = pumpUntil ([&] { return filmedIn (o) > 0; }, 200);
            // Slept after a success too, so the next round lies well past the gap and the first
            // and last pictures end up at least 35 ms apart.
            std::this_thread::sleep_for (std::chrono::milliseconds (40));
            if (filmed)
                return true;
        }
        return false;
    };
    ASSERT_TRUE (offerUntilFilmed (3)) << "no picture of three at once was filmed";
    ASSERT_TRUE (offerUntilFilmed (1)) << "no later picture was filmed";

    int calls = 0;
    rec.stop ([&] (bool, juce::File) { ++calls; });
    // The film must have ended before its pictures are counted, or a late append could still
    // change the result.
    ASSERT_TRUE (pumpUntil ([&] { return calls > 0; }, oska::testing::kPatienceMs));

    // Three offers within one picture's gap give one picture; a machine that held this thread
    // up between them for longer may give more, never closer together than the gap.
    for (const auto& o : made)
        if (o.to - o.from < kGap)
        {
            EXPECT_LE (filmedIn (o), 1) << o.count << " offers at " << o.from;
        }
    // Taken only now because filmedIn locks the same mutex, and locking it twice on one thread is
    // not allowed.
    std::lock_guard<std::mutex> l (log->lock);
    ASSERT_GE (log->pictures.size(), 2u);
    // The gap is 820 ticks (0.82 / 60 * 60000), and one tick is allowed for rounding the times.
    for (size_t i = 1; i < log->pictures.size(); ++i)
        EXPECT_GE ((double) (log->pictures[i] - log->pictures[i - 1]), kGap * 60000.0 - 1.0) << "pictures " << i - 1 << " and " << i;
    EXPECT_GE ((double) (log->pictures.back() - log->pictures.front()), 0.035 * 60000);
    // The last row in memory arrives as the writer's top row, so the recorder has turned the
    // picture over.
    EXPECT_EQ (log->topLeft[0], 200);
    EXPECT_EQ (log->bottomLeft[0], 10);
}

TEST (RecorderSound, SoundThatStartsLateIsStampedFromItsArrival)
{
    auto log = std::make_shared<Log>();
    Recorder rec (fakeFactory (log));
    juce::String error;
    ASSERT_TRUE (rec.start (freshFolder ("late").getChildFile ("f.mp4"), 48000, error));
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    pushBlock (rec, 0.25f);
    pushBlock (rec, 0.5f);
    ASSERT_TRUE (pumpUntil ([&] { return log->framesSeen() == 960; }, oska::testing::kPatienceMs));

    std::lock_guard<std::mutex> l (log->lock);
    ASSERT_FALSE (log->sounds.empty());
    EXPECT_GE (log->sounds.front().at, 0.3 - 0.002) << "the film's time when the sound arrived, not 0";
    EXPECT_LT (log->sounds.front().at, 5.0);
    // From then on the sound time runs on the samples: the second block follows
    // the first by exactly its 480 frames, whenever the queue took it.
    double end = log->sounds.front().at;
    // Works whether the two blocks arrive as one buffer or as two, since each buffer is expected
    // where the frames before it end.
    for (const auto& s : log->sounds)
    {
        EXPECT_NEAR (s.at, end, 1e-9);
        end += s.frames / 48000.0;
    }
}

TEST (RecorderSound, WithoutASampleRateTheFilmTakes48000)
{
    for (const double rate : { 0.0, -44100.0 })
    {
        SCOPED_TRACE (rate);
        auto log = std::make_shared<Log>();
        Recorder rec (fakeFactory (log));
        juce::String error;
        ASSERT_TRUE (rec.start (freshFolder ("no-rate").getChildFile ("f.mp4"), rate, error));
        // Read straight after start without waiting: the tracks and the sound format are settled
        // before start returns.
        EXPECT_EQ (log->tracksRate.load(), 48000.0);
        EXPECT_EQ (log->soundRate.load(), 48000.0);
        pushBlock (rec, 0.25f);
        ASSERT_TRUE (pumpUntil ([&] { return log->framesSeen() == 480; }, oska::testing::kPatienceMs));
        pushBlock (rec, 0.5f);
        ASSERT_TRUE (pumpUntil ([&] { return log->framesSeen() == 960; }, oska::testing::kPatienceMs));
        std::lock_guard<std::mutex> l (log->lock);
        ASSERT_EQ (log->sounds.size(), 2u);
        // 480 frames last 0.01 s at 48000 Hz. Had the sound clock kept 44100, they would last
        // about 0.0109 s and miss the tolerance.
        EXPECT_NEAR (log->sounds[1].at - log->sounds[0].at, 480.0 / 48000.0, 1e-9);
    }
}

// The audio and render threads reach each film through the recorder while the
// message thread replaces it: every film is fed, none is reached after it went.
TEST (RecorderHandOver, FilmsComeAndGoWhileTheAudioAndRenderThreadsFeedThem)
{
    auto log = std::make_shared<Log>();
    Recorder rec (fakeFactory (log));
    const auto folder = freshFolder ("hand-over");
    std::atomic<bool> feeding { true };
    std::vector<std::uint8_t> px ((size_t) Recorder::kPictureBytes, 7);

    // Both threads run before the first film, between films and after the last, so the recorder is
    // also fed while it has no film.
    std::thread audio ([&]
    {
        while (feeding.load())
        {
            pushBlock (rec, 0.1f);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });
    std::thread render ([&]
    {
        while (feeding.load())
        {
            rec.offerPicture (px.data());
            std::this_thread::yield();
        }
    });

    constexpr int kFilms = 40;
    int calls = 0;
    for (int i = 0; i < kFilms; ++i)
    {
        juce::String error;
        ASSERT_TRUE (rec.start (folder.getChildFile ("f" + juce::String (i) + ".mp4"), 48000, error)) << error;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        // The next start follows without waiting for this callback, so a film may still be
        // finishing when its successor begins.
        rec.stop ([&] (bool ok, juce::File) { calls += ok ? 1 : 1000; });
    }
    feeding = false;
    audio.join();
    render.join();

    // Waits for at least kFilms, so that a failed film, which adds 1000, ends the wait at once and
    // is caught by the exact check below.
    EXPECT_TRUE (pumpUntil ([&] { return calls >= kFilms; }, oska::testing::kPatienceMs));
    EXPECT_EQ (calls, kFilms);
    EXPECT_GT (log->framesSeen(), 0);
    // Locked after framesSeen has returned, as that takes the same mutex.
    std::lock_guard<std::mutex> l (log->lock);
    EXPECT_FALSE (log->pictures.empty());
    folder.deleteRecursively();
}
}
