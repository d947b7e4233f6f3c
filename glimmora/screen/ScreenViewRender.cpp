/*
 * Draws one frame on the GL thread and reports its timings. The order is fixed by data: the frame
 * state and clocks come first, then clip textures, cuts, palette and generators, which the compose
 * pass mixes into one picture. That picture goes through effects, slit and look, and the final
 * pass draws it into the window and, for a recording page, into the film buffer. Slit and look
 * feed back on themselves through buffer pairs: a pass reads the buffer at the current index and
 * writes the other, and renderOpenGL flips the index afterwards. Row values reach the passes
 * through heardRow, which keeps them finite and in range.
 */
#include "glimmora/screen/ScreenView.h"

#include "glimmora/catalogue/Palettes.h"
#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/door/ScreenSource.h"
#include "glimmora/media/Recorder.h"
#include "glimmora/screen/ComposeConstants.h"
#include "glimmora/screen/PassUniforms.h"
#include "glimmora/screen/Shaders.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora
{
using namespace juce::gl;
using screen::setUniform;

namespace
{
int truncated (float v) noexcept
{
    return (int) std::trunc (v);
}

bool on (float v) noexcept
{
    return v >= 0.5f;
}

// Both the choice of the final shader and its uniform use this value, so the two cannot disagree
// about whether ink is needed.
float inkTurnOf (const Frame& frame) noexcept
{
    return 2.4f * frame.ink;
}

double nowMs() noexcept
{
    return juce::Time::getMillisecondCounterHiRes();
}

// Times the passes of one frame for a benchmark; costs nothing when off.
struct Stopwatch
{
    bool active = false;
    double mark = 0.0;

    // glFinish waits until the GPU has done the queued work. Without it a lap would measure little
    // more than the time taken to issue the commands.
    void start() { if (active) { glFinish(); mark = nowMs(); } }
    void lap (double& into)
    {
        if (! active)
            return;
        glFinish();
        const double t = nowMs();
        into = t - mark;
        mark = t;
    }
};
}

float ScreenView::heardRow (int r) const noexcept
{
    // A value the sound moved out of range (or NaN) must not reach a pass.
    const auto& entry = getParamSpec (r);
    const float v = source.heard (r);
    // The finite test has to come before the clamp, because std::clamp hands NaN back unchanged.
    if (! std::isfinite (v))
        return entry.def;
    return std::clamp (v, entry.min, entry.max);
}

// A generator slot draws into the framebuffer given here, any other slot has its own texture. The
// result is 0 when the slot has no texture object.
juce::uint32 ScreenView::pictureOf (const Live& slot, juce::OpenGLFrameBuffer& generatorBuffer) const
{
    if (slot.generator >= 0)
        return generatorBuffer.getTextureID();
    return slot.texture != nullptr ? slot.texture->getTextureID() : 0;
}

void ScreenView::renderOpenGL()
{
    // 1. The window's framebuffer, cleared.
    GLint entry = 0;
    // The window's target need not be framebuffer 0, so its name is kept for the final pass and
    // for the check at the end of the frame.
    glGetIntegerv (GL_FRAMEBUFFER_BINDING, &entry);
    glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
    glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    const double scale = context.getRenderingScale();
    const int W = juce::roundToInt (getWidth() * scale);
    const int H = juce::roundToInt (getHeight() * scale);

    // The clear comes before this test, so a view that is not ready shows black rather than old
    // contents.
    if (! ready)
        return;

    std::function<void (const PassTimes&)> timer;
    bool eachPass = true;
    {
        // The callback is copied under the lock and called after it is released, so a slow timer
        // function cannot hold up a thread waiting for the lock.
        const juce::SpinLock::ScopedLockType hold (timerLock);
        if (passTimer)
            timer = passTimer;
        eachPass = timeEachPass;
    }
    Stopwatch watch;
    watch.active = timer && eachPass;
    PassTimes times;
    // The GPU is emptied before the start is read, so work queued earlier is not charged to this
    // frame.
    const double started = watch.active ? (glFinish(), nowMs()) : 0.0;
    watch.start();

    // 3. The frame, reactions scaled by REACT.
    Frame frame;
    source.copyFrame (frame);
    screen::scaleReactions (frame, heardRow (rows::react));

    // 4. Clocks: they stand still while the transport stops or QUIETO holds.
    const std::uint32_t now = juce::Time::getMillisecondCounter();
    const auto step = clocks.advance (now, nowMs(), frame);
    const double dt = step.dt, ahead = step.ahead;
    const bool running = step.running;

    // 5. Clip slots: the clip being left keeps its texture on slot B.
    if (frame.clip >= 0 && frame.clip != liveA.clip && frame.previousClip == liveA.clip && frame.previousClip != frame.clip)
        std::swap (liveA, liveB);
    // This must follow the swap, since it compares the wanted frames with what the slots now hold,
    // and precede the uploads that fetch those frames.
    askFrames (frame, ahead, dt);
    bool hasA = false, hasB = false;
    if (frame.clip >= 0)
        hasA = upload (liveA, frame.clip, frame.clipPos + frame.rate * ahead);
    // The clip being left is needed only until the morph reaches 1; after that slot B is neither
    // loaded nor drawn.
    if (frame.previousClip >= 0 && frame.previousClip != frame.clip && frame.morph < 1.0f)
        hasB = upload (liveB, frame.previousClip, frame.previousPos + frame.previousRate * ahead);
    watch.lap (times.upload);

    // 6. The waveform.
    screen::waveTexels (frame, waveTexels);
    waveTexture.loadARGB (reinterpret_cast<const juce::PixelARGB*> (waveTexels), Frame::kWavePoints, 1);
    glDisable (GL_BLEND);
    glDisable (GL_DEPTH_TEST);

    // 7. Cuts: the composite of the moment before is kept for the effects.
    if (frame.cuts != lastCuts)
    {
        if (lastCuts >= 0)
            copyInto (cutBuffer, composeBuffer.getTextureID());
        lastCuts = frame.cuts;
        previousCutAge = cutAge;
        previousCutSeed = cutSeed;
        cutAge = 0.0f;
        cutSeed = screen::cutSeedOf (frame.cuts);
    }
    // The ages stand still with the clocks, which keeps the drift frozen while nothing runs.
    if (running)
    {
        cutAge += (float) dt;
        previousCutAge += (float) dt;
    }

    // 8. Palette.
    screen::turnPalette (palette, truncated (heardRow (rows::colorPalette)), truncated (heardRow (rows::paletteTurn)),
                         truncated (heardRow (rows::colorMood)), frame, running, ahead, dt);

    // 9. The GROW clock, before any generator is drawn.
    advanceGrowClock (frame, dt, ahead, running);

    // 10. Generators of the clip slots.
    if (hasA && liveA.generator >= 0)
        drawGenerator (liveA, generatorBufferA, frame);
    if (hasB && liveB.generator >= 0)
        drawGenerator (liveB, generatorBufferB, frame);

    // 11. The generator layer.
    generatorLayer (frame);
    watch.lap (times.generators);

    // 12. MUTATE.
    screen::mutate (mutation, heardRow (rows::mutate), frame, running);

    // 13. Compose. With no effect between them, the same pass draws the slit: the slit
    // reads the composite only where it writes, so one full-frame pass is saved.
    const bool slitInCompose = composeTargets.exists() && effectsPassThrough();
    composePass (frame, hasA, hasB, ahead, slitInCompose);
    GLuint picture = composeBuffer.getTextureID();
    watch.lap (times.compose);

    // 14. The effect chain.
    picture = effectPass (frame, picture, dt);
    watch.lap (times.effects);

    // 15, 16. Slit and look.
    if (! slitInCompose || picture != composeBuffer.getTextureID())
        slitPass (frame, picture);
    // Whichever pass drew the slit wrote buffer 1 - slitIndex. Flipping makes that the current
    // picture now and the history of the next frame: with index 0, buffer 1 is written and the
    // index becomes 1.
    slitIndex = 1 - slitIndex;
    picture = slitBuffers[slitIndex].getTextureID();
    watch.lap (times.slit);

    lookPass (frame, picture);
    lookIndex = 1 - lookIndex;
    picture = lookBuffers[lookIndex].getTextureID();
    watch.lap (times.look);

    // 17. Snapshots.
    if (snapshotFolder.isNotEmpty())
        snapshot (now);

    // 18. Final pass into the window.
    const auto viewport = screen::finalViewport (W, H, page);
    context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, (GLuint) entry);
    {
        // Drawn at its own size and neither punched nor shaken, the picture is read at its texel centres.
        const bool still = frame.punch == 0.0f && frame.shake == 0.0f;
        const bool exact = still && viewport.w == screen::kWidth && viewport.h == screen::kHeight;
        auto& program = finalProgramFor (frame);
        const auto saved = quad.begin (context, nullptr, program, { { "img", picture, exact } });
        glViewport (viewport.x, viewport.y, viewport.w, viewport.h);
        finalPass (frame, picture, (float) viewport.w, (float) viewport.h);
        quad.end (context, nullptr, program, saved, { { "img", picture, exact } });
    }
    watch.lap (times.finalPass);

    // 19. Film.
    if (page)
        handFilm (frame, picture, viewport);
    watch.lap (times.film);

    // 20. End of frame.
    for (GLenum unit : { (GLenum) GL_TEXTURE2, (GLenum) GL_TEXTURE1, (GLenum) GL_TEXTURE0 })
    {
        context.extensions.glActiveTexture (unit);
        glBindTexture (GL_TEXTURE_2D, 0);
    }
    context.extensions.glUseProgram (0);
    GLint bound = 0;
    glGetIntegerv (GL_FRAMEBUFFER_BINDING, &bound);
    // A pass that left another framebuffer bound is counted, and the window's target is bound
    // again before control returns to JUCE.
    if (bound != entry)
    {
        context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, (GLuint) entry);
        windowTargetLost.fetch_add (1);
    }
    glViewport (0, 0, W, H);
    renderedFrames.fetch_add (1);

    // With passes timed, the total runs from the start of this frame to the GPU's finish.
    // Otherwise nothing is stalled and the total is the interval between two frame ends, 0 for the
    // first frame as there is no earlier end.
    if (timer && eachPass)
    {
        glFinish();
        times.total = nowMs() - started;
        timer (times);
    }
    else if (timer)
    {
        const double end = nowMs();
        times.total = lastFrameEnd > 0.0 ? end - lastFrameEnd : 0.0;
        lastFrameEnd = end;
        timer (times);
    }
}

