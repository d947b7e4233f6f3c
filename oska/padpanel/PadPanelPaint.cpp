/*
 * Draws the panel from the engine's current values. paint lays down the background, the title or
 * the product's own chrome, and the captions, then hands over to paintPad, which stacks the
 * surface from back to front: grid, trail, DRIVE path, either the corner or the axis display, the
 * dot and, when the pad is off, a veil. Pad values run from 0 to 1 with y upward; toPad turns them
 * into pixels for the trail, the path and the dot.
 */
#include "oska/padpanel/PadPanel.h"

#include "oska/pad/Drive.h"

namespace oska::pad
{
namespace
{
constexpr float kCorner = 3.0f;
constexpr int kPathSteps = 96;
constexpr float kRingRadius = 16.0f;
constexpr float kPi = juce::MathConstants<float>::pi;

// Where each ring starts and how far it sweeps (clockwise from twelve o'clock), and on
// which side of the dot its letter sits: both fill upward from below the dot.
struct Ring
{
    float start, sweep, letterOffset;
    const char* letter;
};
// Z runs from 0.85 pi back to 0.15 pi, on the dot's right; W mirrors it on the left, from 1.15 to
// 1.85 pi. paintRing picks the entry by axis - 2, so the order matters.
constexpr Ring kRings[] = { { 0.85f * kPi, -0.7f * kPi, 25.0f, "Z" }, { 1.15f * kPi, 0.7f * kPi, -25.0f, "W" } };
}

juce::String Panel::hintText()
{
    // Alt is this platform's Option key.
    return "DRAG X / Y   ALT-DRAG Z   SHIFT-DRAG W   RIGHT-CLICK: MIDI LEARN";
}

juce::Rectangle<float> Panel::inner() const
{
    // The 8 has to match kInset in the pointer code, or the dot is drawn away from the pointer
    // that moves it.
    return padArea.reduced (8).toFloat();
}

juce::Point<float> Panel::toPad (float x, float y) const
{
    const auto in = inner();
    // y is flipped because pixels count downward: with a bottom of 220 and a height of 200, y =
    // 0.25 lands at 170.
    return { in.getX() + x * in.getWidth(), in.getBottom() - y * in.getHeight() };
}

void Panel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (style.window.withAlpha ((juce::uint8) 0xf5));
    g.fillRoundedRectangle (bounds, kCorner);

    if (style.panelPainter)
    {
        style.panelPainter (g, bounds, style.title);
    }
    else
    {
        g.setColour (style.outline);
        g.drawRoundedRectangle (bounds.reduced (0.5f), kCorner, 1.0f);
        g.setColour (style.ink);
        g.setFont (style.makeFont (14.0f));
        g.drawText (style.title, juce::Rectangle<int> (14, 12, 200, 24), juce::Justification::centredLeft, false);
    }

    g.setColour (style.dim);
    g.setFont (style.makeFont (11.0f));
    const auto name = engine.templateName();
    g.drawText ((name.isNotEmpty() ? name + "   " : juce::String()) + hintText(),
                juce::Rectangle<int> (64, 12, getWidth() - 150, 24), juce::Justification::centredLeft, true);

    const auto slider = sizeSlider.getBounds();
    const float size = juce::jlimit (0.1f, 1.0f, (float) sizeSlider.getValue());
    g.drawText ("SIZE  " + juce::String (juce::roundToInt (size * 100.0f)) + "%",
                juce::Rectangle<int> (slider.getX(), slider.getY() - 16, slider.getWidth(), 14),
                juce::Justification::centredLeft, true);

    paintPad (g);
}

