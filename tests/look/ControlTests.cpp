/*
 * Renders single controls to small images and judges them by sampled pixels, counts of bright ones
 * or whole-image equality. Each test first enters a skin scope, whose look does the drawing and
 * whose palette gives the expected colours. Plain backdrops keep the translucent fills
 * predictable. The tooltip test is the exception: it draws nothing and checks only the rectangle
 * that the look returns.
 */
#include "LookRig.h"

#include "glimmora/look/ControlLook.h"

#include "oska/lettering/Legible.h"

using namespace looktest;
using namespace oska::glimmora;

namespace
{
// Exact in all four channels, for pixels that have to be untouched or identical.
bool same (juce::Colour a, juce::Colour b)
{
    return a.getARGB() == b.getARGB();
}

// Draws the background alone, without text, so a sample at the centre meets only the fill. The
// base colour is left at its transparent default: the colours that the tests expect come from the
// style, the tint and the palette.
juce::Image background (LookAndFeel& look, juce::TextButton& b, bool highlighted = false)
{
    return render (b.getWidth(), b.getHeight(), juce::Colours::black, [&] (juce::Graphics& g)
    {
        look.drawButtonBackground (g, b, {}, highlighted, false);
    });
}

bool near (juce::Colour a, juce::Colour b)
{
    // Four steps a channel leave room for the rounding of translucent fills. Alpha is not
    // compared.
    return std::abs (a.getRed() - b.getRed()) <= 4 && std::abs (a.getGreen() - b.getGreen()) <= 4
        && std::abs (a.getBlue() - b.getBlue()) <= 4;
}

bool imagesEqual (const juce::Image& a, const juce::Image& b)
{
    // Reads b at the coordinates of a, so both have to be the same size.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! same (a.getPixelAt (x, y), b.getPixelAt (x, y)))
                return false;
    return true;
}
}

TEST (Controls, ButtonStylesTintsAndHeardMarks)
{
    SkinScope scope (Skin::oska);
    const auto& p = getPalette (Skin::oska);
    auto& look = scope.look;
    const juce::uint32 red = 0xFFE0203Cu;

    // A lit flat key is filled with its tint at alpha 0xE6.
    const auto litFill = [&] (std::optional<KeyStyle> style, bool tinted)
    {
        juce::TextButton b;
        b.setSize (80, 24);
        // Without a value the property stays unset, which is not the same call as setting the pill
        // style.
        if (style.has_value())
            setStyle (b, *style);
        if (tinted)
            setTint (b, juce::Colour (red));
        b.setToggleState (true, juce::dontSendNotification);
        return background (look, b).getPixelAt (40, 12);
    };
    // 0xE6 is 230 of 255, so over black the red tint (224, 32, 60) comes out at about (202, 29,
    // 54).
    const auto over = [] (juce::Colour c) { return juce::Colours::black.overlaidWith (c.withAlpha ((juce::uint8) 0xE6)); };

    EXPECT_TRUE (near (litFill (std::nullopt, true), over (p.ink)));      // no style: a pill, which ignores its tint
    EXPECT_TRUE (near (litFill (KeyStyle::pill, true), over (p.ink)));
    EXPECT_TRUE (near (litFill (KeyStyle::roll, true), over (juce::Colour (red))));
    EXPECT_TRUE (near (litFill (KeyStyle::roll, false), over (p.accent)));
    EXPECT_TRUE (near (litFill (KeyStyle::light, false), over (p.accent2)));

    // A preset key paints no background at all, highlighted or not.
    juce::TextButton preset ("PRESET");
    preset.setSize (80, 24);
    setStyle (preset, KeyStyle::preset);
    for (bool h : { false, true })
    {
        const auto image = background (look, preset, h);
        for (int x = 0; x < 80; x += 5)
            EXPECT_TRUE (same (image.getPixelAt (x, 12), juce::Colours::black));
    }

    // Heard against the switch: drawn lit, with the outline in accent2 one pixel in.
    juce::TextButton sw;
    sw.setSize (80, 24);
    setHeard (sw, true);
    const auto heardOff = background (look, sw);
    // The second half accepts an outline pixel that is blended with what lies around it.
    EXPECT_TRUE (same (heardOff.getPixelAt (1, 12), p.accent2) || heardOff.getPixelAt (1, 12).getRed() > 150);
    EXPECT_TRUE (near (heardOff.getPixelAt (40, 12), over (p.ink)));
    sw.setToggleState (true, juce::dontSendNotification);
    const auto heardOn = background (look, sw);
    // Once the switch agrees with what is heard, the outline goes and this pixel changes.
    EXPECT_FALSE (same (heardOn.getPixelAt (1, 12), heardOff.getPixelAt (1, 12)));
}

