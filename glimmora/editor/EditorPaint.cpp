// The page's chrome: everything on the content page that is not a control. Nothing is
// kept between paints; the tick asks for the regions that changed.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/catalogue/NameLists.h"
#include "glimmora/catalogue/Palettes.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/editor/EditorText.h"
#include "glimmora/editor/ModuleTints.h"
#include "oska/lettering/Legible.h"
#include "oska/lettering/Mark.h"

#include <cmath>

namespace rows = oska::glimmora::rows;
using oska::glimmora::LookAndFeel;
using oska::glimmora::editortext::utf8;
using F = juce::Rectangle<float>;

namespace
{
// The index is not checked, so it must stay within kModuleTints. The calls below pass 0 to 12,
// which needs at least thirteen entries.
juce::Colour tint (int module)
{
    return juce::Colour (oska::glimmora::kModuleTints[(size_t) module]);
}

// A colour at alpha a: its RGB with the alpha byte a x 255, rounded and held to 0..255.
juce::Colour at (juce::Colour c, float a)
{
    // The limit comes before the narrowing cast, because 300 cast straight to a byte would wrap to
    // 44. The result replaces any alpha c already had; it does not scale it. For example, 0.55
    // gives 140.25, which is stored as 140.
    return c.withAlpha ((juce::uint8) juce::jlimit (0, 255, (int) std::lround (a * 255.0f)));
}

// Draws with whatever font and colour g holds at the time, so callers set both first. The final
// true ends text that is too wide with an ellipsis.
void text (juce::Graphics& g, const juce::String& s, juce::Rectangle<int> area, juce::Justification j)
{
    g.drawText (s, area, j, true);
}
}

juce::String OskaGlimmoraEditor::meterText (float level)
{
    // The level is not held to 1, so 0.8 reads 80 % and 1.2 reads 120 %, even where the meter bar
    // has already stopped at its right edge.
    return "REACTION  " + juce::String ((int) std::lround (level * 100.0f)) + " %";
}

juce::String OskaGlimmoraEditor::filmClockText (double seconds)
{
    // Negative times count as zero and fractions are dropped: 125.9 becomes 125 and reads 02:05.
    // There is no hours field, so 3725 seconds reads 62:05; the padding sets a least width, not a
    // greatest.
    const auto t = (juce::int64) juce::jmax (0.0, seconds);
    return juce::String (t / 60).paddedLeft ('0', 2) + ":" + juce::String (t % 60).paddedLeft ('0', 2);
}

juce::String OskaGlimmoraEditor::syncClockText (int start, float tempo)
{
    // Only a start of 1 looks at the tempo: 120 reads "120.0 CLOCK", and zero or less reads "NO
    // CLOCK". The caller shows nothing at all for a start of 0, so "SOUND" stands for the
    // remaining values.
    if (start != 1)
        return "SOUND";
    return tempo > 0.0f ? juce::String (tempo, 1) + " CLOCK" : juce::String ("NO CLOCK");
}

void OskaGlimmoraEditor::paint (juce::Graphics& g)
{
    g.fillAll (oska::glimmora::getPalette (oska::glimmora::currentSkin()).window);
}

