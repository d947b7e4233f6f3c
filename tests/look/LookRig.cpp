/*
 * Renders the look's controls, panels, credits and lettering into still images, each at fixed
 * positions so that two runs can be compared. The control and panel sheets set the skin through a
 * SkinScope, then paint over that skin's window colour. Controls are real JUCE components that are
 * never put in a window: a Sheet owns them, the helpers set their state without sending
 * notifications, and paintAt draws them where the sheet wants them. States that would need a mouse
 * are drawn by calling the look directly with the matching flags.
 */
#include "LookRig.h"

#include "glimmora/look/ControlLook.h"

#include "oska/lettering/Mark.h"
#include "oska/lettering/Thanks.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace looktest
{
using namespace oska::glimmora;

namespace
{
// Paints a component that has no parent window. The origin moves first because the clip is given
// in the component's own coordinates; the saved state then undoes both for the next control.
void paintAt (juce::Graphics& g, juce::Component& c, int x, int y)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin (x, y);
    g.reduceClipRegion (c.getLocalBounds());
    c.paintEntireComponent (g, true);
}

// Keeps the components alive for as long as the sheet lives. A component is added once only, since
// the array deletes what it holds.
struct Sheet
{
    juce::OwnedArray<juce::Component> parts;
    juce::OwnedArray<juce::Component> disabledHolders;

    // Takes ownership of the new component and hands it back as its own type, so the caller can go
    // on with slider or combo box calls.
    template <typename T>
    T& add (T* c, int w, int h)
    {
        parts.add (c);
        c->setSize (w, h);
        return *c;
    }
};

// A key labelled with its style's name; one given no style is a pill.
juce::TextButton& button (Sheet& sheet, std::optional<KeyStyle> style, bool on)
{
    // The label is looked up by the numeric value of the style, so this list must keep the order
    // of KeyStyle and have an entry for each value used here.
    static const char* const kLabels[] = { "TAB", "PAGE", "PRESET", "ICON", "LIGHT", "ROLL", "PLAYER", "PILL" };
    auto& b = sheet.add (new juce::TextButton (kLabels[(size_t) style.value_or (KeyStyle::pill)]), 84, 26);
    if (style.has_value())
        setStyle (b, *style);
    b.setToggleState (on, juce::dontSendNotification);
    return b;
}

juce::Slider& knob (Sheet& sheet, int size, double value)
{
    auto& s = sheet.add (new juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
                         size, size);
    // The range comes before the value, because a slider limits a new value to the range it has at
    // that moment.
    s.setRange (0.0, 1.0);
    s.setValue (value, juce::dontSendNotification);
    return s;
}
}

