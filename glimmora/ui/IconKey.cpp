/*
 * Draws a header key as a vector icon picked by number. paintButton() chooses a colour from the
 * key's state, fills the background while the key is down or on, and then hands over to
 * paintIcon(), which draws in a 14 x 14 box centred in the key. The icons use whatever colour the
 * graphics context holds, so it has to be set just before; only REC, while on, sets its own.
 */
#include "glimmora/ui/IconKey.h"

#include "glimmora/look/Skin.h"
#include "glimmora/ui/IconStrokes.h"

#include <cmath>

namespace oska::glimmora::ui
{
namespace
{
using juce::Point;
using juce::Rectangle;

// The arc of UNDO (s = 1) or REDO (s = -1) and the arrowhead at its end.
void paintTurn (juce::Graphics& g, Point<float> o, float s)
{
    const Point<float> k = o + Point<float> (7.0f, 8.5f);
    // Angles are in radians, clockwise from the top. UNDO runs from 1.2, right of the top, back
    // over the top to -1.9, low on the left; negating both angles mirrors the arc for REDO.
    const float from = 1.2f * s, to = -1.9f * s;

    juce::Path arc;
    arc.addCentredArc (k.x, k.y, 5.5f, 5.0f, 0.0f, from, to, true);
    icon::strokeCurve (g, arc, 1.4f);

    // The same centre, radii and end angle as the arc, so the head sits on its end: for UNDO about
    // 5.2 left of k and 1.6 below it.
    const Point<float> p = k + Point<float> (5.5f * std::sin (to), -5.0f * std::cos (to));
    juce::Path head;
    // Only the x offsets are multiplied by s, which flips the head sideways and keeps its height.
    head.addTriangle (p.x - 3.2f * s, p.y - 2.6f, p.x + 1.2f * s, p.y + 1.4f, p.x - 3.4f * s, p.y + 2.4f);
    g.fillPath (head);
}

void paintIcon (juce::Graphics& g, int number, Point<float> o, bool on)
{
    const Point<float> c = o + Point<float> (7.0f, 7.0f);
    const Rectangle<float> box (o.x, o.y, 14.0f, 14.0f);
    const Rectangle<float> pad (o.x + 0.5f, o.y + 0.5f, 13.0f, 13.0f);

    switch (number)
    {
        case IconKey::random:
        {
            g.drawRoundedRectangle (box, 2.5f, 1.3f);
            // Both lie 3.08 from the middle at 7, so the four corner dots are symmetrical around
            // the centre one.
            const float a = 3.92f, b = 10.08f;
            for (const auto& d : { Point<float> (a, a), Point<float> (b, a), Point<float> (7.0f, 7.0f),
                                   Point<float> (a, b), Point<float> (b, b) })
                icon::dot (g, o + d, 2.4f);
            break;
        }

        case IconKey::undo: paintTurn (g, o, 1.0f); break;
        case IconKey::redo: paintTurn (g, o, -1.0f); break;

        case IconKey::history:
            g.drawEllipse (box, 1.3f);
            icon::line (g, c, { c.x, o.y + 3.0f }, 1.3f);
            icon::line (g, c, c + Point<float> (3.5f, 1.5f), 1.3f);
            break;

        case IconKey::reset:
        {
            // The knob's start, a little past seven o'clock.
            const Point<float> towards (std::sin (-2.4f), -std::cos (-2.4f));
            // The ring has a radius of 5 and the hand a length of 4, so the hand stays inside; the
            // dot, 7.4 out in the same direction, lies clear of the ring and still within the
            // icon's box.
            g.drawEllipse (Rectangle<float> (10.0f, 10.0f).withCentre (c), 1.3f);
            icon::line (g, c, c + towards * 4.0f, 1.4f);
            icon::dot (g, c + towards * 7.4f, 2.2f);
            break;
        }

        case IconKey::midi:
            g.drawEllipse (box, 1.3f);
            // The pins lie on a circle of radius 4, about 63 degrees apart from the lowest one up
            // each side. That leaves a wider gap at the top, where the notch goes.
            for (const auto& pin : { Point<float> (3.23f, -2.35f), Point<float> (3.56f, 1.81f), Point<float> (0.0f, 4.0f),
                                     Point<float> (-3.56f, 1.81f), Point<float> (-3.23f, -2.35f) })
                icon::dot (g, c + pin, 2.2f);
            g.fillRect (Rectangle<float> (c.x - 1.3f, o.y + 0.6f, 2.6f, 2.0f));
            break;

        case IconKey::wave:
        {
            juce::Path wave;
            wave.startNewSubPath (o.x, o.y + 7.0f);
            // 28 steps across 14 pixels place a point every half pixel. The sine makes two and a
            // half swings while the squared factor shrinks them from 5 pixels towards 0: halfway
            // along, the limit is 1.25. The curve therefore ends on the middle line.
            for (int i = 1; i <= 28; ++i)
            {
                const float t = (float) i / 28.0f;
                wave.lineTo (o.x + 14.0f * t,
                             o.y + 7.0f - 5.0f * (1.0f - t) * (1.0f - t) * std::sin (5.0f * juce::MathConstants<float>::pi * t));
            }
            icon::strokeCurve (g, wave, 1.3f);
            break;
        }

        case IconKey::pad:
        {
            const Point<float> p = o + Point<float> (9.24f, 5.04f);
            g.drawRoundedRectangle (pad, 2.0f, 1.3f);
            icon::line (g, { o.x + 2.0f, p.y }, { o.x + 12.0f, p.y }, 0.7f);
            icon::line (g, { p.x, o.y + 2.0f }, { p.x, o.y + 12.0f }, 0.7f);
            icon::dot (g, p, 4.0f);
            break;
        }

        case IconKey::help:
            g.drawRoundedRectangle (pad, 2.0f, 1.3f);
            icon::line (g, { o.x + 8.96f, o.y + 1.0f }, { o.x + 8.96f, o.y + 13.0f }, 1.2f);
            for (const float y : { 4.0f, 6.6f, 9.2f })
                icon::line (g, { o.x + 11.16f, o.y + y }, { o.x + 11.8f, o.y + y }, 0.9f);
            break;

        case IconKey::play:
            // The icon shows what a press would do next: pause while playing, play while stopped.
            if (on)
            {
                g.fillRect (Rectangle<float> (o.x + 2.8f, o.y + 1.5f, 3.2f, 11.0f));
                g.fillRect (Rectangle<float> (o.x + 8.0f, o.y + 1.5f, 3.2f, 11.0f));
            }
            else
            {
                juce::Path triangle;
                triangle.addTriangle (o.x + 3.0f, o.y + 1.5f, o.x + 3.0f, o.y + 12.5f, o.x + 12.5f, o.y + 7.0f);
                g.fillPath (triangle);
            }
            break;

        case IconKey::rec:
        {
            const Rectangle<float> circle (o.x + 1.5f, o.y + 1.5f, 11.0f, 11.0f);
            if (on)
            {
                // This replaces the colour chosen in paintButton(), so a REC key that is on stays
                // fully red even when disabled.
                g.setColour (juce::Colour (IconKey::kRecRed));
                g.fillEllipse (circle);
            }
            else
            {
                g.drawEllipse (circle, 1.4f);
            }
            break;
        }

        default:
            break;   // no icon of that number: the key shows only its background
    }
}
}

IconKey::IconKey (const juce::String& tooltip, int iconNumber)
    : juce::Button (tooltip), icon (iconNumber)
{
    setTooltip (tooltip);
}

void IconKey::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& p = currentPalette();
    const bool on = getToggleState();
    const float w = (float) getWidth(), h = (float) getHeight();

    // The order of the tests sets the priority: disabled wins over on, and on wins over the mouse
    // being over the key. A disabled key that is on is drawn faint but keeps its background, since
    // that depends only on down and on.
    juce::Colour colour = p.dim;
    if (! isEnabled())
        colour = p.dim.withAlpha ((juce::uint8) 0x59);
    else if (on)
        colour = p.accent;
    else if (highlighted)
        colour = p.ink;

    if (down || on)
    {
        g.setColour (p.accent.withAlpha ((juce::uint8) (p.displayHeadings ? 0x24 : 0x33)));
        g.fillRoundedRectangle (1.0f, 1.0f, std::max (w - 2.0f, 0.0f), std::max (h - 2.0f, 0.0f),
                                p.displayHeadings ? 3.0f : h / 2.0f);
    }

    // Set after the background, which leaves its own faint accent in the context.
    g.setColour (colour);
    paintIcon (g, icon, icon::origin (w, h), on);
}
}
