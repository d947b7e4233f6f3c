#pragma once

#include <juce_graphics/juce_graphics.h>

namespace oska::glimmora::screen
{
// What the readout paints over the picture, as the view's timer last saw it.
struct Readout
{
    juce::String line;          // the transport line, top left; empty hides it
    juce::Colour lineColour;
    juce::String status;        // the pool's status text, in the middle
    juce::String fault;         // what of the view could not be made, bottom left
};

// Paints the readout into the picture's area of the view, in the platform's monospaced
// face as the framework shares it. Message thread (the view's paint).
void paintReadout (juce::Graphics& g, juce::Rectangle<int> area, bool page, const Readout& readout);
}
