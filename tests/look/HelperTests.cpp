/*
 * Checks the shared drawing helpers by rendering small images and reading single pixels back. Most
 * tests draw on black, so a pixel that is still black proves that nothing was painted there, and
 * pairs of renders that differ in one argument show what that argument does. The sample points are
 * worked out from the geometry of the panel, field or stroke, so a change of layout in the look
 * means moving them too. The skin is set before drawing wherever the result depends on the
 * palette.
 */
#include "LookRig.h"

#include "glimmora/look/ControlLook.h"

using namespace looktest;
using oska::glimmora::LookAndFeel;
using oska::glimmora::getPalette;
using oska::glimmora::setHeard;

namespace
{
// Exact comparison of all four channels, with no tolerance; tests that must allow for rounding use
// a brightness margin or EXPECT_NEAR instead.
bool same (juce::Colour a, juce::Colour b)
{
    return a.getARGB() == b.getARGB();
}

// The canvas is larger than the panels drawn on it, which leaves black around them where glow
// outside the edge can be seen.
juce::Image panel (juce::Rectangle<float> r, float glow, const juce::String& title, bool on, juce::Colour accent)
{
    return render (320, 320, juce::Colours::black, [&] (juce::Graphics& g)
    {
        LookAndFeel::drawPanel (g, r, glow, title, on, accent);
    });
}
}

TEST (Helpers, TheGrainTileComesFromRandomSeeded2611RowByRow)
{
    const auto& tile = LookAndFeel::grainTile();
    ASSERT_EQ (tile.getWidth(), 160);
    ASSERT_EQ (tile.getHeight(), 160);
    // The same address twice means the tile is built once and shared, not made again for each
    // call.
    EXPECT_EQ (&tile, &LookAndFeel::grainTile());

    juce::Random random (2611);
    // 400 pixels cover two full rows of 160 and half of the third, enough to prove that the random
    // numbers are used row by row, one for each pixel.
    for (int i = 0; i < 400; ++i)
    {
        const float v = random.nextFloat();
        const int x = i % 160, y = i / 160;
        const auto c = tile.getPixelAt (x, y);
        // The distance from 0.5 sets the strength: 0.75 gives alpha 17 on the light side, 0.25
        // gives alpha 23 on the dark side. The cast cuts off the fraction.
        const int alpha = v > 0.5f ? (int) ((v - 0.5f) * 2 * 34) : (int) ((0.5f - v) * 2 * 46);
        EXPECT_EQ (c.getAlpha(), alpha) << x << "," << y;
        // JUCE stores ARGB pixels premultiplied, so at a very low alpha the colour read back is
        // too coarse to tell light from dark.
        if (alpha > 8)
        {
            EXPECT_EQ (c.getRed() > 128, v > 0.5f) << x << "," << y;
        }
    }
}

TEST (Helpers, ShownOnPrefersWhatIsHeard)
{
    juce::TextButton b;
    b.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (LookAndFeel::shownOn (b));
    // The toggle is set to the opposite of the heard value in both steps, so the answer can only
    // come from what is heard.
    setHeard (b, false);
    EXPECT_FALSE (LookAndFeel::shownOn (b));
    b.setToggleState (false, juce::dontSendNotification);
    setHeard (b, true);
    EXPECT_TRUE (LookAndFeel::shownOn (b));
}

TEST (Helpers, PanelsGlowOnlyWithGlowAndAnAccent)
{
    SkinScope scope (Skin::oska);
    const auto& p = getPalette (Skin::oska);
    const juce::Rectangle<float> r (40, 40, 200, 200);
    // Just outside the panel, where the glow rings lie.
    const auto ring = [] (const juce::Image& i) { return i.getPixelAt (37, 140); };

    EXPECT_TRUE (same (ring (panel (r, 0.0f, {}, true, p.accent)), juce::Colours::black));
    EXPECT_FALSE (same (ring (panel (r, 0.5f, {}, true, p.accent)), juce::Colours::black));
    EXPECT_TRUE (same (ring (panel (r, 0.5f, {}, true, juce::Colours::transparentBlack)), juce::Colours::black));

    // Without glow the accent still washes the top, and only the top.
    const auto quiet = panel (r, 0.0f, {}, true, p.accent);
    // Only the accent differs between these two panels. They must differ 5 pixels below the top
    // edge and match 110 pixels below it.
    const auto plain = panel (r, 0.0f, {}, true, juce::Colours::transparentBlack);
    EXPECT_FALSE (same (quiet.getPixelAt (140, 45), plain.getPixelAt (140, 45)));
    EXPECT_TRUE (same (quiet.getPixelAt (140, 150), plain.getPixelAt (140, 150)));
}

