/*
 * Holds the drawing pieces that the controls share: grain, glowing strokes, fields, screws, whole
 * panels and the text layout of tooltips. A raised panel is put together from up to two cached
 * pictures, body first and title second, while a flat one is painted directly in one go.
 * paintPanel and paintPanelTitle do the painting for both routes, so they read nothing but their
 * arguments and the current palette. Grain comes from a single noise image built on first use and
 * shared from then on.
 */
#include "glimmora/look/LookAndFeel.h"
#include "glimmora/look/ControlLook.h"
#include "glimmora/look/PaintCache.h"
#include "oska/lettering/Legible.h"

namespace oska::glimmora
{
namespace
{
// Computed alphas come in as floats and are clamped, since sums such as 0.55 * glow + 0.35 pass 1
// once the glow is large enough.
juce::Colour alphaOf (juce::Colour c, float alpha)
{
    return c.withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}

// The type of the argument picks the scale: 1.0f is opaque in the overload above, while 1 here is
// one step of 255. Hex literals land here.
juce::Colour alphaOf (juce::Colour c, int alpha)
{
    return c.withAlpha ((juce::uint8) alpha);
}

// topY and bottomY are positions in the drawing, apart from the area's own edges. An area shorter
// than the fade therefore shows only its first part, where otherwise the whole fade would be
// squeezed into it.
void fillVertical (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, float topY,
                   juce::Colour bottom, float bottomY)
{
    g.setGradientFill (juce::ColourGradient (top, 0.0f, topY, bottom, 0.0f, bottomY, false));
    g.fillRect (area);
}
}

const juce::Image& LookAndFeel::grainTile()
{
    // The tile is built once, on the first call, and the reference stays good for the rest of the
    // program. The fixed seed gives the same noise on every run.
    static const juce::Image kTile = []
    {
        juce::Image tile (juce::Image::ARGB, 160, 160, true, juce::NativeImageType());
        juce::Random random (2611);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 160; ++x)
            {
                const float v = random.nextFloat();
                // The distance from 0.5 sets the strength: 0.75 gives white at alpha 17, 0.25
                // gives black at alpha 23. Black reaches further, up to 46 against 34, so grain
                // darkens a surface slightly on the whole.
                tile.setPixelAt (x, y, v > 0.5f
                                           ? juce::Colours::white.withAlpha ((juce::uint8) (int) ((v - 0.5f) * 2.0f * 34.0f))
                                           : juce::Colours::black.withAlpha ((juce::uint8) (int) ((0.5f - v) * 2.0f * 46.0f)));
            }
        return tile;
    }();
    return kTile;
}

void LookAndFeel::drawGrain (juce::Graphics& g, juce::Rectangle<float> area, float opacity)
{
    // The clip, the resampling quality and the opacity set below all end with this scope, so the
    // caller's drawing goes on as before.
    juce::Graphics::ScopedSaveState saved (g);
    const auto clip = area.toNearestInt();
    // Whole tiles are drawn below and usually reach past the area; this clip is what cuts them off
    // at its edge.
    g.reduceClipRegion (clip);
    // Noise needs no smooth resampling when the editor is scaled, and skipping it is
    // what keeps a scaled panel cheap.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setOpacity (juce::jlimit (0.0f, 1.0f, opacity));

    // The tiles are laid from the origin, so neighbouring areas of one component show
    // one grain. Whole tiles drawn in place cost far less than a repeating fill, which
    // works out every pixel's place in the tile.
    const auto& tile = grainTile();
    const int size = tile.getWidth();
    // Rounds down to a multiple of the tile size on both sides of zero: 170 becomes 160 and -1
    // becomes -160. Plain division would turn -1 into 0 and leave the strip left of the origin
    // without grain.
    const auto floorTo = [size] (int v) { return (v >= 0 ? v / size : (v - size + 1) / size) * size; };
    for (int y = floorTo (clip.getY()); y < clip.getBottom(); y += size)
        for (int x = floorTo (clip.getX()); x < clip.getRight(); x += size)
            g.drawImageAt (tile, x, y);
}