// Paints from back to front in the content component's own coordinates: background, dust, wordmark
// and status first, then the four passes at the end. Each pass sets its own fonts and colours,
// since g keeps whatever the one before left in it.
void OskaGlimmoraEditor::paintContent (juce::Graphics& g)
{
    const auto& pal = oska::glimmora::getPalette (oska::glimmora::currentSkin());
    const float w = (float) content.getWidth(), h = (float) content.getHeight();

    // Background, then the raised skins' light from above and their grain.
    {
        // The top colour closes part of each channel's distance to white, and the bottom keeps 0.8
        // of the channel. A channel of 20 gives 255 - 235 / 1.06 = 33 at the top and 16 at the
        // bottom. Neither formula can leave 0..255, so the byte casts cannot wrap.
        const auto top = juce::Colour::fromRGBA (
            (juce::uint8) (255.0f - (255.0f - pal.window.getRed()) / 1.06f),
            (juce::uint8) (255.0f - (255.0f - pal.window.getGreen()) / 1.06f),
            (juce::uint8) (255.0f - (255.0f - pal.window.getBlue()) / 1.06f), pal.window.getAlpha());
        const auto bottom = juce::Colour::fromRGBA ((juce::uint8) (pal.window.getRed() * 0.8f),
                                                    (juce::uint8) (pal.window.getGreen() * 0.8f),
                                                    (juce::uint8) (pal.window.getBlue() * 0.8f), pal.window.getAlpha());
        g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, h, false));
        g.fillRect (F (0.0f, 0.0f, w, h));
    }
    if (pal.raised)
    {
        // The last argument makes this gradient radial. Its centre lies 0.2 h above the page and
        // its radius is 0.75 h, so with h at 800 the light starts at y = -160 and has faded out at
        // y = 440 on the middle line. Both ends use the accent, so only the alpha changes on the
        // way.
        g.setGradientFill (juce::ColourGradient (pal.accent.withAlpha ((juce::uint8) 0x12), w / 2.0f, -0.2f * h,
                                                 pal.accent.withAlpha ((juce::uint8) 0), w / 2.0f, 0.55f * h, true));
        g.fillRect (F (0.0f, 0.0f, w, h));
        LookAndFeel::drawGrain (g, F (0.0f, 0.0f, w, h), 0.4f);
    }

    // Dust: the same specks at every paint.
    {
        // The generator is local and reseeded for each paint. With a shared or running generator
        // the specks would jump whenever any region was repainted.
        juce::Random random (1956);
        for (int i = 0; i < 90; ++i)
        {
            // Each speck takes four numbers in this order, so adding, removing or reordering a
            // draw moves the whole pattern. Positions are fractions of the page and follow its
            // size. Diameters run from 0.6 to 1.9 and alphas from 0.03 to 0.08.
            const float x = random.nextFloat(), y = random.nextFloat(), d = random.nextFloat(), a = random.nextFloat();
            const float size = d * 1.3f + 0.6f;
            g.setColour (at (pal.ink, a * 0.05f + 0.03f));
            g.fillEllipse (x * w, y * h, size, size);
        }
    }

    // The three helper passes that write labels, and padStyle(), derive their label colour with
    // these same arguments. Changing them here alone would affect just the wordmark.
    const auto label = oska::legible::reach (pal.dim, pal.panel, 5.0f);

    // Wordmark.
    {
        // The returned value serves as the width of the first word: if it is 60, the second word
        // starts at 24 + 60 + 16.5 = 100.5. While frame.quiet is set, the second word's main
        // colour moves 60 % of the way to the label colour.
        const float w1 = oska::mark::word (g, "OSKA", 24.0f, 35.5f, 15.0f, { label, label }, { label }, false, {}, false);
        const auto main = frame.quiet ? pal.ink.interpolatedWith (label, 0.6f) : pal.ink;
        oska::mark::word (g, "GLIMMORA", 24.0f + w1 + 16.5f, 35.5f, 15.0f, { main, pal.accent }, { pal.dim }, true, {},
                          false);
    }

    // Status line.
    if (sayText.isNotEmpty())
    {
        g.setFont (LookAndFeel::font (11.0f));
        g.setColour (pal.ink.withAlpha ((juce::uint8) 0xD9));
        // Stays on one line and may be squeezed to 0.7 of its normal width before it is cut short.
        g.drawFittedText (sayText, { 200, 49, 840, 13 }, juce::Justification::centred, 1, 0.7f);
    }

    // The preset field runs from the right edge of "<" to the right edge of ">".
    const auto pk = presetsKey.getBounds();
    // The field reaches 26 pixels past the presets key on both sides, hence 52 more in width. A
    // key at x 500 and 200 wide gives a field from 474 to 726. The layout of the two arrow keys
    // has to agree with that 26.
    LookAndFeel::drawField (g, F ((float) pk.getX() - 26.0f, (float) pk.getY(), (float) pk.getWidth() + 52.0f,
                                  (float) pk.getHeight()),
                            false);

    // Panels go first because the later passes write titles, labels and meters inside their areas.
    // paintHeaderAndMeters also lays down panels, so it must stay ahead of paintLabels.
    paintPanels (g);
    paintHeaderAndMeters (g);
    paintPageChrome (g);
    paintLabels (g);
}

