#include "ScreenRig.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/screen/ScreenView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace oska::glimmora;
using namespace screentest;

namespace
{
// A page view whose snapshots (every 20 ms) the tests compare; OSKA_PICTURES keeps them.
class EffectView : public SnapshotViewTest
{
};

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (da.getPixelColour (x, y) != db.getPixelColour (x, y))
                return false;
    return true;
}

int litPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int lit = 0;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
            if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                ++lit;
    return lit;
}
}

TEST_F (EffectView, EffectsOffOrSilentLeaveThePictureAsItWas)
{
    source.setMedia ({ pictureMedia (markedPicture (320, 180, juce::Colours::white, juce::Colours::black)) });
    auto frame = playingFrame (0);
    frame.playing = false;   // the view clock stands: one still picture
    source.setFrame (frame);

    source.setHeard (rows::efxOn, 0.0f);
    source.setHeard (rows::fxType, 4.0f);   // RGB SPLIT, but EFX is off
    source.setHeard (rows::fxAmount, 1.0f);
    start();
    const auto off = nextSnapshot ("efx_off");
    ASSERT_TRUE (off.isValid());

    source.setHeard (rows::efxOn, 1.0f);
    source.setHeard (rows::fxAmount, 0.0f);
    const auto silent = nextSnapshot();
    EXPECT_TRUE (samePixels (off, silent)) << "AMOUNT 0 changed the picture";

    source.setHeard (rows::fxType, 7.0f);   // FOLD at full amount creases the picture
    source.setHeard (rows::fxAmount, 1.0f);
    const auto folded = nextSnapshot ("efx_fold");
    EXPECT_FALSE (samePixels (off, folded));
}

TEST_F (EffectView, TheTextGeneratorWritesItsPhraseIntoThePicture)
{
    source.setHeard (rows::genSource, 0.0f);
    source.setHeard (rows::generator, 13.0f);
    source.setHeard (rows::wordsMood, 8.0f);   // YOURS with no words: it asks for them
    auto frame = playingFrame (-1);
    source.setFrame (frame);
    start();
    pump (1500);   // the letters find themselves
    const auto shot = nextSnapshot ("words");
    EXPECT_GT (litPixels (shot, shot.getBounds()), 300) << "no words drawn";
}

// The effects read the composite of the moment before the last cut. Turned on after a cut
// made while they were off (the compose pass then draws the slit too), they find it there.
TEST_F (EffectView, EffectsTurnedOnAfterACutFindTheCompositeOfTheMomentBefore)
{
    source.setMedia ({ pictureMedia (flatPicture (320, 180, juce::Colours::white)),
                       pictureMedia (flatPicture (320, 180, juce::Colours::black)) });
    source.setHeard (rows::efxOn, 0.0f);
    auto frame = playingFrame (0);
    frame.cuts = 1;
    source.setFrame (frame);
    start();
    nextSnapshot();

    frame.clip = 1;
    frame.previousClip = 0;
    frame.morph = 1.0f;
    frame.cuts = 2;
    source.setFrame (frame);
    const auto after = nextSnapshot ("cut_after");

    source.setHeard (rows::efxOn, 1.0f);
    source.setHeard (rows::fxType, 16.0f);   // STRIPS: every other strip is the picture before the cut
    source.setHeard (rows::fxAmount, 1.0f);
    const auto strips = nextSnapshot ("cut_strips");

    // The shares of light (the white before the cut) and of dark (the black after it).
    const auto shares = [] (const juce::Image& image)
    {
        int light = 0, dark = 0, all = 0;
        for (int y = 1; y < image.getHeight(); y += 4)
            for (int x = 1; x < image.getWidth(); x += 4)
            {
                const float b = image.getPixelAt (x, y).getBrightness();
                light += b > 0.25f ? 1 : 0;
                dark += b < 0.1f ? 1 : 0;
                ++all;
            }
        return std::make_pair ((float) light / (float) all, (float) dark / (float) all);
    };
    EXPECT_GT (shares (after).second, 0.95f) << "the cut shows the new picture";
    const auto [light, dark] = shares (strips);
    EXPECT_GT (light, 0.35f) << "the strips of the picture before the cut";
    EXPECT_GT (dark, 0.35f) << "the strips of the picture now";
}

// An effect slot whose pictures the driver will not make is left out: the picture goes on
// through the other slots, never black, and the readout says what is missing.
TEST_F (EffectView, ASlotWhoseBuffersCantBeMadeIsLeftOutAndTheReadoutSaysWhy)
{
    source.setMedia ({ pictureMedia (flatPicture (320, 180, juce::Colours::white)) });
    auto frame = playingFrame (0);
    frame.playing = false;
    source.setFrame (frame);
    source.setHeard (rows::efxOn, 1.0f);
    source.setHeard (rows::fxType + 1, 12.0f);   // OSKA in EFX 2, whose buffers are refused
    source.setHeard (rows::fxAmount + 1, 1.0f);

    beforeShowing = [] (ScreenView& v) { v.refuseEffectBuffers (1); };
    start();
    const auto shot = nextSnapshot ("efx_refused");
    ASSERT_TRUE (shot.isValid());
    const auto mean = meanColour (shot, shot.getBounds());
    EXPECT_GT (mean[0] + mean[1] + mean[2], 2.7f) << "the picture went black";

    const juce::String said = "EFX  |  EFX 2'S PICTURES COULD NOT BE MADE  |  THE PICTURE GOES ON WITHOUT IT";
    EXPECT_EQ (view->getFaultText(), said);
    EXPECT_TRUE (view->isReady());

    // The readout paints it over the picture, bottom left.
    juce::Image painted (juce::Image::ARGB, view->getWidth(), view->getHeight(), true);
    const auto lit = [&]
    {
        painted.clear (painted.getBounds(), juce::Colours::black);
        juce::Graphics g (painted);
        view->paint (g);
        return litPixels (painted, { 0, painted.getHeight() * 3 / 4, painted.getWidth() / 2, painted.getHeight() / 4 });
    };
    EXPECT_TRUE (pumpUntil ([&] { return lit() > 20; }, 60000)) << "no fault line painted";
}
