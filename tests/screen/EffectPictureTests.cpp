#include "ScreenRig.h"

#include "glimmora/screen/EffectChain.h"
#include "glimmora/screen/Shaders.h"
#include "glimmora/screen/ScreenView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace oska::glimmora;
using namespace oska::glimmora::screen;

// Each effect over a busy picture, held against the picture it drew when it was looked
// at: a change that makes an effect cheaper must leave what it draws. The window of each
// reference holds the white square's corner, lines of every slope and soft gradients.
// With OSKA_WRITE_EFFECT_REFERENCES set the pictures are written anew instead.
namespace
{
class EffectPicture : public screentest::GlTest
{
};

const juce::Rectangle<int> kWindow { 320, 140, 256, 144 };

// A gradient under ellipses and lines of many colours, and a white square.
juce::Image busyPicture (int seed)
{
    juce::Image image (juce::Image::ARGB, kWidth, kHeight, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colour::fromHSV ((float) seed * 0.3f, 0.8f, 0.9f, 1.0f), 0, 0,
                                             juce::Colour::fromHSV ((float) seed * 0.3f + 0.5f, 0.6f, 0.3f, 1.0f), 1280, 720, false));
    g.fillAll();
    juce::Random random (seed);
    for (int i = 0; i < 60; ++i)
    {
        g.setColour (juce::Colour (random.nextInt()).withAlpha (1.0f));
        g.fillEllipse ((float) ((i * 97) % 1280), (float) ((i * 57) % 720), 20.0f + (float) (i % 7) * 15.0f, 60.0f);
        g.drawLine (0.0f, (float) (i * 12), 1280.0f, (float) ((i * 18) % 720), 1.0f + (float) (i % 3));
    }
    g.setColour (juce::Colours::white);
    g.fillRect (500, 250, 280, 220);
    return image;
}


juce::Image windowOf (juce::OpenGLFrameBuffer& buffer)
{
    std::vector<juce::PixelARGB> pixels ((size_t) (kWidth * kHeight));
    buffer.readPixels (pixels.data(), { 0, 0, kWidth, kHeight });
    juce::Image out (juce::Image::RGB, kWindow.getWidth(), kWindow.getHeight(), false);
    for (int y = 0; y < kWindow.getHeight(); ++y)
        for (int x = 0; x < kWindow.getWidth(); ++x)
        {
            const auto& p = pixels[(size_t) ((kWindow.getY() + y) * kWidth + kWindow.getX() + x)];
            out.setPixelAt (x, y, juce::Colour (p.getRed(), p.getGreen(), p.getBlue()));
        }
    return out;
}

struct Difference
{
    int worst = 0;
    int over = 0;   // pixels more than one step away
};

Difference differenceOf (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int most = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                         std::abs (p.getBlue() - q.getBlue()));
            d.worst = juce::jmax (d.worst, most);
            d.over += most > 1 ? 1 : 0;
        }
    return d;
}

struct Case
{
    int type;
    float amount, shape;
    const char* name;
};
}

TEST_F (EffectPicture, EachEffectDrawsWhatItDrewWhenLookedAt)
{
    // The streaks of SORT run along columns below SHAPE one half and along rows above it.
    const Case cases[] = {
        { 1, 1.0f, 0.8f, "datamosh" }, { 2, 1.0f, 0.8f, "sort_rows" }, { 2, 0.6f, 0.2f, "sort_columns" }, { 3, 1.0f, 0.8f, "blocks" },
        { 4, 1.0f, 0.8f, "rgb_split" }, { 5, 1.0f, 0.8f, "tracking" }, { 6, 1.0f, 0.8f, "crush" }, { 7, 1.0f, 0.8f, "fold" },
        { 8, 1.0f, 0.8f, "repeat" }, { 9, 1.0f, 0.8f, "polar" }, { 10, 1.0f, 0.8f, "warp" }, { 11, 1.0f, 0.8f, "swirl" },
        { 12, 1.0f, 0.8f, "oska" }, { 13, 1.0f, 0.8f, "ripple" }, { 14, 1.0f, 0.8f, "time" }, { 15, 1.0f, 0.8f, "flow" },
        { 16, 1.0f, 0.8f, "strips" }, { 17, 1.0f, 0.8f, "feedback" }, { 18, 1.0f, 0.8f, "fault" }, { 19, 1.0f, 0.8f, "lluvia" },
        { 19, 0.6f, 0.3f, "lluvia_light" }, { 20, 1.0f, 0.8f, "niebla" }, { 20, 0.4f, 0.1f, "niebla_light" },
        // Last: ESTELA without its trail program draws NIEBLA's picture.
        { 21, 1.0f, 0.8f, "niebla" },
    };
    const auto folder = juce::File (OSKA_EFFECT_REFERENCES);
    const bool writing = std::getenv ("OSKA_WRITE_EFFECT_REFERENCES") != nullptr;

    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        FullFramePass quad;
        quad.create (c);
        auto copy = ScreenView::build (c, shaders::copyFragment());
        ASSERT_NE (copy, nullptr);
        EffectChain chain;
        juce::String why;
        ASSERT_TRUE (chain.create (c, why)) << why;
        screentest::Held picture, other;
        picture.make (c, quad, *copy, busyPicture (1));
        other.make (c, quad, *copy, busyPicture (2));

        // Ear 1 heard loud, a step and a clock deep into a set, so that seeds, follow and time all count.
        Frame frame;
        frame.playing = true;
        frame.step = 5;
        frame.earListening[0] = true;
        frame.earLevel[0] = 1.5f;
        for (const auto& k : cases)
        {
            if (k.type == kEstela)
            {
                if (writing)
                    continue;
                chain.forgetTrailProgram();
            }
            // The slot's history is the other picture, so that what reads it shows it.
            quad.run (c, &chain.slotBuffer (0, chain.historyIndex (0)), *copy, { { "img", other.buffer.getTextureID() } },
                      [] (juce::OpenGLShaderProgram&) {});
            EffectSlot slot;
            slot.type = k.type;
            slot.amount = k.amount;
            slot.shape = k.shape;
            slot.follow = 1;
            const std::array<EffectSlot, 4> slots { slot, EffectSlot { 0 }, EffectSlot { 0 }, EffectSlot { 0 } };
            chain.run (c, quad, *copy, frame, true, slots, picture.buffer.getTextureID(), other.buffer.getTextureID(), 123.45, 0.016);
            const auto drawn = windowOf (chain.slotBuffer (0, chain.historyIndex (0)));
            const auto file = folder.getChildFile (juce::String ("effect_") + k.name + ".png");
            if (writing)
            {
                juce::PNGImageFormat png;
                file.deleteFile();
                juce::FileOutputStream out (file);
                ASSERT_TRUE (out.openedOk() && png.writeImageToStream (drawn, out)) << file.getFullPathName();
                continue;
            }
            const auto reference = juce::ImageFileFormat::loadFrom (file);
            ASSERT_TRUE (reference.isValid()) << file.getFullPathName();
            const auto d = differenceOf (drawn, reference);
            // One step anywhere; a few pixels more where a choice between near-equal colours tips.
            EXPECT_LE (d.over, kWindow.getWidth() * kWindow.getHeight() / 500) << k.name << ", worst " << d.worst;
        }
        picture.release();
        other.release();
        chain.release();
        quad.release (c);
    }));
}