TEST (Helpers, RaisedPanelsGetScrewsOnlyWhenLargeEnough)
{
    SkinScope scope (Skin::abisal);
    // A screw's slot is dark on a light head; a corner mark is a thin bar along the edge.
    struct Case { juce::Rectangle<float> r; juce::String title; int screws; };
    // The sizes sit on the limits: 60 wide or 50 high gets no screws, while 61 by 51 gets them. A
    // title leaves two of the four.
    const Case cases[] = {
        { { 40, 40, 60, 200 }, {}, 0 },
        { { 40, 40, 200, 50 }, {}, 0 },
        { { 40, 40, 61, 51 }, "TITLE", 2 },
        { { 40, 40, 61, 51 }, {}, 4 },
    };
    for (const auto& c : cases)
    {
        const auto image = panel (c.r, 0.0f, c.title, false, juce::Colours::transparentBlack);
        const juce::Point<float> corners[] = { { c.r.getX() + 7.5f, c.r.getBottom() - 7.5f },
                                               { c.r.getRight() - 7.5f, c.r.getBottom() - 7.5f },
                                               { c.r.getX() + 7.5f, c.r.getY() + 7.5f },
                                               { c.r.getRight() - 7.5f, c.r.getY() + 7.5f } };
        int screws = 0;
        for (const auto& at : corners)
        {
            // The head is a metal gradient: much brighter than the panel around it.
            const auto head = image.getPixelAt ((int) at.x - 2, (int) at.y - 2);
            // Compares the head with the same column 12 pixels further into the panel, upwards for
            // the bottom corners and downwards for the top ones.
            const auto beside = image.getPixelAt ((int) at.x - 2, (int) at.y + (at.y > c.r.getCentreY() ? -12 : 12));
            screws += head.getBrightness() > beside.getBrightness() + 0.08f ? 1 : 0;
        }
        EXPECT_EQ (screws, c.screws) << c.r.toString();
    }
}

TEST (Helpers, ScrewSlotsTurnWithThePanelsPlace)
{
    SkinScope scope (Skin::abisal);
    const auto screwAt = [] (juce::Rectangle<float> r)
    {
        const auto image = panel (r, 0.0f, {}, false, juce::Colours::transparentBlack);
        // The crop follows the panel's bottom left corner, so the move itself cannot make two
        // crops differ. getClippedImage only refers to the larger image; createCopy gives the crop
        // its own pixels.
        return image.getClippedImage ({ (int) r.getX(), (int) r.getBottom() - 15, 15, 15 }).createCopy();
    };
    const auto a = screwAt ({ 20, 20, 100, 100 });
    const auto again = screwAt ({ 20, 20, 100, 100 });
    const auto moved = screwAt ({ 27, 20, 100, 100 });
    int differ = 0, repeat = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
        {
            repeat += same (a.getPixelAt (x, y), again.getPixelAt (x, y)) ? 0 : 1;
            // Small shifts in shade are ignored here, while the repeated render above must match
            // exactly.
            differ += std::abs (a.getPixelAt (x, y).getBrightness() - moved.getPixelAt (x, y).getBrightness()) > 0.05f ? 1 : 0;
        }
    EXPECT_EQ (repeat, 0);
    EXPECT_GT (differ, 4);
}

