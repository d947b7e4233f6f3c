/*
 * Draws the generators, the pictures computed rather than loaded from clips. generatorLayer
 * decides what the frame needs, gets a slot for each generator through layerSlot and has
 * drawGenerator fill a buffer, blending two of them during a crossing. Generators are either one
 * full-frame shader pass or a list of lines that drawLines and glowLines turn into a glowing
 * picture. The growing ones keep models in their slot and follow growClock, so advanceGrowClock
 * has to run before them for a frame to see its own time. lineVertices and lineScratchBuffer are
 * shared, so line pictures are made strictly one after another.
 */
#include "glimmora/screen/ScreenView.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/door/ScreenSource.h"
#include "glimmora/generators/CatedralUniforms.h"
#include "glimmora/generators/MadrugadaUniforms.h"
#include "glimmora/screen/FormulaUniforms.h"
#include "glimmora/screen/LineFields.h"
#include "glimmora/screen/ScreenViewGrown.h"
#include "glimmora/screen/Shaders.h"

#include <cmath>

namespace oska::glimmora
{
using namespace juce::gl;
using screen::setUniform;

// Moves the shared grow clock on by one frame. The draw methods read its stored state and don't
// advance it, so two growing generators in a crossing see the same moment. Age and life are also
// copied into atomics for readers on other threads.
void ScreenView::advanceGrowClock (const Frame& frame, double dt, double ahead, bool running)
{
    grow::ClockInput in;
    in.growSetting = source.heard (rows::genGrow);
    in.barPos = frame.barPos;
    in.bpm = frame.bpm;
    in.ahead = ahead;
    in.grows = frame.grows;
    in.running = running;
    in.dt = (float) dt;
    in.viewClock = clocks.clock;
    in.drive = driveOf (frame);
    const auto& c = growClock.advance (in);
    publishedAge.store (c.age);
    publishedLife.store (c.life);
}

void ScreenView::blackInto (juce::OpenGLFrameBuffer& target)
{
    // The framebuffer bound by the caller is remembered and put back, so clearing a target doesn't
    // redirect the drawing that follows.
    GLint saved = 0;
    glGetIntegerv (GL_FRAMEBUFFER_BINDING, &saved);
    context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, target.getFrameBufferID());
    glViewport (0, 0, screen::kWidth, screen::kHeight);
    glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
    glClear (GL_COLOR_BUFFER_BIT);
    context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, (GLuint) saved);
}

// The order of the tests matters: growing, word and out-of-range numbers leave early, so only line
// fields and formulas remain below, and the program index at the end stays within its array. Every
// branch is handed the target to fill.
void ScreenView::drawGenerator (Live& slot, juce::OpenGLFrameBuffer& target, const Frame& frame)
{
    const Drive d = driveOf (frame);
    const int g = slot.generator;
    const auto& c = growClock.clock();

    if (g >= screen::kFirstGrowing && g <= screen::kLastGrowing)
    {
        drawGrowing (slot, target, frame);
        return;
    }
    if (g == screen::kWordsGenerator)
    {
        drawWords (frame, slot.seed, target);
        return;
    }
    // An unknown number gives black; returning without drawing would leave the target's earlier
    // picture on show.
    if (g < 0 || g >= screen::kGenerators)
    {
        blackInto (target);
        return;
    }
    if (g == screen::kStrands || g == screen::kLedges)
    {
        screen::FieldInput in;
        in.density = heardRow (rows::genDensity);
        in.motion = heardRow (rows::genMotion);
        in.detail = heardRow (rows::genDetail);
        in.lifeEnvelope = c.lifeEnvelope;
        in.clock = clocks.clock;
        in.seed = slot.seed;
        in.drive = d;
        in.tearSeed = frame.tearSeed;
        for (int e = 0; e < 8; ++e)
            in.earLevel[e] = frame.earLevel[e];
        if (g == screen::kStrands)
            screen::strandsLines (lineVertices, in);
        else
            screen::ledgesLines (lineVertices, in);
        glowLines (target);
        return;
    }

    // The formula programs are packed without gaps while generator numbers are not: generator 11
    // uses program 9, 12 uses program 10, and the others use their own number.
    const int formula = g == 11 ? 9 : (g == 12 ? 10 : g);
    const float envelope = c.lifeEnvelope;
    screen::FormulaInput u;
    u.seed = slot.seed;
    // Changes with every step and every cut, yet stays small enough for a float to hold exactly.
    // Step 5 after 70 cuts gives 5 + 1120 = 1125, so 125. The sum is done in 64 bits so that a
    // large cut count can't overflow it.
    u.stepSeed = (float) (((std::int64_t) frame.step + 16 * (std::int64_t) frame.cuts) % 1000);
    // Wrapped so that the shader keeps fine time steps however long the view has run: 5003.5
    // becomes 3.5.
    u.time = std::fmod (clocks.clock, 5000.0f);
    u.density = heardRow (rows::genDensity) * envelope;
    u.motion = heardRow (rows::genMotion);
    // Density falls to nothing with the envelope, but detail keeps a floor: an envelope of 0
    // leaves 40 percent of it, 0.5 leaves 70 percent and 1 all of it.
    u.detail = heardRow (rows::genDetail) * (0.4f + 0.6f * envelope);
    u.hit = d.hit;
    u.swell = d.swell;
    u.snare = d.snare;
    u.hats = d.hats;
    u.level = d.level;
    quad.run (context, &target, *genPrograms[formula], { { "waveTex", waveTexture.getTextureID() } },
              [&] (juce::OpenGLShaderProgram& p) { screen::sendFormulaUniforms (p, formula, u); });
}