juce::Image controlsSheet (Skin skin)
{
    SkinScope scope (skin);
    auto& look = scope.look;
    const auto& p = getPalette (skin);
    // Declared after the scope, so the components are destroyed before the look they may have been
    // drawn with.
    Sheet sheet;

    return render (800, 560, p.window, [&] (juce::Graphics& g)
    {
        const std::optional<KeyStyle> styles[] = { KeyStyle::tab, KeyStyle::page, KeyStyle::preset, KeyStyle::icon,
                                                   KeyStyle::light, KeyStyle::roll, KeyStyle::player, std::nullopt };

        // Rows: off, on, highlighted, pressed while on.
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < (int) std::size (styles); ++i)
            {
                // Columns are 96 apart for keys 84 wide, so the eighth ends at 766 of 800. The
                // fourth row ends at 144, just above the next group at 154.
                auto& b = button (sheet, styles[i], row == 1 || row == 3);
                juce::Graphics::ScopedSaveState saved (g);
                g.setOrigin (10 + 96 * i, 10 + 36 * row);
                // The two flags are highlighted and pressed. Passing them by hand shows both
                // states without a mouse over the key.
                look.drawButtonBackground (g, b, {}, row == 2, row == 3);
                look.drawButtonText (g, b, row == 2, row == 3);
            }

        // Heard against the switch, a tinted key, a disabled one.
        auto& heardOff = button (sheet, std::nullopt, false);
        setHeard (heardOff, true);
        paintAt (g, heardOff, 10, 154);
        auto& heardOn = button (sheet, KeyStyle::light, true);
        setHeard (heardOn, false);
        paintAt (g, heardOn, 106, 154);
        auto& tinted = button (sheet, KeyStyle::roll, true);
        setTint (tinted, juce::Colour (0xFFE0603Cu));
        paintAt (g, tinted, 202, 154);
        auto& holder = sheet.add (new juce::Component(), 84, 26);
        auto& disabled = button (sheet, std::nullopt, false);
        holder.addAndMakeVisible (disabled);
        // The button itself stays enabled: JUCE reports a component as disabled when its parent
        // is. Painting the holder draws the button as its child, which must be visible for that.
        holder.setEnabled (false);
        paintAt (g, holder, 298, 154);

        // Knobs: large, medium with its value, small, bipolar, heard, light side, disabled, tinted.
        int x = 10;
        // Centres a knob in a band 80 high and moves x on by its width and a gap of 14, so the
        // order of the calls is the order on the sheet. A knob of 64 starts at y 204; the second
        // knob starts at x 104.
        const auto place = [&] (juce::Slider& s) { paintAt (g, s, x, 196 + (80 - s.getHeight()) / 2); x += s.getWidth() + 14; };
        auto& big = knob (sheet, 80, 0.35);
        big.setTextValueSuffix (" SECONDS");
        place (big);
        place (knob (sheet, 50, 0.7));
        place (knob (sheet, 40, 0.5));
        auto& bipolar = knob (sheet, 64, 0.3);
        setBipolar (bipolar, true);
        place (bipolar);
        auto& heard = knob (sheet, 64, 0.3);
        // The heard value lies far from the set value of 0.3, so the two can be told apart in the
        // picture.
        setHeard (heard, 0.8);
        place (heard);
        auto& light = knob (sheet, 64, 0.6);
        setSide (light, KnobSide::light);
        place (light);
        auto& off = knob (sheet, 64, 0.6);
        off.setEnabled (false);
        place (off);
        auto& tint = knob (sheet, 64, 0.9);
        setTint (tint, juce::Colour (0xFFE0603Cu));
        place (tint);

        // Faders and horizontal sliders.
        auto& h1 = sheet.add (new juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox), 220, 24);
        h1.setRange (0.0, 1.0);
        h1.setValue (0.6, juce::dontSendNotification);
        paintAt (g, h1, 10, 300);
        auto& h2 = sheet.add (new juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox), 220, 24);
        h2.setRange (-1.0, 1.0);
        // A range that crosses zero with a value below it, to show how the fill behaves on the
        // negative side.
        h2.setValue (-0.4, juce::dontSendNotification);
        paintAt (g, h2, 10, 336);
        auto& v1 = sheet.add (new juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox), 40, 130);
        v1.setRange (0.0, 1.0);
        v1.setValue (0.7, juce::dontSendNotification);
        setHeard (v1, 0.25);
        paintAt (g, v1, 250, 290);
        auto& v2 = sheet.add (new juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox), 40, 130);
        v2.setRange (0.0, 1.0);
        v2.setValue (0.4, juce::dontSendNotification);
        paintAt (g, v2, 300, 290);

        // Combo boxes: plain, heard, disabled.
        for (int i = 0; i < 3; ++i)
        {
            auto& c = sheet.add (new juce::ComboBox(), 170, 24);
            c.addItem (juce::CharPointer_UTF8 ("MOIR\xc3\x89"), 1);
            c.addItem (juce::CharPointer_UTF8 ("RA\xc3\x8dZ"), 2);
            // Item ids start at 1 because a combo box uses 0 for no selection.
            c.setSelectedId (i == 1 ? 2 : 1, juce::dontSendNotification);
            if (i == 1)
                setHeard (c, true);
            if (i == 2)
                c.setEnabled (false);
            paintAt (g, c, 10, 380 + 34 * i);
        }

        // A popup menu as the framework lays its rows, and a tooltip.
        {
            juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (380, 290);
            g.reduceClipRegion (0, 0, 200, 128);
            look.drawPopupMenuBackground (g, 200, 128);
            look.drawPopupMenuSectionHeader (g, { 4, 4, 192, 22 }, "SKIN");
            // The flags in order are separator, active, highlighted, ticked and submenu, so the
            // four rows show a ticked, a highlighted, a plain and an inactive item. The header
            // ends at y 26 and each row adds 24.
            look.drawPopupMenuItem (g, { 4, 26, 192, 24 }, false, true, false, true, false, "ABISAL", {}, nullptr, nullptr);
            look.drawPopupMenuItem (g, { 4, 50, 192, 24 }, false, true, true, false, false, "NOCTURNO", {}, nullptr, nullptr);
            look.drawPopupMenuItem (g, { 4, 74, 192, 24 }, false, true, false, false, false, juce::CharPointer_UTF8 ("OSKA  \xe2\x97\x8f"), {}, nullptr, nullptr);
            // The literal is cut before AND because A is a hex digit and would otherwise be read
            // as part of the escape in front of it.
            look.drawPopupMenuItem (g, { 4, 98, 192, 24 }, false, false, false, false, false, juce::CharPointer_UTF8 ("\xc3\x91" "AND" "\xc3\x9a" "  " "\xc3\x98" "  " "\xc3\x97"), {}, nullptr, nullptr);
        }
        {
            const juce::String tip ("THE POOL: your pictures and videos. Click one: it shows now. Right-click: SHOW NOW, MOVE, REMOVE.");
            // Only the width and height of these bounds are used; the tooltip is drawn at the
            // origin set below.
            const auto bounds = look.getTooltipBounds (tip, { 0, 0 }, { 0, 0, 800, 560 });
            juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (380, 440);
            look.drawTooltip (g, tip, bounds.getWidth(), bounds.getHeight());
        }
    });
}

