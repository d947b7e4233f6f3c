/*
 * Paints a 14-pixel circle at the place icon::origin gives for the key's size, in ink under the
 * mouse and dim otherwise.
 */
#include "glimmora/ui/SkinButton.h"

#include "glimmora/look/Skin.h"
#include "glimmora/ui/IconStrokes.h"

namespace oska::glimmora::ui
{
SkinButton::SkinButton() : juce::Button ("skin") {}

void SkinButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto& p = currentPalette();
    const auto o = icon::origin ((float) getWidth(), (float) getHeight());
    const juce::Rectangle<float> circle (o.x, o.y, 14.0f, 14.0f);

    g.setColour (highlighted ? p.ink : p.dim);
    g.drawEllipse (circle, 1.3f);

    // Angles run clockwise from twelve o'clock, so 0 to pi covers the right half.
    juce::Path half;
    half.addPieSegment (circle, 0.0f, juce::MathConstants<float>::pi, 0.0f);
    g.fillPath (half);
}
}
