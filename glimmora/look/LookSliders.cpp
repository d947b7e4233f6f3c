/*
 * Draws straight sliders and knobs, showing two things at once: the control's own value, on the
 * cap or pointer, and the value from heardOf where there is one, as the end of the lit track.
 * Straight sliders are painted afresh each time. A knob is built in layers: cached ticks, a live
 * lit arc, a face that is cached when raised, a live mark for the heard value, and a cached line
 * of text. The order matters, as later layers cover parts of the earlier ones, and the face must
 * not depend on the heard value if its picture is to last while that moves.
 */
#include "glimmora/look/LookAndFeel.h"
#include "glimmora/look/ControlLook.h"
#include "glimmora/look/PaintCache.h"

#include <cmath>

namespace oska::glimmora
{
namespace
{
juce::Colour at (juce::Colour c, int alpha)
{
    return c.withAlpha ((juce::uint8) alpha);
}

// Computed alphas from 0 to 1 come here and are clamped, while int literals go to the overload
// above and count up to 255. Dropping an f or a decimal point therefore changes the scale.
juce::Colour at (juce::Colour c, float alpha)
{
    return c.withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}

// Styles not named here are drawn by the horizontal branch of drawLinearSlider.
bool isVertical (juce::Slider::SliderStyle s)
{
    return s == juce::Slider::LinearVertical || s == juce::Slider::LinearBarVertical
        || s == juce::Slider::TwoValueVertical || s == juce::Slider::ThreeValueVertical;
}

juce::Colour sliderColour (const juce::Slider& slider, juce::Colour fallback)
{
    return tintOf (slider).value_or (fallback);
}

// A point at radius q on an angle measured clockwise from twelve o'clock.
juce::Point<float> onAngle (juce::Point<float> centre, float q, float angle)
{
    // Screen y grows downwards, hence the minus: angle 0 lies straight above the centre and a
    // quarter turn lies to its right.
    return centre + juce::Point<float> (q * std::sin (angle), -q * std::cos (angle));
}

void radial (juce::Graphics& g, juce::Point<float> centre, float from, float to, float angle, float width)
{
    g.drawLine ({ onAngle (centre, from, angle), onAngle (centre, to, angle) }, width);
}

juce::Path arcPath (juce::Point<float> centre, float radius, float from, float to)
{
    juce::Path p;
    p.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return p;
}

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float diameter)
{
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
}

// Everything of a knob above its lit arc that the sound does not move: the track, the
// body with its knurl, cap, rings and sheen, both pointers and the value dot.
void paintKnobFace (juce::Graphics& g, const SkinPalette& p, juce::Point<float> centre, float r, float startAngle,
                    float endAngle, float valueAngle, juce::Colour colour, bool enabled, bool hot)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    // The track's radius. drawRotarySlider works out the same r - 7 for the lit arc, and the two
    // have to agree for the arc to lie on the track.
    const float ra = r - 7.0f;
    g.setColour (at (p.ink, 0x12));
    g.strokePath (arcPath (centre, ra, startAngle, endAngle),
                  juce::PathStrokeType (1.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const float rb = r - 11.0f;
    // The same test decides in drawRotarySlider whether the face is kept. It asks for a radius
    // above 16; a smaller knob on a raised skin gets the flat body.
    const bool raisedBody = p.raised && rb > 5.0f;
    if (raisedBody)
    {
        // Three discs of equal alpha, each smaller and higher than the last, pile up to a shadow
        // that is darkest near the body. The largest reaches r - 4.4 below the centre, still
        // inside the area kept for the face.
        const struct { float grow, down; } kShadows[] = { { 3.3f, 3.3f }, { 2.2f, 2.6f }, { 1.1f, 1.9f } };
        g.setColour (at (juce::Colours::black, 0x21));
        for (const auto& s : kShadows)
            fillCircle (g, centre.translated (0.0f, s.down), 2.0f * (rb + s.grow));

        const auto bodyBox = juce::Rectangle<float> (2.0f * rb, 2.0f * rb).withCentre (centre);
        g.setGradientFill (juce::ColourGradient (p.metal.brighter (0.3f), bodyBox.getTopLeft(),
                                                 p.well, bodyBox.getBottomRight(), false));
        g.fillEllipse (bodyBox);

        const int n = rb > 14.0f ? 40 : 26;
        for (int j = 0; j < n; ++j)
        {
            // The ridges start from the value's angle, so the knurl turns with the knob.
            const float a = valueAngle + (float) j * 2.0f * pi / (float) n;
            // The light stays at the upper left while the ridges turn: c is 1 at an eighth of a
            // turn before twelve and 0 opposite. White goes from alpha 0.34 down to 0.04, and the
            // dark grooves between go from 0.18 up to 0.53.
            const float c = 0.5f + 0.5f * std::cos (a + pi / 4.0f);
            g.setColour (at (juce::Colours::white, 0.04f + 0.3f * c * c));
            radial (g, centre, rb - 0.4f, rb - 2.8f, a, 1.0f);
            g.setColour (at (juce::Colours::black, 0.18f + 0.35f * (1.0f - c)));
            radial (g, centre, rb - 0.4f, rb - 2.8f, a + pi / (float) n, 0.9f);
        }

        // The cap's diameter, the same as that of capBox, which is 3 smaller all round: a body
        // radius of 20 gives 34. Fine rings then run from radius 2 to just under 17.
        const float dc = std::max (2.0f * rb - 6.0f, 0.0f);
        const auto capBox = bodyBox.reduced (3.0f);
        g.setGradientFill (juce::ColourGradient (p.button.brighter (0.45f), capBox.getTopLeft(),
                                                 p.well.darker (0.3f), capBox.getBottomRight(), false));
        g.fillEllipse (capBox);

        if (dc / 2.0f > 2.0f)
        {
            g.setColour (at (juce::Colours::white, 0x06));
            for (float q = 2.0f; q < dc / 2.0f; q += 1.6f)
                g.drawEllipse (juce::Rectangle<float> (2.0f * q, 2.0f * q).withCentre (centre), 0.6f);
        }

        // The bright spot sits above and left of the centre, on the side the knurl is lit from,
        // and fades out over half the cap's width.
        const juce::Point<float> sheen (capBox.getX() + 0.34f * dc, capBox.getY() + 0.28f * dc);
        g.setGradientFill (juce::ColourGradient (at (juce::Colours::white, 0x33), sheen,
                                                 juce::Colours::white.withAlpha ((juce::uint8) 0),
                                                 sheen.translated (dc / 2.0f, 0.0f), true));
        g.fillEllipse (capBox);

        if (hot)
        {
            g.setColour (at (colour, 0xCC));
            g.drawEllipse (capBox, 1.0f);
        }
        else
        {
            g.setColour (at (juce::Colours::black, 0x8C));
            g.drawEllipse (capBox, 0.8f);
        }

        juce::Path pointer;
        // The inner pointer lies on the cap alone: with a body radius of 20 it runs from 5.6 to
        // 16.2, and the cap ends at 17.
        pointer.startNewSubPath (onAngle (centre, 0.28f * rb, valueAngle));
        pointer.lineTo (onAngle (centre, rb - 3.8f, valueAngle));
        if (enabled)
            LookAndFeel::glowStroke (g, pointer, colour.interpolatedWith (juce::Colours::white, 0.25f), 2.0f, 0.9f);
        else
            LookAndFeel::glowStroke (g, pointer, p.dim, 2.0f, 0.0f);
    }
    else
    {
        // A very small knob makes rb negative; the clamp turns that into an empty body.
        const auto bodyBox = juce::Rectangle<float> (2.0f * std::max (rb, 0.0f), 2.0f * std::max (rb, 0.0f)).withCentre (centre);
        g.setColour (p.well);
        g.fillEllipse (bodyBox);
        g.setColour (hot ? at (colour, 0x99) : at (p.ink, 0x29));
        g.drawEllipse (bodyBox, 0.8f);
    }

    juce::Path outer;
    // On a raised body this thin line takes over outside the rim, as the cap has its own pointer.
    // A flat body has no other pointer, so there it starts close to the centre.
    outer.startNewSubPath (onAngle (centre, raisedBody ? rb + 0.5f : 0.15f * rb, valueAngle));
    outer.lineTo (onAngle (centre, ra + 1.0f, valueAngle));
    g.setColour (at (p.ink, enabled ? 0xEB : 0x59));
    g.strokePath (outer, juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The dot rides on the track at the knob's own value, which keeps that visible when the lit
    // arc ends elsewhere. Its halo, 7 across, is the outermost part of the face.
    const auto dot = onAngle (centre, ra, valueAngle);
    g.setColour (at (colour, enabled ? 0x40 : 0x00));
    fillCircle (g, dot, 7.0f);
    g.setColour (enabled ? colour.interpolatedWith (juce::Colours::white, 0.45f) : p.dim);
    fillCircle (g, dot, 2.8f);

}
}

// sliderPos is a pixel position along the track here, whereas drawRotarySlider gets a share from 0
// to 1.
void LookAndFeel::drawLinearSlider (juce::Graphics& g, int xi, int yi, int widthi, int heighti, float sliderPos,
                                    float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto& p = currentPalette();
    const bool enabled = slider.isEnabled();
    const auto own = sliderColour (slider, p.accent);
    const auto colour = enabled ? own : at (p.dim, 0x80);
    const bool hot = slider.isMouseOverOrDragging();
    const float x = (float) xi, y = (float) yi, width = (float) widthi, height = (float) heighti;

    if (isVertical (style))
    {
        const float cx = x + width / 2.0f, bottom = y + height;

        // Eleven ticks counted up from the bottom, with long ones at both ends and in the middle.
        // Long and short both end 9 left of the track's centre, so they differ only outwards.
        for (int i = 0; i <= 10; ++i)
        {
            const float yi10 = bottom - height * (float) i / 10.0f;
            const bool major = i % 5 == 0;
            g.setColour (at (p.ink, major ? 0x47 : 0x24));
            g.fillRect (major ? juce::Rectangle<float> (cx - 16.0f, yi10 - 0.35f, 7.0f, 0.7f)
                              : juce::Rectangle<float> (cx - 13.0f, yi10 - 0.35f, 4.0f, 0.7f));
        }

        g.setColour (at (p.ink, 0x1A));
        g.fillRect (juce::Rectangle<float> (cx - 0.5f, y, 1.0f, height));

        const auto heardLevel = heardOf (slider);
        const bool heard = heardLevel.has_value();
        // The lit column ends at the heard level if there is one, while the cap below stays at
        // sliderPos. With the bottom at 110 and a height of 100, a level of 0.25 puts the end at
        // 85.
        const float level = heard ? bottom - juce::jlimit (0.0f, 1.0f, (float) *heardLevel) * height : sliderPos;
        juce::Path lit;
        lit.startNewSubPath (cx, bottom);
        lit.lineTo (cx, level);
        glowStroke (g, lit, colour, 2.0f, hot ? 1.0f : 0.6f);

        if (heard)
        {
            // The mark must differ from the column it ends, so it changes to ink when the column
            // is already in accent2.
            g.setColour (colour == p.accent2 ? p.ink : p.accent2);
            g.fillRect (juce::Rectangle<float> (cx - 6.0f, level - 0.8f, 12.0f, 1.6f));
        }

        const juce::Rectangle<float> cap (cx - 11.0f, sliderPos - 3.5f, 22.0f, 7.0f);
        g.setColour (p.well);
        g.fillRect (cap);
        g.setColour (hot ? p.ink : at (p.ink, 0xBF));
        g.drawRect (cap, 0.8f);
        g.setColour (colour.interpolatedWith (juce::Colours::white, 0.4f));
        g.fillRect (juce::Rectangle<float> (cx - 9.0f, sliderPos - 0.6f, 18.0f, 1.2f));
        return;
    }

    const float cy = y + height / 2.0f;
    for (int i = 0; i <= 20; ++i)
    {
        const float xi20 = x + width * (float) i / 20.0f;
        // Three lengths for 21 ticks: 5 at the ends and the middle, 3.5 at the quarters and 2
        // elsewhere.
        const float length = i % 10 == 0 ? 5.0f : i % 5 == 0 ? 3.5f : 2.0f;
        g.setColour (at (p.ink, i % 5 == 0 ? 0x42 : 0x1F));
        g.fillRect (juce::Rectangle<float> (xi20 - 0.35f, cy + 3.0f, 0.7f, length));
    }

    g.setColour (at (p.ink, 0x1F));
    g.fillRect (juce::Rectangle<float> (x, cy - 0.5f, width, 1.0f));

    juce::Path lit;
    // A range with a minimum below zero is lit from the middle of the track, any other from the
    // left end. From x 10 with a width of 100, the first starts at 60 and the second at 10.
    lit.startNewSubPath (slider.getMinimum() < 0.0 ? x + width / 2.0f : x, cy);
    lit.lineTo (sliderPos, cy);
    glowStroke (g, lit, colour, 1.8f, hot ? 1.0f : 0.6f);

    g.setColour (hot ? p.ink : at (p.ink, 0xD9));
    g.fillRect (juce::Rectangle<float> (sliderPos - 0.7f, cy - 6.0f, 1.4f, 12.0f));
    g.setColour (colour.interpolatedWith (juce::Colours::white, 0.45f));
    g.fillEllipse (sliderPos - 1.5f, cy - 1.5f, 3.0f, 3.0f);
}

void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float startAngle, float endAngle, juce::Slider& slider)
{
    const auto& p = currentPalette();
    const bool enabled = slider.isEnabled();
    const bool hot = slider.isMouseOverOrDragging();

    // Leaves 2 pixels on each side and takes the shorter direction, so the knob stays round in an
    // oblong box. A box under 4 pixels gives 0, not a negative size.
    const float D = (float) std::max (0, std::min (width - 4, height - 4));
    const float r = D / 2.0f;
    const auto centre = juce::Rectangle<float> ((float) x + 2.0f, (float) y + 2.0f, (float) width - 4.0f,
                                                (float) height - 4.0f).getCentre();

    // A tint on the slider comes first; the side only picks which accent stands in when there is
    // none.
    const auto own = sliderColour (slider, sideOf (slider) == KnobSide::light ? p.accent2 : p.accent);
    const auto colour = enabled ? own : at (p.dim, 0x80);
    const float span = endAngle - startAngle;
    const float zeroAngle = isBipolar (slider) ? (startAngle + endAngle) / 2.0f : startAngle;
    const float valueAngle = startAngle + sliderPos * span;
    const auto heard = heardOf (slider);
    const bool hasHeard = heard.has_value();
    // Clamped so that a heard value outside 0 to 1 cannot carry the arc past the ends of the dial.
    // Without one the arc ends at the knob's own value.
    const float heardAngle = hasHeard ? startAngle + juce::jlimit (0.0f, 1.0f, (float) *heard) * span : valueAngle;
    // The slack lets a tick lying exactly on either end count as lit despite rounding. An enabled
    // knob at its zero point thus still lights the tick there.
    const float litFrom = std::min (heardAngle, zeroAngle) - 0.001f;
    const float litTo = std::max (heardAngle, zeroAngle) + 0.001f;
    const auto box = juce::Rectangle<int> (x, y, width, height).toFloat();

    // The ticks change only when the lit span passes one of them, so they are kept per
    // set of lit ticks; everything between the lit arc and the heard mark follows the
    // knob's own value and state, never the sound.
    const int ticks = D > 44.0f ? 41 : 31;
    // One bit per tick; with up to 41 ticks this needs 64 bits, and the 1 has to be widened before
    // the shift. From -2.4 to 2.4 the step is 0.12, so a bipolar knob heard at 0.48 sets bits 20
    // to 24.
    juce::uint64 litTicks = 0;
    for (int i = 0; i < ticks; ++i)
    {
        const float a = startAngle + (float) i * span / (float) (ticks - 1);
        if (enabled && a >= litFrom && a <= litTo)
            litTicks |= (juce::uint64) 1 << i;
    }

    PaintKey tickKey ('T');
    // The enabled state needs no entry of its own, as it shows only in the colour and in the lit
    // ticks, which are all clear on a disabled knob.
    tickKey.add ((int) currentSkin()).add (startAngle).add (endAngle).add (colour).raw (&litTicks, sizeof (litTicks));
    PaintCache::draw (g, box, tickKey, [&] (juce::Graphics& t)
    {
        for (int i = 0; i < ticks; ++i)
        {
            const float a = startAngle + (float) i * span / (float) (ticks - 1);
            const bool major = i % 5 == 0;
            const bool inLit = ((litTicks >> i) & 1) != 0;
            t.setColour (inLit ? at (colour, major ? 0xF2 : 0xB2) : at (p.ink, major ? 0x57 : 0x26));
            radial (t, centre, r - 0.5f, major ? r - 4.5f : r - 2.5f, a, major ? 1.0f : 0.7f);
        }
    });

    const float ra = r - 7.0f;
    // At the zero point there is no arc to draw, and the rounded ends of a stroke would still
    // leave a blob. The arc is drawn live, as its end can move with each change in what is heard.
    if (enabled && std::abs (heardAngle - zeroAngle) > 0.001f)
        glowStroke (g, arcPath (centre, ra, std::min (heardAngle, zeroAngle), std::max (heardAngle, zeroAngle)),
                    colour, p.raised ? 2.8f : 2.1f, hot ? 1.0f : p.raised ? 0.95f : 0.75f);

    // A flat face is a few strokes over translucent ones: drawn, not kept.
    if (p.raised && r - 11.0f > 5.0f)
    {
        PaintKey faceKey ('K');
        faceKey.add ((int) currentSkin()).add (startAngle).add (endAngle).add (valueAngle).add (colour).add (enabled)
               .add (hot);
        // The face reaches no further out than the value dot, r - 3.5 from the centre.
        const auto faceArea = juce::Rectangle<float> (2.0f * r - 5.0f, 2.0f * r - 5.0f).withCentre (centre);
        PaintCache::draw (g, faceArea, faceKey, [&] (juce::Graphics& f)
        {
            paintKnobFace (f, p, centre, r, startAngle, endAngle, valueAngle, colour, enabled, hot);
        });
    }
    else
    {
        paintKnobFace (g, p, centre, r, startAngle, endAngle, valueAngle, colour, enabled, hot);
    }

    if (hasHeard)
    {
        // The comparison uses the colour from before the disabled look is applied, so the mark
        // keeps the same colour when the knob is disabled. It is drawn over the face and ends 1
        // short of the track's radius.
        g.setColour (own == p.accent2 ? p.ink : p.accent2);
        radial (g, centre, r + 0.5f, r - 6.0f, heardAngle, 1.8f);
    }

    if (D >= 46.0f && showsValueInDial (slider))
    {
        auto text = slider.getTextFromValue (slider.getValue()).toUpperCase();
        // Text of seven characters or more is cut to six to fit the gap at the bottom of the dial:
        // "-12.50 DB" becomes "-12.50", and a text of six is left alone.
        if (text.length() >= 7)
            text = text.substring (0, 6);
        const auto ink = hot ? p.ink : at (p.ink, enabled ? 0x8C : 0x40);
        // The line is as wide as the dial and sits at its foot, from 9.5 inside the rim to 1.5
        // below it.
        const juce::Rectangle<float> line (centre.x - r, centre.y + r - 9.5f, D, 11.0f);
        PaintKey key ('V');
        key.add (ink).add (line).add (text);
        PaintCache::draw (g, line.expanded (2.0f, 4.0f), key, [&] (juce::Graphics& value)
        {
            value.setFont (data (8.5f));
            value.setColour (ink);
            value.drawText (text, line, juce::Justification::centred, true);
        });
    }
}
}