juce::Image panelsSheet (Skin skin)
{
    SkinScope scope (skin);
    const auto& p = getPalette (skin);

    return render (800, 420, p.window, [&] (juce::Graphics& g)
    {
        LookAndFeel::drawPanel (g, { 20, 20, 240, 140 }, 0.6f, "05  AFTERGLOW", true, p.accent);
        LookAndFeel::drawPanel (g, { 280, 20, 240, 140 }, 0.0f, "THE SCREEN", false, p.accent2);
        LookAndFeel::drawPanel (g, { 540, 20, 240, 140 }, 0.0f, {}, true, juce::Colours::transparentBlack);
        // This panel and the three after it use the sizes at the limits for screws: 60 wide and 50
        // high are just too small, 61 by 51 is just large enough, once with a title and once
        // without.
        LookAndFeel::drawPanel (g, { 20, 190, 60, 200 }, 0.0f, {}, false, juce::Colours::transparentBlack);
        LookAndFeel::drawPanel (g, { 100, 190, 200, 50 }, 0.3f, "07 LFO", false, p.accent);
        LookAndFeel::drawPanel (g, { 100, 260, 61, 51 }, 0.0f, "12", true, juce::Colours::transparentBlack);
        LookAndFeel::drawPanel (g, { 180, 260, 61, 51 }, 0.0f, {}, false, juce::Colours::transparentBlack);

        LookAndFeel::drawField (g, { 330, 190, 170, 24 }, false);
        LookAndFeel::drawField (g, { 330, 224, 170, 24 }, true);

        // A black ground under the grain leaves only its light specks to be seen.
        g.setColour (juce::Colours::black);
        g.fillRect (540, 190, 120, 80);
        LookAndFeel::drawGrain (g, { 540, 190, 120, 80 }, 1.0f);

        // Two rows of three: the remainder gives the column and the whole division the row, so
        // screw 4 sits at (706, 216). The last argument grows by 0.6 each time, to show a
        // different turn on each screw.
        for (int i = 0; i < 6; ++i)
            LookAndFeel::drawScrew (g, { 690.0f + 16.0f * (float) (i % 3), 200.0f + 16.0f * (float) (i / 3) }, 0.6f * (float) i);

        // The first two lines should look alike, since glow is drawn only above 0.01.
        const float glows[] = { 0.0f, 0.01f, 1.0f };
        for (int i = 0; i < 3; ++i)
        {
            juce::Path line;
            line.startNewSubPath (340.0f, 290.0f + 30.0f * (float) i);
            line.lineTo (640.0f, 290.0f + 30.0f * (float) i);
            LookAndFeel::glowStroke (g, line, p.accent, 2.0f, glows[i]);
        }
    });
}

// Steps the page by hand instead of waiting for its timer, so the picture does not depend on real
// time. The result is the first step at or after the wanted moment; a value of zero or less leaves
// a new page as it is.
juce::Image creditsPage (int width, int height, float elapsed)
{
    SkinScope scope (Skin::abisal);
    oska::thanks::Page page ("OSKA GLIMMORA");
    page.setSize (width, height);
    // The loop relies on each callback moving getElapsed forward.
    while (page.getElapsed() < elapsed)
        page.timerCallback();
    // Stops the page's own timer, so no further tick is due once the wanted moment is reached.
    page.stopTimer();
    return renderComponent (page, juce::Colours::black);
}

juce::Image letteringSheet()
{
    // The colours are taken straight from one palette and passed to each call, so no SkinScope is
    // needed here.
    const auto& p = getPalette (Skin::abisal);
    return render (1000, 300, p.panel, [&] (juce::Graphics& g)
    {
        namespace mark = oska::mark;
        const mark::Colours colours { p.ink, p.accent2 };
        // Every capital, large, with the construction strokes on the first E.
        mark::word (g, "ABCDEFGHIJKLM", 20, 70, 48, colours, { p.dim }, false, {}, true);
        mark::word (g, "NOPQRSTUVWXYZ", 20, 150, 48, colours, { p.dim }, true, {}, false);
        // The accents, and the header wordmark at its own size.
        mark::word (g, juce::CharPointer_UTF8 ("\xc3\x81\xc3\x89\xc3\x8d\xc3\x93\xc3\x9a\xc3\x91\xc3\x98 RA\xc3\x8dZ"),
                    20, 230, 36, colours, { p.dim }, true, {}, false);
        // word returns how far the text ran, which places the second word 16.5 after the end of
        // the first.
        const float w = mark::word (g, "OSKA", 24, 275.5f, 15, colours, { p.dim }, false, {}, false);
        mark::word (g, "GLIMMORA", 24 + w + 16.5f, 275.5f, 15, { p.ink, p.accent }, { p.dim }, true, {}, false);
        mark::symbol (g, { 800, 180, 100, 100 }, { p.ink, p.accent }, { p.dim }, false);
    });
}
}
