#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace oska::test
{
// Draws line vertices (five floats a vertex: clip-space x and y, then r, g, b; two vertices a
// segment) as additive light on black with a soft glow, so a lines generator can be looked at
// without the OpenGL view. 1280 x 720 unless asked otherwise.
juce::Image linesPicture (const std::vector<float>& vertices, int width = 1280, int height = 720);

// Writes a picture as PNG; false when the file can't be written.
bool writePng (const juce::Image& picture, const juce::File& file);

// Mean brightness (0..1) of the pixels in a rectangle of the picture.
float meanBrightness (const juce::Image& picture, juce::Rectangle<int> area);
} // namespace oska::test