void OskaGlimmoraEditor::paintPanels (juce::Graphics& g)
{
    const auto on = [this] (int row) { return processor.getRawValue (row) > 0.5f; };
    // The module number picks the tint, while the light is passed separately. The two usually
    // share an index, but panels without a light of their own pass a glow of 0.
    const auto panel = [&g] (juce::Rectangle<int> area, float glow, const juce::String& title, bool lit, int module)
    {
        LookAndFeel::drawPanel (g, area.toFloat(), glow, title, lit, tint (module));
    };
    const auto& light = moduleLights;

    panel (pictureArea, light[0], "01  PICTURE", true, 0);
    panel (cutArea, light[1], "02  CUT", on (rows::cutOn), 1);
    // Modules 03 to 06 appear on the look page alone. CUT stays on every page, lit by its switch,
    // while PICTURE and COLOR are always passed as lit.
    if (page == look)
    {
        panel (distortArea, light[2], "03  DISTORT", on (rows::distort), 2);
        panel (beamArea, light[3], "04  BEAM", on (rows::beam), 3);
        panel (afterglowArea, light[4], "05  AFTERGLOW", on (rows::afterglow), 4);
        panel (paperArea, light[5], "06  PAPER", on (rows::paperOn), 5);
    }
    panel (colorArea, light[6], "07  COLOR", true, 6);
    if (page == ears)
        panel (earsArea, light[7], "08  EARS", true, 7);
}

