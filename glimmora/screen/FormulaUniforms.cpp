/*
 * Works out once per call the values that are the same at every pixel, so that a shader need not
 * repeat them. The beam, moiré and crossing functions depend on their arguments alone and keep no
 * state. sendFormulaUniforms sends the plain inputs for any formula, then adds the moiré values
 * for formula 1 or the beams for formula 5; the crossing values are left to the caller.
 */
#include "glimmora/screen/FormulaUniforms.h"

#include "glimmora/screen/FullFramePass.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::screen
{
using namespace juce::gl;

float formulaHash (float n) noexcept
{
    const float s = std::sin (n) * 43758.5453f;
    // floor rounds down, so a negative s also lands in 0..1: -0.25 gives 0.75.
    return s - std::floor (s);
}

LaserBeams laserBeams (const FormulaInput& in) noexcept
{
    LaserBeams b;
    const float n = std::floor (2.0f + (16.0f - 2.0f) * in.density);
    // Casting a NaN or infinity to int is undefined, so such a density gives no beams; the clamp
    // keeps the loop inside the array. Density 0.5 gives 2 + 7 = 9 beams.
    b.count = std::isfinite (n) ? (int) std::clamp (n, 0.0f, (float) LaserBeams::kMost) : 0;
    const float swing = 0.25f + 0.9f * std::clamp (in.hit + 0.4f * in.swell, 0.0f, 1.0f);
    const float pace = in.time * (0.1f + 0.9f * in.motion);
    for (int k = 0; k < b.count; ++k)
    {
        const float i = (float) k;
        // The beams sway around a quarter turn, straight up, each with its own rate and phase.
        const float a = 1.5708f + std::sin (pace * (0.4f + 0.8f * formulaHash (3.1f * i)) + 1.3f * i) * swing;
        float* beam = b.beams.data() + 4 * k;
        beam[0] = (formulaHash (1.3f * i + in.seed) - 0.5f) * 1.5f;
        beam[1] = std::cos (a);
        beam[2] = std::sin (a);
        beam[3] = 0.6f + 0.4f * formulaHash (7.0f * i + in.stepSeed);
    }
    return b;
}

MoireUniforms moireUniforms (const FormulaInput& in) noexcept
{
    const auto sstep = [] (float e0, float e1, float x)
    {
        const float t = std::clamp ((x - e0) / (e1 - e0), 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    };
    MoireUniforms u;
    const float a1 = in.time * in.motion * 0.05f + in.seed * 0.7f;
    const float a2 = a1 + 0.02f + 0.12f * in.detail + 0.04f * in.hit + 0.03f * std::sin (in.time * in.motion * 0.13f);
    u.directions = { std::cos (a1), std::sin (a1), std::cos (a2), std::sin (a2) };
    u.ringsX = 0.25f * std::sin (in.time * in.motion * 0.07f);
    // The rings stay out until detail passes 0.6: at 0.8 the step is 0.5, which gives 0.4 before
    // swell adds up to 0.2.
    u.ringsMix = sstep (0.6f, 1.0f, in.detail) * 0.8f + in.swell * 0.2f;
    return u;
}

CrossingUniforms crossingUniforms (float k, float time) noexcept
{
    CrossingUniforms u;
    u.k = k;
    // Zero at both ends and 1 at k = 0.5, so the crossing starts and finishes unturned.
    u.mid = 4.0f * k * (1.0f - k);
    const float angle = u.mid * 0.35f * std::sin (0.3f * time);
    u.turnCos = std::cos (angle);
    u.turnSin = std::sin (angle);
    return u;
}

void sendFormulaUniforms (juce::OpenGLShaderProgram& p, int formula, const FormulaInput& in)
{
    const std::pair<const char*, float> values[] = {
        { "gen", (float) formula }, { "seed", in.seed }, { "stepSeed", in.stepSeed }, { "time", in.time },
        { "density", in.density }, { "motion", in.motion }, { "detail", in.detail }, { "hit", in.hit },
        { "swell", in.swell }, { "snare", in.snare }, { "hats", in.hats }, { "level", in.level } };
    for (const auto& [name, value] : values)
        setUniform (p, name, value);

    if (formula == 1)
    {
        const auto m = moireUniforms (in);
        setUniform (p, "moireDirections", m.directions[0], m.directions[1], m.directions[2], m.directions[3]);
        setUniform (p, "moireRings", m.ringsX, m.ringsMix);
    }
    else if (formula == 5)
    {
        const auto b = laserBeams (in);
        setUniform (p, "beamCount", (float) b.count);
        // The count is in vec4s, one per beam, not in floats.
        if (const auto at = glGetUniformLocation (p.getProgramID(), "beams"); at >= 0 && b.count > 0)
            glUniform4fv (at, b.count, b.beams.data());
    }
}
}