// Lays up to three strokes along one path, widest and faintest first, so that the solid core ends
// on top. A glow of 0.01 or less leaves just the core, which is how a disabled pointer is drawn.
void LookAndFeel::glowStroke (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width, float glow)
{
    const auto stroke = [&] (float w)
    {
        g.strokePath (path, juce::PathStrokeType (w, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };

    if (glow > 0.01f)
    {
        // The halo's alpha replaces the one in the colour, so a translucent colour gets as strong
        // a halo as an opaque one. With a glow of 0.9 the two halos come to about 0.06 and 0.14.
        g.setColour (alphaOf (colour, 0.07f * glow));
        stroke (width + 6.0f);
        g.setColour (alphaOf (colour, 0.16f * glow));
        stroke (width + 2.5f);
    }

    g.setColour (colour);
    stroke (width);
}

bool LookAndFeel::shownOn (const juce::Button& button)
{
    // A value from heardOf wins even when it is false, so a key that is toggled on can be shown
    // unlit. The toggle counts only when there is no such value.
    return heardOf (button).value_or (button.getToggleState());
}

// Both the sizing and the drawing of a tooltip come through here, so that the lines break in the
// same places. The text colour is fixed into the layout from the palette of the moment.
juce::TextLayout LookAndFeel::tooltipLayout (const juce::String& text, float maxWidth)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::topLeft);
    s.setWordWrap (juce::AttributedString::byWord);
    s.append (text, font (13.5f), currentPalette().ink);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, maxWidth);
    return layout;
}

void LookAndFeel::drawField (juce::Graphics& g, juce::Rectangle<float> r, bool active)
{
    const auto& p = currentPalette();
    g.setColour (active ? p.button.brighter (0.06f) : p.well);
    g.fillRect (r);

    if (p.raised)
    {
        // A shadow falling in from the top edge makes the field look sunken. It fades over 6
        // pixels; a field only 4 high shows the first 4 of them.
        fillVertical (g, r.withHeight (juce::jlimit (0.0f, 6.0f, r.getHeight())),
                      alphaOf (juce::Colours::black, 0x73), r.getY(),
                      juce::Colours::transparentBlack, r.getY() + 6.0f);
        g.setColour (alphaOf (juce::Colours::white, 0x14));
        g.fillRect (juce::Rectangle<float> (r.getX(), r.getBottom() - 1.0f, r.getWidth(), 1.0f));
    }

    g.setColour (alphaOf (p.ink, active ? 0x73 : 0x2E));
    g.drawRect (r, 0.8f);
}

// The angle is in radians and turns only the slot. The shadow and the shading stay put, so screws
// at different angles still look lit from the same side.
void LookAndFeel::drawScrew (juce::Graphics& g, juce::Point<float> c, float angle)
{
    const auto& p = currentPalette();
    g.setColour (alphaOf (juce::Colours::black, 0x73));
    g.fillEllipse (juce::Rectangle<float> (8.8f, 8.8f).withCentre (c.translated (0.0f, 0.8f)));

    g.setGradientFill (juce::ColourGradient (p.metal.brighter (0.5f), c.x - 3.6f, c.y - 3.6f,
                                             p.well, c.x + 3.6f, c.y + 3.6f, false));
    g.fillEllipse (juce::Rectangle<float> (7.2f, 7.2f).withCentre (c));

    // Half the slot's length, taken both ways from the centre. At 2.7 against a head radius of 3.6
    // it ends short of the rim.
    const juce::Point<float> d (2.7f * std::cos (angle), 2.7f * std::sin (angle));
    g.setColour (alphaOf (p.well, 0xE6));
    g.drawLine ({ c - d, c + d }, 1.1f);
}

void LookAndFeel::drawPanel (juce::Graphics& g, juce::Rectangle<float> r, float glow, const juce::String& title,
                             bool on, juce::Colour accent)
{
    // A raised panel only changes with its own arguments and the skin: it is kept whole,
    // with its grain, screws and title. The glow rings reach 5.5 beyond the body and the
    // name may run past a narrow panel's edge. A flat panel is a few translucent fills,
    // cheaper drawn than kept, and kept it would blend in another order.
    if (! currentPalette().raised)
    {
        paintPanel (g, r, glow, title, title.isEmpty(), on, accent);
        return;
    }

    PaintKey key ('P');
    // The key records only whether there is a title, not its text, so renaming a panel can reuse
    // the body. That matters to the painter because a titled panel goes without its two upper
    // screws.
    key.add ((int) currentSkin()).add (r).add (glow).add (title.isEmpty()).add (on).add (accent);
    PaintCache::draw (g, r.expanded (6.0f), key, [&] (juce::Graphics& panel)
    {
        // The title goes in empty because it is drawn as its own layer below, while the flag still
        // tells paintPanel to leave the top corners free for it.
        paintPanel (panel, r, glow, {}, title.isEmpty(), on, accent);
    });

    // The title is a layer of its own, so that a long name reaching past a narrow panel
    // does not widen the panel's picture.
    if (title.isNotEmpty())
    {
        PaintKey titleKey ('N');
        titleKey.add ((int) currentSkin()).add (r).add (glow).add (title).add (on).add (accent);
        // The width has to hold the furthest name: with a number box it starts 38 from the panel's
        // left edge and runs for 300, ending at 338, and this strip ends at 340 or beyond. Its
        // height takes in the rule under the title, 28 to 29 below the top.
        const juce::Rectangle<float> line (r.getX() + 10.0f, r.getY() + 7.0f, std::max (r.getWidth() - 20.0f, 330.0f), 24.0f);
        PaintCache::draw (g, line, titleKey, [&] (juce::Graphics& t) { paintPanelTitle (t, r, glow, title, on, accent); });
    }
}

