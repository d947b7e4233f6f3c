/*
 * Drives a frame worker through its two calls: ask names the frames wanted now and those wanted
 * next, and fetch hands over one frame's pixels. Its counts of frames decoded ahead and on the
 * spot show which side did the work, so the tests wait on them or compare their sum instead of
 * assuming a timing. Pixels are held against a separate decode of the same JPEG, because
 * compression may shift the grey that was drawn.
 */
#include "ScreenRig.h"

#include "glimmora/media/FrameDecoder.h"
#include "glimmora/media/Media.h"
#include "glimmora/screen/FrameWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

using namespace oska::glimmora;
using screen::FrameWorker;
using screentest::flatPicture;
using screentest::videoMedia;

namespace
{
// Eight frames of different greys, 64 x 36, and one frame that is no JPEG at all.
std::shared_ptr<const Media> greyVideo (bool brokenLast = false)
{
    // The greys climb by sevenths from black at frame 0 to white at frame 7, so one frame can't
    // pass for another.
    std::vector<juce::Image> frames;
    for (int k = 0; k < 8; ++k)
        frames.push_back (flatPicture (64, 36, juce::Colour::greyLevel ((float) k / 7.0f)));
    // The cast shares the same Media, so its last frame can be swapped here before a worker has
    // seen it.
    auto m = std::const_pointer_cast<Media> (videoMedia (frames, 24.0));
    if (brokenLast)
        m->frames.back() = juce::MemoryBlock ("not a jpeg at all", 17);
    return m;
}

// What the platform decoder makes of the frame on its own.
std::vector<std::uint8_t> decodedAlone (const Media& m, int frame)
{
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    const auto& block = m.frames[(size_t) frame];
    EXPECT_TRUE (media::makeFrameDecoder()->decode (block.getData(), block.getSize(), true, 4096, pixels, w, h));
    return pixels;
}

// Polls every 2 ms until the patience runs out, then asks once more, so that a condition met
// during the last sleep still counts.
bool waitFor (const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (oska::testing::kPatienceMs);
    while (! done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    return done();
}

// The size is asserted first because memcmp reads as many bytes from the picture as the separate
// decode gave. A failed ASSERT leaves only this helper; the calling test goes on.
void expectPicture (const FrameWorker::Picture& picture, const Media& m, int frame)
{
    ASSERT_EQ (picture.width, 64);
    ASSERT_EQ (picture.height, 36);
    const auto alone = decodedAlone (m, frame);
    EXPECT_EQ (0, std::memcmp (picture.pixels, alone.data(), alone.size())) << "frame " << frame;
}
}

TEST (FrameWorker, AFrameAskedForNextIsDecodedAheadAndFetchedWithoutDecodingAgain)
{
    const auto video = greyVideo();
    FrameWorker worker;
    const FrameWorker::Key next { video, 3 };
    // The frame stands only in the next list, and the fetch waits until it is counted. Fetching
    // sooner could find it unfinished and make the count depend on timing.
    worker.ask (nullptr, 0, &next, 1);
    ASSERT_TRUE (waitFor ([&] { return worker.counts().ahead == 1; }));

    FrameWorker::Picture picture;
    ASSERT_TRUE (worker.fetch (video, 3, 4096, picture));
    expectPicture (picture, *video, 3);
    EXPECT_EQ (worker.counts().onTheSpot, 0);
    EXPECT_EQ (worker.counts().ahead, 1);
}

TEST (FrameWorker, FramesNotReadyAreDecodedOnTheSpotEachOnce)
{
    const auto video = greyVideo();
    FrameWorker worker;

    // Never asked for: decoded by the caller.
    FrameWorker::Picture picture;
    ASSERT_TRUE (worker.fetch (video, 5, 4096, picture));
    expectPicture (picture, *video, 5);
    EXPECT_EQ (worker.counts().onTheSpot, 1);

    // A cut: two slots want new frames at once; both arrive right, each decoded once,
    // whichever side decoded it.
    for (int round = 0; round < 20; ++round)
    {
        // Neighbouring rounds share no frame: round 5 wants 5 and 0, round 6 wants 6 and 1. A
        // picture kept from the round before therefore can't lower the count of two new decodes.
        const int a = round % 8, b = (round + 3) % 8;
        const FrameWorker::Key wanted[] { { video, a }, { video, b } };
        // Read before ask, since the worker may start decoding as soon as it is asked.
        const auto before = worker.counts();
        worker.ask (wanted, 2, nullptr, 0);
        FrameWorker::Picture first, second;
        ASSERT_TRUE (worker.fetch (video, a, 4096, first));
        expectPicture (first, *video, a);
        ASSERT_TRUE (worker.fetch (video, b, 4096, second));
        expectPicture (second, *video, b);
        const auto after = worker.counts();
        EXPECT_EQ (after.ahead + after.onTheSpot - before.ahead - before.onTheSpot, 2) << "round " << round;
    }
}

TEST (FrameWorker, FramesAskedForNoMoreGiveTheirBuffersBack)
{
    const auto video = greyVideo();
    FrameWorker worker;
    const FrameWorker::Key first[] { { video, 0 }, { video, 1 }, { video, 2 }, { video, 3 } };
    // One array serves both lists: frames 0 and 1 are wanted now, 2 and 3 next. Nothing is
    // fetched, so all four must be decoded by the worker itself.
    worker.ask (first, 2, first + 2, 2);
    ASSERT_TRUE (waitFor ([&] { return worker.counts().ahead == 4; }));

    // Four other frames: a worker that kept the old ones would have buffers for two.
    const FrameWorker::Key second[] { { video, 4 }, { video, 5 }, { video, 6 }, { video, 7 } };
    worker.ask (nullptr, 0, second, 4);
    // The count runs on from the first four, so eight means that each of the new frames was
    // decoded too.
    ASSERT_TRUE (waitFor ([&] { return worker.counts().ahead == 8; })) << worker.counts().ahead;
    for (int k = 4; k < 8; ++k)
    {
        FrameWorker::Picture picture;
        ASSERT_TRUE (worker.fetch (video, k, 4096, picture));
        expectPicture (picture, *video, k);
    }
    EXPECT_EQ (worker.counts().onTheSpot, 0);
}

TEST (FrameWorker, ABrokenFrameFailsOnceWhileItIsAskedFor)
{
    const auto video = greyVideo (true);
    FrameWorker worker;
    const FrameWorker::Key wanted { video, 7 };
    for (int k = 0; k < 5; ++k)
    {
        // Asking for the same frame each time is what keeps its failure remembered. The failed
        // attempt counts as one decode, on whichever side it happened.
        worker.ask (&wanted, 1, nullptr, 0);
        FrameWorker::Picture picture;
        EXPECT_FALSE (worker.fetch (video, 7, 4096, picture));
    }
    const auto made = worker.counts();
    EXPECT_EQ (made.ahead + made.onTheSpot, 1) << "a broken frame is not decoded again every picture";

    // Out of range or larger than the texture side allows: refused, never read.
    FrameWorker::Picture picture;
    EXPECT_FALSE (worker.fetch (video, 8, 4096, picture));
    EXPECT_FALSE (worker.fetch (video, -1, 4096, picture));
    // Frame 0 is sound, but its 64 pixels of width exceed the 32 allowed here.
    EXPECT_FALSE (worker.fetch (video, 0, 32, picture));
    EXPECT_FALSE (worker.fetch (nullptr, 0, 4096, picture));
}

TEST (FrameWorker, StopsCleanlyWithWorkQueuedOrRunning)
{
    // Full frames, so that the worker is still decoding when it is told to stop.
    std::vector<juce::Image> frames;
    for (int k = 0; k < 4; ++k)
        frames.push_back (flatPicture (1280, 720, juce::Colour::greyLevel ((float) k / 3.0f)));
    const auto video = videoMedia (frames, 24.0);
    for (int round = 0; round < 10; ++round)
    {
        {
            FrameWorker worker;
            const FrameWorker::Key next[] { { video, 0 }, { video, 1 }, { video, 2 }, { video, 3 } };
            worker.ask (nullptr, 0, next, 4);
            // Odd rounds stop the worker after at least one frame is done, even rounds right after
            // asking, so the stop meets different stages of the work.
            if (round % 2 == 1)
                waitFor ([&] { return worker.counts().ahead >= 1; });
        }
        // The worker and the keys ended with the inner scope, so the test's own pointer must be
        // the one owner left.
        EXPECT_EQ (video.use_count(), 1) << "the stopped worker still holds the video";
    }
}