void Panel::paintPad (juce::Graphics& g)
{
    const auto pad = padArea.toFloat();
    const auto in = inner();

    g.setColour (style.well);
    g.fillRoundedRectangle (pad, kCorner);
    g.setColour (style.outline);
    g.drawRoundedRectangle (pad.reduced (0.5f), kCorner, 1.0f);

    g.setColour (style.outline.withAlpha ((juce::uint8) 0x80));
    for (float f : { 0.25f, 0.5f, 0.75f })
    {
        // Cutting to a whole pixel keeps the line from being blurred across two. On a pad of 16
        // pixels or less inner() has no extent, and the lines are skipped.
        if (in.getHeight() > 0.0f)
            g.fillRect ((float) (int) (in.getX() + f * in.getWidth()), in.getY(), 1.0f, in.getHeight());
        if (in.getWidth() > 0.0f)
            g.fillRect (in.getX(), (float) (int) (in.getY() + f * in.getHeight()), in.getWidth(), 1.0f);
    }

    for (const auto& point : trail)
        if (point.age < 1.0f)
        {
            // Fades in a straight line with age: 0.35 at age 0, 0.175 at 0.5, gone at 1.
            g.setColour (style.accent.withAlpha ((1.0f - point.age) * 0.35f));
            const auto at = toPad (point.x, point.y);
            g.fillEllipse (at.x - 2.5f, at.y - 2.5f, 5.0f, 5.0f);
        }

    if (engine.isDriveOn())
    {
        const auto centre = engine.getDriveCentre();
        juce::Path path;
        for (int i = 0; i <= kPathSteps; ++i)
        {
            // DRIFT wanders where no path can show it: its circle stands in.
            const auto p = drivePoint (engine.driveShape(), (double) i / kPathSteps, engine.driveSize(), centre[0], centre[1]);
            // Where the shape reaches past the pad, the path runs along its edge instead of
            // leaving it.
            const auto at = toPad (juce::jlimit (0.0f, 1.0f, p[0]), juce::jlimit (0.0f, 1.0f, p[1]));
            if (i == 0)
                path.startNewSubPath (at);
            else
                path.lineTo (at);
        }
        g.setColour (style.accent.withAlpha ((juce::uint8) 0x40));
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }

    g.setFont (style.makeFont (10.5f));
    const auto dot = toPad (engine.axisValue (0), engine.axisValue (1));

    if (engine.isCorners())
        paintCorners (g, dot);
    else
        paintAxes (g, dot);

    // The same pair that mouseDrag tests: the accent shows just while this panel holds the dot's
    // gestures open.
    g.setColour (engine.isDragging() && axisGesturesOpen ? style.accent : style.ink);
    g.fillEllipse (dot.x - 6.0f, dot.y - 6.0f, 12.0f, 12.0f);

    if (! engine.isOn())
    {
        g.setColour (style.window.withAlpha ((juce::uint8) 0xb2));
        g.fillRoundedRectangle (pad, kCorner);
        g.setColour (style.dim);
        g.setFont (style.makeFont (14.0f));
        g.drawText ("PAD OFF  |  press ON", padArea, juce::Justification::centred, true);
    }
}

void Panel::paintCorners (juce::Graphics& g, juce::Point<float> dot)
{
    const auto in = inner();
    const float x = engine.axisValue (0), y = engine.axisValue (1);
    // Each corner's share is the product of its nearness in x and y, and the four add up to 1.
    // With x = 0.25 and y = 0.5 they are 0.375, 0.125, 0.375 and 0.125. The arrays below and the
    // engine's corner index share this order: top left, top right, bottom left, bottom right.
    const float weights[] = { (1.0f - x) * y, x * y, (1.0f - x) * (1.0f - y), x * (1.0f - y) };
    const juce::Point<float> corners[] = { in.getTopLeft(), in.getTopRight(), in.getBottomLeft(), in.getBottomRight() };
    const juce::Justification places[] = { juce::Justification::topLeft, juce::Justification::topRight,
                                           juce::Justification::bottomLeft, juce::Justification::bottomRight };
    const auto labels = padArea.reduced (4);

    for (int i = 0; i < 4; ++i)
    {
        const float w = weights[i];
        // A share of 0 still leaves a faint line: alpha goes from 0.08 to 0.68, width from 1 to 3.
        g.setColour (style.accent.withAlpha (0.6f * w + 0.08f));
        g.drawLine ({ dot, corners[i] }, 2.0f * w + 1.0f);

        g.setColour (style.ink.withAlpha (0.6f * w + 0.4f));
        g.drawText (cornerLetter (i) + (engine.cornerDown (i) ? " - " : " + ") + engine.targetName (engine.cornerTarget (i)),
                    labels, places[i], true);
    }
}

