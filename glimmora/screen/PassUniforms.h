#pragma once

#include <juce_opengl/juce_opengl.h>

#include <array>

namespace oska::glimmora::screen
{
using Rgb = std::array<float, 3>;

// The look pass's amounts for one frame. What depends on them alone (the ink colour,
// the paper's hole size, the scan lines' depth ...) is worked out here once a frame:
// a fragment program would work it out again for every pixel.
struct LookAmounts
{
    float scan = 0, edges = 0, wave = 0, grid = 0, glow = 0, burn = 0, flash = 0, black = 0;
    float color = 0, bloom = 0, papel = 0, pattern = 0, paper = 0, flutter = 0, time = 0, beat = 0;
    Rgb accent {}, c0 {}, c1 {}, c2 {}, c3 {};
};

// The final pass's: BRIGHT with the strobe's gain, the grain's shift and the ink turn's cosine and
// sine are worked out from the clock and the reactions here.
struct FinalAmounts
{
    float bright = 1, contrast = 1, grain = 0, time = 0, punch = 0, invert = 0, inkTurn = 0, strobe = 0;
    float resX = 0, resY = 0, shakeX = 0, shakeY = 0;
};

Rgb rgbOf (juce::Colour colour) noexcept;

// Sets the uniforms of a look or final program (any of their variants), in use. The
// look pass draws into the whole 1280 x 720 picture (its scan lines count on it).
void setLookUniforms (juce::OpenGLShaderProgram& program, const LookAmounts& a);
void setFinalUniforms (juce::OpenGLShaderProgram& program, const FinalAmounts& a);
}