// Paints from the outside in: glow rings, shadow, body, accent wash, edge, corner fittings, title.
// The untitled flag is separate from the title because the cached route passes an empty title for
// a panel that has one.
void LookAndFeel::paintPanel (juce::Graphics& g, juce::Rectangle<float> r, float glow, const juce::String& title,
                              bool untitled, bool on, juce::Colour accent)
{
    const auto& p = currentPalette();
    const bool hasAccent = accent.getAlpha() > 0;
    // A panel is quiet when its glow is close to nothing or when its accent is fully transparent,
    // which is how a caller says that there is no accent.
    const bool quiet = glow <= 0.02f || ! hasAccent;

    if (! quiet)
    {
        // The glow counts only up to 0.5 here, so the rings peak at alphas of 0.03, 0.045 and 0.09
        // from the outermost inwards, however high it goes.
        const float a = 0.18f * std::min (glow, 0.5f);
        const struct { float grow, corner, alpha; } kRings[] = { { 4.5f, 8.0f, a / 3.0f }, { 3.0f, 7.0f, a / 2.0f },
                                                                 { 1.5f, 6.0f, a } };
        for (const auto& ring : kRings)
        {
            g.setColour (alphaOf (accent, ring.alpha));
            g.drawRoundedRectangle (r.expanded (ring.grow), ring.corner, 2.0f);
        }
    }

    if (p.raised)
    {
        // The shadow shows only where the body leaves it uncovered: filling that fringe
        // alone spares a second fill of the whole panel.
        juce::Path shadow;
        // With the even-odd rule the area inside both shapes cancels out and only the fringe
        // between them is filled. The inner shape is 1 smaller than the body, so the fringe runs
        // under the body's edge and leaves no gap.
        shadow.setUsingNonZeroWinding (false);
        shadow.addRoundedRectangle (juce::Rectangle<float> (r.getX() - 0.5f, r.getY() + 1.5f, r.getWidth() + 1.0f,
                                                            r.getHeight() + 1.0f), 5.0f);
        shadow.addRoundedRectangle (r.reduced (1.0f), 3.0f);
        g.setColour (alphaOf (juce::Colours::black, 0x59));
        g.fillPath (shadow);

        g.setGradientFill (juce::ColourGradient (p.panel.brighter (0.16f), 0.0f, r.getY(),
                                                 p.panel.darker (0.22f), 0.0f, r.getBottom(), false));
        g.fillRoundedRectangle (r, 4.0f);
        {
            // drawGrain clips to a plain rectangle, so the rounded body has to be the clip first
            // or noise would show in the cut corners. The scope ends that clip before the edges
            // are drawn.
            juce::Graphics::ScopedSaveState saved (g);
            juce::Path body;
            body.addRoundedRectangle (r, 4.0f);
            g.reduceClipRegion (body);
            drawGrain (g, r, 0.55f);
        }
        g.setColour (alphaOf (juce::Colours::white, 0x1A));
        // The inset of 4 matches the corner radius, which keeps both the light and the dark line
        // on the straight part of the edge.
        g.fillRect (juce::Rectangle<float> (r.getX() + 4.0f, r.getY() + 0.5f, r.getWidth() - 8.0f, 1.0f));
        g.setColour (alphaOf (juce::Colours::black, 0x66));
        g.fillRect (juce::Rectangle<float> (r.getX() + 4.0f, r.getBottom() - 1.5f, r.getWidth() - 8.0f, 1.0f));
    }
    else
    {
        g.setColour (alphaOf (p.panel, 0xDB));
        g.fillRect (r);
    }

    // The wash does not need any glow: it starts at alpha 0.06 with none and at 0.16 with a glow
    // of 1, then fades out 60 pixels down.
    if (hasAccent)
        fillVertical (g, r.withHeight (juce::jlimit (0.0f, 60.0f, r.getHeight())),
                      alphaOf (accent, 0.1f * glow + 0.06f), r.getY(),
                      accent.withAlpha ((juce::uint8) 0), r.getY() + 60.0f);

    // A quiet panel shows being off by a weaker edge. Otherwise the edge moves towards the accent
    // with the glow, and the on state plays no part in it.
    const auto edge = quiet ? (on ? p.edge : alphaOf (p.edge, 0x80))
                            : p.edge.interpolatedWith (accent, std::min (glow, 1.0f));
    g.setColour (edge);
    const auto inner = r.reduced (0.5f);
    if (p.raised)
        g.drawRoundedRectangle (inner, 4.0f, 1.0f);
    else
        g.drawRect (inner, 0.8f);

    // Screws need room, so a raised panel that is 60 wide or less, or 50 high or less, gets the
    // corner brackets of the flat look.
    if (p.raised && r.getWidth() > 60.0f && r.getHeight() > 50.0f)
    {
        // The angle comes from the panel's place: neighbours differ, yet a repaint finds each
        // screw as it was. A random angle would not work with a picture kept by its arguments. At
        // x 10, y 20 it is 3.7 + 18.2 = 21.9 radians.
        const float a = 0.37f * r.getX() + 0.91f * r.getY();
        drawScrew (g, { r.getX() + 7.5f, r.getBottom() - 7.5f }, a);
        drawScrew (g, { r.getRight() - 7.5f, r.getBottom() - 7.5f }, a + 1.3f);
        if (untitled)
        {
            drawScrew (g, { r.getX() + 7.5f, r.getY() + 7.5f }, a + 2.1f);
            drawScrew (g, { r.getRight() - 7.5f, r.getY() + 7.5f }, a + 0.6f);
        }
    }
    else
    {
        g.setColour (hasAccent ? alphaOf (accent, on ? 0xBF : 0x59) : alphaOf (p.ink, on ? 0x80 : 0x40));
        const float l = inner.getX(), t = inner.getY(), rt = inner.getRight(), b = inner.getBottom();
        // Two bars for each corner, 7 long and 1 thick, lying along the inside of the edge.
        const juce::Rectangle<float> kBars[] = {
            { l, t, 7, 1 },          { l, t, 1, 7 },
            { rt - 7, t, 7, 1 },     { rt - 1, t, 1, 7 },
            { l, b - 1, 7, 1 },      { l, b - 7, 1, 7 },
            { rt - 7, b - 1, 7, 1 }, { rt - 1, b - 7, 1, 7 },
        };
        for (const auto& bar : kBars)
            g.fillRect (bar);
    }

    if (title.isNotEmpty())
        paintPanelTitle (g, r, glow, title, on, accent);
}