void OskaGlimmoraEditor::paintHeaderAndMeters (juce::Graphics& g)
{
    const auto& pal = oska::glimmora::getPalette (oska::glimmora::currentSkin());
    const auto label = oska::legible::reach (pal.dim, pal.panel, 5.0f);

    // The label under SHOW.
    g.setFont (LookAndFeel::font (11.0f));
    g.setColour (label);
    text (g, "SHOW", { showBox.getX(), showBox.getY() + 26, showBox.getWidth(), 14 }, juce::Justification::centred);

    if (page == react)
    {
        // REACTIONS shares light 7 and tint 7 with the EARS panel despite its number 13. The two
        // belong to different pages, so they are never drawn in the same paint.
        LookAndFeel::drawPanel (g, reactArea.toFloat(), moduleLights[7], "13  REACTIONS", true, tint (7));
        g.setFont (LookAndFeel::data (10.0f));
        g.setColour (label);
        // Offsets count from the left edge of reactArea. The three groups repeat every 356 pixels,
        // as in 118, 474 and 830, so moving one column means moving its partners and the controls
        // laid out beneath them.
        const struct { const char* name; int offset; int width; } heads[] = {
            { "DO A  (ROLE)", 118, 150 }, { "AMOUNT", 276, 90 }, { "CHANCE", 374, 90 },
            { "DO B", 474, 150 },         { "AMOUNT", 632, 90 }, { "CHANCE", 730, 90 },
            { "DO C", 830, 150 },         { "AMOUNT", 988, 90 }, { "CHANCE", 1086, 90 }
        };
        for (const auto& head : heads)
            text (g, head.name, { reactArea.getX() + head.offset, reactArea.getY() + 24, head.width, 12 },
                  juce::Justification::centredLeft);

        g.setFont (LookAndFeel::font (11.0f));
        for (int e = 0; e < 8; ++e)
        {
            const float v = frame.earHitLevel[e];
            const int y = reactArea.getY() + 40 + 24 * e;
            // A name rests at alpha 0.55 and brightens with its hit: 0.5 gives 0.775 and 1 gives
            // full ink. The limit holds higher hit levels at 1.
            g.setColour (at (pal.ink, juce::jlimit (0.0f, 1.0f, 0.55f + 0.45f * v)));
            text (g, juce::String (e + 1) + "  " + oska::glimmora::getEarName (e),
                  { reactArea.getX() + 14, y, 96, 20 }, juce::Justification::centredLeft);
            // At 0.02 the bar would have an alpha of about 5 in 255, so the faint tail of a hit is
            // skipped.
            if (v > 0.02f)
            {
                g.setColour (at (juce::Colour (0xFF8FD3C0), juce::jmin (v, 1.0f)));
                g.fillRect (reactArea.getX() + 8, y + 4, 2, 12);
            }
        }
    }

    if (page == ears)
        LookAndFeel::drawPanel (g, listenArea.toFloat(), moduleLights[8], "09  LISTEN",
                                processor.getRawValue (rows::listenOn) > 0.5f, tint (8));
    // The title holds raw UTF-8 bytes, so it goes through utf8(). The second hex escape ends at N
    // because N is not a hex digit; a letter from A to F there would be read as part of the
    // escape.
    if (page == vaiven)
        LookAndFeel::drawPanel (g, vaivenArea.toFloat(), 0.0f, utf8 ("10  VAIV\xc3\x89N"),
                                processor.getRawValue (rows::vaivenOn) > 0.5f, tint (9));
    LookAndFeel::drawPanel (g, screenArea.toFloat(), 0.0f, "THE SCREEN", true, tint (0));
    if (page == lfo)
    {
        // One panel stands for three oscillators, whose rows lie lfoRows apart, and it is lit as
        // soon as one of them is on.
        bool anyOn = false;
        for (int k = 0; k < 3; ++k)
            anyOn = anyOn || processor.getRawValue (rows::lfoOn + rows::lfoRows * k) > 0.5f;
        LookAndFeel::drawPanel (g, lfoArea.toFloat(), 0.0f, "LFO", anyOn, tint (10));
    }

    // The header clock: the film's running time, or what the picture's clock follows.
    const int clockX = recKey.getRight() + 6;
    // Recording takes precedence over the sync text, since both use the same place beside the
    // record key. Outside the standalone app only the film time can appear.
    if (processor.isRecording())
    {
        g.setFont (LookAndFeel::data (12.0f));
        g.setColour (juce::Colour (0xFFE0473C));
        text (g, filmClockText (processor.getFilmSeconds()), { clockX, 14, 60, 30 }, juce::Justification::centredLeft);
    }
    else if (processor.isStandalone() && processor.getSync().start() != 0)
    {
        g.setFont (LookAndFeel::data (9.0f));
        g.setColour (label);
        text (g, syncClockText (processor.getSync().start(), processor.getClockTempo()), { clockX, 14, 64, 30 },
              juce::Justification::centredLeft);
    }

    // The wave strip.
    {
        const auto a = waveArea.toFloat();
        const float c = a.getY() + a.getHeight() / 2.0f;
        juce::Path path;
        // Dividing by 255 puts the last point on the right edge when kWavePoints is 256, so the
        // two must change together. Samples are raised 2.5 times and limited, so 0.2 rises 0.225
        // of the strip's height above the centre and anything beyond 0.4 is flattened. The minus
        // sign is there because y grows downwards.
        for (int i = 0; i < oska::glimmora::Frame::kWavePoints; ++i)
        {
            const juce::Point<float> point (a.getX() + (float) i * a.getWidth() / 255.0f,
                                            c - juce::jlimit (-1.0f, 1.0f, 2.5f * frame.wave[i]) * 0.45f * a.getHeight());
            if (i == 0)
                path.startNewSubPath (point);
            else
                path.lineTo (point);
        }
        // The line stays green up to a level of 0.6, then turns towards red: 0.8 is one fifth of
        // the way, and 1.6 or more is fully red.
        const auto k = juce::Colour (0xFF5FC4A2).interpolatedWith (juce::Colour (0xFFE0473C),
                                                                   juce::jlimit (0.0f, 1.0f, meterLevel - 0.6f));
        // The same path is stroked twice, a wide faint halo first and then a thin bright line on
        // top. Both alphas rise with the level, the thin one from 0.55 to at most 0.95.
        g.setColour (at (k, meterLevel * 0.2f + 0.12f));
        g.strokePath (path, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
        g.setColour (at (k, juce::jmin (meterLevel, 1.0f) * 0.4f + 0.55f));
        g.strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
        g.setColour (pal.outline);
        g.fillRect (F (a.getX(), c, a.getWidth(), 0.5f));
    }

    // The reaction meter: full scale at 0.8 of its width, the part beyond it red.
    {
        const auto m = meterArea.toFloat();
        // With a meter 200 wide, s is 160: a level of 0.5 fills 80, 1.0 fills 160, and 1.1 fills
        // 176 with the last 16 in red. From 1.25 on the bar is full. The space past s leaves room
        // to show levels above 1.
        const float s = 0.8f * m.getWidth();
        const float level = juce::jlimit (0.0f, m.getWidth(), meterLevel * s);
        const float peak = juce::jlimit (0.0f, m.getWidth() - 1.0f, meterPeak * s);
        g.setColour (pal.well);
        g.fillRoundedRectangle (m, 3.0f);
        g.setColour (pal.accent.withAlpha ((juce::uint8) 0xD9));
        // The accent part stops at s so that the red part can start there without lying over it.
        g.fillRoundedRectangle (m.withWidth (juce::jmin (level, s)), 3.0f);
        if (level > s)
        {
            g.setColour (juce::Colour (0xFFD6382F));
            g.fillRect (F (m.getX() + s, m.getY(), level - s, m.getHeight()));
        }
        g.setColour (pal.ink.withAlpha ((juce::uint8) 0xCC));
        g.fillRect (F (m.getX() + peak, m.getY(), 1.5f, m.getHeight()));
        g.setColour (pal.dim);
        g.fillRect (F (m.getX() + s, m.getY() - 2.0f, 1.0f, m.getHeight() + 4.0f));
        g.setFont (LookAndFeel::data (9.0f));
        g.setColour (label);
        text (g, meterText (meterLevel),
              { meterArea.getX(), meterArea.getY() + 15, meterArea.getWidth(), 11 }, juce::Justification::centredLeft);
    }
}

void OskaGlimmoraEditor::paintPageChrome (juce::Graphics& g)
{
    const auto& pal = oska::glimmora::getPalette (oska::glimmora::currentSkin());
    const auto label = oska::legible::reach (pal.dim, pal.panel, 5.0f);
    const juce::Colour generatorAccent (tint (11));

    if (page == shapes)
    {
        const auto& G = generatorArea;
        LookAndFeel::drawPanel (g, G.toFloat(), moduleLights[11], "11  GENERATOR", true, generatorAccent);
        if (heardMood.isNotEmpty())
        {
            // The text starts 160 pixels in to leave room for the panel title and ends 14 short of
            // the right edge, which together make the 174.
            g.setFont (LookAndFeel::data (9.5f));
            g.setColour (generatorAccent);
            text (g, "HEARS  " + heardMood, { G.getX() + 160, G.getY() + 8, G.getWidth() - 174, 14 },
                  juce::Justification::centredRight);
        }
        const bool growing = (int) processor.getRawValue (rows::genGrow) > 0;
        const auto grow = growBox.getBounds(), dim = dimensionBox.getBounds();
        g.setFont (LookAndFeel::data (9.0f));
        g.setColour (label);
        // growLife counts from zero, so the first life is shown as 1.
        text (g, growing ? "GROW  LIFE " + juce::String (growLife + 1) : juce::String ("GROW"),
              { grow.getX(), grow.getY() - 15, grow.getWidth(), 11 }, juce::Justification::centredLeft);
        text (g, "DIMENSION", { dim.getX(), dim.getY() - 15, dim.getWidth(), 11 }, juce::Justification::centredLeft);
        g.setColour (pal.dim);
        g.fillRect (grow.getX(), grow.getBottom() + 4, grow.getWidth(), 2);
        // While growing, the accent covers growProgress of the track: 0.25 under a box 120 wide is
        // 30 pixels. When not growing, it covers the whole track.
        const float f = growing ? growProgress : 1.0f;
        g.setColour (generatorAccent);
        g.fillRect (F ((float) grow.getX(), (float) grow.getBottom() + 4.0f,
                       juce::jmax (0.0f, f * (float) grow.getWidth()), 2.0f));
    }

    if (page == efx)
    {
        LookAndFeel::drawPanel (g, efxArea.toFloat(), moduleLights[12], "12  EFX",
                                processor.getRawValue (rows::efxOn) > 0.5f, tint (12));
        g.setFont (LookAndFeel::data (9.0f));
        g.setColour (label);
        // The 104 is 90 pixels at the left plus 14 at the right. An area 904 wide gives columns of
        // 200, and each number ends 14 short of the next column so that it lines up with the
        // column's right side.
        const int v = (efxArea.getWidth() - 104) / 4;
        for (int k = 0; k < 4; ++k)
            text (g, juce::String (k + 1), { efxArea.getX() + 90 + v * k, efxArea.getY() + 8, v - 14, 14 },
                  juce::Justification::centredRight);
    }

    // The dividers are 40 shorter than the panel, so a panel of 40 or less would give them no
    // height or a negative one.
    if (page == lfo && lfoArea.getHeight() > 40)
    {
        g.setColour (pal.outline);
        g.fillRect (lfoArea.getX() + 268, lfoArea.getY() + 30, 1, lfoArea.getHeight() - 40);
        g.fillRect (lfoArea.getX() + 530, lfoArea.getY() + 30, 1, lfoArea.getHeight() - 40);
    }

    // The why hint: its head, in the PICTURE panel's title band.
    if (whyText.isNotEmpty())
    {
        g.setFont (LookAndFeel::font (11.0f));
        g.setColour (pal.warning);
        // Only the part before the first bar is drawn here; a text without a bar is used whole.
        const auto head = (whyText.containsChar ('|') ? whyText.upToFirstOccurrenceOf ("|", false, false) : whyText).trim();
        // The hint must end before the leftmost key showing in the title band, which is hearKey
        // when visible and quietoKey otherwise. The 182 is the 170 offset at the left plus a gap
        // of 12 before that key.
        const int right = hearKey.isVisible() ? hearKey.getX() : quietoKey.getX();
        g.drawFittedText (head, { pictureArea.getX() + 170, pictureArea.getY() + 8, right - pictureArea.getX() - 182, 16 },
                          juce::Justification::centredRight, 1, 0.8f);
    }

    // The wash is translucent and comes last in this pass, so it tints everything painted up to
    // here. paintLabels runs afterwards, so its labels stay untinted.
    if (dropHover)
    {
        g.fillAll (pal.accent.withAlpha ((juce::uint8) 0x2E));
        g.setFont (LookAndFeel::heading (22.0f));
        g.setColour (pal.ink);
        text (g, "DROP INTO THE POOL", screenView.getBounds(), juce::Justification::centred);
    }
}

void OskaGlimmoraEditor::paintLabels (juce::Graphics& g)
{
    const auto& pal = oska::glimmora::getPalette (oska::glimmora::currentSkin());
    const auto label = oska::legible::reach (pal.dim, pal.panel, 5.0f);

    g.setFont (LookAndFeel::font (10.5f));
    g.setColour (label);
    // Checking visibility lets the labels follow the page without a list per page. The pointers
    // are used unchecked, so an entry must not be null or outlive its component. The area is 18
    // wider on both sides for words longer than the knob.
    for (const auto& [component, words] : knobLabels)
        if (component->isVisible())
        {
            const auto c = component->getBounds();
            text (g, words, { c.getX() - 18, c.getBottom(), c.getWidth() + 36, 15 }, juce::Justification::centred);
        }

    // This font and the label colour set above serve all the text down to the LISTEN heading.
    // Changing either in between would alter the labels that follow.
    g.setFont (LookAndFeel::data (9.0f));
    if (processor.isStandalone())
        text (g, "THE APP'S OWN CLOCK", { screenArea.getRight() - 184, meterArea.getY(), 170, 12 },
              juce::Justification::centredRight);

    const std::pair<juce::ComboBox*, const char*> boxes[] = {
        { &stepBox, "STEP" },         { &orderBox, "ORDER" },     { &stutterBox, "STUTTER" },
        { &videoLockBox, "VIDEO LOCK" }, { &nightBox, "NOCHE" }, { &paletteBox, "PALETTE" },
        { &morphWayBox, "MORPH WAY" }, { &paletteTurnBox, "PALETTE TURNS" }, { &colorMoodBox, "MOOD" }
    };
    for (const auto& [box, name] : boxes)
        if (box->isVisible())
        {
            const auto c = box->getBounds();
            text (g, name, { c.getX(), c.getBottom() + 2, c.getWidth(), 11 }, juce::Justification::centred);
        }

    if (page == vaiven)
    {
        // The knob's visibility tells which set of vaiven controls is showing, and the captions
        // are placed from a control of that set.
        if (ferryKnob.isVisible())
        {
            const auto c = crossingBox.getBounds();
            text (g, "FROM A TO THE LAST SHORE", { c.getX(), c.getBottom() + 4, 220, 12 },
                  juce::Justification::centredLeft);
        }
        else
        {
            const auto c = padXControl.getBounds();
            text (g, utf8 ("PAD X  \xc2\xb7  PAD Y"), { c.getX(), c.getBottom() + 3, 140, 11 },
                  juce::Justification::centredLeft);
            text (g, "RIGHT-CLICK: MIDI LEARN", { c.getX(), c.getBottom() + 15, 220, 11 },
                  juce::Justification::centredLeft);
        }
    }

    if (page == ears)
    {
        const auto grid = listenGrid.getBounds();
        text (g, "LISTEN  BARS 1 .. 8", { grid.getX(), grid.getY() - 15, 200, 12 }, juce::Justification::centredLeft);
    }

    // The swatches under NOCHE and PALETTE follow the values as heard.
    {
        // heard() is read here rather than getRawValue(), which the on/off switches use. The index
        // is held to 0..2 before the colour is looked up.
        const int night = juce::jlimit (0, 2, (int) processor.heard (rows::nightAccent));
        const auto n = nightBox.getBounds();
        g.setColour (juce::Colour (oska::glimmora::nightAccentColour (night)));
        g.fillRect (n.getX() + 1, n.getBottom() - 3, n.getWidth() - 2, 2);

        const auto colours = oska::glimmora::paletteColours ((int) processor.heard (rows::colorPalette));
        const auto p = paletteBox.getBounds();
        // Four equal strips share the box width less one pixel at each end: a box 102 wide gives
        // strips of 25. Working in floats avoids a gap at the right when the width does not divide
        // by four.
        const float q = ((float) p.getWidth() - 2.0f) / 4.0f;
        for (int k = 0; k < 4; ++k)
        {
            g.setColour (juce::Colour (colours[(size_t) k]));
            g.fillRect (F ((float) p.getX() + 1.0f + (float) k * q, (float) p.getBottom() - 3.0f, q, 2.0f));
        }
    }

    if (page == ears)
    {
        const bool listenOn = processor.getRawValue (rows::listenOn) > 0.5f;
        // Eight equal columns are left after a margin of 14 on both sides. An area 828 wide gives
        // u = 100, with each name and bar 90 wide.
        const int u = (earsArea.getWidth() - 28) / 8;
        const auto quiet = oska::legible::reach (pal.dim.withAlpha (1.0f).interpolatedWith (pal.panel, 0.35f), pal.panel, 3.0f);
        for (int e = 0; e < 8; ++e)
        {
            // With LISTEN off every ear counts as listening; the flags in the frame matter only
            // while it is on.
            const bool listening = ! listenOn || frame.earListening[e];
            const int c = earsArea.getX() + u * e;
            g.setFont (LookAndFeel::font (12.0f));
            g.setColour (listening ? pal.ink : quiet);
            text (g, juce::String (e + 1) + "  " + oska::glimmora::getEarName (e),
                  { c + 14, earsArea.getY() + 30, u - 10, 14 }, juce::Justification::centredLeft);
            g.setColour (pal.well);
            g.fillRect (c + 14, earsArea.getY() + 45, u - 10, 4);
            g.setColour (pal.accent.withAlpha ((juce::uint8) (listening ? 0xE6 : 0x4C)));
            g.fillRect (F ((float) c + 14.0f, (float) earsArea.getY() + 45.0f,
                           juce::jlimit (0.0f, 1.0f, frame.earLevel[e]) * (float) (u - 10), 4.0f));
            const float v = frame.earHitLevel[e];
            // The dot sits at the right end of the name, ending 2 pixels inside the bar's edge. An
            // ear that is not listening still shows its hits, at 0.35 of the strength.
            if (v > 0.05f)
            {
                g.setColour (at (pal.ink, juce::jmin (v, 1.0f) * (listening ? 1.0f : 0.35f)));
                g.fillEllipse ((float) (c + 14 + u - 10 - 9), (float) earsArea.getY() + 33.0f, 7.0f, 7.0f);
            }
        }
    }

    if (frame.quiet)
    {
        g.setColour (pal.ink.withAlpha ((juce::uint8) 0x40));
        const auto q = quietoKey.getBounds().toFloat();
        // The 2 pixel stroke is centred 3 pixels outside the key, so it covers 2 to 4 pixels
        // beyond its bounds. A repaint of the key's bounds alone would not refresh the ring.
        g.drawRoundedRectangle (q.expanded (3.0f), 5.0f, 2.0f);
    }
}
