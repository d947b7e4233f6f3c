#pragma once

#include <juce_graphics/juce_graphics.h>

// The strokes the small keys of the header draw their icons with, in the colour the
// graphics context holds. Every icon sits in a 14 x 14 box in the middle of its key.
namespace oska::glimmora::ui::icon
{
// The top-left corner of the icon's box in a key of that size.
inline juce::Point<float> origin (float width, float height)
{
    return { (width - 14.0f) / 2.0f, (height - 14.0f) / 2.0f };
}

// A straight line with square ends.
inline void line (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float width)
{
    juce::Path path;
    path.startNewSubPath (from);
    path.lineTo (to);
    g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
}

// A drawn curve: curved joints, rounded ends.
inline void strokeCurve (juce::Graphics& g, const juce::Path& path, float width)
{
    g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// A filled dot of that diameter around the centre.
inline void dot (juce::Graphics& g, juce::Point<float> centre, float diameter)
{
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
}
}
