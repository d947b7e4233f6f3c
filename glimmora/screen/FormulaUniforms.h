#pragma once

#include <juce_opengl/juce_opengl.h>

#include <array>

namespace oska::glimmora::screen
{
// What a formula generator's program reads of the knobs, the frame and the slot.
struct FormulaInput
{
    float seed = 0, stepSeed = 0, time = 0, density = 0, motion = 0, detail = 0;
    float hit = 0, swell = 0, snare = 0, hats = 0, level = 0;
};

// The value of the formulas' hash of n (the fraction of sin (n) * 43758.5453), in float.
float formulaHash (float n) noexcept;

// LASER's beams, worked out once a frame instead of at every pixel: for each beam its
// origin's x, its direction's x and y and its brightness.
struct LaserBeams
{
    static constexpr int kMost = 16;
    int count = 0;
    std::array<float, kMost * 4> beams {};
};
LaserBeams laserBeams (const FormulaInput& in) noexcept;

// What every pixel of a crossing at mix k shares: mid, 4 k (1 - k), and the cos and sin
// of the swirl's angle, mid * 0.35 * sin (0.3 time).
struct CrossingUniforms
{
    float k = 0, mid = 0, turnCos = 1, turnSin = 0;
};
CrossingUniforms crossingUniforms (float k, float time) noexcept;

// MOIRÉ's gratings and rings: the two directions (x, y of the first, x, y of the second),
// the rings' centre x and how far the second grating gives way to the rings.
struct MoireUniforms
{
    std::array<float, 4> directions {};
    float ringsX = 0, ringsMix = 0;
};
MoireUniforms moireUniforms (const FormulaInput& in) noexcept;

// Sends formula 0..10's uniforms to its program (in use): the inputs, and what the
// formula works out of them alone once a frame.
void sendFormulaUniforms (juce::OpenGLShaderProgram& program, int formula, const FormulaInput& in);
}
