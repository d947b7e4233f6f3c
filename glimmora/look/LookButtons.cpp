/*
 * Draws the keys in two passes, a background and then a label, both steered by the KeyStyle that
 * styleOf gives for the button. The background pass gathers state and tint, drops the looks that
 * would paint nothing, then paints at once on a flat skin or through PaintCache on a raised one.
 * Both passes take "lit" from shownOn and the lamp from hasLamp, so a lit body gets a label that
 * contrasts with it and leaves room for the dot. A cached painter may run once for many later
 * draws, so whatever it reads has to be settled by its key.
 */
#include "glimmora/look/LookAndFeel.h"
#include "glimmora/look/ControlLook.h"
#include "glimmora/look/PaintCache.h"
#include "oska/lettering/Legible.h"

namespace oska::glimmora
{
namespace
{
// Asked by both passes: the background paints a dot from x 4.5 to 8.5 for these styles, and the
// label gives up 6 pixels on the left. A style added here changes both.
bool hasLamp (KeyStyle s)
{
    return s == KeyStyle::roll || s == KeyStyle::player || s == KeyStyle::light;
}

juce::Colour keyTint (const juce::Component& c, KeyStyle s, const SkinPalette& p)
{
    const auto own = s == KeyStyle::light                            ? p.accent2
                   : s == KeyStyle::roll || s == KeyStyle::player ? p.accent
                                                                  : p.ink;
    // A component's own tint wins over the style's colour, except on a pill, which stays with the
    // palette's ink whatever tint it carries.
    return s != KeyStyle::pill ? tintOf (c).value_or (own) : own;
}

// Alpha runs from 0 to 255 and replaces the alpha the colour came with. The cast picks the byte
// overload of withAlpha; a bare int would fit the float one equally well and not compile.
juce::Colour at (juce::Colour c, int alpha)
{
    return c.withAlpha ((juce::uint8) alpha);
}

// A key's background from its look alone, so that it can be kept as a picture.
void paintKeyBackground (juce::Graphics& g, KeyStyle style, float W, float H, bool toggled, bool lit,
                         juce::Colour tint, bool highlighted, bool down)
{
    using G = LookAndFeel;
    const auto& p = currentPalette();
    // W and H are one less than the button's size, so the half pixel offset keeps the body inside
    // the bounds: a button 80 wide gives W 79 and a body from 0.5 to 79.5.
    const juce::Rectangle<float> R (0.5f, 0.5f, W, H);

    switch (style)
    {
        // The styles that return from the switch skip the shared body below, and with it the lamp
        // and the frame for a state that differs from the toggle.
        case KeyStyle::tab:
            if (toggled)
            {
                g.setColour (p.ink);
                g.fillRect (juce::Rectangle<float> (R.getCentreX() - 10.0f, R.getBottom() - 2.0f, 20.0f, 2.0f));
            }
            return;

        case KeyStyle::preset:
            return;

        case KeyStyle::page:
        {
            g.setColour (toggled ? p.panel : highlighted ? p.button : p.well);
            g.fillRect (R);
            g.setColour (at (p.ink, toggled ? 0x4C : 0x24));
            g.drawRect (R, 0.8f);
            if (toggled)
            {
                // The glowing line lies along the top edge, marking the chosen page. It comes
                // after the fill and the outline so that its halo lies over both.
                juce::Path line;
                line.startNewSubPath (0.5f, 1.5f);
                line.lineTo (R.getRight(), 1.5f);
                G::glowStroke (g, line, p.accent, 2.0f, 0.9f);
            }
            return;
        }

        case KeyStyle::icon:
            if (highlighted || down)
            {
                g.setColour (at (p.ink, 0x14));
                g.fillRect (R);
            }
            return;

        case KeyStyle::light: case KeyStyle::roll: case KeyStyle::player: case KeyStyle::pill:
            break;
    }

    if (p.raised)
    {
        // The shadow is the body's own shape set 1.5 lower, so once the body is painted only a rim
        // at the bottom is left to see.
        g.setColour (at (juce::Colours::black, 0x66));
        g.fillRoundedRectangle ({ 0.5f, 2.0f, W, H }, 3.0f);

        if (lit)
        {
            // Rings run from the outermost inwards with rising alpha. Their strokes are 1.8 wide
            // but only 1.4 apart, so they overlap and read as one soft falloff instead of three
            // lines.
            const struct { float grow, corner; int alpha; } kRings[] = { { 4.2f, 6.0f, 0x08 }, { 2.8f, 5.0f, 0x0D },
                                                                         { 1.4f, 4.0f, 0x1A } };
            for (const auto& ring : kRings)
            {
                g.setColour (at (tint, ring.alpha));
                g.drawRoundedRectangle (R.expanded (ring.grow), ring.corner, 1.8f);
            }
            // The gradient is radial, from a pale centre to a darker corner. Holding the key down
            // mixes in 15% white instead of 35%, so a pressed lit key looks dimmer.
            g.setGradientFill (juce::ColourGradient (tint.interpolatedWith (juce::Colours::white, down ? 0.15f : 0.35f),
                                                     R.getCentre(), tint.darker (0.35f), R.getTopLeft(), true));
            g.fillRoundedRectangle (R, 3.0f);
            g.setColour (at (juce::Colours::white, 0x59));
            g.fillRect (juce::Rectangle<float> (3.5f, 1.1f, W - 6.0f, 1.0f));
        }
        else
        {
            g.setGradientFill (juce::ColourGradient (highlighted ? p.button.brighter (0.25f) : p.button, 0.0f, 0.5f,
                                                     p.well, 0.0f, H + 0.5f, false));
            g.fillRoundedRectangle (R, 3.0f);
            G::drawGrain (g, { 1.5f, 1.5f, W - 2.0f, H - 2.0f }, 0.5f);
            g.setColour (at (juce::Colours::white, highlighted ? 0x33 : 0x1A));
            g.fillRect (juce::Rectangle<float> (3.5f, 1.1f, W - 6.0f, 1.0f));
            g.setColour (at (tint, highlighted ? 0xB2 : 0x47));
            g.drawRoundedRectangle (R, 3.0f, 0.9f);
        }
    }
    else if (lit)
    {
        // The frame is drawn within the expanded rectangle, so it fills the 1.5 pixels just
        // outside the body and does not tint the body's own edge.
        g.setColour (at (tint, 0x1F));
        g.drawRect (R.expanded (1.5f), 1.5f);
        g.setColour (at (tint, down ? 0xBF : 0xE6));
        g.fillRect (R);
        g.setColour (at (p.well, 0x1A));
        // Thin dark lines every 2 pixels give the lit body a scanned look. The loop ends at H +
        // 0.5, the bottom of the body, so a key with no height gets none.
        for (float y = 1.5f; y < H + 0.5f; y += 2.0f)
            g.fillRect (juce::Rectangle<float> (0.5f, y, W, 0.6f));
        g.setColour (tint.interpolatedWith (juce::Colours::white, 0.35f));
        g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, W, 1.0f));
    }
    else
    {
        g.setColour (highlighted ? p.button.brighter (0.05f) : p.well);
        g.fillRect (R);
        g.setColour (highlighted ? at (tint, 0x8C) : at (p.ink, 0x33));
        g.drawRect (R, 0.8f);
        if (highlighted)
        {
            g.setColour (at (tint, 0xCC));
            g.fillRect (juce::Rectangle<float> (0.5f, H - 0.5f, W, 1.0f));
        }
    }

