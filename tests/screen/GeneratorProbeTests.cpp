/*
 * Draws the screen's shader programs into an off-screen target, reads the pixels back and compares
 * them with a reference. The first test sends one set of Uniforms to the program and the same
 * numbers to Cpu, then compares the two on a grid of pixels. The other tests replace a piece of a
 * shader's source with its longer form, draw both through drawBoth and count the differences with
 * compareRed. GL work runs inside rig->run on the context it hands over, while the pixel vectors
 * live outside it and are judged afterwards. A change to a shader's formula has to be repeated in
 * Cpu or in the replaced text.
 */
#include "ScreenRig.h"

#include "glimmora/screen/FormulaUniforms.h"
#include "glimmora/screen/FullFramePass.h"
#include "glimmora/screen/ScreenView.h"
#include "glimmora/screen/Shaders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

using namespace oska::glimmora;
using namespace oska::glimmora::screen;
using namespace juce::gl;

namespace
{
// The uniforms of one generator drawing.
struct Uniforms
{
    // The fields start at 0, so a case names just what it needs. gen holds the generator's number
    // as a float and is cast to int where a program is picked by it. The Cpu formulas read neither
    // snare nor hats.
    float gen = 0, seed = 0, stepSeed = 0, time = 0, density = 0, motion = 0, detail = 0;
    float hit = 0, swell = 0, snare = 0, hats = 0, level = 0;
};

// The formulas worked out on the CPU, as the program computes them, for a pixel at uv.
struct Cpu
{
    Uniforms u;
    float waveValue = 0; // the waveform texture is one flat grey

