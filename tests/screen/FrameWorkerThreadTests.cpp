/*
 * Sets a caller's loop against the worker's thread over two short clips and counts the fetched
 * pictures that differ from a separate decode of the same frame. Those decodes are made before the
 * worker exists, so the loop spends its time asking, fetching and comparing. A second test ends
 * workers just after giving them work and checks through a weak pointer that the clip is let go.
 */
#include "glimmora/media/Decoder.h"
#include "glimmora/media/FrameDecoder.h"
#include "glimmora/media/Media.h"
#include "glimmora/screen/FrameWorker.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace oska::glimmora;
using screen::FrameWorker;

// The frame worker between a render thread that asks and fetches as fast as it can and
// the worker thread that decodes ahead: every picture fetched must be the frame asked
// for, whole, whichever side decoded it. Built with ThreadSanitizer too.
namespace
{
std::shared_ptr<const Media> greyVideo (int frames, float offset)
{
    auto m = std::make_shared<Media>();
    m->kind = Media::kindVideo;
    m->width = 96;
    m->height = 54;
    m->fps = 24.0;
    for (int k = 0; k < frames; ++k)
    {
        // The new image's memory is not cleared, so the fill below must cover it all.
        juce::Image image (juce::Image::ARGB, m->width, m->height, false, juce::SoftwareImageType());
        image.clear (image.getBounds(), juce::Colour::greyLevel (offset + 0.5f * (float) k / (float) frames));
        juce::MemoryBlock jpeg;
        EXPECT_TRUE (media::encodeJpeg (image, 0.9f, jpeg));
        m->frames.push_back (std::move (jpeg));
    }
    m->seconds = (double) frames / m->fps;
    return m;
}

// The results stand in frame order, so a frame number indexes them directly.
std::vector<std::vector<std::uint8_t>> decodedAlone (const Media& m)
{
    std::vector<std::vector<std::uint8_t>> all;
    auto decoder = media::makeFrameDecoder();
    for (const auto& block : m.frames)
    {
        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE (decoder->decode (block.getData(), block.getSize(), true, 4096, pixels, w, h));
        all.push_back (std::move (pixels));
    }
    return all;
}
}

TEST (FrameWorkerThreads, EveryFetchedPictureIsTheFrameAskedForWhicheverSideDecodedIt)
{
    const auto a = greyVideo (12, 0.1f), b = greyVideo (12, 0.5f);
    const auto aloneA = decodedAlone (*a), aloneB = decodedAlone (*b);

    FrameWorker worker;
    int wrong = 0;
    for (int k = 0; k < 600; ++k)
    {
        // Two slots playing, cutting over every 40 pictures; now and then a slot jumps.
        const bool swapped = (k / 40) % 2 == 1;
        const auto& first = swapped ? b : a;
        const auto& second = swapped ? a : b;
        // Each frame stays for two pictures, and every 97th picture jumps five ahead: picture 97
        // shows frame 5 instead of 0, and picture 98 is back at frame 1. The jump asks for a frame
        // that was not announced as next.
        const int frameA = (k / 2 + (k % 97 == 0 ? 5 : 0)) % 12;
        const int frameB = (k / 3) % 12;
        const FrameWorker::Key wanted[] = { { first, frameA }, { second, frameB } };
        const FrameWorker::Key next[] = { { first, (frameA + 1) % 12 }, { second, (frameB + 1) % 12 } };
        worker.ask (wanted, 2, next, 2);

        for (const auto& [media, frame] : { std::pair { first, frameA }, std::pair { second, frameB } })
        {
            FrameWorker::Picture picture;
            ASSERT_TRUE (worker.fetch (media, frame, 4096, picture)) << "picture " << k;
            const auto& alone = (media == a ? aloneA : aloneB)[(size_t) frame];
            // The size is checked first, so memcmp runs only on a picture of the expected
            // dimensions.
            if (picture.width != 96 || picture.height != 54 || std::memcmp (picture.pixels, alone.data(), alone.size()) != 0)
                ++wrong;
        }
    }
    EXPECT_EQ (wrong, 0);
    const auto counts = worker.counts();
    // Without this, a run in which the caller decoded everything itself would pass without testing
    // the handover.
    EXPECT_GT (counts.ahead, 0) << "the worker decoded nothing ahead";
}

TEST (FrameWorkerThreads, AWorkerStoppedWithWorkQueuedOrRunningLetsGoOfItsClips)
{
    const auto video = greyVideo (12, 0.2f);
    // A weak pointer adds nothing to the count it reads, so one means the test's own pointer
    // alone.
    const std::weak_ptr<const Media> watched = video;
    for (int round = 0; round < 20; ++round)
    {
        FrameWorker worker;
        FrameWorker::Key next[4];
        for (int i = 0; i < 4; ++i)
            next[i] = { video, (round + i) % 12 };
        // The array is declared after the worker and goes before it, so work still queued must not
        // point into it.
        worker.ask (nullptr, 0, next, 4);
    }
    EXPECT_EQ (watched.use_count(), 1) << "only the test holds the clip";
}
