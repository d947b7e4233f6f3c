/*
 * Keeps the latest outputs of one LFO in a ring and draws them as a line. push() overwrites the
 * oldest value and moves the write index on, so that index then points at the new oldest one, from
 * which valueAt() counts as paint() goes from left to right.
 */
#include "glimmora/ui/LfoScope.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/look/LookAndFeel.h"

#include <cmath>

namespace oska::glimmora::ui
{
LfoScope::LfoScope (EditorDoor& d, int index)
    : door (d), lfo (juce::jlimit (0, 2, index))
{
}

void LfoScope::push (float value)
{
    // The test for NaN comes first because jlimit works by comparisons, which are all false for
    // NaN and would let it through.
    ring[(size_t) write] = std::isnan (value) ? 0.0f : juce::jlimit (-1.0f, 1.0f, value);
    write = (write + 1) % kLength;
    repaint();
}

bool LfoScope::isLit() const
{
    return door.getRawValue (rows::lfoOn + rows::lfoRows * lfo) > 0.5f;
}

void LfoScope::paint (juce::Graphics& g)
{
    const auto& p = currentPalette();
    const juce::Rectangle<float> field (1.0f, 1.0f, std::max ((float) getWidth() - 2.0f, 0.0f),
                                        std::max ((float) getHeight() - 2.0f, 0.0f));
    LookAndFeel::drawField (g, field, false);

    const float iw = std::max (field.getWidth() - 8.0f, 0.0f);
    const float ih = std::max (field.getHeight() - 6.0f, 0.0f);
    const float ym = ih / 2.0f + 4.0f;

    if (iw > 0.0f)
    {
        g.setColour (p.outline);
        g.fillRect (juce::Rectangle<float> (5.0f, std::round (ym), iw, 1.0f));
    }

    // With ih at 20, ym is 14, so a value of 1 is drawn at 4 and -1 at 24.
    auto yOf = [&] (int i) { return ym - 0.5f * ih * valueAt (i); };

    juce::Path trace;
    trace.startNewSubPath (5.0f, yOf (0));
    // Dividing by kLength - 1 puts the last point exactly at the right end, under the dot.
    for (int i = 1; i < kLength; ++i)
        trace.lineTo (5.0f + (float) i * iw / (float) (kLength - 1), yOf (i));

    const auto colour = isLit() ? p.accent.withAlpha (0.9f) : p.dim.withAlpha (0.45f);
    g.setColour (colour);
    g.strokePath (trace, juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.fillEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre ({ 5.0f + iw, yOf (kLength - 1) }));
}
}
