#include "common/PictureRig.h"
#include "engine/ProcessorRig.h"
#include "glimmora/editor/OskaGlimmoraEditor.h"
#include "oska/pad/Drive.h"
#include "oska/padpanel/PadPanel.h"

#include <gtest/gtest.h>

using namespace looktest;

namespace
{
// The panel over the instrument's own pad, in the editor's look of a skin, at the
// editor's 700 x 300; the engine holds still while it is drawn.
struct PicturePad
{
    explicit PicturePad (Skin s)
        : which (s), skin (s), processor (makeProcessor (true)), engine (*processor->getPadEngine()),
          panel (engine, OskaGlimmoraEditor::padStyle(), {}, {})
    {
        engine.stopTimer();
        panel.setSize (700, 300);
    }

    void axis (int a, float v) { engine.getAxis (a)->setValueNotifyingHost (v); }

    // The dot moved along a few points, one tick each, so that the trail shows.
    void walk (std::initializer_list<std::pair<float, float>> points)
    {
        for (const auto& [x, y] : points)
        {
            axis (0, x);
            axis (1, y);
            panel.timerCallback();
        }
    }

    juce::Image picture()
    {
        panel.refresh();
        return renderComponent (panel, oska::glimmora::getPalette (which).panel);
    }

    Skin which;
    SkinScope skin;
    std::unique_ptr<OskaGlimmoraProcessor> processor;
    oska::pad::Engine& engine;
    oska::pad::Panel panel;
};

juce::String named (const char* what, const NamedSkin& s)
{
    return juce::String ("pad-") + what + "-" + s.name;
}

int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

// Where X and Y put the dot on the panel's pad.
juce::Point<int> dotAt (const oska::pad::Panel& panel, float x, float y)
{
    const auto inner = panel.getPadArea().reduced (8);
    return { inner.getX() + juce::roundToInt (x * (float) inner.getWidth()),
             inner.getBottom() - juce::roundToInt (y * (float) inner.getHeight()) };
}
}

// AXES with the Z and W rings, a trail and the value text; CORNERS with its lines and
// pull keys; the OFF veil: in every skin, kept for the eye, a few held to references.
TEST (PadPanelPictures, AxesCornersAndOffInEverySkin)
{
    for (const auto& s : kSkins)
    {
        PicturePad pad (s.skin);
        const auto& palette = oska::glimmora::getPalette (s.skin);

        pad.axis (2, 0.65f);
        pad.axis (3, 0.3f);
        pad.walk ({ { 0.2f, 0.3f }, { 0.3f, 0.4f }, { 0.4f, 0.45f }, { 0.5f, 0.5f }, { 0.58f, 0.56f }, { 0.64f, 0.62f } });
        const auto axes = pad.picture();
        keep (axes, named ("axes", s));

        // The dot in ink where X and Y put it, the trail behind it tinted by the accent.
        const auto dot = dotAt (pad.panel, 0.64f, 0.62f);
        EXPECT_LT (distance (axes.getPixelAt (dot.x, dot.y), palette.ink), 30) << s.name;
        const auto trail = dotAt (pad.panel, 0.4f, 0.45f);
        EXPECT_GT (distance (axes.getPixelAt (trail.x, trail.y), palette.well), 20) << s.name << ": no trail";

        pad.engine.applyTemplate (pad.engine.getSetup().factory[10], false);   // THE STADIUM
        pad.walk ({ { 0.7f, 0.75f } });
        const auto corners = pad.picture();
        keep (corners, named ("corners", s));
        EXPECT_TRUE (pad.panel.pullKeys[3].isVisible());
        EXPECT_EQ (pad.panel.pullKeys[3].getButtonText(), "-");

        pad.engine.set ("on", false);
        const auto off = pad.picture();
        keep (off, named ("off", s));
        const auto cornerDot = dotAt (pad.panel, 0.7f, 0.75f);
        EXPECT_LT (distance (corners.getPixelAt (cornerDot.x, cornerDot.y), palette.ink), 30) << s.name;
        EXPECT_GT (distance (off.getPixelAt (cornerDot.x, cornerDot.y), palette.ink), 60) << s.name << ": no veil";

        // One picture of each kind is held to its reference, each in another skin.
        EXPECT_TRUE (s.skin != Skin::oska || matchesReference (axes, named ("axes", s)));
        EXPECT_TRUE (s.skin != Skin::nocturno || matchesReference (corners, named ("corners", s)));
        EXPECT_TRUE (s.skin != Skin::abisal || matchesReference (off, named ("off", s)));
    }
}

// The DRIVE path of each shape (DRIFT drawn as its circle), round the dot.
TEST (PadPanelPictures, TheDrivePathOfEachShape)
{
    for (const auto& s : kSkins)
    {
        PicturePad pad (s.skin);
        pad.walk ({ { 0.45f, 0.55f } });
        pad.engine.set ("size", 0.8);
        pad.engine.setDrive (true);

        juce::Image sheet (juce::Image::ARGB, 700 * 3, 300 * 2, true, juce::SoftwareImageType());
        juce::Graphics g (sheet);
        for (int shape = 0; shape < oska::pad::kDriveShapes; ++shape)
        {
            pad.engine.set ("shape", shape);
            g.drawImageAt (pad.picture(), 700 * (shape % 3), 300 * (shape / 3));
        }
        keep (sheet, named ("drive", s));
        EXPECT_TRUE (s.skin != Skin::nocturno || matchesReference (sheet, named ("drive", s)));
    }
}