void ScreenView::composePass (const Frame& frame, bool hasA, bool hasB, double ahead, bool slit)
{
    const GLuint wave = waveTexture.getTextureID();
    // The waveform texture stands in where a picture is absent, so the samplers have a texture
    // bound. B falls back on A first.
    const GLuint texA = hasA ? pictureOf (liveA, generatorBufferA) : wave;
    const GLuint texB = hasB ? pictureOf (liveB, generatorBufferB) : (hasA ? texA : wave);
    const GLuint texG = genMode != 0 && genTexture != 0 ? genTexture : wave;

    const bool distort = on (heardRow (rows::distort));
    const auto scaleA = screen::coverScale (liveA.aspect);
    const auto scaleB = screen::coverScale (liveB.aspect);
    const float drift = heardRow (rows::drift);
    // Each slot drifts by its own cut: A by the latest one, B by the one before, so the clip being
    // left does not jump when a cut comes.
    const auto driftA = screen::driftCamera (drift, liveA.generator >= 0, cutSeed, cutAge);
    const auto driftB = screen::driftCamera (drift, liveB.generator >= 0, previousCutSeed, previousCutAge);
    const auto turnA = screen::turnOf (driftA[3]);
    const auto turnB = screen::turnOf (driftB[3]);
    const auto mutTurn = screen::turnOf (mutation.turn);

    const float layerMode = genTexture != 0 ? (float) genMode : 0.0f;
    const int way = hasB ? screen::shaders::composeWay ((float) frame.morphWay) : 0;
    // The morph is carried forward to the moment of display and capped: 0.5 at rate 2 with 0.02
    // ahead gives 0.54.
    const float morph = (float) std::min (1.0, (double) frame.morph + (double) frame.morphRate * ahead);
    // The variant depends on the morph way, the generator layer and the slit. Without a slot B the
    // way is 0, so no morph code is chosen for a picture that is absent.
    auto& program = *composeProgram[screen::shaders::composeVariant (way, layerMode > 0.5f, slit)];

    const auto setAll = [&] (juce::OpenGLShaderProgram& p)
    {
        setUniform (p, "scaleA", scaleA[0], scaleA[1]);
        setUniform (p, "scaleB", scaleB[0], scaleB[1]);
        setUniform (p, "hasA", hasA ? 1.0f : 0.0f);
        setUniform (p, "hasB", hasB ? 1.0f : 0.0f);
        setUniform (p, "genMode", layerMode);
        setUniform (p, "morph", morph);
        setUniform (p, "morphWay", (float) frame.morphWay);
        // The remainder keeps the seed between 0 and 996, which a float holds exactly; large
        // hashes would be rounded and different ones could become equal.
        setUniform (p, "morphSeed", (float) ((std::uint32_t) frame.cutHash % 997u));
        setUniform (p, "morphPulse", screen::morphPulse (morph));
        // The row sets the ceiling and the reaction moves below it, never down to nothing: a row
        // of 0.8 gives 0.2 at reaction 0 and 0.8 at reaction 1. Tear has a lower floor, 0.12.
        setUniform (p, "stretchAmt", distort ? heardRow (rows::stretch) * (0.25f + 0.75f * frame.stretch) : 0.0f);
        setUniform (p, "meltAmt", distort ? heardRow (rows::melt) * (0.25f + 0.75f * frame.melt) : 0.0f);
        setUniform (p, "tearAmt", distort ? heardRow (rows::tear) * (0.12f + 0.88f * frame.tear) : 0.0f);
        setUniform (p, "tearSeed", (float) ((std::uint32_t) frame.tearSeed % 9973u));
        // Wrapped before it becomes a float, because a long running clock would lose its small
        // steps in single precision.
        setUniform (p, "time", (float) std::fmod (clocks.clockPrecise, 10000.0));
        setUniform (p, "zoom", std::max (heardRow (rows::zoom), 1.0f));
        setUniform (p, "mutScale", mutation.scale[0], mutation.scale[1]);
        setUniform (p, "mutTurn", mutTurn[0], mutTurn[1]);
        setUniform (p, "mutShift", mutation.shift[0], mutation.shift[1]);
        setUniform (p, "mutSplit", mutation.split);
        setUniform (p, "mutNegative", mutation.negative);
        setUniform (p, "genMutate", genMutate);
        setUniform (p, "driftA", driftA[0], driftA[1], driftA[2], driftA[3]);
        setUniform (p, "driftB", driftB[0], driftB[1], driftB[2], driftB[3]);
        setUniform (p, "turnA", turnA[0], turnA[1]);
        setUniform (p, "turnB", turnB[0], turnB[1]);
    };

    if (! slit)
    {
        quad.run (context, &composeBuffer, program, { { "texA", texA }, { "texB", texB }, { "texG", texG } }, setAll);
        return;
    }

    // The composite and the slit's next picture at once, the slit's history read where it stands.
    const GLuint history = slitBuffers[slitIndex].getTextureID();
    GLint saved = 0;
    glGetIntegerv (GL_FRAMEBUFFER_BINDING, &saved);
    context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, composeTargets.frameBuffer (1 - slitIndex));
    quad.run (context, nullptr, program,
              { { "texA", texA }, { "texB", texB }, { "texG", texG }, { "hist", history, true } },
              [&] (juce::OpenGLShaderProgram& p)
    {
        setAll (p);
        setUniform (p, "slitAmt", slitAmount());
    });
    // The history is the fourth texture of the pass, on unit 3, and the clean-up at the end of the
    // frame covers units 0 to 2, so it is unbound here.
    context.extensions.glActiveTexture (GL_TEXTURE3);
    glBindTexture (GL_TEXTURE_2D, 0);
    context.extensions.glActiveTexture (GL_TEXTURE0);
    context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, (GLuint) saved);
}

