/*
 * Sets up the view and owns the life of its OpenGL objects. The constructor configures the context
 * and attaches it to the component; from then on the render thread calls newOpenGLContextCreated,
 * which builds programs, frame buffers and the line buffer and decides whether the view is ready.
 * openGLContextClosing takes these down again, and the pair may run more than once, so creation
 * has to start from whatever closing left. Other threads learn the outcome through the atomic
 * readyFlag and through two texts kept under logLock.
 */
#include "glimmora/screen/ScreenView.h"

#include "glimmora/door/ScreenSource.h"
#include "glimmora/generators/CatedralShader.h"
#include "glimmora/generators/MadrugadaShader.h"
#include "glimmora/media/Media.h"
#include "glimmora/screen/FrameWorker.h"
#include "glimmora/screen/LineFields.h"
#include "glimmora/screen/ScreenViewGrown.h"
#include "glimmora/screen/Shaders.h"

#include <algorithm>
#include <type_traits>

namespace oska::glimmora
{
using namespace juce::gl;

std::atomic<int> windowTargetLost { 0 };

// The special members are defined here because the header only declares Grown, and a unique_ptr
// needs the complete type to destroy or replace it. A moved-from slot has a null texture, which is
// why emptySlot checks for one.
ScreenView::Live::Live() : texture (std::make_unique<juce::OpenGLTexture>()) {}
ScreenView::Live::~Live() = default;
ScreenView::Live::Live (Live&&) noexcept = default;
ScreenView::Live& ScreenView::Live::operator= (Live&&) noexcept = default;

// Puts back the values that mean no clip: clip -1 and frame -2, since frame -1 already stands for
// a picture or generator. The raw pointer is cleared before the media that keeps it alive, so it
// never dangles. Texture object, generator, seed and grow models are left as they are.
void ScreenView::Live::empty() noexcept
{
    clip = -1;
    shown = nullptr;
    media.reset();
    frame = -2;
}

ScreenView::ScreenView (ScreenSource& s, bool isPage, const LaunchOptions& launch)
    : source (s), page (isPage), words (s), frameWorker (std::make_unique<screen::FrameWorker>())
{
    snapshotFolder = launch.snapshotFolder;
    snapshotEvery = launch.snapshotEveryMs;
    envCross = launch.cross;
    // Room for the busiest line generator, so that no frame has to grow it.
    lineVertices.reserve (std::max<std::size_t> (screen::kMostFieldFloats, 2u << 20));
    setOpaque (true);

    // The renderer and painting settings have to be in place before attachTo, because attaching is
    // what lets the context call back into this object.
    context.setRenderer (this);
    context.setComponentPaintingEnabled (true);
    context.setContinuousRepainting (true);
    context.setSwapInterval (1);

    repaint();
    context.attachTo (*this);
    startTimer (100);
}

ScreenView::~ScreenView()
{
    // The timer stops first, so no callback meets a view that is half gone. The context must be
    // detached while the members still exist, because closing it runs openGLContextClosing, which
    // uses them.
    stopTimer();
    // Ends the render thread, which closes the context's objects on its way out.
    context.detach();
}

void ScreenView::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}

// The steps stop at the first failure, so getLastError still holds the message of the step that
// failed. The caller gets a null pointer then, and the half-made program is deleted on return.
std::unique_ptr<juce::OpenGLShaderProgram> ScreenView::build (juce::OpenGLContext& ctx, const char* fragment, juce::String* why)
{
    auto program = std::make_unique<juce::OpenGLShaderProgram> (ctx);
    if (program->addVertexShader (screen::shaders::fullFrameVertex())
        && program->addFragmentShader (fragment)
        && program->link())
        return program;
    if (why != nullptr)
        *why = program->getLastError();
    return {};
}

juce::String ScreenView::getBuildLog() const
{
    // The copy is made while the lock is held, so the render thread can't replace the string in
    // the middle of it.
    const juce::SpinLock::ScopedLockType hold (logLock);
    return buildLog;
}

juce::String ScreenView::getFaultText() const
{
    const juce::SpinLock::ScopedLockType hold (logLock);
    return fault;
}

void ScreenView::publishFault (const juce::String& text)
{
    const juce::SpinLock::ScopedLockType hold (logLock);
    fault = text;
}

void ScreenView::setPassTimer (std::function<void (const PassTimes&)> listener, bool eachPass)
{
    // The listener and its flag change under one lock, so a reader that takes timerLock too never
    // sees the new listener with the old flag.
    const juce::SpinLock::ScopedLockType hold (timerLock);
    passTimer = std::move (listener);
    timeEachPass = eachPass;
}