    static float fract (float x) { return x - std::floor (x); }
    // Takes the edge first, as GLSL's step does, and counts x equal to the edge as 1. step (a, b)
    // can therefore be read as a <= b, which is how the discs and rings below use it.
    static float step (float e, float x) { return x >= e ? 1.0f : 0.0f; }
    static float mix (float a, float b, float t) { return a + (b - a) * t; }
    static float sstep (float e0, float e1, float x)
    {
        // The edges may come in falling order, which turns the ramp round: sstep (w, 0, d) has t =
        // 1 - d / w, so it gives 1 at d = 0, 0.5 at half of w and 0 from w on. Equal edges would
        // divide by zero.
        const float t = std::clamp ((x - e0) / (e1 - e0), 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    }
    // A soft line: d is the signed distance from its middle, and the brightness falls from 1 to 0
    // at w on either side. w has to be above 0.
    static float hair (float d, float w) { return sstep (w, 0.0f, std::abs (d)); }
    // A repeatable pseudo-random value from 0 up to 1. The large factor magnifies rounding in the
    // sine: an error of 0.000001 there moves the result by about 0.04, so n must be formed here
    // just as the shader forms it.
    static float h1 (float n) { return fract (std::sin (n) * 43758.5453f); }
    // The height of one row in a picture of 720 rows, in the units of py, which spans 1 from
    // bottom to top.
    static constexpr float PX = 1.0f / 720.0f;

    float testCard (float ux, float uy) const
    {
        // Puts the origin in the middle and stretches x by 16:9: px runs from about -0.889 to
        // 0.889 while py runs from -0.5 to 0.5, so a circle in these units is round on the screen.
        const float px = (ux - 0.5f) * 1.7778f, py = uy - 0.5f;
        const float qx = ux; // no hit, so no shift
        float v;
        if (uy > 0.76f)
        {
            // Density 0.5 gives n = 11 bars. Dividing by n - 1 makes the last bar full white: the
            // bars go 0, 0.1 and so on up to 1, and ux = 0.5 lands on floor (5.5) / 10 = 0.5.
            const float n = std::floor (mix (6.0f, 16.0f, u.density));
            v = std::floor (fract (qx) * n) / (n - 1.0f);
        }
        else
        {
            const float f = mix (30.0f, 160.0f, u.detail);
            const float dx = qx - 0.5f;
            // The factor 1 + 3 |dx| makes the stripes finer away from the middle, and step turns
            // the sine into hard bars of 0 or 0.32. They are then cut to a band around the centre,
            // and the waveform's line goes over them with max, so a bar never dims it.
            v = 0.32f * step (0.5f, 0.5f + 0.5f * std::sin (dx * f * (1.0f + 3.0f * std::abs (dx)) + u.time * u.motion * 3.0f));
            v *= step (std::abs (py), 0.2f + u.swell * 0.05f);
            v = std::max (v, 0.9f * hair (py + waveValue * 0.12f * (0.3f + u.level), 1.5f * PX));
        }
        const float r = std::hypot (px, py), R = 0.31f + u.swell * 0.03f;
        // The dark gap has to come before the bright ring. Within 4 pixels of R the picture keeps
        // 40 percent of its value, then the ring is laid on top; the other way round the ring
        // itself would be dimmed.
        v = mix (v, 0.0f, 0.6f * step (std::abs (r - R), 4.0f * PX));
        v = std::max (v, hair (r - R, 1.6f * PX));
        if (r <= R)
            v = std::max ({ v, hair (px, 1.2f * PX), hair (py, 1.2f * PX) });
        return v;
    }

    float moire (float ux, float uy) const
    {
        const float px = (ux - 0.5f) * 1.7778f, py = uy - 0.5f;
        const float f = mix (60.0f, 260.0f, u.density);
        const float a1 = u.time * u.motion * 0.05f + u.seed * 0.7f;
        // The second grating is turned only a little from the first, and the beat between them is
        // the pattern. In the MOIRE case a1 = 0.21 + 1.1326 = 1.3426 and a2 lies about 0.132
        // radians further on.
        const float a2 = a1 + 0.02f + 0.12f * u.detail + 0.04f * u.hit + 0.03f * std::sin (u.time * u.motion * 0.13f);
        const float g1 = 0.5f + 0.5f * std::cos ((px * std::cos (a1) + py * std::sin (a1)) * f);
        const float g2 = 0.5f + 0.5f * std::cos ((px * std::cos (a2) + py * std::sin (a2)) * f * (1.0f + 0.02f * u.swell));
        const float g3 = 0.5f + 0.5f * std::cos (std::hypot (px - 0.25f * std::sin (u.time * u.motion * 0.07f), py) * f * 0.9f);
        // The rings of g3 take over from the second grating by degrees: detail 0.8 and swell 0.5
        // give 0.5 * 0.8 + 0.5 * 0.2 = 0.5, an even mix. Up to detail 0.6 swell alone brings them
        // in.
        const float m = g1 * mix (g2, g3, sstep (0.6f, 1.0f, u.detail) * 0.8f + u.swell * 0.2f);
        return sstep (0.35f, 0.65f, m);
    }

    float sine (float ux, float uy) const
    {
        const float px = (ux - 0.5f) * 1.7778f, py = uy - 0.5f;
        // Density 0.3 gives 1 + 23 * 0.3 = 7.9, so 7 curves. The floor matters beyond the loop's
        // count, because n also sets the spacing of the rest heights.
        const float n = std::floor (mix (1.0f, 24.0f, u.density));
        float v = 0.0f;
        for (int k = 0; k < (int) n; ++k)
        {
            const float i = (float) k;
            // Spreads the rest heights evenly about the centre: with n = 7 they go from -0.364
            // through 0 at i = 3 to 0.364. The waveform's factor 1 - 1.6 |y0| then moves the
            // outermost curves only about 0.42 times as far as the middle one.
            const float y0 = ((i + 0.5f) / n - 0.5f) * 0.85f;
            const float y = y0 + (0.015f + 0.07f * u.swell) * std::sin (px * mix (2.0f, 40.0f, u.detail) * (1.0f + 0.07f * i)
                                                                       + u.time * (0.2f + 2.0f * u.motion) * (1.0f + 0.13f * i) + u.hit * i * 0.7f)
                          + waveValue * 0.16f * (1.0f - 1.6f * std::abs (y0)) * (0.4f + u.level);
            // The hash gives each curve one of two strengths, 0.55 or 1. Taking the maximum keeps
            // a crossing no brighter than the brighter of its curves.
            v = std::max (v, hair (py - y, 1.6f * PX) * (0.55f + 0.45f * step (0.5f, h1 (i + u.seed))));
        }
        return v;
    }

    float laser (float ux, float uy) const
    {
        const float px = (ux - 0.5f) * 1.7778f, py = uy - 0.5f;
        const float n = std::floor (mix (2.0f, 16.0f, u.density));
        float v = 0.0f;
        for (int k = 0; k < (int) n; ++k)
        {
            const float i = (float) k;
            // A beam starts below the picture, whose bottom edge is at py = -0.5, at a hashed
            // place up to 0.75 either side of the middle.
            const float ox = (h1 (1.3f * i + u.seed) - 0.5f) * 1.5f, oy = -0.55f;
            // 1.5708 is a quarter turn, so the beams swing about straight up, each with its own
            // rate and phase. Hit and swell widen the swing from 0.25 to at most 1.15 radians.
            const float a = 1.5708f + std::sin (u.time * (0.1f + 0.9f * u.motion) * (0.4f + 0.8f * h1 (3.1f * i)) + 1.3f * i)
                                          * (0.25f + 0.9f * std::clamp (u.hit + 0.4f * u.swell, 0.0f, 1.0f));
            const float dx = std::cos (a), dy = std::sin (a);
            const float qx = px - ox, qy = py - oy;
            // Since (dx, dy) has length 1, t is the distance along the beam to the point nearest
            // this pixel, and dist is how far the pixel lies from that point. A negative t is
            // behind the start and is cut off by step (0, t).
            const float t = qx * dx + qy * dy;
            const float dist = std::hypot (qx - dx * t, qy - dy * t);
            const float beam = step (0.0f, t) * (sstep (PX * (1.2f + u.detail), 0.0f, dist) + 0.18f * std::exp (-90.0f * dist));
            // Beams add up, unlike the curves in sine, so crossings get brighter until the cap
            // below. stepSeed enters here alone: a new step changes the beams' strengths and
            // leaves their places and angles as they were.
            v += beam * (0.6f + 0.4f * h1 (7.0f * i + u.stepSeed));
        }
        return std::min (v, 1.2f);
    }

    float sun (float ux, float uy) const
    {
        // Only the sky and the disc are worked out here: probes keep to the columns where the
        // range stays below the horizon's glow and to the ground.
        const float px = (ux - 0.5f) * 1.7778f, py = uy - 0.5f;
        // In the SUN case R = 0.28 and cy is about -0.062, so the disc's top is at py = 0.218, or
        // uv 0.718. The probe area from uv 0.62 to 0.72 just takes it in, and the one from 0 to
        // 0.4 stays below the horizon at uv 0.42.
        const float horizon = -0.08f, R = 0.26f + 0.04f * u.density;
        const float cy = horizon - 0.02f + 0.1f * u.swell + 0.02f * std::sin (0.2f * u.time * u.motion);
        const float above = step (horizon, py);
        const float disc = step (std::hypot (px, py - cy), R) * above;
        const float t = std::clamp ((cy + R - py) / R, 0.0f, 1.0f);
        // The lit share of a stripe shrinks downwards: t is 0 at the disc's top and 1 from its
        // centre down, so the share falls from 1 to 0.25. At uv 0.62 t is about 0.35 and the share
        // about 0.91.
        const float stripes = step (fract (py * mix (14.0f, 34.0f, u.detail) - 0.4f * u.time * u.motion), 1.0f - 0.75f * t * t);
        float v = disc * stripes * (0.35f + 0.65f * (1.0f - t)) * (0.85f + 0.4f * u.hit);
        v *= above;
        v = std::max (v, 0.7f * hair (py - horizon, 1.2f * PX));
        // The factor 1 - disc keeps the sky's glow out of the gaps between the stripes, which stay
        // black.
        v = std::max (v, (0.10f + 0.10f * u.swell) * sstep (0.6f, horizon, py) * above * (1.0f - disc));
        return v;
    }
};

struct Case
{
    // The name only labels messages, so two cases may share one. formula has to be the Cpu method
    // for the generator in u.gen, since that number picks the program.
    const char* name;
    Uniforms u;
    std::function<float (const Cpu&, float, float)> formula;
    // Where to probe, in uv: the part of the picture the CPU formula covers.
    juce::Rectangle<float> area;
};

class GeneratorProbes : public screentest::GlTest
{
};

// Two forms of one program drawn into the same target with the same inputs and uniforms.
void drawBoth (juce::OpenGLContext& c, FullFramePass& quad, juce::OpenGLFrameBuffer& target, const juce::String& first,
               const juce::String& second, std::initializer_list<FullFramePass::Input> inputs,
               const std::function<void (juce::OpenGLShaderProgram&)>& set, std::vector<juce::PixelARGB>& a,
               std::vector<juce::PixelARGB>& b)
{
    // Both forms use the one target, so the first is read back before the second is drawn. a and b
    // must already hold kWidth * kHeight pixels, because readPixels writes straight into their
    // storage.
    for (auto* pair : { &a, &b })
    {
        auto program = ScreenView::build (c, (pair == &a ? first : second).toRawUTF8());
        if (program == nullptr)
        {
            // Records the failure without ending the test; the return leads back into the caller's
            // lambda, which goes on to release its GL objects.
            ADD_FAILURE() << "a form of the program does not build";
            return;
        }
        quad.run (c, &target, *program, inputs, set);
        target.readPixels (pair->data(), { 0, 0, kWidth, kHeight });
    }
}

// How many pixels the first drawing lights, and how many of its reds the second misses by
// more than `allowed` steps.
struct RedDifference
{
    int lit = 0, off = 0;
};

RedDifference compareRed (const std::vector<juce::PixelARGB>& a, const std::vector<juce::PixelARGB>& b, int allowed)
{
    // off also counts pixels the first drawing leaves black, so it can exceed lit. With allowed =
    // 1, reds of 100 and 101 agree while 100 and 102 do not. b must be at least as long as a.
    RedDifference d;
    for (size_t i = 0; i < a.size(); ++i)
    {
        d.lit += a[i].getRed() > 0 ? 1 : 0;
        d.off += std::abs ((int) a[i].getRed() - (int) b[i].getRed()) > allowed ? 1 : 0;
    }
    return d;
}
}

TEST_F (GeneratorProbes, FormulaGeneratorsMatchTheirFormulasWorkedOutOnTheCpu)
{
    Uniforms card;
    card.gen = 0; card.density = 0.5f; card.detail = 0.3f; card.motion = 0.4f; card.time = 2.5f; card.swell = 0.4f; card.level = 0.5f;
    Uniforms moire;
    moire.gen = 1; moire.density = 0.3f; moire.detail = 0.8f; moire.motion = 0.6f; moire.time = 7.0f; moire.seed = 1.618f; moire.swell = 0.5f;
    Uniforms sine;
    sine.gen = 4; sine.density = 0.3f; sine.detail = 0.5f; sine.motion = 0.5f; sine.time = 3.0f; sine.hit = 0.3f; sine.swell = 0.6f;
    Uniforms laser; // many beams, late in a performance, a late step
    laser.gen = 5; laser.density = 0.8f; laser.detail = 0.6f; laser.motion = 0.7f; laser.time = 1234.5f; laser.seed = 2.0f;
    laser.stepSeed = 977.0f; laser.hit = 0.4f; laser.swell = 0.3f;
    Uniforms few; // the fewest beams
    few.gen = 5; few.detail = 0.2f; few.motion = 0.3f; few.time = 2.0f; few.seed = 1.618f; few.stepSeed = 31.0f;
    Uniforms sun;
    sun.gen = 9; sun.density = 0.5f; sun.detail = 0.5f; sun.motion = 0.5f; sun.time = 4.0f; sun.swell = 0.3f; sun.hit = 0.2f;

    const Case cases[] = {
        { "TEST CARD", card, [] (const Cpu& c, float x, float y) { return c.testCard (x, y); }, { 0.0f, 0.17f, 1.0f, 0.83f } },
        { "MOIRE", moire, [] (const Cpu& c, float x, float y) { return c.moire (x, y); }, { 0.0f, 0.0f, 1.0f, 1.0f } },
        { "SINE", sine, [] (const Cpu& c, float x, float y) { return c.sine (x, y); }, { 0.0f, 0.0f, 1.0f, 1.0f } },
        { "LASER", laser, [] (const Cpu& c, float x, float y) { return c.laser (x, y); }, { 0.0f, 0.0f, 1.0f, 1.0f } },
        { "LASER", few, [] (const Cpu& c, float x, float y) { return c.laser (x, y); }, { 0.0f, 0.0f, 1.0f, 1.0f } },
        // SUN: the top of the disc above the mountains' highest reach, and the ground below it.
        { "SUN", sun, [] (const Cpu& c, float x, float y) { return c.sun (x, y); }, { 0.3f, 0.0f, 0.4f, 0.4f } },
        { "SUN", sun, [] (const Cpu& c, float x, float y) { return c.sun (x, y); }, { 0.38f, 0.62f, 0.24f, 0.1f } },
    };

    for (const auto& k : cases)
    {
        std::vector<juce::PixelARGB> pixels ((size_t) (kWidth * kHeight));
        ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
        {
            FullFramePass quad;
            quad.create (c);
            juce::OpenGLFrameBuffer target;
            target.initialise (c, kWidth, kHeight);
            juce::OpenGLTexture wave;
            // A flat row gives the program the same value wherever it samples the waveform, so the
            // CPU side needs just one number for it.
            wave.loadImage (screentest::flatPicture (256, 1, juce::Colour::greyLevel (128.0f / 255.0f)));
            auto program = ScreenView::build (c, shaders::generatorFragment ((int) k.u.gen).toRawUTF8());
            ASSERT_NE (program, nullptr);
            const auto& u = k.u;
            FormulaInput in;
            in.seed = u.seed; in.stepSeed = u.stepSeed; in.time = u.time; in.density = u.density; in.motion = u.motion;
            in.detail = u.detail; in.hit = u.hit; in.swell = u.swell; in.snare = u.snare; in.hats = u.hats; in.level = u.level;
            quad.run (c, &target, *program, { { "waveTex", wave.getTextureID() } },
                      [&] (juce::OpenGLShaderProgram& p) { sendFormulaUniforms (p, (int) u.gen, in); });
            target.readPixels (pixels.data(), { 0, 0, kWidth, kHeight });
            wave.release();
            target.release();
            quad.release (c);
        }));

