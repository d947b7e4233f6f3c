#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Draws a frame's line vertices (five floats a vertex, clip space, additive colour) onto a
// black 1280 x 720 picture with the framework's software renderer, so that a model's drawing
// can be looked at and probed without an OpenGL view. Overlapping light is blended, not
// added, so bright crowds saturate a little sooner than on the screen.
namespace oska::test::growmodels
{
juce::Image pictureOf (const std::vector<float>& vertices);

// Writes the picture as name.png into the folder that OSKA_TEST_PICTURES names; without
// that variable nothing is written. True when written.
bool keepPicture (const juce::Image& picture, const juce::String& name);

// The brightest channel value (0..1) in the square of the given half size around (x, y).
float lightNear (const juce::Image& picture, int x, int y, int halfSize);

// The mean of every channel of every pixel in the rectangle (0..1).
float meanLight (const juce::Image& picture, juce::Rectangle<int> area);
} // namespace oska::test::growmodels