void ScreenView::newOpenGLContextCreated()
{
    // Asked for before the context existed too; a native context only takes it from here.
    context.setSwapInterval (1);

    juce::String log, missing;   // the build log; the first part the view can't do without
    // Rebuilds one program and notes only the first failure, in two forms. If "copy" fails and
    // "slit" after it, the log keeps "copy: " with the driver's message, and missing keeps "THE
    // COPY PROGRAM WON'T BUILD". Later programs are still tried.
    const auto make = [this, &log, &missing] (std::unique_ptr<juce::OpenGLShaderProgram>& program, const char* fragment,
                                              const char* name)
    {
        program.reset();
        juce::String why;
        program = build (context, fragment, &why);
        if (program == nullptr && log.isEmpty())
            log = juce::String (name) + ": " + why;
        if (program == nullptr && missing.isEmpty())
            missing = "THE " + juce::String (name).toUpperCase() + " PROGRAM WON'T BUILD";
    };

    // In the order the passes' programs depend on nothing but the vertex shader; the
    // generator, effect and crossing programs take their places before compose.
    make (copyProgram, screen::shaders::copyFragment(), "copy");
    // The header writes the array's length as a plain number while the loops below take theirs
    // from the shaders. A mismatch would index past the array, so it stops the build here.
    static_assert (std::extent_v<decltype (composeProgram)> == (size_t) screen::shaders::kComposeVariants);
    for (bool slit : { false, true })
        for (bool layer : { false, true })
            for (int way = 0; way < screen::shaders::kComposeWays; ++way)
                make (composeProgram[screen::shaders::composeVariant (way, layer, slit)],
                      screen::shaders::composeFragment (way, layer, slit).toRawUTF8(), "compose");
    {
        juce::String why;
        // A failed effect goes into the log but not into missing, because the view can run without
        // it.
        if (! effects.create (context, why) && log.isEmpty())
            log = "effects: " + why;
    }
    make (slitProgram, screen::shaders::slitFragment(), "slit");
    static_assert (std::extent_v<decltype (lookPrograms)> == (size_t) screen::shaders::kLookVariants);
    for (int variant = 0; variant < screen::shaders::kLookVariants; ++variant)
        make (lookPrograms[variant], screen::shaders::lookFragment (variant).toRawUTF8(), "look");
    make (finalProgram, screen::shaders::finalFragment(), "final");
    make (plainFinalProgram, screen::shaders::finalFragmentWithoutInk(), "final");
    static_assert (sizeof (genPrograms) / sizeof (genPrograms[0]) == (size_t) screen::shaders::kFormulas);
    for (int f = 0; f < screen::shaders::kFormulas; ++f)
        make (genPrograms[f], screen::shaders::generatorFragment (f).toRawUTF8(), "generators");
    make (glowProgram, screen::shaders::glowFragment(), "glow");
    make (crossProgram, screen::shaders::crossFragment(), "crossing");
    for (int folds = 0; folds < grow::kCatedralVariants; ++folds)
        make (catedralProgram[folds], grow::catedralFragment (folds), "CATEDRAL");
    for (int rain = 0; rain < 2; ++rain)
        make (madrugadaProgram[rain], grow::madrugadaFragment (rain == 1), "MADRUGADA");
    {
        // The lines have a vertex shader of their own, so build, which adds the full-frame one,
        // can't make this program.
        linesProgram = std::make_unique<juce::OpenGLShaderProgram> (context);
        if (! (linesProgram->addVertexShader (screen::shaders::linesVertex())
               && linesProgram->addFragmentShader (screen::shaders::linesFragment())
               && linesProgram->link()))
        {
            if (log.isEmpty())
                log = "lines: " + linesProgram->getLastError();
            if (missing.isEmpty())
                missing = "THE LINES PROGRAM WON'T BUILD";
            linesProgram.reset();
        }
    }
    // Zero means no buffer. Closing sets it back to zero, so each new context gets its own.
    if (lineBuffer == 0)
        context.extensions.glGenBuffers (1, &lineBuffer);
    quad.create (context);

    {
        const juce::SpinLock::ScopedLockType hold (logLock);
        buildLog = log;
    }

    bool made = true;
    // One refused buffer turns made false for good, while the others are still tried. A buffer
    // that succeeds starts opaque black, so a pass that reads it before anything was drawn finds
    // no stray memory.
    const auto makeBuffer = [this, &made] (juce::OpenGLFrameBuffer& buffer)
    {
        if (buffer.initialise (context, screen::kWidth, screen::kHeight))
            buffer.clear (juce::Colour (0xFF000000));
        else
            made = false;
    };
    makeBuffer (composeBuffer);
    for (auto& b : slitBuffers)
        makeBuffer (b);
    for (auto& b : lookBuffers)
        makeBuffer (b);
    makeBuffer (generatorBufferA);
    makeBuffer (generatorBufferB);
    makeBuffer (cutBuffer);
    makeBuffer (genLayerBuffer);
    makeBuffer (crossBuffer);
    makeBuffer (crossResult);
    makeBuffer (lineScratchBuffer);
    // These targets are built on the textures of the compose and slit buffers, so they can only be
    // made once those buffers exist.
    if (made)
        composeTargets.create (context, composeBuffer.getTextureID(), slitBuffers[0].getTextureID(),
                               slitBuffers[1].getTextureID());

    GLint maxSide = 0;
    glGetIntegerv (GL_MAX_TEXTURE_SIZE, &maxSide);
    // Falls back to 2048 when the driver reports nothing usable, so the limit is never zero.
    maxTextureSide = maxSide > 0 ? (int) maxSide : 2048;

    // Gathers the look programs as well as the compose ones: one null entry among them is enough
    // to make it false.
    bool composed = true;
    for (auto& program : composeProgram)
        composed = composed && program != nullptr;
    for (auto& program : lookPrograms)
        composed = composed && program != nullptr;
    bool grown = true;
    for (auto& program : catedralProgram)
        grown = grown && program != nullptr;
    for (auto& program : madrugadaProgram)
        grown = grown && program != nullptr;
    // The warming dereferences each grow program and draws into a buffer, so it runs only when all
    // of them exist.
    if (grown && made && quad.exists())
    {
        // A software renderer turns a program into machine code the first time it draws with
        // it. Each variant of the grow programs draws one pixel now, so that no frame of a
        // performance waits for that when a life first reaches a new fold count or the rain.
        const auto warm = [this] (juce::OpenGLShaderProgram& program)
        {
            // The pass is set up at full size and then narrowed to one pixel: enough to make the
            // driver use the program, at almost no drawing cost.
            const auto saved = quad.begin (context, &generatorBufferA, program, {});
            glViewport (0, 0, 1, 1);
            quad.end (context, &generatorBufferA, program, saved);
        };
        for (auto& program : catedralProgram)
            warm (*program);
        for (auto& program : madrugadaProgram)
            warm (*program);
        // Wipes the pixels left by the warming draws, since generatorBufferA is an ordinary
        // picture buffer afterwards.
        generatorBufferA.clear (juce::Colour (0xFF000000));
    }
    bool generated = true;
    for (auto& program : genPrograms)
        generated = generated && program != nullptr;
    // The effects are not among what the view needs: a slot whose part is missing hands the
    // picture on, and the readout says so.
    ready = made && copyProgram != nullptr && composed && slitProgram != nullptr
         && finalProgram != nullptr && plainFinalProgram != nullptr && quad.exists()
         && generated && glowProgram != nullptr && crossProgram != nullptr
         && linesProgram != nullptr && lineBuffer != 0
         && grown;
    // When the view is ready the effects' own fault is published, even if empty, which also clears
    // a text left by an earlier context.
    if (! ready)
        publishFault ("PICTURE  |  " + (missing.isNotEmpty() ? missing : juce::String ("ITS PICTURES COULD NOT BE MADE"))
                      + "  |  NOTHING CAN BE SHOWN");
    else
        publishFault (effects.fault());
    // ready is the render thread's own copy; this atomic one is what isReady reads from other
    // threads.
    readyFlag.store (ready);
    // Taken after the slow building above, so an interval measured from here doesn't include it.
    clocks.lastMs = juce::Time::getMillisecondCounter();
}

