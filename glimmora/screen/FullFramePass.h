#pragma once

#include <juce_opengl/juce_opengl.h>

#include <initializer_list>

namespace oska::glimmora::screen
{
// The one way every shader pass of the picture view draws: the four-corner quad
// through the full-frame vertex shader into a 1280 x 720 target, the target's binding
// saved and restored around it. Render thread, with the context current.
class FullFramePass
{
public:
    struct Input
    {
        const char* sampler;
        juce::uint32 texture;
        // A 1280 x 720 picture that this pass reads only at its texel centres: there the
        // nearest texel is what linear filtering gives, for a quarter of the reads. The
        // texture is back to linear filtering when the pass ends.
        bool atTexelCentres = false;
    };

    // Makes the quad's vertex buffer.
    void create (juce::OpenGLContext& context);
    // Deletes it (the context still current).
    void release (juce::OpenGLContext& context);
    bool exists() const noexcept { return quadBuffer != 0; }

    // Binds target (when it exists), sets the 1280 x 720 viewport, uses the program and
    // binds the inputs to units 0, 1, 2 ... in order. Returns the binding to restore.
    juce::int32 begin (juce::OpenGLContext& context, juce::OpenGLFrameBuffer* target,
                           juce::OpenGLShaderProgram& program, std::initializer_list<Input> inputs);
    // Draws the quad with the program in use, then restores what begin bound.
    void end (juce::OpenGLContext& context, juce::OpenGLFrameBuffer* target,
              juce::OpenGLShaderProgram& program, juce::int32 saved);

    // The same, putting back the linear filtering of the inputs begin was given.
    void end (juce::OpenGLContext& context, juce::OpenGLFrameBuffer* target,
              juce::OpenGLShaderProgram& program, juce::int32 saved, std::initializer_list<Input> inputs);

    // begin, set (the program's uniforms), end.
    template <typename SetUniforms>
    void run (juce::OpenGLContext& context, juce::OpenGLFrameBuffer* target, juce::OpenGLShaderProgram& program,
              std::initializer_list<Input> inputs, SetUniforms&& set)
    {
        const auto saved = begin (context, target, program, inputs);
        set (program);
        end (context, target, program, saved, inputs);
    }

    // Draws the quad with the program in use into whatever is bound, in the viewport set.
    void drawQuad (juce::OpenGLContext& context, juce::OpenGLShaderProgram& program);

private:
    juce::uint32 quadBuffer = 0;
};

// Sets a uniform by name when the program has it (a name the compiler dropped is no error).
void setUniform (juce::OpenGLShaderProgram& program, const char* name, float v);
void setUniform (juce::OpenGLShaderProgram& program, const char* name, float x, float y);
void setUniform (juce::OpenGLShaderProgram& program, const char* name, float x, float y, float z);
void setUniform (juce::OpenGLShaderProgram& program, const char* name, float x, float y, float z, float w);
void setUniform (juce::OpenGLShaderProgram& program, const char* name, juce::Colour colour);
}