// Restarts the slot's model when its key changes, then either runs a full-frame shader (18 and 20)
// or steps the model and draws its lines.
void ScreenView::drawGrowing (Live& slot, juce::OpenGLFrameBuffer& target, const Frame&)
{
    if (slot.grown == nullptr)
        slot.grown = std::make_unique<Live::Grown>();
    auto& grown = *slot.grown;
    const auto& c = growClock.clock();
    const auto knobs = grow::saneKnobs (grow::knobsOfHeard (source.heard (rows::genDensity), source.heard (rows::genMotion),
                                                            source.heard (rows::genDetail), source.heard (rows::genDimension)));
    const int g = slot.generator;
    const std::uint32_t seed = grow::seedOf (c.life, slot.seed, g);

    float dt = c.dt;
    // The key is generator, life and slot seed. It is taken before the reset, so the model is
    // rebuilt once per change and otherwise carries its state from frame to frame. 18 and 20 have
    // no model to reset here and fall to the default.
    if (grown.keys.due (g, c.life, slot.seed))
    {
        grown.keys.take (g, c.life, slot.seed);
        switch (g)
        {
            case 14: grown.universe.reset (seed); break;
            case 15: grown.machine.reset (seed); break;
            case 16: grown.geometry.reset (seed, knobs); break;
            case 17: grown.roots.reset (seed, knobs); break;
            case 19: grown.spindle.reset (seed); break;
            case 21: grown.jump.reset (seed, knobs); break;
            default: break;
        }
        // A model that was just reset is stepped with no elapsed time, so its first picture shows
        // its starting state.
        dt = 0.0f;
    }

    if (g == 18)
    {
        const auto u = grow::catedralUniforms (c.age, c.clock, c.drive, knobs, slot.seed);
        // The same fold value picks the program and is sent as a uniform, so the two can't
        // disagree.
        quad.run (context, &target, *catedralProgram[grow::catedralFoldCount (u.folds)], {}, [&] (juce::OpenGLShaderProgram& p)
        {
            setUniform (p, "folds", u.folds);
            setUniform (p, "twist", u.twist);
            setUniform (p, "push", u.push);
            setUniform (p, "dist", u.dist);
            setUniform (p, "yaw", u.yaw);
            setUniform (p, "pitch", u.pitch);
            setUniform (p, "fade", u.fade);
            setUniform (p, "hats", u.hats);
            setUniform (p, "time", u.time);
        });
        return;
    }
    if (g == 20)
    {
        const auto u = grow::madrugadaUniforms (c.age, c.clock, seed, c.drive, knobs, c.lastHitClock, c.lastHitStrength);
        // The age sent to the shader also decides between the rainy program, index 1, and the dry
        // one, index 0.
        quad.run (context, &target, *madrugadaProgram[grow::madrugadaRains (u.age) ? 1 : 0], {}, [&] (juce::OpenGLShaderProgram& p)
        {
            setUniform (p, "age", u.age);
            setUniform (p, "time", u.time);
            setUniform (p, "seed", u.seed);
            setUniform (p, "swell", u.swell);
            setUniform (p, "snare", u.snare);
            setUniform (p, "hats", u.hats);
            setUniform (p, "level", u.level);
            setUniform (p, "density", u.density);
            setUniform (p, "detail", u.detail);
            setUniform (p, "ringT", u.ringT);
            setUniform (p, "ringHit", u.ringHit);
        });
        return;
    }

    // Clearing keeps the vector's capacity, so refilling it needs no new allocation until it
    // outgrows that. lines only points at it, and each model is stepped before it is drawn so the
    // picture shows this frame's state.
    lineVertices.clear();
    grow::Lines lines { &lineVertices };
    switch (g)
    {
        case 14: grown.universe.step (knobs, c, dt); grown.universe.draw (lines, knobs); break;
        case 15: grown.machine.step (knobs, c, dt); grown.machine.draw (lines, knobs); break;
        case 16: grown.geometry.step (knobs, c, dt); grown.geometry.draw (lines, knobs, c); break;
        case 17: grown.roots.step (knobs, c, dt); grown.roots.draw (lines, knobs); break;
        case 19: grown.spindle.step (knobs, c, dt); grown.spindle.draw (lines, knobs); break;
        case 21: grown.jump.step (knobs, c, dt); grown.jump.draw (lines, knobs); break;
        default: break;
    }
    glowLines (target);
}