void Panel::paintAxes (juce::Graphics& g, juce::Point<float> dot)
{
    const auto in = inner();

    g.setColour (style.ink.withAlpha ((juce::uint8) 0x2e));
    g.fillRect ((float) (int) dot.x, in.getY(), 1.0f, in.getHeight());
    g.fillRect (in.getX(), (float) (int) dot.y, in.getWidth(), 1.0f);

    const int xTarget = engine.axisTarget (0), yTarget = engine.axisTarget (1);
    const auto labels = padArea.reduced (4);
    g.setColour (style.dim);
    g.drawText ("X  " + engine.targetName (xTarget), labels, juce::Justification::bottomRight, true);
    g.drawText ("Y  " + engine.targetName (yTarget), labels, juce::Justification::topLeft, true);

    paintRing (g, dot, 2);
    paintRing (g, dot, 3);

    const auto valueOf = [this] (int index)
    {
        // No target (-1), an index past the list and a null entry all read as 0.
        const auto* p = index >= 0 && index < (int) engine.getSetup().params.size()
                            ? engine.getSetup().params[(size_t) index] : nullptr;
        const float v = p != nullptr ? p->getValue() : 0.0f;
        return engine.targetName (index) + " " + engine.valueText (index, v);
    };

    juce::String text;
    if (xTarget >= 0)
        text << valueOf (xTarget);
    if (yTarget >= 0)
        text << "   " << valueOf (yTarget);

    // The text goes on the side with more room. Being 236 wide, it ends 26 left of the dot (262 -
    // 236) or starts 26 right of it.
    const bool rightHalf = dot.x > in.getX() + in.getWidth() / 2.0f;
    const float boxX = rightHalf ? dot.x - 262.0f : dot.x + 26.0f;
    // 34 above the dot, held inside the pad; the outer jmax lets the top limit win when the pad is
    // too low for both.
    const float boxY = juce::jmax (in.getY() + 14.0f, juce::jmin (dot.y - 34.0f, in.getBottom() - 30.0f));
    g.setColour (style.ink);
    g.drawText (text, juce::Rectangle<int> (juce::roundToInt (boxX), juce::roundToInt (boxY), 236, 12),
                rightHalf ? juce::Justification::centredRight : juce::Justification::centredLeft, true);
}

void Panel::paintRing (juce::Graphics& g, juce::Point<float> dot, int axis)
{
    // axis has to be 2 or 3; others would index outside kRings.
    const auto& ring = kRings[axis - 2];
    const float value = engine.axisValue (axis);

    juce::Path whole;
    whole.addCentredArc (dot.x, dot.y, kRingRadius, kRingRadius, 0.0f, ring.start, ring.start + ring.sweep, true);
    g.setColour (style.ink.withAlpha ((juce::uint8) 0x4c));
    g.strokePath (whole, juce::PathStrokeType (2.5f));

    g.setColour (style.ink);
    if (value > 0.0f)
    {
        juce::Path lit;
        // Half of Z ends at 0.85 - 0.35 = 0.5 pi, three o'clock.
        lit.addCentredArc (dot.x, dot.y, kRingRadius, kRingRadius, 0.0f, ring.start, ring.start + value * ring.sweep, true);
        g.strokePath (lit, juce::PathStrokeType (3.5f));
    }
    g.drawText (ring.letter, juce::Rectangle<float> (10.0f, 12.0f).withCentre ({ dot.x + ring.letterOffset, dot.y }),
                juce::Justification::centred, false);
}
}