        Cpu cpu;
        cpu.u = k.u;
        // Maps the texture's grey from 0..1 to -1..1 and comes to 0.0039. Eight bits have no exact
        // middle, so leaving waveValue at 0 would put the CPU's curves slightly off.
        cpu.waveValue = 128.0f / 255.0f * 2.0f - 1.0f;
        int probes = 0, off = 0;
        float lit = 0.0f;
        // On a target of 1280 by 720 the grid visits 103 rows of 256 pixels. The smallest area,
        // the top of SUN's disc, then gets about 620 probes, enough for the 500 asked for below.
        for (int y = 3; y < kHeight; y += 7)
            for (int x = 2; x < kWidth; x += 5)
            {
                // A fragment is shaded at its centre, hence the added half pixel. Row 0 of the
                // pixels read back is the bottom of the picture, as uv y = 0 is, so y needs no
                // flip.
                const float ux = ((float) x + 0.5f) / (float) kWidth, uy = ((float) y + 0.5f) / (float) kHeight;
                if (! k.area.contains (ux, uy))
                    continue;
                // The target stores 0 to 1, so a laser sum of 1.2 has to be cut here before it is
                // compared. The 0.04 allowed below is about 10 of the 255 steps.
                const float expected = std::clamp (k.formula (cpu, ux, uy), 0.0f, 1.0f);
                const float got = pixels[(size_t) (y * kWidth + x)].getRed() / 255.0f;
                ++probes;
                lit += expected;
                if (std::abs (got - expected) > 0.04f)
                    ++off;
            }
        ASSERT_GT (probes, 500) << k.name;
        // Skips just the SUN case whose area starts at the bottom edge. For the other cases a
        // black program agreeing with a black formula would prove nothing, so some light is
        // required.
        if (k.area.getY() > 0.0f || k.u.gen != 9.0f) // the ground below SUN is black
        {
            EXPECT_GT (lit / (float) probes, 0.005f) << k.name << ": the probes see nothing lit";
        }
        // Pixels right on the edge of a step may fall either way.
        EXPECT_LT ((float) off / (float) probes, 0.01f) << k.name << ": " << off << " of " << probes << " pixels differ";
    }
}