TEST (Helpers, PanelTitlesSplitIntoNumberAndName)
{
    SkinScope scope (Skin::oska);
    // The number box is a filled 20 x 13 box at the title origin (x + 12, y + 10).
    const juce::Rectangle<float> r (40, 40, 240, 140);
    const auto boxAt = [&] (const juce::String& title)
    {
        const auto image = panel (r, 0.0f, title, true, juce::Colours::transparentBlack);
        // The title origin is (52, 50) for this panel, so the sample lies 2 pixels right and 1
        // down inside the box.
        return image.getPixelAt (54, 51).getBrightness() > 0.6f;  // ink at alpha 0xD1, away from the digits
    };
    EXPECT_TRUE (boxAt ("05  AFTERGLOW"));
    EXPECT_TRUE (boxAt ("12"));
    EXPECT_FALSE (boxAt ("THE SCREEN"));
    EXPECT_FALSE (boxAt ("AFTERGLOW"));
    // The first word must be digits throughout: one leading digit does not make a number.
    EXPECT_FALSE (boxAt ("5A DRIVE"));
}

TEST (Helpers, GlowStrokesDrawUnderStrokesAboveOneHundredthOnly)
{
    const auto stroke = [] (float glow)
    {
        return render (100, 40, juce::Colours::black, [&] (juce::Graphics& g)
        {
            juce::Path p;
            p.startNewSubPath (10, 20);
            p.lineTo (90, 20);
            LookAndFeel::glowStroke (g, p, juce::Colours::white, 2.0f, glow);
        });
    };
    // y 22.5 lies inside the 8-pixel outer stroke but outside the 2-pixel line.
    EXPECT_TRUE (same (stroke (0.01f).getPixelAt (50, 22), juce::Colours::black));
    EXPECT_TRUE (same (stroke (0.0f).getPixelAt (50, 23), juce::Colours::black));
    const auto glowing = stroke (1.0f);
    // The line covers y 19 to 21 and the outer stroke y 16 to 24. Row 23 therefore shows the outer
    // stroke alone, white at 0.07 over black, about 18 of 255.
    EXPECT_NEAR (glowing.getPixelAt (50, 23).getRed(), 0.07f * 255, 2.5f);
    EXPECT_NEAR (glowing.getPixelAt (50, 20).getRed(), 255, 1.0f);
}

TEST (Helpers, FieldsAndGrainFollowTheSkin)
{
    for (auto skin : { Skin::oska, Skin::abisal })
    {
        SkinScope scope (skin);
        const auto& p = getPalette (skin);
        const auto image = render (100, 60, juce::Colours::black, [&] (juce::Graphics& g)
        {
            LookAndFeel::drawField (g, { 10, 10, 80, 20 }, false);
            LookAndFeel::drawField (g, { 10, 34, 80, 20 }, true);
        });
        // Both fields are sampled 15 pixels below their top edge, clear of the inner shadow tested
        // next.
        EXPECT_TRUE (same (image.getPixelAt (50, 25), p.well)) << (int) skin;
        EXPECT_TRUE (same (image.getPixelAt (50, 49), p.button.brighter (0.06f))) << (int) skin;
        // The raised skin's inner shadow darkens the top of the field.
        EXPECT_EQ (image.getPixelAt (50, 12).getBrightness() < p.well.getBrightness() - 0.005f, p.raised) << (int) skin;
    }

    // The grain is anchored at the origin: two areas side by side show one texture.
    const auto grain = render (100, 20, juce::Colours::black, [] (juce::Graphics& g)
    {
        // The tile is 160 wide, so a texture that restarted at x = 50 would not match the single
        // wide area drawn below.
        LookAndFeel::drawGrain (g, { 0, 0, 50, 20 }, 1.0f);
        LookAndFeel::drawGrain (g, { 50, 0, 50, 20 }, 1.0f);
    });
    const auto whole = render (100, 20, juce::Colours::black, [] (juce::Graphics& g)
    {
        LookAndFeel::drawGrain (g, { 0, 0, 100, 20 }, 1.0f);
    });
    for (int x = 0; x < 100; x += 7)
        EXPECT_TRUE (same (grain.getPixelAt (x, 10), whole.getPixelAt (x, 10))) << x;
}