// Shared by the compose pass and the separate slit pass, so the slit is equally strong whichever
// of them draws it.
float ScreenView::slitAmount() const noexcept
{
    return on (heardRow (rows::distort)) ? heardRow (rows::slit) : 0.0f;
}

// Leaves slitIndex alone; the caller flips it, as it also has to when the compose pass drew the
// slit.
void ScreenView::slitPass (const Frame&, GLuint picture)
{
    quad.run (context, &slitBuffers[1 - slitIndex], *slitProgram,
              { { "comp", picture, true }, { "hist", slitBuffers[slitIndex].getTextureID(), true } },
              [&] (juce::OpenGLShaderProgram& p) { setUniform (p, "slitAmt", slitAmount()); });
}

void ScreenView::lookPass (const Frame& frame, GLuint picture)
{
    const bool beam = on (heardRow (rows::beam));
    const bool afterglow = on (heardRow (rows::afterglow));
    const bool paperOn = on (heardRow (rows::paperOn));
    const juce::Colour accent (nightAccentColour (truncated (heardRow (rows::nightAccent))));

    // Without BURN the previous look is read where it stands, at its texel centres.
    const float burn = afterglow ? heardRow (rows::burn) : 0.0f;
    // Switched-off groups give exact zeros. These amounts also select the shader variant below, so
    // they must be worked out before the program is picked.
    const float edges = beam ? heardRow (rows::edges) : 0.0f;
    const float wave = beam ? heardRow (rows::wave) : 0.0f;
    const float grid = beam ? heardRow (rows::grid) : 0.0f;
    const float glow = afterglow ? heardRow (rows::glow) * 0.96f : 0.0f;
    const float pattern = (float) truncated (heardRow (rows::pattern));
    screen::LookAmounts amounts;
    amounts.scan = beam ? heardRow (rows::scan) : 0.0f;
    amounts.edges = edges;
    amounts.wave = wave;
    amounts.grid = grid;
    amounts.glow = glow;
    amounts.burn = burn;
    // The gain of 1.2 lets the flash reach full strength early: a row of 1 with a reaction of 0.9
    // gives 1.08, held at 1.
    amounts.flash = afterglow ? std::min (1.0f, heardRow (rows::flash) * frame.flash * 1.2f) : 0.0f;
    amounts.black = frame.black;
    amounts.color = heardRow (rows::color);
    amounts.bloom = heardRow (rows::bloom) * (0.3f + 0.7f * frame.bloom);
    amounts.papel = paperOn ? 1.0f : 0.0f;
    amounts.pattern = pattern;
    amounts.paper = heardRow (rows::paper);
    amounts.flutter = heardRow (rows::flutter) * (0.25f + 0.75f * frame.paper);
    amounts.time = (float) std::fmod (clocks.clockPrecise, 10000.0);
    amounts.beat = frame.beatFraction;
    amounts.accent = screen::rgbOf (accent);
    amounts.c0 = screen::rgbOf (palette.colours[0]);
    amounts.c1 = screen::rgbOf (palette.colours[1]);
    amounts.c2 = screen::rgbOf (palette.colours[2]);
    amounts.c3 = screen::rgbOf (palette.colours[3]);
    auto& program = *lookPrograms[screen::shaders::lookVariant (edges, wave, grid, glow, amounts.papel, pattern)];
    quad.run (context, &lookBuffers[1 - lookIndex], program,
              { { "src", picture, true }, { "prev", lookBuffers[lookIndex].getTextureID(), burn == 0.0f },
                { "waveTex", waveTexture.getTextureID() } },
              [&] (juce::OpenGLShaderProgram& p) { screen::setLookUniforms (p, amounts); });
}

