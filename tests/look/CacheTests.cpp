/*
 * Paints the same content with the paint cache off and on, and compares the results pixel by
 * pixel. The cache is static state shared by the whole process, so each test holds a guard that
 * starts and leaves it enabled and empty. The number of entries and of bytes tells whether
 * pictures were made, reused or dropped. A page of controls in mixed states serves the broad
 * comparison, while the later tests draw single panels or a layer of their own to reach one rule
 * at a time.
 */
#include "LookRig.h"

#include "glimmora/look/ControlLook.h"
#include "glimmora/look/PaintCache.h"

#include <cmath>

using namespace looktest;
using namespace oska::glimmora;

namespace
{
// A small editor page: panels, knobs of three sizes in every state, keys of every
// style, combo boxes and faders, painted as the editor's window paints them.
struct Page
{
    // Declared before the controls, which are therefore deleted first and take themselves out of a
    // root that still exists.
    juce::Component root;
    juce::OwnedArray<juce::Component> controls;

    Page()
    {
        root.setSize (620, 300);
        const KeyStyle styles[] = { KeyStyle::roll, KeyStyle::pill, KeyStyle::light, KeyStyle::player,
                                    KeyStyle::page, KeyStyle::tab };
        // The remainders by 3, 4, 5 and 7 drift against each other, so the states mix. Knob 7, for
        // example, is 48 wide, stands at 0, is heard at (35 % 11) / 10 = 0.2, has the light side,
        // is not bipolar and is disabled.
        for (int i = 0; i < 18; ++i)
        {
            auto* knob = new juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
            // The array takes ownership at once; adding a component to the root below does not.
            controls.add (knob);
            knob->setRange (0.0, 1.0);
            knob->setValue ((i % 7) / 6.0, juce::dontSendNotification);
            if (i % 3 != 0)
                setHeard (*knob, ((i * 5) % 11) / 10.0);
            if (i % 4 == 1)
                setBipolar (*knob, true);
            if (i % 5 == 2)
                setSide (*knob, KnobSide::light);
            if (i == 7)
                knob->setEnabled (false);
            const int size = i % 3 == 0 ? 64 : i % 3 == 1 ? 48 : 36;
            // Nine to a row, 66 apart. The last column starts at 24 + 8 * 66 = 552 and holds only
            // knobs of 36, so it ends at 588, clear of the fader at 590.
            knob->setBounds (24 + (i % 9) * 66, 36 + (i / 9) * 80, size, size);
        }
        for (int i = 0; i < 12; ++i)
        {
            // The text is wrapped as UTF-8 because a plain char string is taken as ASCII, and the
            // second label has an accented letter.
            auto* key = new juce::TextButton (juce::CharPointer_UTF8 (i % 2 == 0 ? "CUT NOW" : "RA\xc3\x8dZ"));
            controls.add (key);
            // Twelve keys go through the six styles twice.
            setStyle (*key, styles[i % 6]);
            key->setToggleState (i % 3 == 0, juce::dontSendNotification);
            // Key 4 is switched off (4 % 3 is 1), so this shows a key that is heard against its
            // switch.
            if (i == 4)
                setHeard (*key, true);
            key->setBounds (24 + (i % 6) * 96, 206 + (i / 6) * 32, 84, 24);
        }
        for (int i = 0; i < 3; ++i)
        {
            auto* box = new juce::ComboBox();
            controls.add (box);
            box->addItem ("CHOICE", 1);
            box->setSelectedId (1, juce::dontSendNotification);
            if (i == 1)
                setHeard (*box, true);
            box->setBounds (24 + i * 130, 272, 120, 22);
        }
        auto* fader = new juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        controls.add (fader);
        fader->setBounds (590, 30, 24, 160);
        for (auto* c : controls)
            root.addAndMakeVisible (c);
    }

