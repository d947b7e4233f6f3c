#pragma once

#include <juce_opengl/juce_opengl.h>

namespace oska::glimmora::screen
{
// The frame buffers of a compose pass that draws the slit too: each has the compose
// buffer's texture as its first colour attachment and one slit buffer's texture as its
// second, one frame buffer per side of the slit's ping-pong. The textures stay their
// owners'. Render thread, with the context current.
class ComposeTargets
{
public:
    ComposeTargets() = default;
    ~ComposeTargets() = default;

    // False (and nothing made) when the context draws into fewer than two buffers at
    // once or a frame buffer is not complete: the slit then keeps its own pass.
    bool create (juce::OpenGLContext& context, juce::uint32 composite, juce::uint32 slit0, juce::uint32 slit1);
    void release (juce::OpenGLContext& context);
    bool exists() const noexcept { return frameBuffers[0] != 0; }

    // The frame buffer that writes slit buffer `side` (0 or 1).
    juce::uint32 frameBuffer (int side) const noexcept { return frameBuffers[side & 1]; }

private:
    juce::uint32 frameBuffers[2] = {};

    JUCE_DECLARE_NON_COPYABLE (ComposeTargets)
};
}