juce::OpenGLShaderProgram& ScreenView::finalProgramFor (const Frame& frame) const noexcept
{
    return screen::shaders::finalNeedsInk (inkTurnOf (frame)) ? *finalProgram : *plainFinalProgram;
}

void ScreenView::finalPass (const Frame& frame, GLuint, float resX, float resY)
{
    // The seed picks a direction: the remainder divided by 1000 is an angle from 0 to 6.282,
    // almost a full turn in radians. The picture then swings back and forth along that one line,
    // by at most 0.035 times the shake.
    const double th = (double) ((std::uint32_t) frame.shakeSeed % 6283u) / 1000.0;
    const double swing = 0.035 * frame.shake * std::sin (70.0 * clocks.clockPrecise);
    screen::FinalAmounts amounts;
    amounts.bright = heardRow (rows::bright);
    amounts.contrast = heardRow (rows::contrast);
    amounts.grain = heardRow (rows::grain);
    amounts.time = (float) std::fmod (clocks.clockPrecise, 1000.0);
    amounts.resX = resX;
    amounts.resY = resY;
    amounts.punch = frame.punch;
    amounts.shakeX = (float) (std::cos (th) * swing);
    amounts.shakeY = (float) (std::sin (th) * swing);
    // Full inversion is reached before the reaction peaks: 0.8 gives 1.12, held at 1.
    amounts.invert = std::min (1.0f, 1.4f * frame.invert);
    amounts.inkTurn = inkTurnOf (frame);
    amounts.strobe = std::min (1.0f, frame.strobe);
    // This sets uniforms and draws nothing. The caller must be between begin and end with the
    // program finalProgramFor gives for the same frame.
    screen::setFinalUniforms (finalProgramFor (frame), amounts);
}