    // The order matters: the window colour covers the whole clip, the panels lie on it and the
    // controls come last, over the panels.
    void paint (juce::Graphics& g, Skin skin)
    {
        const auto& p = getPalette (skin);
        g.fillAll (p.window);
        LookAndFeel::drawPanel (g, { 10.0f, 10.0f, 300.0f, 180.0f }, 0.4f, "05  AFTERGLOW", true, p.accent);
        // The left edge at 318.5 falls between device pixels at scale 1 and on one at scale 2.
        LookAndFeel::drawPanel (g, { 318.5f, 10.0f, 260.0f, 180.0f }, 0.0f, "THE SCREEN", false, p.accent2);
        LookAndFeel::drawPanel (g, { 10.0f, 198.0f, 600.0f, 64.0f }, 0.0f, {}, true, juce::Colours::transparentBlack);
        root.paintEntireComponent (g, true);
    }
};

juce::Image paintPage (Page& page, Skin skin, float scale, juce::Point<float> offset)
{
    // Rounded up so that the last partly covered column and row are kept: (620 + 3) * 1.5 = 934.5
    // gives a width of 935.
    const int w = (int) std::ceil ((620.0f + offset.x) * scale), h = (int) std::ceil ((300.0f + offset.y) * scale);
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // The translation comes first, so the offset is in page units and is scaled too: 3 at scale
    // 1.5 lands 4.5 device pixels in.
    g.addTransform (juce::AffineTransform::translation (offset).scaled (scale));
    page.paint (g, skin);
    return image;
}

// The worst channel step, the pixels that differ at all and those more than two steps apart. Apart
// from the worst, the counts tell a widespread rounding from a few stray pixels.
struct Difference
{
    int worst = 0, pixels = 0, beyondTwo = 0;
};

// Reads b at the coordinates of a, so both have to be the same size.
Difference compare (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pa = da.getPixelColour (x, y), pb = db.getPixelColour (x, y);
            // The channels are promoted to int before the subtraction, so a darker first pixel
            // gives a negative number, not a wrapped one. The largest of the four channel steps
            // stands for the pixel.
            const int diff = std::max ({ std::abs (pa.getRed() - pb.getRed()), std::abs (pa.getGreen() - pb.getGreen()),
                                         std::abs (pa.getBlue() - pb.getBlue()), std::abs (pa.getAlpha() - pb.getAlpha()) });
            d.worst = std::max (d.worst, diff);
            d.pixels += diff > 0 ? 1 : 0;
            d.beyondTwo += diff > 2 ? 1 : 0;
        }
    return d;
}

struct CacheOn
{
    CacheOn() { PaintCache::setEnabled (true); PaintCache::clear(); }
    // Enables the cache again because a test may end while it is switched off; the next test would
    // then find it so.
    ~CacheOn() { PaintCache::setEnabled (true); PaintCache::clear(); }
};
}

