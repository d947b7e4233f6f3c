/*
 * Draws an uploaded picture and one loaded by JUCE's own OpenGLTexture::loadImage through the same
 * copy pass, and compares the pixels read back byte for byte. One texture and one row buffer serve
 * three pictures in turn, so both writing again at the same size and changing size are covered.
 * The OpenGL work, release included, runs inside the rig's callback, where the context is at hand.
 */
#include "ScreenRig.h"

#include "glimmora/screen/FullFramePass.h"
#include "glimmora/screen/ImageUpload.h"
#include "glimmora/screen/ScreenView.h"
#include "glimmora/screen/Shaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace oska::glimmora;
using namespace oska::glimmora::screen;

namespace
{
// Every pixel its own: a picture turned over or shifted by a row never matches.
juce::Image noise (int w, int h, int seed)
{
    juce::Image image (juce::Image::ARGB, w, h, false, juce::SoftwareImageType());
    juce::Random random (seed);
    // The image starts uncleared, so these loops must reach each pixel. Forcing alpha to 0xFF
    // keeps the random colour exact, as premultiplying by full alpha changes nothing.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xFF000000u));
    return image;
}

// The texture as the copy pass draws it into a 1280 x 720 buffer.
std::vector<juce::PixelARGB> drawn (juce::OpenGLContext& c, FullFramePass& quad, juce::OpenGLShaderProgram& copy,
                                    juce::OpenGLTexture& texture)
{
    juce::OpenGLFrameBuffer buffer;
    buffer.initialise (c, kWidth, kHeight);
    quad.run (c, &buffer, copy, { { "img", texture.getTextureID() } }, [] (juce::OpenGLShaderProgram&) {});
    // The read below writes kWidth * kHeight pixels through a bare pointer, so the vector must
    // have its full size first.
    std::vector<juce::PixelARGB> out ((size_t) (kWidth * kHeight));
    buffer.readPixels (out.data(), { 0, 0, kWidth, kHeight });
    buffer.release();
    return out;
}
}

TEST (ImageUpload, WritesWhatTheFrameworksLoadWritesAndKeepsTheTextureOfTheSameSize)
{
    if (! screentest::haveDisplay())
        GTEST_SKIP() << "no display";
    screentest::GlRig rig;
    ASSERT_TRUE (rig.isRunning());
    ASSERT_TRUE (rig.run ([&] (juce::OpenGLContext& c)
    {
        FullFramePass quad;
        quad.create (c);
        auto copy = ScreenView::build (c, shaders::copyFragment());
        ASSERT_NE (copy, nullptr);

        juce::OpenGLTexture ours;
        std::vector<juce::PixelARGB> rows;
        juce::uint32 firstId = 0;
        // A first picture, another of the same size (written into the same texture), then
        // one of another size.
        const juce::Image pictures[] = { noise (kWidth, kHeight, 1), noise (kWidth, kHeight, 2), noise (640, 360, 3) };
        for (size_t i = 0; i < 3; ++i)
        {
            uploadImage (ours, pictures[i], rows);
            if (i == 0)
                firstId = ours.getTextureID();
            // Only the second picture must keep the texture's name; the third changes size and may
            // get another.
            if (i == 1)
            {
                EXPECT_EQ (ours.getTextureID(), firstId);
            }
            EXPECT_EQ (ours.getWidth(), pictures[i].getWidth());

            juce::OpenGLTexture theirs;
            theirs.loadImage (pictures[i]);
            const auto a = drawn (c, quad, *copy, ours), b = drawn (c, quad, *copy, theirs);
            // Both sides are drawn at the buffer's size, so even the 640 x 360 picture is compared
            // over 1280 * 720 * 4 = 3686400 bytes.
            EXPECT_EQ (std::memcmp (a.data(), b.data(), a.size() * sizeof (juce::PixelARGB)), 0) << "picture " << i;
            theirs.release();
        }
        ours.release();
        quad.release (c);
    }));
}