// The GL texture has to go while the context is still active; empty only resets the bookkeeping.
// The texture object itself stays, so the slot can be loaded again.
void ScreenView::emptySlot (Live& slot)
{
    if (slot.texture != nullptr)
        slot.texture->release();
    slot.empty();
}

void ScreenView::openGLContextClosing()
{
    // Readiness is withdrawn before anything is released, so isReady no longer answers true while
    // the parts disappear.
    ready = false;
    readyFlag.store (false);
    emptySlot (liveA);
    emptySlot (liveB);
    // Nothing is rendered until a new context: the worker lets go of the clips it holds.
    frameWorker->ask (nullptr, 0, nullptr, 0);
    waveTexture.release();
    filmBuffer.release();
    // Released before the compose and slit buffers, whose textures it was created with.
    composeTargets.release (context);
    composeBuffer.release();
    effects.release();
    for (auto& texture : wordTextures)
        texture.release();
    for (auto& b : slitBuffers)
        b.release();
    for (auto& b : lookBuffers)
        b.release();
    copyProgram.reset();
    for (auto& program : composeProgram)
        program.reset();
    slitProgram.reset();
    for (auto& program : lookPrograms)
        program.reset();
    finalProgram.reset();
    plainFinalProgram.reset();
    generatorBufferA.release();
    generatorBufferB.release();
    cutBuffer.release();
    genLayerBuffer.release();
    crossBuffer.release();
    crossResult.release();
    lineScratchBuffer.release();
    for (auto& program : genPrograms)
        program.reset();
    glowProgram.reset();
    crossProgram.reset();
    linesProgram.reset();
    for (auto& program : catedralProgram)
        program.reset();
    for (auto& program : madrugadaProgram)
        program.reset();
    // Setting the name to zero is what makes the next context generate a new buffer instead of
    // using one that died with this context.
    if (lineBuffer != 0)
        context.extensions.glDeleteBuffers (1, &lineBuffer);
    lineBuffer = 0;
    quad.release (context);
}
}