// Layers drawn from their images against the same page painted directly, pixel by
// pixel, in every skin, at the editor's scales and at offsets that fall between
// device pixels: the first (cold) and the second (warm) paint alike.
TEST (PaintCacheTest, CachedPagesMatchDirectPainting)
{
    CacheOn on;
    struct Case { float scale; juce::Point<float> offset; };
    const Case cases[] = { { 1.0f, { 0.0f, 0.0f } }, { 2.0f, { 0.0f, 0.0f } }, { 1.5f, { 3.0f, 1.0f } },
                           { 1.0f, { 0.5f, 0.25f } }, { 2.0f, { 7.0f, 3.0f } } };

    for (auto skin : { Skin::oska, Skin::nocturno, Skin::abisal })
    {
        // Made before the page, and so undone after the page is gone.
        SkinScope scope (skin);
        Page page;
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "skin " << (int) skin << ", scale " << c.scale << ", offset "
                                             << c.offset.x << " " << c.offset.y);
            PaintCache::setEnabled (false);
            // Painted with the cache off, this is the reference for the other two.
            const auto direct = paintPage (page, skin, c.scale, c.offset);
            PaintCache::setEnabled (true);
            const auto cold = paintPage (page, skin, c.scale, c.offset);
            // Counted between the two paints. If a key held something that changes from paint to
            // paint, the second would add entries and the count would move.
            const int made = PaintCache::entries();
            const auto warm = paintPage (page, skin, c.scale, c.offset);

            EXPECT_GT (made, 0);
            EXPECT_EQ (PaintCache::entries(), made) << "a second paint of the same page makes no new image";
            const auto d = compare (direct, cold);
            const int all = direct.getWidth() * direct.getHeight();
            // Only where translucent layers of one kept picture overlap (a knob's three
            // drop shadows, the fringe of a raised panel or key) does blending them in
            // another order round differently, by at most three steps.
            EXPECT_LE (d.worst, 3);
            // At scale 1 without an offset the page has 620 * 300 = 186000 pixels, so fewer than
            // 93 may be more than two steps off, and by the next line fewer than 15500 may differ
            // at all.
            EXPECT_LT (d.beyondTwo, all / 2000);
            EXPECT_LT (d.pixels, all / 12);
            // No tolerance here: the paint that makes the pictures and the one that reuses them
            // have to lay down the same pixels.
            EXPECT_EQ (compare (cold, warm).worst, 0);
        }
    }
}


