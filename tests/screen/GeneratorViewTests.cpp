#include "ScreenRig.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/screen/ScreenView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

using namespace oska::glimmora;
using namespace screentest;

namespace
{
// A page view on a fake source with an empty pool, so the layer shows the GENERATOR knob's
// generator; snapshots every 20 ms. With OSKA_PICTURES set, the pictures looked at go there.
class GeneratorView : public SnapshotViewTest
{
protected:
    void SetUp() override
    {
        SnapshotViewTest::SetUp();
        source.setHeard (rows::genSource, 0.0f);
        picturesPerView = 6;
    }

};

float light (const juce::Image& image, juce::Rectangle<int> area)
{
    const auto c = meanColour (image, area);
    return (c[0] + c[1] + c[2]) / 3.0f;
}

// Mean difference of two pictures on a coarse grid of pixels.
float difference (const juce::Image& a, const juce::Image& b)
{
    float sum = 0.0f;
    int n = 0;
    for (int y = 4; y < a.getHeight(); y += 9)
        for (int x = 3; x < a.getWidth(); x += 11)
        {
            sum += std::abs (a.getPixelAt (x, y).getBrightness() - b.getPixelAt (x, y).getBrightness());
            ++n;
        }
    return sum / (float) n;
}

const juce::Rectangle<int> kWhole { 0, 0, 1280, 720 };
}

TEST_F (GeneratorView, AnEmptyPoolShowsTheKnobsGeneratorEachItsOwnPicture)
{
    auto frame = playingFrame (-1);
    frame.playing = false; // the view clock stands still: the same knob value, the same picture
    source.setFrame (frame);
    start();
    const char* names[] = { "testcard", "moire", "grid", "code", "sine", "laser", "machine", "terrain",
                            "body", "strands", "ledges", "sun", "glitch" };
    juce::Image previous;
    for (int g = 0; g <= 12; ++g)
    {
        source.setHeard (rows::generator, (float) g);
        const auto shot = nextSnapshot (juce::String ("generator_") + names[g]);
        ASSERT_TRUE (shot.isValid());
        // Two laser beams or a few fibres light little of the picture, but never nothing.
        EXPECT_GT (light (shot, kWhole), 0.001f) << names[g] << " draws nothing";
        if (previous.isValid())
        {
            EXPECT_GT (difference (shot, previous), 0.001f) << names[g] << " looks like the generator before it";
        }
        previous = shot;
    }

    // The text generator writes its phrase.
    source.setHeard (rows::generator, 13.0f);
    EXPECT_GT (light (nextSnapshot(), kWhole), 0.001f);

    // Out of range and NaN on the knob still draw a generator (22 counts as 0, NaN as 0).
    source.setHeard (rows::generator, 22.0f);
    const auto wrapped = nextSnapshot();
    source.setHeard (rows::generator, std::numeric_limits<float>::quiet_NaN());
    const auto nan = nextSnapshot();
    source.setHeard (rows::generator, 0.0f);
    const auto card = nextSnapshot();
    EXPECT_GT (light (card, kWhole), 0.01f);
    EXPECT_LT (difference (wrapped, card), 0.02f);
    EXPECT_LT (difference (nan, card), 0.02f);
}

TEST_F (GeneratorView, APoolGeneratorEntryDrawsOnTheClipSlot)
{
    source.setMedia ({ generatorMedia ("SUN 3") });
    source.setFrame (playingFrame (0));
    start();
    const auto shot = nextSnapshot ("pool_sun");
    // The setting sun: a bright disc above the horizon and black ground below it.
    EXPECT_GT (light (shot, { 600, 230, 80, 60 }), 0.2f);
    EXPECT_LT (light (shot, { 100, 600, 1080, 100 }), 0.05f);
}

TEST_F (GeneratorView, TheEnvironmentsCrossingStartsWithItsFirstGeneratorAlone)
{
    launch.cross = screen::parseCross ("sun,glitch");
    auto frame = playingFrame (-1);
    frame.playing = false; // the view clock stays at 0, and so the mix
    source.setFrame (frame);
    source.setHeard (rows::generator, 2.0f);
    start();
    const auto crossing = nextSnapshot();
    launch.cross = { -1, -1 };
    source.setHeard (rows::generator, 11.0f);
    start();
    const auto sun = nextSnapshot();
    EXPECT_LT (difference (crossing, sun), 0.01f) << "at mix 0 the crossing shows SUN alone";
}

TEST_F (GeneratorView, EachGrowGeneratorGrowsOverItsLife)
{
    source.setHeard (rows::genGrow, 5.0f); // 16 BARS
    auto frame = playingFrame (-1);
    frame.bpm = 120.0;
    for (int e = 0; e < 8; ++e)
    {
        frame.earListening[e] = true;
        frame.earLevel[e] = 0.5f;
    }
    const char* names[] = { "estallido", "engrane", "trazo", "raiz", "catedral", "huso", "madrugada", "salto" };
    source.setFrame (frame);
    start();
    for (int g = 14; g <= 21; ++g)
    {
        source.setHeard (rows::generator, (float) g);
        juce::Image previous;
        for (float age : { 0.2f, 0.5f, 0.85f })
        {
            frame.barPos = 16.0 * age;
            source.setFrame (frame);
            const auto shot = nextSnapshot (juce::String ("grow_") + names[g - 14] + "_" + juce::String (age, 2));
            ASSERT_TRUE (shot.isValid());
            EXPECT_NEAR (view->getGrowAge(), age, 0.02f) << names[g - 14];
            EXPECT_GT (light (shot, kWhole), 0.001f) << names[g - 14] << " at " << age << " draws nothing";
            if (previous.isValid())
            {
                EXPECT_GT (difference (shot, previous), 0.001f) << names[g - 14] << " stands still from one age to the next";
            }
            previous = shot;
        }
    }
}