    if (hasLamp (style))
    {
        // A lit body is already filled with the tint, so the dot turns to the dark well colour
        // there; a tinted dot would vanish into it.
        g.setColour (lit ? p.well : at (tint, 0x73));
        g.fillEllipse (4.5f, R.getCentreY() - 2.0f, 4.0f, 4.0f);
    }

    // What is shown can differ from the toggle, because shownOn prefers the value from heardOf.
    // The frame marks that difference, and turns to ink where the tint is itself accent2 and the
    // frame would not stand out.
    if (lit != toggled)
    {
        g.setColour (tint == p.accent2 ? p.ink : p.accent2);
        g.drawRect (juce::Rectangle<float> (1.0f, 1.0f, std::max (W - 1.0f, 0.0f), std::max (H - 1.0f, 0.0f)), 1.4f);
    }
}
}

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool highlighted, bool down)
{
    const auto& p = currentPalette();
    const auto style = styleOf (button);
    const float W = (float) std::max (button.getWidth() - 1, 0), H = (float) std::max (button.getHeight() - 1, 0);
    const bool toggled = button.getToggleState();
    const bool lit = shownOn (button);
    const auto tint = keyTint (button, style, p);
    // These are the cases in which paintKeyBackground draws nothing, caught here so that no empty
    // picture is made for them. The test has to stay in step with the switch there: a look that
    // gains something to paint must be let through.
    if (style == KeyStyle::preset || (style == KeyStyle::tab && ! toggled)
        || (style == KeyStyle::icon && ! (highlighted || down)))
        return;

    // Only the raised keys, with their gradients, grain and rings, are worth keeping.
    if (! p.raised)
    {
        paintKeyBackground (g, style, W, H, toggled, lit, tint, highlighted, down);
        return;
    }

    // All that the painter reads goes into the key, with the skin standing for the palette. A new
    // argument to paintKeyBackground must be added here too, or a picture made for another state
    // could be shown.
    PaintKey key ('B');
    key.add ((int) currentSkin()).add ((int) style).add (W).add (H).add (toggled).add (lit).add (tint).add (highlighted)
       .add (down);
    // The lit rings reach 5.1 beyond the key.
    PaintCache::draw (g, juce::Rectangle<float> (0.5f, 0.5f, W, H).expanded (6.0f), key, [&] (juce::Graphics& layer)
    {
        paintKeyBackground (layer, style, W, H, toggled, lit, tint, highlighted, down);
    });
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    const auto& p = currentPalette();
    const auto style = styleOf (button);
    const auto secondary = legible::reach (p.dim, p.panel, 5.0f);

    juce::Colour colour;
    switch (style)
    {
        case KeyStyle::tab: case KeyStyle::page:
            colour = button.getToggleState() ? p.ink : highlighted ? at (p.ink, 0xCC) : secondary;
            break;
        case KeyStyle::icon:
            colour = highlighted ? p.ink : secondary;
            break;
        case KeyStyle::preset:
            colour = highlighted ? p.ink : at (p.ink, 0xE6);
            break;
        case KeyStyle::light: case KeyStyle::roll: case KeyStyle::player: case KeyStyle::pill:
            // The test is shownOn and not the toggle, to match the background: the dark well
            // colour is readable only on a body that was filled as lit.
            colour = shownOn (button) ? p.well : highlighted ? p.ink : secondary;
            break;
    }

    // Being disabled overrides the colour of every style, lit keys included.
    if (! button.isEnabled())
        colour = legible::reach (p.dim.interpolatedWith (p.panel, 0.35f), p.panel, 3.0f);

    auto area = button.getLocalBounds();
    // Only the left edge moves, so centred text shifts 3 pixels to the right, away from the lamp.
    if (hasLamp (style))
        area.removeFromLeft (std::min (6, area.getWidth()));

    const auto text = button.getButtonText();
    if (text.isEmpty())
        return;

    const bool displayFace = p.displayHeadings;
    // The face is not in the key below. It follows from the style and the palette, and the key
    // holds the style and the skin.
    const auto face = style == KeyStyle::tab || style == KeyStyle::page ? heading (displayFace ? 11.0f : 14.0f)
                    : style == KeyStyle::preset                         ? font (15.5f)
                    : style == KeyStyle::icon                           ? font (16.0f)
                                                                        : font (12.0f);

    // The label's glyphs are laid out once per text, colour and size; its line may
    // stand taller than a low key.
    PaintKey key ('L');
    key.add ((int) currentSkin()).add ((int) style).add (colour).add (area.toFloat()).add (text);
    // Half of the height the face has beyond the area spills out at the top and at the bottom. A
    // face 16 high in an area 12 high gives 2, plus 3 spare, so 5; where the area is the taller
    // one, only the 3 remain.
    const float overhang = std::max (0.0f, (face.getHeight() - (float) area.getHeight()) / 2.0f) + 3.0f;
    PaintCache::draw (g, area.toFloat().expanded (3.0f, overhang), key, [&] (juce::Graphics& label)
    {
        label.setFont (face);
        label.setColour (colour);
        // One line only: a long label is squeezed to no less than three quarters of its width
        // before it is cut short.
        label.drawFittedText (text, area, juce::Justification::centred, 1, 0.75f);
    });
}
}