void ScreenView::handFilm (const Frame& frame, GLuint picture, const screen::Area& viewport)
{
    auto* recorder = source.filmRecorder();
    if (recorder == nullptr || ! recorder->isRecording())
        return;

    // The film buffer and its pixel store are made at the first recorded picture, so a view that
    // never films does not pay for them. If that fails, the test below gives up this picture and
    // the next one tries again.
    if (filmBuffer.getWidth() != screen::kWidth)
    {
        if (filmBuffer.initialise (context, screen::kWidth, screen::kHeight))
            filmPixels.assign ((size_t) Recorder::kPictureBytes, 0);
    }
    if (filmBuffer.getWidth() != screen::kWidth || filmBuffer.getHeight() != screen::kHeight)
        return;

    GLint saved = 0;
    glGetIntegerv (GL_FRAMEBUFFER_BINDING, &saved);
    context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, filmBuffer.getFrameBufferID());
    {
        // The film is always drawn at the picture's own size, so unlike the window it needs no
        // comparison of sizes for exact reading.
        const bool exact = frame.punch == 0.0f && frame.shake == 0.0f;
        auto& program = finalProgramFor (frame);
        quad.begin (context, nullptr, program, { { "img", picture, exact } });
        finalPass (frame, picture, (float) screen::kWidth, (float) screen::kHeight);
        quad.end (context, nullptr, program, 0, { { "img", picture, exact } });
    }
    // Rows as OpenGL gives them, the bottom row first: the recorder turns them over.
    while (glGetError() != GL_NO_ERROR) {}
    glPixelStorei (GL_PACK_ALIGNMENT, 4);
    glReadPixels (0, 0, screen::kWidth, screen::kHeight, juce::JUCE_RGBA_FORMAT, GL_UNSIGNED_BYTE, filmPixels.data());
    const bool read = glGetError() == GL_NO_ERROR;
    context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, (GLuint) saved);
    // The window's viewport is put back together with its framebuffer.
    glViewport (viewport.x, viewport.y, viewport.w, viewport.h);

    // Asked again because recording may have stopped while glReadPixels waited for the GPU. A
    // failed read is dropped.
    if (read && recorder->isRecording())
        recorder->offerPicture (filmPixels.data());
}
}