// Work a formula shares between samples or leaves out where it changes nothing keeps the
// picture to the bit: TERRAIN's three height samples share their lattice hashes, SUN works
// its mountains' noise out only in the rows the mountains can reach, and BODY's last noise
// stops at the octave that settles its shade.
TEST_F (GeneratorProbes, SharedAndSkippedWorkKeepsThePictureToTheBit)
{
    // done is a piece of the shader's source, matched letter for letter with its spaces, and plain
    // is the longer expression put in its place.
    struct Saving
    {
        int formula;
        const char* name;
        const char* done;
        const char* plain;
    };
    const Saving savings[] = {
        { 7, "TERRAIN", "vec3 heights = fbm3 (q);",
          "vec3 heights = vec3 (fbm (q), fbm (q + vec2 (0.01, 0.0)), fbm (q + vec2 (0.0, 0.01)));" },
        { 9, "SUN", "fbmWhere (vec2 (6.0 * uv.x, seed + 9.0), nearRange)", "fbm (vec2 (6.0 * uv.x, seed + 9.0))" },
        { 8, "BODY", "fbmShade (q + w * (1.5 + 1.5 * hit) + vec2 (0.0, 0.5 * t), lo)", "fbm (q + w * (1.5 + 1.5 * hit) + vec2 (0.0, 0.5 * t))" },
    };

    Uniforms calm;
    calm.density = 0.5f; calm.detail = 0.5f; calm.motion = 0.5f; calm.time = 1.0f;
    Uniforms far;  // far out on the lattice, where the nudged samples cross into the next cell often
    far.density = 1.0f; far.detail = 1.0f; far.motion = 1.0f; far.time = 4321.0f; far.seed = 7.0f; far.swell = 1.0f; far.hit = 1.0f;
    for (const auto& saving : savings)
    {
        for (const auto& u : { calm, far })
        {
            const juce::String shared = shaders::generatorFragment (saving.formula);
            const juce::String separate = shared.replace (saving.done, saving.plain);
            // String::replace returns the text unchanged when it finds no match. The program would
            // then be compared with itself and pass, so the test stops here instead.
            ASSERT_NE (shared, separate) << saving.name;
            std::vector<juce::PixelARGB> a ((size_t) (kWidth * kHeight)), b (a.size());
            ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
            {
                FullFramePass quad;
                quad.create (c);
                juce::OpenGLFrameBuffer target;
                target.initialise (c, kWidth, kHeight);
                drawBoth (c, quad, target, shared, separate, {}, [&] (juce::OpenGLShaderProgram& p)
                {
                    const std::pair<const char*, float> values[] = {
                        { "seed", u.seed }, { "time", u.time }, { "density", u.density }, { "motion", u.motion },
                        { "detail", u.detail }, { "hit", u.hit }, { "swell", u.swell } };
                    for (const auto& [name, value] : values)
                        setUniform (p, name, value);
                }, a, b);
                target.release();
                quad.release (c);
            }));
            // Nothing is allowed for here: one step of red in one pixel fails. The count of lit
            // pixels keeps two black pictures from passing as equal.
            const auto d = compareRed (a, b, 0);
            EXPECT_GT (d.lit, 10000) << saving.name;
            EXPECT_EQ (d.off, 0) << saving.name << ": of " << d.lit << " lit pixels";
        }
    }
}


