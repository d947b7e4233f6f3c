/*
 * Brings up an OpenGL context on a small window and draws single full-frame programs into an
 * off-screen buffer. GlRig owns the window and the context; its run hands a function to the render
 * thread and pumps messages until that function has finished. A PassDraw is made, used and
 * destroyed inside such a function, with its uniforms set before draw, and draw before read. Both
 * draw and read put back the frame buffer binding they found.
 */
#include "PassRig.h"

#include "common/MessagePump.h"

#include <cstdlib>

namespace oska::test::passes
{
using namespace juce::gl;
using ::oska::testing::pumpUntil;

// Tells only that the variable is set; whether a context really comes up is answered by
// GlRig::isRunning.
bool haveDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

const char* fullFrameVertex()
{
    return R"(#version 120
attribute vec2 position;
varying vec2 uv;
void main()
{
    uv = position * 0.5 + 0.5;
    gl_Position = vec4 (position, 0.0, 1.0);
}
)";
}

GlRig::GlRig()
{
    // The software renderer takes a thread a core by default; these few pictures need no more
    // than four, and the tests running beside them (sound, films) keep the rest.
    setenv ("LP_NUM_THREADS", "4", 0);
    component.setBounds (20, 20, 160, 90);
    component.addToDesktop (0);
    component.setVisible (true);
    // Set before attachTo, so that the callback for the new context reaches this object and sets
    // created.
    context.setRenderer (this);
    context.setComponentPaintingEnabled (false);
    context.setContinuousRepainting (false);
    context.attachTo (component);
    // Gives up after the time limit; created then stays false and isRunning reports it.
    pumpUntil ([this] { return created.load(); }, ::oska::testing::kPatienceMs);
}

GlRig::~GlRig()
{
    // Detached first, while the component and the renderer callbacks still exist.
    context.detach();
    component.removeFromDesktop();
}

bool GlRig::run (std::function<void (juce::OpenGLContext&)> fn, int milliseconds)
{
    // Shared with the queued function, so the flag still exists if that function ends after the
    // wait has timed out.
    auto done = std::make_shared<std::atomic<bool>> (false);
    context.executeOnGLThread ([fn, done] (juce::OpenGLContext& c)
    {
        fn (c);
        done->store (true);
    }, false);
    return pumpUntil ([done] { return done->load(); }, milliseconds);
}

PassDraw::PassDraw (juce::OpenGLContext& c, const char* fragment) : context (c)
{
    auto p = std::make_unique<juce::OpenGLShaderProgram> (context);
    // Stops at the first step that fails, so why holds that step's message and program stays null.
    if (! p->addVertexShader (fullFrameVertex()) || ! p->addFragmentShader (fragment) || ! p->link())
        why = p->getLastError();
    else
        program = std::move (p);
    target.initialise (context, kWidth, kHeight);

    // In strip order: bottom left, bottom right, top left, top right, which makes two triangles
    // covering the frame.
    static const float corners[8] = { -1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f };
    glGenBuffers (1, &quad);
    glBindBuffer (GL_ARRAY_BUFFER, quad);
    glBufferData (GL_ARRAY_BUFFER, sizeof (corners), corners, GL_STATIC_DRAW);
    glBindBuffer (GL_ARRAY_BUFFER, 0);
}

PassDraw::~PassDraw()
{
    glDeleteBuffers (1, &quad);
    target.release();
    program = nullptr;
}

void PassDraw::uniform (const char* name, float value)
{
    if (program == nullptr)
        return;
    // glUniform1f writes to the program in use, so this one has to be made current first.
    program->use();
    const auto at = glGetUniformLocation (program->getProgramID(), name);
    if (at >= 0)
        glUniform1f (at, value);
}

bool PassDraw::reads (const char* name) const
{
    return program != nullptr && glGetUniformLocation (program->getProgramID(), name) >= 0;
}

void PassDraw::draw()
{
    if (! ok())
        return;
    GLint saved = 0;
    glGetIntegerv (GL_FRAMEBUFFER_BINDING, &saved);
    target.makeCurrentRenderingTarget();
    glViewport (0, 0, kWidth, kHeight);
    // Without blending or depth test, each pixel is just what the fragment program wrote.
    glDisable (GL_BLEND);
    glDisable (GL_DEPTH_TEST);
    program->use();
    glBindBuffer (GL_ARRAY_BUFFER, quad);
    const auto position = glGetAttribLocation (program->getProgramID(), "position");
    if (position >= 0)
    {
        glEnableVertexAttribArray ((GLuint) position);
        glVertexAttribPointer ((GLuint) position, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays (GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray ((GLuint) position);
    }
    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindFramebuffer (GL_FRAMEBUFFER, (GLuint) saved);
}

juce::Image PassDraw::read()
{
    std::vector<juce::uint8> rgba ((size_t) (kWidth * kHeight * 4));
    GLint saved = 0;
    glGetIntegerv (GL_FRAMEBUFFER_BINDING, &saved);
    target.makeCurrentRenderingTarget();
    glPixelStorei (GL_PACK_ALIGNMENT, 1);
    glReadPixels (0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer (GL_FRAMEBUFFER, (GLuint) saved);

    juce::Image image (juce::Image::RGB, kWidth, kHeight, false, juce::SoftwareImageType());
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < kHeight; ++y)
    {
        // OpenGL delivers the bottom row first, so image row 0 is taken from row 719.
        const auto* row = rgba.data() + (size_t) ((kHeight - 1 - y) * kWidth * 4);
        for (int x = 0; x < kWidth; ++x)
            data.setPixelColour (x, y, juce::Colour (row[x * 4], row[x * 4 + 1], row[x * 4 + 2]));
    }
    return image;
}

bool writePng (const juce::Image& picture, const juce::File& file)
{
    // The stream would otherwise add to the end of an existing file.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (! stream.openedOk())
        return false;
    juce::PNGImageFormat png;
    return png.writeImageToStream (picture, stream);
}

juce::File pictureFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("glimmora-grow-passes");
    folder.createDirectory();
    return folder;
}
} // namespace oska::test::passes