TEST (Controls, DisabledTextStaysLegible)
{
    for (auto skin : { Skin::oska, Skin::nocturno, Skin::abisal })
    {
        SkinScope scope (skin);
        const auto& p = getPalette (skin);
        juce::Component parent;
        juce::TextButton b ("OFF");
        parent.addAndMakeVisible (b);
        // Disabled through the parent: a component counts as disabled when anything above it is.
        parent.setEnabled (false);
        b.setSize (80, 24);
        const auto image = render (80, 24, p.panel, [&] (juce::Graphics& g) { scope.look.drawButtonText (g, b, false, false); });
        juce::Colour brightest = p.panel;
        // The edges of the letters are blends with the panel, so the brightest pixel comes closest
        // to the text colour itself. This relies on text that is lighter than the panel.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x)
                if (image.getPixelAt (x, y).getBrightness() > brightest.getBrightness())
                    brightest = image.getPixelAt (x, y);
        // The 0.15 allows for thin strokes that never reach the full colour, which puts the real
        // bound at 2.85.
        EXPECT_GE (oska::legible::contrast (brightest, p.panel), 3.0 - 0.15) << (int) skin;
    }
}

TEST (Controls, SlidersLightFromTheirZero)
{
    SkinScope scope (Skin::oska);
    const auto& p = getPalette (Skin::oska);

    const auto horizontal = [&] (double low, double value)
    {
        juce::Slider s (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        s.setRange (low, 1.0);
        s.setValue (value, juce::dontSendNotification);
        s.setSize (200, 24);
        return renderComponent (s, juce::Colours::black);
    };
    // The lit line is the accent; the plain rail is ink at a low alpha.
    const auto lit = [&] (const juce::Image& i, int x) { return i.getPixelAt (x, 12).getBlue() > 120; };
    const auto fromLeft = horizontal (0.0, 0.75);
    EXPECT_TRUE (lit (fromLeft, 30));
    // From -1 to 1 the zero lies near x 100, and 0.5 lies at three quarters, near 150. So 120 is
    // lit, while 30 and 60, left of the zero, are not.
    const auto fromMiddle = horizontal (-1.0, 0.5);
    EXPECT_FALSE (lit (fromMiddle, 30));
    EXPECT_TRUE (lit (fromMiddle, 120));
    EXPECT_FALSE (lit (fromMiddle, 60));
    (void) p;

    // A fader with "heard" 0.25 lights a quarter of its height; the cap stays at its value.
    juce::Slider fader (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    fader.setRange (0.0, 1.0);
    fader.setValue (0.8, juce::dontSendNotification);
    setHeard (fader, 0.25);
    fader.setSize (40, 200);
    const auto f = renderComponent (fader, juce::Colours::black);
    int litRows = 0;
    // Column 20 is the middle of the fader's width, where the lit line runs.
    for (int y = 0; y < 200; ++y)
        litRows += f.getPixelAt (20, y).getBlue() > 120 ? 1 : 0;
    const auto unheard = [&]
    {
        // Changes the same fader, so the picture with the mark has to be taken before this.
        clearHeard (fader);
        return renderComponent (fader, juce::Colours::black);
    }();
    int litWithout = 0;
    for (int y = 0; y < 200; ++y)
        litWithout += unheard.getPixelAt (20, y).getBlue() > 120 ? 1 : 0;
    // About a quarter against 0.8 of the height, some 50 rows against 160, so less than half
    // leaves room for the cap. The next check rules out a line that is not lit at all.
    EXPECT_LT (litRows, litWithout / 2);
    EXPECT_GT (litRows, 20);
    // The cap (well, outlined in ink) sits at 80 % in both.
    int capY = -1;
    // Column 15 passes beside the centre line, so the first bright pixel from the top belongs to
    // the cap.
    for (int y = 0; y < 200 && capY < 0; ++y)
        if (f.getPixelAt (15, y).getBrightness() > 0.5f)
            capY = y;
    // The value 0.8 puts the cap around row 40. The 12 rows cover its own height, as the scan
    // meets its upper edge first.
    EXPECT_NEAR (capY, 200 - 0.8 * 200, 12);
}

TEST (Controls, KnobsPrintTheirValueOnlyWhenLargeEnough)
{
    SkinScope scope (Skin::abisal);
    const auto knob = [&] (int size, const juce::String& text, bool bipolar, double value)
    {
        juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        s.setRange (0.0, 1.0);
        s.setValue (value, juce::dontSendNotification);
        // Takes the text by value, as the slider keeps the function and calls it while painting.
        s.textFromValueFunction = [text] (double) { return text; };
        if (bipolar)
            setBipolar (s, true);
        s.setSize (size, size);
        return renderComponent (s, juce::Colours::black);
    };

    // The text sits at the bottom of the travel: compare a knob with text and one without.
    EXPECT_FALSE (imagesEqual (knob (50, "0.70", false, 0.7), knob (50, "", false, 0.7)));
    // Between 40 and 50 the text disappears: at 40 the two knobs are the same pixel for pixel.
    EXPECT_TRUE (imagesEqual (knob (40, "0.70", false, 0.7), knob (40, "", false, 0.7)));
    // Nine characters print only their first six, upper-cased.
    EXPECT_TRUE (imagesEqual (knob (60, "abcdefghi", false, 0.7), knob (60, "ABCDEF", false, 0.7)));
    // One letter fewer does change the picture, so the equality above really depends on the sixth
    // character.
    EXPECT_FALSE (imagesEqual (knob (60, "ABCDEF", false, 0.7), knob (60, "ABCDE", false, 0.7)));

    // A bipolar knob at its middle shows no lit arc: as a plain knob at its start does.
    const auto middle = knob (60, "", true, 0.5);
    const auto moved = knob (60, "", true, 0.7);
    int litMiddle = 0, litMoved = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
        {
            // Counted over the whole dial, with no text that could add bright pixels of its own.
            litMiddle += middle.getPixelAt (x, y).getGreen() > 200 ? 1 : 0;
            litMoved += moved.getPixelAt (x, y).getGreen() > 200 ? 1 : 0;
        }
    // Compared with the middle instead of 0, since other parts of the dial may be bright in both
    // pictures.
    EXPECT_GT (litMoved, litMiddle + 20);
}

TEST (Controls, TooltipsOpenAwayFromTheNearestCornerAndStayInside)
{
    SkinScope scope (Skin::oska);
    auto& look = scope.look;
    const juce::Rectangle<int> parent (0, 0, 800, 600);
    const juce::String tip ("HELP: a tooltip long enough to wrap over a few lines of text in the box.");

    const auto topLeft = look.getTooltipBounds (tip, { 100, 100 }, parent);
    // Below and to the right of the pointer: 100 + 16 and 100 + 20.
    EXPECT_EQ (topLeft.getPosition(), juce::Point<int> (116, 120));
    const auto bottomRight = look.getTooltipBounds (tip, { 790, 590 }, parent);
    // Near the far corner the box opens up and to the left, so its right edge is at 778 and its
    // bottom at 582.
    EXPECT_EQ (bottomRight.getRight(), 790 - 12);
    EXPECT_EQ (bottomRight.getBottom(), 590 - 8);
    EXPECT_TRUE (parent.contains (bottomRight));
    EXPECT_EQ (bottomRight.getWidth(), topLeft.getWidth());
    // At most 300 for the wrapped text and 22 for the space around it.
    EXPECT_LE (topLeft.getWidth(), 300 + 22);

    const auto huge = look.getTooltipBounds (juce::String::repeatedString ("WORD ", 2000), { 10, 10 }, { 0, 0, 200, 100 });
    // Ten thousand characters can not fit in 200 by 100, so the box has to be held to the parent
    // instead of growing with its text.
    EXPECT_TRUE (juce::Rectangle<int> (0, 0, 200, 100).contains (huge));
}
