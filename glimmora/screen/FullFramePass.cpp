/*
 * Runs a shader program over the whole picture by drawing one quad. create makes the quad's vertex
 * buffer and must come before any drawing. A pass is then begin, the caller's own uniforms, and
 * end, which draws and puts back the frame buffer that begin returned. Both calls need the same
 * target, and the same inputs in the same order when some are read at texel centres.
 */
#include "glimmora/screen/FullFramePass.h"
#include "glimmora/screen/ScreenMaths.h"

namespace oska::glimmora::screen
{
using namespace juce::gl;

void FullFramePass::create (juce::OpenGLContext& context)
{
    // Two floats per corner, in strip order: bottom left, bottom right, top left, top right. Four
    // points thus make two triangles that cover clip space.
    static constexpr GLfloat corners[8] = { -1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f };
    // Frees an earlier buffer first, so create can be called again.
    release (context);
    context.extensions.glGenBuffers (1, &quadBuffer);
    context.extensions.glBindBuffer (GL_ARRAY_BUFFER, quadBuffer);
    context.extensions.glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) sizeof (corners), corners, GL_STATIC_DRAW);
    context.extensions.glBindBuffer (GL_ARRAY_BUFFER, 0);
}

void FullFramePass::release (juce::OpenGLContext& context)
{
    if (quadBuffer != 0)
        context.extensions.glDeleteBuffers (1, &quadBuffer);
    quadBuffer = 0;
}

GLint FullFramePass::begin (juce::OpenGLContext& context, juce::OpenGLFrameBuffer* target,
                            juce::OpenGLShaderProgram& program, std::initializer_list<Input> inputs)
{
    GLint saved = 0;
    // Without a usable target the pass draws into whatever is bound now; saved stays 0 and end
    // leaves the binding alone.
    if (target != nullptr && target->getFrameBufferID() != 0)
    {
        glGetIntegerv (GL_FRAMEBUFFER_BINDING, &saved);
        context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, target->getFrameBufferID());
    }
    // The viewport is not put back by end, so later drawing at another size must set its own.
    glViewport (0, 0, kWidth, kHeight);
    // Must come before the samplers are set, since glUniform1i writes to the program in use.
    program.use();
    GLint unit = 0;
    for (const auto& input : inputs)
    {
        context.extensions.glActiveTexture ((GLenum) (GL_TEXTURE0 + unit));
        glBindTexture (GL_TEXTURE_2D, input.texture);
        if (input.atTexelCentres)
        {
            // Filtering belongs to the texture, not to the unit, so it lasts beyond this pass
            // until it is set again.
            glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        const auto location = context.extensions.glGetUniformLocation (program.getProgramID(), input.sampler);
        // A sampler the program lacks is skipped but still uses up its unit, so units always match
        // places in the list: the third input is on unit 2.
        if (location >= 0)
            context.extensions.glUniform1i (location, unit);
        ++unit;
    }
    context.extensions.glActiveTexture (GL_TEXTURE0);
    return saved;
}

void FullFramePass::end (juce::OpenGLContext& context, juce::OpenGLFrameBuffer* target,
                         juce::OpenGLShaderProgram& program, GLint saved)
{
    drawQuad (context, program);
    if (target != nullptr && target->getFrameBufferID() != 0)
        context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, (GLuint) saved);
}

void FullFramePass::end (juce::OpenGLContext& context, juce::OpenGLFrameBuffer* target,
                         juce::OpenGLShaderProgram& program, GLint saved, std::initializer_list<Input> inputs)
{
    // The draw comes first, as it needs the nearest filtering that the loop below undoes.
    end (context, target, program, saved);
    GLint unit = 0;
    for (const auto& input : inputs)
    {
        if (input.atTexelCentres)
        {
            context.extensions.glActiveTexture ((GLenum) (GL_TEXTURE0 + unit));
            // Bound again because glTexParameteri acts on the active unit's texture. Filtering
            // becomes linear whatever it was before begin.
            glBindTexture (GL_TEXTURE_2D, input.texture);
            glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        ++unit;
    }
    context.extensions.glActiveTexture (GL_TEXTURE0);
}

void FullFramePass::drawQuad (juce::OpenGLContext& context, juce::OpenGLShaderProgram& program)
{
    // glVertexAttribPointer takes its data from the buffer bound here, which makes the null
    // pointer an offset of 0.
    context.extensions.glBindBuffer (GL_ARRAY_BUFFER, quadBuffer);
    const auto position = context.extensions.glGetAttribLocation (program.getProgramID(), "position");
    // A program without a position attribute draws nothing.
    if (position >= 0)
    {
        context.extensions.glEnableVertexAttribArray ((GLuint) position);
        context.extensions.glVertexAttribPointer ((GLuint) position, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays (GL_TRIANGLE_STRIP, 0, 4);
        context.extensions.glDisableVertexAttribArray ((GLuint) position);
    }
    context.extensions.glBindBuffer (GL_ARRAY_BUFFER, 0);
}

namespace
{
// Gives -1 for a name the program does not have; the setters then send nothing, so one set of
// values can go to programs that use only some of them.
GLint locate (juce::OpenGLShaderProgram& program, const char* name)
{
    return juce::gl::glGetUniformLocation (program.getProgramID(), name);
}
}

void setUniform (juce::OpenGLShaderProgram& program, const char* name, float v)
{
    if (const auto at = locate (program, name); at >= 0)
        glUniform1f (at, v);
}

void setUniform (juce::OpenGLShaderProgram& program, const char* name, float x, float y)
{
    if (const auto at = locate (program, name); at >= 0)
        glUniform2f (at, x, y);
}

void setUniform (juce::OpenGLShaderProgram& program, const char* name, float x, float y, float z)
{
    if (const auto at = locate (program, name); at >= 0)
        glUniform3f (at, x, y, z);
}

void setUniform (juce::OpenGLShaderProgram& program, const char* name, float x, float y, float z, float w)
{
    if (const auto at = locate (program, name); at >= 0)
        glUniform4f (at, x, y, z, w);
}

// Scales 0..255 to 0..1, so 51 becomes 0.2. Alpha is not sent.
void setUniform (juce::OpenGLShaderProgram& program, const char* name, juce::Colour colour)
{
    setUniform (program, name, (float) colour.getRed() / 255.0f, (float) colour.getGreen() / 255.0f,
                (float) colour.getBlue() / 255.0f);
}
}