// Uploads lineVertices and draws it into whatever framebuffer is bound, with the program the
// caller has made current. A vertex is five floats, x, y and three for colour, hence the stride of
// 20 bytes and the colour's offset of 8. Fewer than two vertices make no line, so nothing is
// drawn.
void ScreenView::drawLines()
{
    const auto count = (GLsizei) (lineVertices.size() / 5);
    if (count < 2 || linesProgram == nullptr)
        return;
    auto& ext = context.extensions;
    ext.glBindBuffer (GL_ARRAY_BUFFER, lineBuffer);
    ext.glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) (lineVertices.size() * sizeof (float)), lineVertices.data(), GL_STREAM_DRAW);

    const GLuint id = linesProgram->getProgramID();
    const GLint position = ext.glGetAttribLocation (id, "position");
    const GLint colour = ext.glGetAttribLocation (id, "colour");
    // A location is -1 when the linked program has no such active attribute; cast to unsigned it
    // would be an invalid index.
    if (position >= 0 && colour >= 0)
    {
        ext.glVertexAttribPointer ((GLuint) position, 2, GL_FLOAT, GL_FALSE, 20, nullptr);
        ext.glEnableVertexAttribArray ((GLuint) position);
        ext.glVertexAttribPointer ((GLuint) colour, 3, GL_FLOAT, GL_FALSE, 20, (const void*) 8);
        ext.glEnableVertexAttribArray ((GLuint) colour);
        glEnable (GL_BLEND);
        // Light adds up where lines cross: 0.3 over 0.3 gives 0.6. This relies on the black clear
        // in glowLines.
        glBlendFunc (GL_ONE, GL_ONE);
        glEnable (GL_LINE_SMOOTH);
        glLineWidth (1.0f);
        // GL_LINES takes vertices in pairs, so a leftover one is dropped: 7 vertices draw 6, which
        // is 3 lines.
        glDrawArrays (GL_LINES, 0, count - count % 2);
        // Blending is switched off again, otherwise later full-frame passes would add to their
        // target instead of replacing it.
        glDisable (GL_LINE_SMOOTH);
        glDisable (GL_BLEND);
        ext.glDisableVertexAttribArray ((GLuint) position);
        ext.glDisableVertexAttribArray ((GLuint) colour);
    }
    ext.glBindBuffer (GL_ARRAY_BUFFER, 0);
}

