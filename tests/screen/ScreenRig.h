#pragma once

#include "common/MessagePump.h"
#include "glimmora/door/ScreenSource.h"
#include "glimmora/media/Media.h"
#include "glimmora/screen/FullFramePass.h"
#include "glimmora/screen/ScreenView.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace screentest
{
// Runs the message loop of this (the message) thread until done() or the time is up.
using ::oska::testing::pumpUntil;
void pump (int milliseconds);

// True when tests can open windows with OpenGL (a display is there).
bool haveDisplay();

// A picture source the test controls: one frame, the heard rows (catalogue defaults
// at first), the pool's media and an optional recorder.
class FakeSource : public oska::glimmora::ScreenSource
{
public:
    FakeSource();

    void copyFrame (oska::glimmora::Frame& out) const noexcept override;
    float heard (int row) const noexcept override;
    std::shared_ptr<const oska::glimmora::Media> media (int slot) const noexcept override;
    int poolSize() const noexcept override;
    juce::String poolWhy() const override;
    const oska::glimmora::FilmHandOff* filmRecorder() const override { return film; }

    void setFrame (const oska::glimmora::Frame& frame);
    oska::glimmora::Frame getFrame() const;
    void setHeard (int row, float value);
    void setMedia (std::vector<std::shared_ptr<const oska::glimmora::Media>> media);
    void setWhy (const juce::String& text);

    const oska::glimmora::FilmHandOff* film = nullptr;

private:
    mutable juce::SpinLock lock;
    oska::glimmora::Frame frame;
    std::array<std::atomic<float>, 317> rows;
    std::vector<std::shared_ptr<const oska::glimmora::Media>> pool;
    juce::String why;
};

// A playing frame that shows clip 0 alone.
oska::glimmora::Frame playingFrame (int clip = 0);

// Media records made in memory.
std::shared_ptr<const oska::glimmora::Media> pictureMedia (const juce::Image& picture, const juce::String& name = "pic");
std::shared_ptr<const oska::glimmora::Media> videoMedia (const std::vector<juce::Image>& frames, double fps, const juce::String& name = "video");
std::shared_ptr<const oska::glimmora::Media> generatorMedia (const juce::String& name);

// A picture of one colour, with an optional square of another in its top-left corner.
juce::Image flatPicture (int width, int height, juce::Colour colour);
juce::Image markedPicture (int width, int height, juce::Colour colour, juce::Colour corner);

// A window on the desktop that holds one component.
class Window
{
public:
    Window (juce::Component& content, int width, int height);
    ~Window();

private:
    juce::Component& content;
};

// An OpenGL context of its own for running single passes and reading their pixels.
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
    std::unique_ptr<Window> window;
    juce::OpenGLContext context;
    std::atomic<bool> created { false };
};

// Page views on a fake source whose pictures are plain (no distortion, looks, grain or
// camera moves unless a test asks), each view with a snapshot folder of its own and a
// snapshot every 20 ms. With OSKA_PICTURES set, the pictures a test names are kept there.
class SnapshotViewTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new view, a page view or the projector's, with a folder of its own unless
    // folderPerView is off (a view takes at most 60 snapshots).
    void start (bool page = true);
    // Lets the view render that many more frames.
    void settle (int frames = 4);
    // The next snapshot after a few frames; kept as keepAs.png under OSKA_PICTURES.
    juce::Image nextSnapshot (const juce::String& keepAs = {});
    int countSnapshots() const;

    // What each new view is made with: its snapshot folder (set by start), a snapshot every 20 ms.
    oska::glimmora::LaunchOptions launch;
    // When above 0, a new view is started after that many snapshots of one.
    int picturesPerView = 0;
    // Called with each new view before it is shown (and its context made).
    std::function<void (oska::glimmora::ScreenView&)> beforeShowing;
    // Off: every view of a test writes into base.
    bool folderPerView = true;
    juce::File base, folder;
    int views = 0, pictures = 0;
    FakeSource source;
    std::unique_ptr<oska::glimmora::ScreenView> view;
    std::unique_ptr<Window> window;
};

// Tests that run single passes on a context of their own: skipped without a display.
class GlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! haveDisplay())
            GTEST_SKIP() << "no display";
        rig = std::make_unique<GlRig>();
        ASSERT_TRUE (rig->isRunning()) << "the OpenGL context did not start";
    }

    void TearDown() override { rig = nullptr; }

    std::unique_ptr<GlRig> rig;
};

// The folder of one test, made empty.
juce::File freshFolder (const juce::String& name);

// Mean colour (0..1 per channel) of a rectangle of an image.
std::array<float, 3> meanColour (const juce::Image& image, juce::Rectangle<int> area);

// One full-size frame buffer holding a picture, copied in through a texture.
struct Held
{
    juce::OpenGLFrameBuffer buffer;
    juce::OpenGLTexture texture;

    void make (juce::OpenGLContext& c, oska::glimmora::screen::FullFramePass& quad, juce::OpenGLShaderProgram& copy,
               const juce::Image& image)
    {
        texture.loadImage (image);
        buffer.initialise (c, oska::glimmora::screen::kWidth, oska::glimmora::screen::kHeight);
        quad.run (c, &buffer, copy, { { "img", texture.getTextureID() } }, [] (juce::OpenGLShaderProgram&) {});
    }
    void release() { texture.release(); buffer.release(); }
};
}