// The crossing's swirl comes worked out once a frame: the picture is the one the program
// drew when it worked the angle out at every pixel, to within one 8-bit step.
TEST_F (GeneratorProbes, TheCrossingsSwirlWorkedOutOnceDrawsWhatThePerPixelSwirlDrew)
{
    const juce::String once = shaders::crossFragment();
    // Both replacements have to take. With only one of them the source would use turn or time
    // without declaring it, and drawBoth would report that it does not build.
    const juce::String perPixel = once.replace ("uniform float k, mid;\nuniform vec2 turn;", "uniform float k, time;")
        .replace ("vec2 sw = vec2 (c.x * turn.x - c.y * turn.y, c.x * turn.y + c.y * turn.x) + 0.5;",
                  "float mid = 4.0 * k * (1.0 - k);\n"
                  "float an = mid * 0.35 * sin (0.3 * time);\n"
                  "vec2 sw = vec2 (c.x * cos (an) - c.y * sin (an), c.x * sin (an) + c.y * cos (an)) + 0.5;");
    ASSERT_NE (once, perPixel);

    Uniforms sun;
    sun.density = 0.5f; sun.detail = 0.5f; sun.motion = 0.5f; sun.time = 4.0f; sun.swell = 0.3f; sun.hit = 0.2f;
    Uniforms glitch;
    glitch.density = 0.7f; glitch.detail = 0.6f; glitch.motion = 0.4f; glitch.time = 4.0f; glitch.hit = 0.5f; glitch.hats = 0.5f;
    // Mix 0.5 has the strongest swirl: mid = 4 * 0.5 * 0.5 = 1 and the angle is 0.35 * sin (1.5),
    // about 0.349 radians. Mix 0.3 gives mid = 0.84, at a late time where the sine's argument has
    // grown to about 370.
    for (const auto& [k, time] : { std::pair { 0.5f, 5.0f }, std::pair { 0.3f, 1234.5f } })
    {
        std::vector<juce::PixelARGB> a ((size_t) (kWidth * kHeight)), b (a.size());
        // k and time are structured bindings, which C++17 does not let a lambda capture by a plain
        // [&], so they are copied under their own names.
        ASSERT_TRUE (rig->run ([&, k = k, time = time] (juce::OpenGLContext& c)
        {
            FullFramePass quad;
            quad.create (c);
            // The crossing samples ta and tb while it draws, so it needs a third buffer: drawing
            // into a texture that is being sampled is undefined in OpenGL.
            juce::OpenGLFrameBuffer ta, tb, target;
            ta.initialise (c, kWidth, kHeight);
            tb.initialise (c, kWidth, kHeight);
            target.initialise (c, kWidth, kHeight);
            for (auto [buffer, formula, u] : { std::tuple { &ta, 9, sun }, std::tuple { &tb, 10, glitch } })
            {
                auto program = ScreenView::build (c, shaders::generatorFragment (formula).toRawUTF8());
                ASSERT_NE (program, nullptr);
                FormulaInput in;
                in.time = u.time; in.density = u.density; in.motion = u.motion; in.detail = u.detail;
                in.hit = u.hit; in.swell = u.swell; in.hats = u.hats;
                quad.run (c, buffer, *program, {}, [&] (juce::OpenGLShaderProgram& p) { sendFormulaUniforms (p, formula, in); });
            }
            const auto u = crossingUniforms (k, time);
            drawBoth (c, quad, target, once, perPixel, { { "ta", ta.getTextureID() }, { "tb", tb.getTextureID() } },
                      [&] (juce::OpenGLShaderProgram& p)
            {
                // One setter serves both forms: mid and turn feed the first, and time feeds the
                // second, which works out both for itself.
                setUniform (p, "k", u.k);
                setUniform (p, "mid", u.mid);
                setUniform (p, "turn", u.turnCos, u.turnSin);
                setUniform (p, "time", time);
            }, a, b);
            ta.release();
            tb.release();
            target.release();
            quad.release (c);
        }));
        // The share allowed below is a whole-number division: 10001 lit pixels allow 5 to be off,
        // 400000 allow 200.
        const auto d = compareRed (a, b, 1);
        EXPECT_GT (d.lit, 10000);
        // A pixel on the edge of a sharp generator may fall either way.
        EXPECT_LE (d.off, d.lit / 2000) << "of " << d.lit << " lit pixels at mix " << k;
    }
}

