/*
 * Makes and frees two frame buffers that share their first colour texture and differ in the
 * second, so one draw fills both. create ends with both complete or with neither kept, and leaves
 * the caller's frame buffer bound.
 */
#include "glimmora/screen/ComposeTargets.h"

namespace oska::glimmora::screen
{
using namespace juce::gl;

bool ComposeTargets::create (juce::OpenGLContext& context, juce::uint32 composite, juce::uint32 slit0, juce::uint32 slit1)
{
    // A second create would otherwise lose the old names without deleting them.
    release (context);
    GLint most = 0;
    glGetIntegerv (GL_MAX_DRAW_BUFFERS, &most);
    if (most < 2 || composite == 0 || slit0 == 0 || slit1 == 0)
        return false;

    GLint saved = 0;
    glGetIntegerv (GL_FRAMEBUFFER_BINDING, &saved);
    context.extensions.glGenFramebuffers (2, frameBuffers);
    bool complete = true;
    const juce::uint32 slits[2] = { slit0, slit1 };
    for (int side = 0; side < 2; ++side)
    {
        context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, frameBuffers[side]);
        context.extensions.glFramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, composite, 0);
        context.extensions.glFramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, slits[side], 0);
        // Which buffers a program's outputs go to belongs to the frame buffer: set once.
        const GLenum both[2] = { GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1 };
        glDrawBuffers (2, both);
        complete = complete && context.extensions.glCheckFramebufferStatus (GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // Back to the caller's frame buffer, which need not be 0, and before release, since deleting a
    // bound one would bind 0.
    context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, (GLuint) saved);
    if (! complete)
        release (context);
    return complete;
}

void ComposeTargets::release (juce::OpenGLContext& context)
{
    // Both names come from one call, so the first speaks for both.
    if (frameBuffers[0] != 0)
        context.extensions.glDeleteFramebuffers (2, frameBuffers);
    frameBuffers[0] = frameBuffers[1] = 0;
}
}
