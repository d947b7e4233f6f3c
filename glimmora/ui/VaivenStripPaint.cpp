/*
 * Paints the strip in one of two views: eight shores in a row above a ferry track, or a square pad
 * with four shore rows beside it. paint takes one copy of the shores and hands it to the view
 * padMode picks, so labels and set marks within a frame agree. In both views a hollow ring shows
 * where the knob stands and a filled dot shows the heard position while the strip is on. When it
 * is off, the dot falls back to the knob. The place being edited is read separately in each view
 * and gets a pulsing outline.
 */
#include "glimmora/ui/VaivenStrip.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/look/LookAndFeel.h"
#include "glimmora/state/Tide.h"
#include "oska/lettering/Legible.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::ui
{
namespace
{
constexpr int kTidePathSegments = 96;

// The cast picks JUCE's byte overload: a plain int converts equally well to uint8 and to float, so
// the call would not compile. An alpha of 0x2E is 46 of 255, about 0.18.
juce::Colour withByte (juce::Colour c, int alpha)
{
    return c.withAlpha ((juce::uint8) alpha);
}

// Text of a shore the route leaves out, or of one that holds nothing.
juce::Colour fadedOf (const SkinPalette& p)
{
    // The dim colour is made opaque before it goes 35 % of the way to the panel, so its own alpha
    // stays out of the mix.
    return oska::legible::reach (p.dim.withAlpha (1.0f).interpolatedWith (p.panel, 0.35f), p.panel, 3.0f);
}

// The outline of the shore under a BY HAND edit, about 1.27 pulses a second.
juce::Colour pulseOf (const SkinPalette& p)
{
    // The phase comes from the clock and not from a frame count, so the rate does not depend on
    // how often the strip is repainted. The alpha swings between 0.10 and 1.00.
    const double t = (double) juce::Time::getMillisecondCounter();
    return p.accent.withAlpha ((float) (0.55 + 0.45 * std::sin (0.008 * t)));
}

// Shore 0 counts as set even when the container is empty. For the others the range is tested
// before the element is touched, so an index past the end gives false.
bool shoreIsSet (const ShoreSet& shores, int i)
{
    return i == 0 || (i > 0 && i < (int) shores.size() && shores[(size_t) i].has_value());
}
}

// Walks one round of the shape in 96 steps and joins the points with straight lines. The centre is
// held between 0.3 and 0.7 whatever the knobs say, and points that still leave the pad are clamped
// to its edge.
juce::Path VaivenStrip::tidePath (int shape, float knobX, float knobY, float side)
{
    // Drawn from the sound's own formula, so the strip shows the curve the sound walks.
    const float cx = std::clamp (knobX, 0.3f, 0.7f), cy = std::clamp (knobY, 0.3f, 0.7f);
    juce::Path path;
    for (int k = 0; k <= kTidePathSegments; ++k)
    {
        float x = 0.0f, y = 0.0f;
        // The modulo sends the last step back to phase 0, so the path ends exactly on its first
        // point and phase 1.0 is never asked for.
        oska::vaiven::tidePadPoint (shape, (double) (k % kTidePathSegments) / kTidePathSegments, cx, cy, x, y);
        // Pad y grows upwards and screen y downwards: with a side of 100, y = 0 lands at 100.5 and
        // y = 1 at 0.5. paintPad's pointOf uses the same mapping, so the two must change together
        // or the curve leaves the grid.
        const juce::Point<float> point (0.5f + std::clamp (x, 0.0f, 1.0f) * side,
                                        side + 0.5f - std::clamp (y, 0.0f, 1.0f) * side);
        if (k == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
    return path;
}

void VaivenStrip::paint (juce::Graphics& g)
{
    const auto shores = door.copyShores();
    if (padMode())
        paintPad (g, shores);
    else
        paintFerry (g, shores);
}

void VaivenStrip::paintFerry (juce::Graphics& g, const ShoreSet& shores)
{
    const auto& p = getPalette (currentSkin());
    const auto faded = fadedOf (p);
    const bool on = isOn();
    const int count = routeCount();
    const int editing = door.getShoreEditPlace();
    // Eight equal columns with a 2 pixel margin on either side of each cell: a width of 400 gives
    // u = 50, cw = 46 and cells at 2, 52, 102 and so on. Below a width of 32 cw is negative, hence
    // the clamps to 0 further down.
    const float u = (float) getWidth() / 8.0f;
    const float cw = u - 4.0f;

    for (int i = 0; i < 8; ++i)
    {
        const float x = (float) i * u + 2.0f;
        // These two are independent: a shore can hold something and still lie beyond the route,
        // and is then drawn faded with its own label.
        const bool set = shoreIsSet (shores, i);
        const bool onRoute = i < count;

        LookAndFeel::drawField (g, { x, 0.0f, std::max (cw, 0.0f), 30.0f }, false);

        if (set && onRoute && on)
        {
            g.setColour (withByte (p.accent, 0x2E));
            g.fillRoundedRectangle ({ x + 1.0f, 1.0f, std::max (cw - 2.0f, 0.0f), 28.0f }, 3.0f);
        }

        g.setColour (onRoute ? p.ink : faded);
        g.setFont (LookAndFeel::heading (11.0f));
        g.drawText (juce::String::charToString ((juce::juce_wchar) ('A' + i)), juce::Rectangle<float> (x, 2.0f, std::max (cw, 0.0f), 14.0f),
                    juce::Justification::centred, true);

        // Shore 0 is tested first because it has a fixed label; labelOf is asked only about shores
        // that are set.
        const juce::String label = i == 0 ? juce::String ("KNOBS") : set ? labelOf (shores, i) : juce::String ("+");
        g.setColour (set && onRoute ? withByte (p.ink, 0xCC) : faded);
        g.setFont (LookAndFeel::data (8.5f));
        g.drawFittedText (label, { juce::roundToInt (x + 3.0f), 15, std::max (juce::roundToInt (cw - 6.0f), 0), 15 },
                          juce::Justification::centred, 1, 0.6f);

        if (i == editing)
        {
            g.setColour (pulseOf (p));
            g.drawRect (juce::Rectangle<float> (x - 1.0f, -1.0f, std::max (cw + 2.0f, 0.0f), 32.0f), 2.0f);
        }
    }

    // The track from the centre of shore A to the centre of the route's last shore.
    g.setColour (p.outline.brighter (0.3f));
    g.drawLine (u / 2.0f, 43.0f, ((float) count - 0.5f) * u, 43.0f, 1.0f);
    for (int k = 0; k < count; ++k)
        g.fillEllipse (((float) k + 0.5f) * u - 2.0f, 41.0f, 4.0f, 4.0f);

    // Spreads 0..1 over the gaps between the route's shores. With three shores and u = 50, q = 0.5
    // gives 25 + 0.5 * 2 * 50 = 75, the centre of B. With a single shore every q lands on the
    // centre of A.
    const auto ferryX = [&] (float q) { return u / 2.0f + q * (float) (count - 1) * u; };
    const float knob = std::clamp (raw (rows::vaivenPosition), 0.0f, 1.0f);

    g.setColour (p.dim);
    g.drawEllipse (ferryX (knob) - 5.0f, 38.0f, 10.0f, 10.0f, 1.0f);

    // Drawn after the ring and around the same height, 43, so the dot sits inside the ring
    // whenever the heard position and the knob agree.
    const float fx = ferryX (on ? heardFerry : knob);
    g.setColour (on ? p.accent : p.dim);
    g.fillEllipse (fx - 4.0f, 39.0f, 8.0f, 8.0f);
}

void VaivenStrip::paintPad (juce::Graphics& g, const ShoreSet& shores)
{
    const auto& p = getPalette (currentSkin());
    const auto faded = fadedOf (p);
    const bool on = isOn();
    const int editing = door.getShoreEditPlace();
    const float w = (float) getWidth();
    const float s = squareSide (getHeight());
    const juce::Rectangle<float> square (0.5f, 0.5f, s, s);
    // Maps pad coordinates, 0..1 with y upwards, to pixels; the half pixel matches the offset of
    // the square.
    const auto pointOf = [s] (float x, float y) { return juce::Point<float> (0.5f + x * s, s + 0.5f - y * s); };

    g.setColour (p.well.darker (0.4f));
    g.fillRect (square);

    g.setColour (withByte (p.ink, 0x12));
    for (int k = 1; k <= 7; ++k)
    {
        g.fillRect (juce::Rectangle<float> ((float) k * s / 8.0f + 0.5f, 0.5f, 0.6f, s));
        g.fillRect (juce::Rectangle<float> (0.5f, (float) k * s / 8.0f + 0.5f, s, 0.6f));
    }

    g.setColour (withByte (p.ink, 0x59));
    g.drawRect (square, 0.8f);

    const float knobX = std::clamp (raw (rows::vaivenPadX), 0.0f, 1.0f);
    const float knobY = std::clamp (raw (rows::vaivenPadY), 0.0f, 1.0f);
    // The heard point also feeds cornerWeights, so the glows and the row bars follow the sound and
    // not the knob while the strip is on.
    const float px = on ? heardPadX : knobX;
    const float py = on ? heardPadY : knobY;
    const float strength = on ? 1.0f : 0.4f;
    const auto weights = cornerWeights (px, py);

    // The corners in the order W, X, Y, Z, as the shores A .. D they stand for.
    const juce::Point<float> corners[4] = { pointOf (0.0f, 0.0f), pointOf (1.0f, 0.0f), pointOf (0.0f, 1.0f), pointOf (1.0f, 1.0f) };
    // One index k runs through corners, letters, weights and shores alike; a change of order in
    // one has to be made in all of them.
    const char* const letters[4] = { "W", "X", "Y", "Z" };
    const auto dimText = oska::legible::reach (p.dim, p.panel, 5.0f);

    for (int k = 0; k < 4; ++k)
    {
        const auto c = corners[k];
        const float glow = weights[(size_t) k] * strength;
        if (glow > 0.01f)
        {
            // A radial gradient centred on the corner that fades out at 0.6 of the side; filling
            // only the square cuts off the rest. Off, a weight of 0.5 gives a glow of 0.2 and a
            // centre alpha of 0.11.
            g.setGradientFill (juce::ColourGradient (p.accent.withAlpha (glow * 0.55f), c.x, c.y,
                                                     p.accent.withAlpha (0.0f), c.x + 0.6f * s, c.y, true));
            g.fillRect (square);
        }

        // Each letter 10 pixels in from its corner across and 9 up or down.
        const float inX = k == 0 || k == 2 ? 10.0f : -10.0f;
        const float inY = k < 2 ? -9.0f : 9.0f;
        g.setColour (shoreIsSet (shores, k) ? p.ink : dimText);
        g.setFont (LookAndFeel::heading (11.0f));
        g.drawText (letters[k], juce::Rectangle<float> (16.0f, 14.0f).withCentre (c.translated (inX, inY)),
                    juce::Justification::centred, true);
    }

    if (raw (rows::vaivenTide) > 0.5f)
    {
        g.setColour (withByte (p.accent, 0x59));
        // The shape is clamped before the cast, so tidePath receives a whole number from -1 to 4.
        // The curve is laid around the knob's point and not the heard one, so it stays still while
        // the dot moves.
        g.strokePath (tidePath ((int) std::clamp (raw (rows::vaivenTideShape), -1.0f, 4.0f), knobX, knobY, s),
                      juce::PathStrokeType (0.8f));
    }

    const auto point = pointOf (px, py);
    g.setColour (withByte (p.ink, 0x40));
    g.fillRect (juce::Rectangle<float> (0.5f, point.y, s, 0.6f));
    g.fillRect (juce::Rectangle<float> (point.x, 0.5f, 0.6f, s));

    g.setColour (p.dim);
    g.drawEllipse (juce::Rectangle<float> (12.0f, 12.0f).withCentre (pointOf (knobX, knobY)), 1.0f);

    g.setColour (on ? p.accent : p.dim);
    g.fillEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre (point));

    for (int r = 0; r < 4; ++r)
    {
        // The rows are 19 high with a gap of 2, so their tops are 0, 21, 42 and 63. They start at
        // a fixed x of 160, whatever side squareSide gives.
        const float top = 21.0f * (float) r;
        const bool set = shoreIsSet (shores, r);
        const float share = weights[(size_t) r];

        LookAndFeel::drawField (g, { 160.0f, top, std::max (w - 160.0f, 0.0f), 19.0f }, false);

        // As long as the corner's share of the sound, never shorter than 8 % of the row.
        if (on && set)
        {
            // With w = 400 the bar has 238 pixels to fill: a share of 0.5 fills 0.54 of them,
            // about 129, at an alpha of 0.275, and a share of 1 fills them all.
            g.setColour (p.accent.withAlpha (0.35f * share + 0.1f));
            g.fillRect (juce::Rectangle<float> (161.0f, top + 1.0f, std::max ((w - 162.0f) * (0.92f * share + 0.08f), 0.0f), 17.0f));
        }

        g.setColour (p.ink);
        g.setFont (LookAndFeel::heading (10.5f));
        g.drawText (letters[r], juce::Rectangle<float> (160.0f, top, 20.0f, 19.0f), juce::Justification::centred, true);

        g.setColour (set ? withByte (p.ink, 0xCC) : faded);
        g.setFont (LookAndFeel::data (8.5f));
        const juce::String label = ! set ? juce::String ("+  A PRESET, OR KNOBS BY HAND")
                                         : r == 0 ? juce::String ("THE KNOBS") : labelOf (shores, r);
        g.drawFittedText (label, { 184, (int) top, std::max (getWidth() - 186, 0), 19 },
                          juce::Justification::centredLeft, 1, 0.7f);

        // An editing place outside 0..3 matches no row, so nothing is outlined in this view.
        if (r == editing)
        {
            g.setColour (pulseOf (p));
            g.drawRect (juce::Rectangle<float> (159.0f, top - 1.0f, std::max (w - 158.0f, 0.0f), 21.0f), 2.0f);
        }
    }
}
}