// Draws the sharp lines into the scratch buffer, then lets the glow pass read that and write the
// target. lineVertices must stay untouched until the end, because the glow cells are worked out
// from the same lines.
void ScreenView::glowLines (juce::OpenGLFrameBuffer& target)
{
    GLint saved = 0;
    glGetIntegerv (GL_FRAMEBUFFER_BINDING, &saved);
    context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, lineScratchBuffer.getFrameBufferID());
    glViewport (0, 0, screen::kWidth, screen::kHeight);
    glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
    glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // drawLines looks up attributes but doesn't bind the program, so it has to be current by now.
    linesProgram->use();
    drawLines();
    context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, (GLuint) saved);

    // The glow reads only texels' centres: unfiltered reads give the same values, cheaper.
    glBindTexture (GL_TEXTURE_2D, lineScratchBuffer.getTextureID());
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture (GL_TEXTURE_2D, 0);
    glowCells.cover (lineVertices);
    glowCells.glow (context, quad, target, *glowProgram, lineScratchBuffer.getTextureID(), lineBuffer);
}

// A generator keeps its slot, and with it its grow models, for as long as the chooser leaves it
// there. Only when the slot is newly taken are the number and seed written.
ScreenView::Live& ScreenView::layerSlot (int generator)
{
    bool taken = false;
    auto& slot = genSlots[slotChooser.slotFor (generator, &taken)];
    if (taken)
    {
        slot.generator = generator;
        slot.seed = 0.0f;
    }
    return slot;
}

void ScreenView::generatorLayer (const Frame& frame)
{
    screen::LayerInput in;
    in.source = source.heard (rows::genSource);
    in.generator = source.heard (rows::generator);
    in.cycle = source.heard (rows::genCycle);
    in.grow = source.heard (rows::genGrow);
    in.poolSize = source.poolSize();
    in.growLife = growClock.clock().life;
    in.frameGenerator = frame.generator;
    in.nextGens = frame.nextGens;
    in.cuts = frame.cuts;
    in.bar = frame.bar;
    in.envCross = envCross;
    in.clock = clocks.clock;

    // The three results are set before any return, so a frame without a layer leaves texture 0
    // behind and not the previous frame's.
    genMode = screen::genModeOf (in.source, in.poolSize, in.frameGenerator);
    genMutate = 1.0f;
    genTexture = 0;
    if (genMode == 0)
        return;
    // The source is asked for a crossing only when the layer's settings call for one, and its
    // answer has to be in the input before planLayer reads it.
    if (screen::asksCrossing (in))
        in.crossAsked = source.generatorCrossing (in.crossA, in.crossB, in.crossK);

    const auto plan = screen::planLayer (in);
    const auto growing = [] (int g) { return g >= screen::kFirstGrowing && g <= screen::kLastGrowing; };
    if (! plan.crossing)
    {
        drawGenerator (layerSlot (plan.first), genLayerBuffer, frame);
        genTexture = genLayerBuffer.getTextureID();
        // A growing generator sends 0 here, the others 1. In a crossing below, one growing partner
        // is enough to make it 0.
        genMutate = growing (plan.first) ? 0.0f : 1.0f;
        return;
    }

    // a's slot is stamped before b's is chosen, so b never takes it.
    auto& a = layerSlot (plan.first);
    auto& b = layerSlot (plan.second);
    // Each picture gets its own buffer because the crossing reads both at once, and the result
    // goes to a third because a pass can't sample the texture it is drawing into. If both are line
    // pictures, the first has already been glowed into its buffer before the second clears the
    // shared scratch.
    drawGenerator (a, genLayerBuffer, frame);
    drawGenerator (b, crossBuffer, frame);
    const auto u = screen::crossingUniforms (plan.k, clocks.clock);
    quad.run (context, &crossResult, *crossProgram,
              { { "ta", genLayerBuffer.getTextureID() }, { "tb", crossBuffer.getTextureID() } },
              [&] (juce::OpenGLShaderProgram& p)
    {
        setUniform (p, "k", u.k);
        setUniform (p, "mid", u.mid);
        setUniform (p, "turn", u.turnCos, u.turnSin);
    });
    genTexture = crossResult.getTextureID();
    genMutate = growing (plan.first) || growing (plan.second) ? 0.0f : 1.0f;
}
}
