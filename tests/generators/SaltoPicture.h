#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// SALTO's lines drawn without OpenGL, with the framework's software renderer, to look at.
namespace oska::test::salto
{
// Line vertices (five floats a vertex: clip-space x and y, then r, g, b; two vertices a
// segment) drawn as light on black at 1280 x 720, each segment one and a half pixels wide.
juce::Image picture (const std::vector<float>& vertices);

// Writes a picture as PNG; false when the file can't be written.
bool savePng (const juce::Image& picture, const juce::File& file);

// The folder the SALTO pictures of a test run go to.
juce::File pictureFolder();

// Mean brightness (0..1) of a rectangle of the picture.
float brightness (const juce::Image& picture, juce::Rectangle<int> area);
} // namespace oska::test::salto
