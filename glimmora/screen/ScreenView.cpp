#include "glimmora/screen/ScreenView.h"

#include "glimmora/engine/ScreenSource.h"
#include "glimmora/generators/CatedralShader.h"
#include "glimmora/generators/MadrugadaShader.h"
#include "glimmora/media/FrameDecoder.h"
#include "glimmora/media/Media.h"
#include "glimmora/screen/LineFields.h"
#include "glimmora/screen/ScreenViewGrown.h"
#include "glimmora/screen/Shaders.h"

#include <algorithm>
#include <cstdlib>

namespace oska::glimmora
{
using namespace juce::gl;

std::atomic<int> windowTargetLost { 0 };

ScreenView::Live::Live() : texture (std::make_unique<juce::OpenGLTexture>()) {}
ScreenView::Live::~Live() = default;
ScreenView::Live::Live (Live&&) noexcept = default;
ScreenView::Live& ScreenView::Live::operator= (Live&&) noexcept = default;

void ScreenView::Live::empty() noexcept
{
    clip = -1;
    shown = nullptr;
    media.reset();
    frame = -2;
}

ScreenView::ScreenView (ScreenSource& s, bool isPage)
    : source (s), page (isPage)
{
    snapshotFolder = juce::SystemStats::getEnvironmentVariable ("GLIMMORA_SNAPSHOTS", {});
    {
        const char* text = std::getenv ("GLIMMORA_SNAP_MS");
        snapshotEvery = screen::snapshotInterval (text != nullptr, text != nullptr ? juce::String::fromUTF8 (text) : juce::String());
    }
    envCross = screen::parseCross (juce::SystemStats::getEnvironmentVariable ("GLIMMORA_CROSS", {}));
    // Room for the busiest line generator, so that no frame has to grow it.
    lineVertices.reserve (std::max<std::size_t> (screen::kMostFieldFloats, 2u << 20));
    setOpaque (true);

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
    stopTimer();
    // Ends the render thread, which closes the context's objects on its way out.
    context.detach();
}

void ScreenView::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}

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
    const juce::SpinLock::ScopedLockType hold (logLock);
    return buildLog;
}

void ScreenView::setPassTimer (std::function<void (const PassTimes&)> listener)
{
    const juce::SpinLock::ScopedLockType hold (timerLock);
    passTimer = std::move (listener);
}

void ScreenView::newOpenGLContextCreated()
{
    // Asked for before the context existed too; a native context only takes it from here.
    context.setSwapInterval (1);

    juce::String log;
    const auto make = [this, &log] (std::unique_ptr<juce::OpenGLShaderProgram>& program, const char* fragment, const char* name)
    {
        program.reset();
        juce::String why;
        program = build (context, fragment, &why);
        if (program == nullptr && log.isEmpty())
            log = juce::String (name) + ": " + why;
    };

    // In the order the passes' programs depend on nothing but the vertex shader; the
    // generator, effect and crossing programs take their places before compose.
    make (copyProgram, screen::shaders::copyFragment(), "copy");
    for (int way = 0; way < 9; ++way)
        make (composeProgram[way], screen::shaders::composeFragment (way).toRawUTF8(), "compose");
    {
        juce::String why;
        if (! effects.create (context, why) && log.isEmpty())
            log = "effects: " + why;
    }
    make (slitProgram, screen::shaders::slitFragment(), "slit");
    make (lookProgram, screen::shaders::lookFragment(), "look");
    make (finalProgram, screen::shaders::finalFragment(), "final");
    static_assert (sizeof (genPrograms) / sizeof (genPrograms[0]) == (size_t) screen::shaders::kFormulas);
    for (int f = 0; f < screen::shaders::kFormulas; ++f)
        make (genPrograms[f], screen::shaders::generatorFragment (f).toRawUTF8(), "generators");
    make (glowProgram, screen::shaders::glowFragment(), "glow");
    make (crossProgram, screen::shaders::crossFragment(), "crossing");
    make (catedralProgram, grow::catedralFragment(), "CATEDRAL");
    make (madrugadaProgram, grow::madrugadaFragment(), "MADRUGADA");
    {
        linesProgram = std::make_unique<juce::OpenGLShaderProgram> (context);
        if (! (linesProgram->addVertexShader (screen::shaders::linesVertex())
               && linesProgram->addFragmentShader (screen::shaders::linesFragment())
               && linesProgram->link()))
        {
            if (log.isEmpty())
                log = "lines: " + linesProgram->getLastError();
            linesProgram.reset();
        }
    }
    if (lineBuffer == 0)
        context.extensions.glGenBuffers (1, &lineBuffer);
    quad.create (context);

    {
        const juce::SpinLock::ScopedLockType hold (logLock);
        buildLog = log;
    }

    bool made = true;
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

    GLint maxSide = 0;
    glGetIntegerv (GL_MAX_TEXTURE_SIZE, &maxSide);
    maxTextureSide = maxSide > 0 ? (int) maxSide : 2048;
    if (frameDecoder == nullptr)
        frameDecoder = media::makeFrameDecoder();

    bool composed = true;
    for (auto& program : composeProgram)
        composed = composed && program != nullptr;
    bool generated = true;
    for (auto& program : genPrograms)
        generated = generated && program != nullptr;
    ready = made && copyProgram != nullptr && composed && slitProgram != nullptr
         && lookProgram != nullptr && finalProgram != nullptr && quad.exists()
         && generated && glowProgram != nullptr && crossProgram != nullptr
         && linesProgram != nullptr && lineBuffer != 0
         && catedralProgram != nullptr && madrugadaProgram != nullptr;
    readyFlag.store (ready);
    clocks.lastMs = juce::Time::getMillisecondCounter();
}

void ScreenView::emptySlot (Live& slot)
{
    if (slot.texture != nullptr)
        slot.texture->release();
    slot.empty();
}

void ScreenView::openGLContextClosing()
{
    ready = false;
    readyFlag.store (false);
    emptySlot (liveA);
    emptySlot (liveB);
    waveTexture.release();
    filmBuffer.release();
    composeBuffer.release();
    effects.release();
    wordTexture.release();
    for (auto& b : slitBuffers)
        b.release();
    for (auto& b : lookBuffers)
        b.release();
    copyProgram.reset();
    for (auto& program : composeProgram)
        program.reset();
    slitProgram.reset();
    lookProgram.reset();
    finalProgram.reset();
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
    catedralProgram.reset();
    madrugadaProgram.reset();
    if (lineBuffer != 0)
        context.extensions.glDeleteBuffers (1, &lineBuffer);
    lineBuffer = 0;
    quad.release (context);
}
}
