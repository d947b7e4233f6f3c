/*
 * Works out from one frame's amounts the values that stay the same for every pixel and hands them
 * to the shader program by uniform name. The small mixing and scaling helpers build the colours,
 * and the two setters send the results on. Nothing is kept between calls, so each pass needs its
 * full set again whenever its amounts change, and the program must already be in use.
 */
#include "glimmora/screen/PassUniforms.h"

#include "glimmora/screen/FullFramePass.h"
#include "glimmora/screen/ScreenMaths.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::screen
{
namespace
{
float mixOf (float x, float y, float a) noexcept
{
    return x + (y - x) * a;
}

Rgb mixOf (const Rgb& x, const Rgb& y, float a) noexcept
{
    return { mixOf (x[0], y[0], a), mixOf (x[1], y[1], a), mixOf (x[2], y[2], a) };
}

Rgb times (const Rgb& c, float k) noexcept
{
    return { c[0] * k, c[1] * k, c[2] * k };
}

void set (juce::OpenGLShaderProgram& p, const char* name, const Rgb& c)
{
    setUniform (p, name, c[0], c[1], c[2]);
}

float fractOf (float v) noexcept
{
    return v - std::floor (v);
}
}

Rgb rgbOf (juce::Colour colour) noexcept
{
    return { (float) colour.getRed() / 255.0f, (float) colour.getGreen() / 255.0f, (float) colour.getBlue() / 255.0f };
}

void setLookUniforms (juce::OpenGLShaderProgram& p, const LookAmounts& a)
{
    // With color at 0 the ink is the plain accent; at 1 it is 60 % c3 and 40 % c2.
    const Rgb ink = mixOf (a.accent, mixOf (a.c3, a.c2, 0.4f), a.color);
    setUniform (p, "texel", 1.0f / (float) kWidth, 1.0f / (float) kHeight);
    setUniform (p, "scanDepth", a.scan * 0.55f);
    setUniform (p, "edgeKeep", 1.0f - 0.92f * a.edges);
    set (p, "edgeInk", times (times (ink, a.edges), 1.25f));
    set (p, "waveInk", times (ink, a.wave));
    set (p, "gridInk", times (ink, a.grid));
    setUniform (p, "glowAmt", a.glow);
    setUniform (p, "burnScale", 1.0f - 0.025f * a.burn);
    set (p, "flashTint", mixOf (Rgb { 1.0f, 1.0f, 1.0f }, ink, 0.25f));
    setUniform (p, "flashMix", std::clamp (a.flash, 0.0f, 1.0f));
    setUniform (p, "lit", 1.0f - a.black);
    setUniform (p, "colorAmt", a.color);
    set (p, "c0", a.c0);
    set (p, "c1", a.c1);
    set (p, "c2", a.c2);
    set (p, "c3", a.c3);
    set (p, "bloomTint", times (a.c2, a.bloom));
    setUniform (p, "papelAmt", a.papel);
    setUniform (p, "pattern", a.pattern);
    // Paper shrinks the hole from 0.62 towards 0.2, then flash pulls it towards 0.75. Paper 0.5
    // gives 0.41, and a flash of 1 lifts that to 0.682.
    setUniform (p, "holeSize", mixOf (mixOf (0.62f, 0.2f, a.paper), 0.75f, 0.8f * a.flash));
    set (p, "sheetTint", mixOf (Rgb { 0.02f, 0.02f, 0.02f }, times (a.c2, 0.9f), a.color));
    setUniform (p, "flutterRise", a.flutter * 0.35f, a.time * 3.1f);
    setUniform (p, "flutterSway", a.flutter * 0.08f, a.time * 2.3f);
    setUniform (p, "beat", a.beat);
}

void setFinalUniforms (juce::OpenGLShaderProgram& p, const FinalAmounts& a)
{
    // A square wave of -1 and +1, fifteen cycles a second. At strobe 1 the gain below swings
    // between 0.15 and 1.85 times bright.
    const float light = 2.0f * (fractOf (a.time * 15.0f) >= 0.5f ? 1.0f : 0.0f) - 1.0f;
    setUniform (p, "gain", a.bright * (1.0f + a.strobe * light * 0.85f));
    setUniform (p, "contrast", a.contrast);
    setUniform (p, "grain", a.grain * 0.22f);
    setUniform (p, "grainShift", fractOf (a.time * 7.0f) * 91.0f);
    setUniform (p, "res", a.resX, a.resY);
    setUniform (p, "zoomOut", 1.0f + 0.35f * a.punch);
    setUniform (p, "shake", a.shakeX, a.shakeY);
    setUniform (p, "invertAmt", a.invert);
    setUniform (p, "inkTurn", a.inkTurn);
    setUniform (p, "inkCosSin", std::cos (a.inkTurn), std::sin (a.inkTurn));
}
}
