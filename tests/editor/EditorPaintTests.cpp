// The page's chrome painted into an image from a fixed frame: the reaction meter, the
// header clock's texts, and every page in each skin (kept for the eye, a few held
// against references).

#include "EditorRig.h"

#include "common/FakeDoor.h"
#include "common/PictureRig.h"
#include "glimmora/catalogue/Rows.h"

namespace rows = oska::glimmora::rows;

namespace
{
juce::Image paintChrome (OskaGlimmoraEditor& editor)
{
    juce::Image image (juce::Image::ARGB, 1240, 900, true);
    juce::Graphics g (image);
    editor.paintContent (g);
    return image;
}

bool near (juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
}

// The meter fills 0.8 of its 160 pixels at level 1 (128, no red); past full scale the rest
// is red (32 pixels at 1.25, the full-scale mark standing on the first), and it never
// runs past its end.
TEST (EditorPaint, ReactionMeter)
{
    looktest::SkinScope skin (oska::glimmora::Skin::nocturno);
    EditorRig rig;
    auto& editor = *rig.editor;
    editor.applySkin (oska::glimmora::Skin::nocturno);
    const auto m = editor.getMeterArea();
    ASSERT_EQ (m, juce::Rectangle<int> (816, 554, 160, 12));
    const juce::Colour red (0xFFD6382F);
    const int y = m.getCentreY();

    struct Case { float level; int lit; int redPixels; };
    for (const auto& c : { Case { 1.0f, 128, 0 }, Case { 1.25f, 128, 31 }, Case { 2.0f, 128, 31 } })
    {
        *editor.chrome().meterLevel = c.level;
        *editor.chrome().meterPeak = 0.0f;
        const auto image = paintChrome (editor);
        int redCount = 0;
        for (int x = m.getX(); x < m.getRight() + 4; ++x)
            redCount += near (image.getPixelAt (x, y), red) ? 1 : 0;
        EXPECT_EQ (redCount, c.redPixels) << c.level;
        // Lit inside full scale (past the peak mark), the well beyond it when nothing is red.
        EXPECT_FALSE (near (image.getPixelAt (m.getX() + 60, y), image.getPixelAt (m.getX() + 150, y), 2)
                      && c.redPixels == 0)
            << c.level;
        EXPECT_TRUE (near (image.getPixelAt (m.getX() + 60, y), image.getPixelAt (m.getX() + c.lit - 4, y), 2));
    }
    EXPECT_EQ (OskaGlimmoraEditor::meterText (2.0f), "REACTION  200 %");
    EXPECT_EQ (OskaGlimmoraEditor::meterText (0.424f), "REACTION  42 %");
}

// The header clock: a film's whole seconds as minutes and seconds, or the clock the
// picture follows.
TEST (EditorPaint, ClockTexts)
{
    EXPECT_EQ (OskaGlimmoraEditor::filmClockText (59.9), "00:59");
    EXPECT_EQ (OskaGlimmoraEditor::filmClockText (187.0), "03:07");
    EXPECT_EQ (OskaGlimmoraEditor::filmClockText (6000.0), "100:00");
    EXPECT_EQ (OskaGlimmoraEditor::syncClockText (1, 0.0f), "NO CLOCK");
    EXPECT_EQ (OskaGlimmoraEditor::syncClockText (1, 120.0f), "120.0 CLOCK");
    EXPECT_EQ (OskaGlimmoraEditor::syncClockText (2, 120.0f), "SOUND");
}

// The clock paints in REC's red while a film runs, beside the REC key; nothing stands
// there while the picture runs by hand.
TEST (EditorPaint, FilmClockBesideRec)
{
    looktest::SkinScope skin (oska::glimmora::Skin::abisal);
    FakeDoor door;
    OskaGlimmoraEditor editor (door, oska::glimmora::LaunchOptions {});
    const auto rec = editor.getRecKey().getBounds();
    const juce::Rectangle<int> strip (rec.getRight() + 6, 14, 60, 30);
    const auto redIn = [&strip] (const juce::Image& image)
    {
        int count = 0;
        for (int y = strip.getY(); y < strip.getBottom(); ++y)
            for (int x = strip.getX(); x < strip.getRight(); ++x)
                count += near (image.getPixelAt (x, y), juce::Colour (0xFFE0473C), 40) ? 1 : 0;
        return count;
    };
    EXPECT_EQ (redIn (paintChrome (editor)), 0);
    door.out.recording = true;
    door.out.filmSeconds = 59.9;
    EXPECT_GT (redIn (paintChrome (editor)), 20);
}

// Every page in each skin, the picture view left out: kept under OSKA_LOOK_SNAPSHOTS
// for the eye, and three held against their references.
TEST (EditorPaint, EveryPageInEachSkin)
{
    SKIP_WITHOUT_DISPLAY();
    for (const auto& named : looktest::kSkins)
    {
        looktest::SkinScope skin (named.skin);
        EditorRig rig;
        auto& editor = *rig.editor;
        // A first run opens in ABISAL; the skin is the VIEW menu's choice after that.
        editor.applySkin (named.skin);
        editor.getScreenView().setVisible (false);
        auto& frame = *editor.chrome().frame;
        for (int i = 0; i < oska::glimmora::Frame::kWavePoints; ++i)
            frame.wave[i] = 0.3f * std::sin ((float) i * 0.2f);
        frame.earLevel[0] = 0.8f;
        frame.earHitLevel[1] = 0.7f;
        *editor.chrome().meterLevel = 0.7f;
        *editor.chrome().meterPeak = 0.9f;
        editor.say ("PROJECT  |  OFF");

        for (int p = 0; p < 7; ++p)
        {
            editor.showPage (p, false);
            editor.getScreenView().setVisible (false);
            const auto image = looktest::renderComponent (editor.getContent(), juce::Colours::black);
            const auto name = juce::String ("editor-page") + juce::String (p) + "-" + named.name;
            looktest::keep (image, name);
            if ((p == 0 && named.skin == oska::glimmora::Skin::abisal) || (p == 1 && named.skin == oska::glimmora::Skin::oska)
                || (p == 6 && named.skin == oska::glimmora::Skin::nocturno))
            {
                EXPECT_TRUE (looktest::matchesReference (image, name));
            }
        }
    }
}
