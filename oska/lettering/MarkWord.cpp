/*
 * Paints the wordmark and the symbol into a JUCE graphics context. Both are designed in their own
 * units and mapped to pixels by a transform: word() from capitals 48 units tall, symbol() from a
 * square of 100. Stroke widths are worked out in pixels with a lower limit, so thin lines stay
 * visible at small sizes. Both functions leave the context's colour changed, so a caller must set
 * its own afterwards.
 */
#include "oska/lettering/Mark.h"

#include <algorithm>
#include <cmath>

namespace oska::mark
{
namespace
{
// The strokes meet the E of the glyph table at the foot of its stem (6, 54) and at the start of
// its middle bar (6, 30). Changing that letter means changing these points too.
const juce::Path& constructionStrokes()
{
    // The stem carried 14 units below the baseline, the middle bar 10 units left of it.
    static const juce::Path kStrokes = []
    {
        juce::Path p;
        p.startNewSubPath (6, 54);
        p.lineTo (6, 68);
        p.startNewSubPath (-4, 30);
        p.lineTo (6, 30);
        return p;
    }();
    return kStrokes;
}

// Strokes a path given in lettering units; the stroke width is in pixels, so the
// path is transformed first and stroked after.
void strokeUnits (juce::Graphics& g, const juce::Path& path, const juce::AffineTransform& t,
                  const juce::PathStrokeType& stroke)
{
    // The path usually belongs to a shared static table and applyTransform() changes it in place,
    // so the work is done on a copy.
    juce::Path p (path);
    p.applyTransform (t);
    g.strokePath (p, stroke);
}
}

float word (juce::Graphics& g, const juce::String& text, float x, float baseline, float size,
            Colours colours, Hand hand, bool lastLit, std::set<int> lit, bool construction)
{
    const auto chars = codePoints (text);
    const float s = size / 48.0f;

    if (chars.empty() || ! std::isfinite (s))
        return 0.0f;

    const bool accented = std::any_of (chars.begin(), chars.end(),
                                       [] (juce::juce_wchar c) { return ! markOf ((wchar_t) c).isEmpty(); });
    // An accent is itself drawn in the second colour, so a word with one keeps its last letter in
    // the first. The set was passed by value and the caller's stays unchanged.
    if (lastLit && ! accented)
        lit.insert ((int) chars.size() - 1);

    // Finds a plain capital E, not É. Without one the index is -1, which matches no letter in the
    // loop.
    const int eIndex = construction ? text.indexOfChar ('E') : -1;

    const juce::PathStrokeType letterStroke (std::max (6.4f * s, 1.0f), juce::PathStrokeType::mitered,
                                             juce::PathStrokeType::square);
    const juce::PathStrokeType handStroke (std::max (0.7f * s, 0.6f), juce::PathStrokeType::mitered,
                                           juce::PathStrokeType::butt);
    const auto handColour = hand.colour.withAlpha ((juce::uint8) 0xD9);

    float u = 0;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        const auto c = chars[i];
        const auto& gl = glyph (fold (c));
        // Unit y 54 lands on the baseline and unit y 6 on baseline - 48 * s, which is size pixels
        // higher.
        const auto t = juce::AffineTransform::scale (s).translated (x + u * s, baseline - 54.0f * s);

        if (! gl.path.isEmpty())
        {
            g.setColour (lit.count ((int) i) > 0 ? colours.second : colours.first);
            strokeUnits (g, gl.path, t, letterStroke);
        }

        const auto& accent = markOf ((wchar_t) c);
        if (! accent.isEmpty())
        {
            // The stroke of Ø crosses its letter and is thinner than the other accents: at size 48
            // it is 3.4 pixels wide against 6.
            const float w = c == 0xD8 ? std::max (3.4f * s, 0.8f) : std::max (6.0f * s, 0.8f);
            g.setColour (colours.second);
            strokeUnits (g, accent, t, juce::PathStrokeType (w, juce::PathStrokeType::curved,
                                                             juce::PathStrokeType::rounded));
        }

        if ((int) i == eIndex)
        {
            g.setColour (handColour);
            strokeUnits (g, constructionStrokes(), t, handStroke);
        }

        u += gl.advance;
    }

