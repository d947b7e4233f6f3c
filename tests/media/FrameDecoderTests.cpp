/*
 * Decodes JPEG frames made on the spot and checks that a decoder already used on a size allocates
 * nothing more for it, that its pixels equal those of a new decoder, and that it still works after
 * a truncated frame. One decoder and one pixel vector pass through every size in turn, so the
 * first decode of a size is the warm-up and only the later ones are counted.
 */
#include "common/AllocationCounter.h"
#include "glimmora/media/Decoder.h"
#include "glimmora/media/FrameDecoder.h"

#include <gtest/gtest.h>

namespace oska::glimmora
{
namespace
{
juce::MemoryBlock frameOf (int width, int height, int seed)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    juce::Graphics g (picture);
    g.setGradientFill (juce::ColourGradient (juce::Colour::fromHSV ((float) seed * 0.1f, 0.8f, 0.9f, 1.0f), 0, 0,
                                             juce::Colours::black, (float) width, (float) height, false));
    g.fillAll();
    g.setColour (juce::Colours::white);
    // The hue and the disc's place both follow the seed, so frames of one size differ: seed 3 on a
    // width of 320 puts the disc at x = 21.
    g.fillEllipse ((float) (seed * 7 % width), 3.0f, 20.0f, 20.0f);
    juce::MemoryBlock jpeg;
    media::encodeJpeg (picture, 0.85f, jpeg);
    return jpeg;
}

// The decoder keeps the library's working memory between frames: once it has seen a frame
// of a video's size, the next ones allocate nothing, and they decode as a fresh decoder does.
TEST (FrameDecoder, FramesOfOneSizeAllocateNothingOnceTheFirstIsDecoded)
{
    struct Case { int width, height; };
    // 333 x 101 fills its last 8 x 8 JPEG blocks only in part (333 = 41 * 8 + 5).
    const Case cases[] = { { 320, 180 }, { 1280, 720 }, { 333, 101 } };
    auto decoder = media::makeFrameDecoder();
    std::vector<std::uint8_t> pixels;
    for (const auto& c : cases)
    {
        int width = 0, height = 0;
        const auto first = frameOf (c.width, c.height, 0);
        ASSERT_TRUE (decoder->decode (first.getData(), first.getSize(), true, 4096, pixels, width, height));
        for (int seed = 1; seed < 4; ++seed)
        {
            const auto jpeg = frameOf (c.width, c.height, seed);
            int allocations = -1;
            {
                // The counter has a scope of its own so that only this decode is counted, not the
                // JPEG made before it or the fresh decoder after it.
                const oska::test::CountAllocations counter;
                ASSERT_TRUE (decoder->decode (jpeg.getData(), jpeg.getSize(), seed % 2 == 0, 4096, pixels, width, height));
                allocations = counter.count();
            }
            // Without working counting the number means nothing, so only sizes and pixels are
            // checked then.
            if (oska::test::CountAllocations::available())
            {
                EXPECT_EQ (allocations, 0) << c.width << " x " << c.height;
            }
            EXPECT_EQ (width, c.width);
            EXPECT_EQ (height, c.height);

            std::vector<std::uint8_t> fresh;
            int w = 0, h = 0;
            ASSERT_TRUE (media::makeFrameDecoder()->decode (jpeg.getData(), jpeg.getSize(), seed % 2 == 0, 4096, fresh, w, h));
            EXPECT_EQ (pixels, fresh) << c.width << " x " << c.height << " frame " << seed;
        }
    }

    // A damaged frame fails and leaves the decoder working.
    const auto good = frameOf (320, 180, 5);
    juce::MemoryBlock cut (good.getData(), good.getSize() / 3);
    int width = 0, height = 0;
    decoder->decode (cut.getData(), cut.getSize(), true, 4096, pixels, width, height);
    EXPECT_TRUE (decoder->decode (good.getData(), good.getSize(), true, 4096, pixels, width, height));
    EXPECT_EQ (width, 320);
}
}
}