// MOIRÉ's gratings come worked out once a frame: the picture is the one the program drew
// when it worked their angles out at every pixel, to within one 8-bit step, late in a
// performance too.
TEST_F (GeneratorProbes, MoiresGratingsWorkedOutOnceDrawWhatThePerPixelGratingsDrew)
{
    const juce::String once = shaders::generatorFragment (1);
    // The inserted variables take the names moireDirections and moireRings, so inside the function
    // they hide the values sent from outside and the lines after them need no change.
    const juce::String perPixel = once
        .replace ("    float g1 = 0.5 + 0.5 * cos (dot (p, moireDirections.xy) * f);",
                  "    float a1 = time * motion * 0.05 + seed * 0.7;\n"
                  "    float a2 = a1 + 0.02 + 0.12 * detail + 0.04 * hit + 0.03 * sin (time * motion * 0.13);\n"
                  "    vec4 moireDirections = vec4 (cos (a1), sin (a1), cos (a2), sin (a2));\n"
                  "    vec2 moireRings = vec2 (0.25 * sin (time * motion * 0.07), sstep (0.6, 1.0, detail) * 0.8 + swell * 0.2);\n"
                  "    float g1 = 0.5 + 0.5 * cos (dot (p, moireDirections.xy) * f);");
    ASSERT_NE (once, perPixel);

    FormulaInput calm;
    calm.density = 0.3f; calm.detail = 0.8f; calm.motion = 0.6f; calm.time = 7.0f; calm.seed = 1.618f; calm.swell = 0.5f;
    FormulaInput late;
    // Here a1 reaches 216.075 + 1.4 = 217.475 radians, more than 34 turns, which puts a strain on
    // float precision. Detail is below 0.6, so the rings' share comes from swell alone: 0.9 * 0.2
    // = 0.18, against 0.5 in calm.
    late.density = 1.0f; late.detail = 0.4f; late.motion = 1.0f; late.time = 4321.5f; late.seed = 2.0f; late.hit = 0.7f; late.swell = 0.9f;
    for (const auto& u : { calm, late })
    {
        std::vector<juce::PixelARGB> a ((size_t) (kWidth * kHeight)), b (a.size());
        ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
        {
            FullFramePass quad;
            quad.create (c);
            juce::OpenGLFrameBuffer target;
            target.initialise (c, kWidth, kHeight);
            drawBoth (c, quad, target, once, perPixel, {}, [&] (juce::OpenGLShaderProgram& p) { sendFormulaUniforms (p, 1, u); }, a, b);
            target.release();
            quad.release (c);
        }));
        const auto d = compareRed (a, b, 1);
        EXPECT_GT (d.lit, 10000);
        EXPECT_LE (d.off, d.lit / 2000) << "of " << d.lit << " lit pixels at time " << u.time;
    }
}