    // By now u includes the full advance of the last letter, so the visible width is measured
    // afresh.
    return wordUnits (text) * s;
}

void symbol (juce::Graphics& g, juce::Rectangle<float> area, Colours colours, Hand, bool)
{
    const float size = std::min (area.getWidth(), area.getHeight());
    // The negated comparison also turns away a size that is not a number.
    if (! (size > 0.0f) || ! std::isfinite (size))
        return;

    const float scale = size / 100.0f;
    const juce::Point<float> origin (area.getX() + (area.getWidth() - size) / 2.0f,
                                     area.getY() + (area.getHeight() - size) / 2.0f);
    const auto t = juce::AffineTransform::scale (scale).translated (origin);
    const float hairline = std::max (0.6f * scale, 0.6f);

    g.setColour (colours.first);
    juce::Point<float> a (15, 14), b (85, 86);
    a.applyTransform (t);
    b.applyTransform (t);
    g.drawRoundedRectangle (juce::Rectangle<float> (a, b), 20.0f * scale, std::max (5.0f * scale, 1.0f));

    {
        // Clips out a vertical strip from 48.8 to 51.2 units, which splits the arcs and the disc
        // down the middle. The saved state restores the clip at the end of the block, so the
        // centre line drawn later can stand in that gap.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path gap;
        gap.addRectangle (origin.x, origin.y, 48.8f * scale, size);
        gap.addRectangle (origin.x + 51.2f * scale, origin.y, size - 51.2f * scale, size);
        g.reduceClipRegion (gap);

        const auto arc = [&] (float r, float w, bool dashed)
        {
            juce::Path p;
            // JUCE measures these angles clockwise from the top, so minus to plus a quarter turn
            // is the upper half of the circle.
            p.addCentredArc (50, 53, r, r, 0.0f, -juce::MathConstants<float>::halfPi,
                             juce::MathConstants<float>::halfPi, true);
            p.applyTransform (t);

            if (dashed)
            {
                const float dashes[] = { 0.8f * scale, 2.2f * scale };
                juce::Path dashedPath;
                juce::PathStrokeType (hairline, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
                    .createDashedStroke (dashedPath, p, dashes, 2);
                // createDashedStroke() yields the outline of the dashes, which is filled, not
                // stroked again.
                g.fillPath (dashedPath);
            }
            else
            {
                g.strokePath (p, juce::PathStrokeType (std::max (w * scale, 0.6f), juce::PathStrokeType::mitered,
                                                       juce::PathStrokeType::butt));
            }
        };

        // Detail depends on size: the outer arc turns to dashes from 120 pixels, and the inner arc
        // appears from 60.
        arc (30, 0.6f, scale >= 1.2f);
        arc (23, 3.4f, false);
        if (scale >= 0.6f)
            arc (15, 0.6f, false);

        g.setColour (colours.second);
        juce::Path disc;
        // The box from (41, 44), 18 units a side, centres the half disc on (50, 53), the same
        // point as the arcs.
        disc.addPieSegment (41, 44, 18, 18, -juce::MathConstants<float>::halfPi,
                            juce::MathConstants<float>::halfPi, 0.0f);
        disc.applyTransform (t);
        g.fillPath (disc);
    }

    if (scale >= 0.6f)
    {
        juce::Point<float> p0 (50, 26), p1 (50, 76);
        p0.applyTransform (t);
        p1.applyTransform (t);
        // The centre line takes 0.7 of the colour's own alpha, so 200 becomes 140 and a fading
        // symbol fades its line too.
        const auto alpha = std::min (255, (int) std::round (colours.first.getAlpha() * 0.7f));
        g.setColour (colours.first.withAlpha ((juce::uint8) alpha));
        g.drawLine ({ p0, p1 }, hairline);
    }
}
}
