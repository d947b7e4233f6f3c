#include "ScreenRig.h"

#include "glimmora/screen/ScreenView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace oska::glimmora;
using namespace screentest;

namespace
{
namespace row
{
constexpr int distort = 41, beam = 46, afterglow = 51, paperOn = 55, color = 59;
constexpr int grain = 124, efxOn = 156, fx1Type = 157, fx1Amount = 161;
constexpr int source = 174, generator = 175, mutate = 177, mood = 178, drift = 182;
}

// A page view whose snapshots (every 20 ms) the tests compare; OSKA_PICTURES keeps them.
class EffectView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! haveDisplay())
            GTEST_SKIP() << "no display";
        base = freshFolder (::testing::UnitTest::GetInstance()->current_test_info()->name());
        setenv ("GLIMMORA_SNAP_MS", "20", 1);
        for (int r : { row::distort, row::beam, row::afterglow, row::paperOn, row::color, row::mutate, row::drift, row::grain })
            source.setHeard (r, 0.0f);
    }

    void TearDown() override
    {
        window = nullptr;
        view = nullptr;
        unsetenv ("GLIMMORA_SNAPSHOTS");
        unsetenv ("GLIMMORA_SNAP_MS");
    }

    // A view with a snapshot folder of its own.
    void start()
    {
        window = nullptr;
        view = nullptr;
        folder = base.getChildFile ("view" + juce::String (++views));
        folder.createDirectory();
        setenv ("GLIMMORA_SNAPSHOTS", folder.getFullPathName().toRawUTF8(), 1);
        view = std::make_unique<ScreenView> (source, true);
        window = std::make_unique<Window> (*view, 640, 360);
        ASSERT_TRUE (pumpUntil ([this] { return view->framesRendered() > 2; }, 30000)) << "the view does not render";
        ASSERT_TRUE (view->isReady()) << view->getBuildLog();
    }

    juce::Image nextSnapshot (const juce::String& keepAs = {})
    {
        const int target = view->framesRendered() + 4;
        pumpUntil ([&] { return view->framesRendered() >= target; }, 30000);
        const int first = countSnapshots();
        pumpUntil ([&] { return countSnapshots() >= first + 2; }, 30000);
        const int n = countSnapshots() - 2;
        EXPECT_LT (n, 58) << "the view has taken all its snapshots";
        const auto file = folder.getChildFile ("page_" + juce::String (n).paddedLeft ('0', 3) + ".png");
        const auto keep = juce::SystemStats::getEnvironmentVariable ("OSKA_PICTURES", {});
        if (keep.isNotEmpty() && keepAs.isNotEmpty())
        {
            juce::File (keep).createDirectory();
            file.copyFileTo (juce::File (keep).getChildFile (keepAs + ".png"));
        }
        return juce::ImageFileFormat::loadFrom (file);
    }

    int countSnapshots() const { return folder.getNumberOfChildFiles (juce::File::findFiles, "page_*.png"); }

    juce::File base, folder;
    int views = 0;
    FakeSource source;
    std::unique_ptr<ScreenView> view;
    std::unique_ptr<Window> window;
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

    source.setHeard (row::efxOn, 0.0f);
    source.setHeard (row::fx1Type, 4.0f);   // RGB SPLIT, but EFX is off
    source.setHeard (row::fx1Amount, 1.0f);
    start();
    const auto off = nextSnapshot ("efx_off");
    ASSERT_TRUE (off.isValid());

    source.setHeard (row::efxOn, 1.0f);
    source.setHeard (row::fx1Amount, 0.0f);
    const auto silent = nextSnapshot();
    EXPECT_TRUE (samePixels (off, silent)) << "AMOUNT 0 changed the picture";

    source.setHeard (row::fx1Type, 7.0f);   // FOLD at full amount creases the picture
    source.setHeard (row::fx1Amount, 1.0f);
    const auto folded = nextSnapshot ("efx_fold");
    EXPECT_FALSE (samePixels (off, folded));
}

TEST_F (EffectView, TheTextGeneratorWritesItsPhraseIntoThePicture)
{
    source.setHeard (row::source, 0.0f);
    source.setHeard (row::generator, 13.0f);
    source.setHeard (row::mood, 8.0f);   // YOURS with no words: it asks for them
    auto frame = playingFrame (-1);
    source.setFrame (frame);
    start();
    pump (1500);   // the letters find themselves
    const auto shot = nextSnapshot ("words");
    EXPECT_GT (litPixels (shot, shot.getBounds()), 300) << "no words drawn";
}