void LookAndFeel::paintPanelTitle (juce::Graphics& g, juce::Rectangle<float> r, float glow, const juce::String& title,
                                   bool on, juce::Colour accent)
{
    const auto& p = currentPalette();
    const bool hasAccent = accent.getAlpha() > 0;

    // A leading number is split off for the box: "12 Filter" gives 12 and Filter. "Filter 2" stays
    // whole because its first word is not all digits, and "12" alone gives a box with no name
    // beside it.
    auto number = title.upToFirstOccurrenceOf (" ", false, false);
    auto name = title.fromFirstOccurrenceOf (" ", false, false).trim();
    if (number.isEmpty() || ! number.containsOnly ("0123456789"))
    {
        name = title;
        number = {};
    }

    float ox = r.getX() + 12.0f;
    const float oy = r.getY() + 10.0f;

    if (hasAccent)
    {
        // At full glow the rule has alpha 0.9 when on and 0.7 when off, so it still tells the two
        // apart when the panel glows.
        g.setColour (alphaOf (accent, 0.55f * glow + (on ? 0.35f : 0.15f)));
        g.fillRect (juce::Rectangle<float> (ox, oy + 18.0f, r.getWidth() - 24.0f, 1.0f));
    }

    if (number.isNotEmpty())
    {
        const juce::Rectangle<float> box (ox, oy, 20.0f, 13.0f);
        if (hasAccent)
            g.setColour (on ? accent.interpolatedWith (juce::Colours::white, 0.25f * glow) : alphaOf (accent, 0x66));
        else
            g.setColour (on ? alphaOf (p.ink, 0xD1) : alphaOf (p.dim, 0x99));
        g.fillRect (box);
        g.setColour (p.well);
        g.setFont (data (10.0f));
        g.drawText (number, box, juce::Justification::centred, true);
        // Moves the name past the box, which is 20 wide, with a gap of 6. Without a number the
        // name starts where the box would have been.
        ox += 26.0f;
    }

    g.setColour (on ? alphaOf (p.ink, 0xD9) : legible::reach (p.dim, p.panel, 5.0f));
    g.setFont (heading (10.5f));
    // The name gets 300 pixels whatever the panel's width, and is cut short with dots beyond that.
    // drawPanel sizes its title layer to fit this, so the two must change together.
    g.drawText (name, juce::Rectangle<float> (ox, oy - 1.0f, 300.0f, 15.0f), juce::Justification::centredLeft, true);
}
}
