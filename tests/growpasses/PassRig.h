#pragma once

#include "common/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// An OpenGL context of its own on a small window, for drawing one full-frame program into a
// 1280 x 720 frame buffer and reading its pixels back.
namespace oska::test::passes
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// True when the tests can open windows with OpenGL (a display is there).
bool haveDisplay();

// The full-frame quad's vertex shader that every picture pass is linked with.
const char* fullFrameVertex();

class GlRig : private juce::OpenGLRenderer
{
public:
    GlRig();
    ~GlRig() override;

    bool isRunning() const { return created.load(); }

    // Runs fn on the render thread with the context current; false when it did not run in time.
    bool run (std::function<void (juce::OpenGLContext&)> fn, int milliseconds = ::oska::testing::kPatienceMs);

private:
    void newOpenGLContextCreated() override { created.store (true); }
    void renderOpenGL() override {}
    void openGLContextClosing() override {}

    // Opaque, so it paints every pixel: black until the context draws.
    struct Canvas : juce::Component
    {
        Canvas() { setOpaque (true); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };
    Canvas component;
    juce::OpenGLContext context;
    std::atomic<bool> created { false };
};

// One program over the quad into a 1280 x 720 target. Render thread, context current.
class PassDraw
{
public:
    PassDraw (juce::OpenGLContext& context, const char* fragment);
    ~PassDraw();

    // Empty when the program did not compile or link; why holds the compiler's words.
    bool ok() const { return program != nullptr && target.isValid(); }
    juce::String why;

    void uniform (const char* name, float value);
    // True when the linked program reads the uniform (one it never uses is dropped by the compiler).
    bool reads (const char* name) const;
    void draw();
    // The target's pixels, top row first, as an image.
    juce::Image read();

private:
    juce::OpenGLContext& context;
    std::unique_ptr<juce::OpenGLShaderProgram> program;
    juce::OpenGLFrameBuffer target;
    juce::uint32 quad = 0;
};

bool writePng (const juce::Image& picture, const juce::File& file);

// The folder the pictures of a test run go to, for looking at them.
juce::File pictureFolder();
} // namespace oska::test::passes
