#include "common/FakeDoor.h"
#include "common/PictureRig.h"

#include "glimmora/catalogue/RowModules.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/Tide.h"
#include "glimmora/ui/VaivenStrip.h"

#include <gtest/gtest.h>

#include <limits>

using namespace oska::glimmora;
using oska::glimmora::ui::VaivenStrip;
using namespace looktest;

namespace
{
void setValue (FakeDoor& door, int row, float value)
{
    auto* p = door.getRowParameter (row);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// Shore B whole (the first factory preset), shore C cut down to its COLOR, D empty.
void setShores (FakeDoor& door)
{
    const auto& preset = getFactoryPresets()[1];
    auto whole = preset.values;
    for (int row = 0; row < kParamCount; ++row)
        if (takenShoreLeavesEmpty (row))
            whole[(size_t) row] = std::numeric_limits<float>::quiet_NaN();
    auto colour = whole;
    for (int row = 0; row < kParamCount; ++row)
        if (partOf (row) != "COLOR")
            colour[(size_t) row] = std::numeric_limits<float>::quiet_NaN();

    ShoreSet set;
    set[1] = Shore { preset.name, whole };
    set[2] = Shore { "Luto / COLOR", colour };
    door.changeShores (set, "SHORES", true);
}

struct Scene
{
    Scene()
    {
        setShores (door);
        strip.setSize (572, 56);
    }

    juce::Image ferry (bool on)
    {
        setValue (door, rows::vaivenPad, 0.0f);
        setValue (door, rows::vaivenRoute, 0.0f);   // 2 SHORES
        setValue (door, rows::vaivenOn, on ? 1.0f : 0.0f);
        setValue (door, rows::vaivenPosition, 0.6f);
        strip.setSize (572, 56);
        strip.showHeard (0.3f, 0.5f, 0.5f);
        return renderComponent (strip, getPalette (currentSkin()).panel);
    }

    juce::Image pad (int shape)
    {
        setValue (door, rows::vaivenPad, 1.0f);
        setValue (door, rows::vaivenOn, 1.0f);
        setValue (door, rows::vaivenTide, 1.0f);
        setValue (door, rows::vaivenTideShape, (float) shape);
        setValue (door, rows::vaivenPadX, 0.35f);
        setValue (door, rows::vaivenPadY, 0.6f);
        float x = 0.0f, y = 0.0f;
        oska::vaiven::tidePadPoint (shape, 0.3, 0.35f, 0.6f, x, y);   // where the sound stands on the curve
        strip.setSize (552, 112);
        strip.showHeard (0.0f, juce::jlimit (0.0f, 1.0f, x), juce::jlimit (0.0f, 1.0f, y));
        return renderComponent (strip, getPalette (currentSkin()).panel);
    }

    FakeDoor door;
    VaivenStrip strip { door };
};

// The largest channel difference of two colours.
int distance (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()) });
}

float ferryX (float q) { return 71.5f / 2.0f + q * 71.5f; }
}

// Ferry mode with a route of two shores, B whole and C cut down (off the route, faded):
// with VAIVÉN on the dot stands where the sound is and the ring where the knob is; off,
// the dim dot sits on the knob. A BY HAND edit outlines its shore.
TEST (VaivenStripPictures, FerryModeOnOffAndByHand)
{
    for (const auto& named : kSkins)
    {
        SkinScope scope (named.skin);
        const auto& p = getPalette (named.skin);
        Scene scene;
        const auto on = scene.ferry (true);
        const auto off = scene.ferry (false);
        scene.door.out.shoreEditPlace = 1;
        const auto byHand = scene.ferry (true);
        scene.door.out.shoreEditPlace = -1;

        keep (on, juce::String ("vaiven-ferry-on-") + named.name);
        keep (off, juce::String ("vaiven-ferry-off-") + named.name);
        keep (byHand, juce::String ("vaiven-ferry-by-hand-") + named.name);

        EXPECT_LT (distance (on.getPixelAt (juce::roundToInt (ferryX (0.3f)), 43), p.accent), 24) << named.name;
        EXPECT_GT (distance (on.getPixelAt (juce::roundToInt (ferryX (0.6f)), 43), p.accent), 40) << named.name;
        EXPECT_LT (distance (off.getPixelAt (juce::roundToInt (ferryX (0.6f)), 43), p.dim), 24) << named.name;
        EXPECT_GT (distance (off.getPixelAt (juce::roundToInt (ferryX (0.3f)), 43), p.dim), 24) << named.name;

        // The route's tint on A and B only while VAIVÉN is on.
        EXPECT_GT (distance (on.getPixelAt (100, 27), off.getPixelAt (100, 27)), 2) << named.name;
        EXPECT_EQ (on.getPixelAt (180, 27), off.getPixelAt (180, 27)) << named.name;

        // The pulse outlines cell B and nothing else.
        EXPECT_GT (distance (byHand.getPixelAt (73, 15), on.getPixelAt (73, 15)), 8) << named.name;
        EXPECT_EQ (byHand.getPixelAt (180, 15), on.getPixelAt (180, 15)) << named.name;

        EXPECT_TRUE (matchesReference (on, juce::String ("vaiven-ferry-on-") + named.name));
    }
}

// Pad mode with TIDE in each shape: its curve, the corner glows, the puck on the curve,
// and weight bars on the rows of set shores only (D is empty).
TEST (VaivenStripPictures, PadModeWithTheTideInEachShape)
{
    const char* const shapes[] = { "sine", "ramp", "step", "hold" };
    for (const auto& named : kSkins)
    {
        SkinScope scope (named.skin);
        Scene scene;
        for (int shape = 0; shape < 4; ++shape)
        {
            const auto image = scene.pad (shape);
            const auto name = juce::String ("vaiven-pad-") + shapes[shape] + "-" + named.name;
            keep (image, name);

            // Probes above the rows' texts: the bars reach at least 8 % of a row.
            const auto field = image.getPixelAt (540, 65);                          // row Z, past any bar
            EXPECT_GT (distance (image.getPixelAt (182, 2), field), 8) << name;     // W holds the knobs
            EXPECT_GT (distance (image.getPixelAt (182, 23), field), 8) << name;    // X, shore B
            EXPECT_LE (distance (image.getPixelAt (182, 65), field), 2) << name;    // Z, shore D empty

            if (shape == 0 && named.skin == Skin::abisal)
            {
                EXPECT_TRUE (matchesReference (image, name));
            }
        }

        // Without TIDE the curve is gone.
        setValue (scene.door, rows::vaivenTide, 0.0f);
        scene.strip.setSize (552, 112);
        const auto still = renderComponent (scene.strip, getPalette (named.skin).panel);
        setValue (scene.door, rows::vaivenTide, 1.0f);
        const auto step = scene.pad (2);
        EXPECT_GT (distance (step.getPixelAt (56, 0), still.getPixelAt (56, 0)), 4) << named.name;   // the top edge
        keep (still, juce::String ("vaiven-pad-still-") + named.name);
    }
}