// What can not be drawn exactly from an image is painted directly: a rotated or
// unevenly scaled context. A panel half off the device's left is still kept.
TEST (PaintCacheTest, ContextsTheImagesCannotServeArePaintedDirectly)
{
    CacheOn on;
    SkinScope scope (Skin::abisal);
    const auto accent = getPalette (Skin::abisal).accent;
    const juce::AffineTransform transforms[] = { juce::AffineTransform::rotation (0.3f),
                                                 juce::AffineTransform::scale (2.0f, 1.0f) };
    for (const auto& t : transforms)
    {
        juce::Image image (juce::Image::ARGB, 300, 200, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (t);
        LookAndFeel::drawPanel (g, { 10.0f, 10.0f, 200.0f, 120.0f }, 0.5f, "05  AFTERGLOW", true, accent);
        EXPECT_EQ (PaintCache::entries(), 0);
        // The point falls inside the panel under both transforms: turned back by 0.3 radians it is
        // about (161, 13), and with x halved it is (75, 60). The image starts transparent, so any
        // alpha there comes from the panel.
        EXPECT_NE (image.getPixelAt (150, 60).getAlpha(), 0) << "the panel is still drawn";
    }

    const auto paintShifted = [&]
    {
        juce::Image image (juce::Image::ARGB, 300, 200, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // Moves the panel to x -90..110 and y -10..110. Its left and top are cut off by the image,
        // and (109, 109) below is the last pixel of its far corner.
        g.setOrigin ({ -100, -20 });
        LookAndFeel::drawPanel (g, { 10.0f, 10.0f, 200.0f, 120.0f }, 0.5f, "05  AFTERGLOW", true, accent);
        return image;
    };
    PaintCache::setEnabled (false);
    const auto direct = paintShifted();
    PaintCache::setEnabled (true);
    const auto kept = paintShifted();
    // The title is kept as a picture of its own, apart from the panel.
    EXPECT_EQ (PaintCache::entries(), 2) << "the panel and its title";
    for (auto [x, y] : { std::pair { 0, 0 }, { 5, 60 }, { 109, 109 }, { 60, 1 } })
        EXPECT_EQ (direct.getPixelAt (x, y), kept.getPixelAt (x, y)) << x << ", " << y;
}

// The store keeps to its budget by dropping the least recently used pictures, and a
// change of skin empties it.
TEST (PaintCacheTest, StoreStaysWithinItsBudgetAndEmptiesOnASkinChange)
{
    CacheOn on;
    SkinScope scope (Skin::abisal);
    // Large enough for the last panel at scale 2, which ends at (17 + 880) * 2 = 1794.
    juce::Image image (juce::Image::ARGB, 1840, 1840, true, juce::SoftwareImageType());
    const auto accent = getPalette (Skin::abisal).accent;
    // Each turn changes both the place and the strength, so no panel repeats an earlier one. Kept
    // whole at 1760 by 1760 and four bytes a pixel, one would take about 12.4 million bytes, and
    // eight about 99 million.
    for (int i = 0; i < 8; ++i)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        LookAndFeel::drawPanel (g, { 10.0f + (float) i, 10.0f, 880.0f, 880.0f }, 0.1f * (float) i, {}, true, accent);
        // Checked after each panel, not just at the end, so that going over for a moment would
        // show too.
        EXPECT_LE (PaintCache::bytes(), PaintCache::kBudget);
    }
    EXPECT_GT (PaintCache::entries(), 0);
    // Fewer entries than panels drawn: some were dropped to make room.
    EXPECT_LT (PaintCache::entries(), 8);

    scope.look.applyColours();
    EXPECT_EQ (PaintCache::entries(), 0);
    EXPECT_EQ (PaintCache::bytes(), 0u);
}

// A picture laid under a clip of rectangles (the own copy) and under the same clip as
// a path (the framework's image fill) gives the same pixels, translucent ones too.
TEST (PaintCacheTest, PicturesLandAsTheFrameworksImageFillLaysThem)
{
    CacheOn on;
    const auto layer = [] (juce::Graphics& g)
    {
        // Fractional edges, an alpha running from 0 to 0xF0 and a half transparent rectangle make
        // blending round in many ways.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x00FF8040), 20.0f, 0.0f, juce::Colour (0xF0204080), 180.0f,
                                                 0.0f, false));
        g.fillEllipse (10.5f, 8.25f, 170.0f, 90.0f);
        g.setColour (juce::Colour (0x8033FF99));
        g.fillRect (juce::Rectangle<float> (40.3f, 30.0f, 60.0f, 70.7f));
        g.setColour (juce::Colours::white);
        g.drawLine (15.0f, 95.0f, 175.0f, 12.0f, 2.3f);
    };
    const auto paint = [&] (bool asPath)
    {
        juce::Image image (juce::Image::ARGB, 240, 160, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // An opaque background that changes from row to row, so the picture is blended over many
        // different colours.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF102030), 0.0f, 0.0f, juce::Colour (0xFFE0C0A0), 0.0f,
                                                 160.0f, false));
        g.fillAll();
        juce::RectangleList<int> clip;
        // The two rectangles do not touch: rows 70 to 89 lie between them and stay clipped.
        clip.add ({ 0, 0, 120, 70 });
        clip.add ({ 60, 90, 180, 40 });
        if (asPath)
        {
            juce::Path shape;
            // Whole-number edges, so the path covers each pixel fully or not at all and clips
            // exactly as the list does.
            for (const auto& r : clip)
                shape.addRectangle (r);
            g.reduceClipRegion (shape);
        }
        else
        {
            g.reduceClipRegion (clip);
        }
        // Set after the clip, which therefore stays in image coordinates. The picture covers x
        // 17..217 and y 9..119 and is cut by both rectangles.
        g.setOrigin ({ 17, 9 });
        // The key is the same in both calls, so the second paint can find the picture that the
        // first one made.
        oska::glimmora::PaintKey key ('x');
        PaintCache::draw (g, { 0.0f, 0.0f, 200.0f, 110.0f }, key, layer);
        return image;
    };

    const auto own = paint (false);
    EXPECT_EQ (PaintCache::entries(), 1);
    const auto framework = paint (true);
    const auto d = compare (own, framework);
    EXPECT_EQ (d.pixels, 0) << "the worst by " << d.worst;
    EXPECT_NE (own.getPixelAt (70, 50), framework.getPixelAt (0, 150)) << "the picture is there at all";
}
