#pragma once

#include "glimmora/door/Frame.h"
#include "glimmora/door/LaunchOptions.h"
#include "glimmora/generators/CatedralShader.h"
#include "glimmora/generators/GrowClock.h"
#include "glimmora/screen/ComposeTargets.h"
#include "glimmora/screen/Descifre.h"
#include "glimmora/screen/EffectChain.h"
#include "glimmora/screen/FullFramePass.h"
#include "glimmora/screen/GeneratorLayer.h"
#include "glimmora/screen/GlowCells.h"
#include "glimmora/screen/ScreenMaths.h"
#include "glimmora/screen/WordPainter.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace oska::glimmora
{
class Media;
class ScreenSource;

namespace screen
{
class FrameWorker;
}

// Counts the frames that ended with another framebuffer bound than the window's.
extern std::atomic<int> windowTargetLost;

// The instrument's picture: renders the newest frame at 1280 x 720 on the view's own
// OpenGL render thread and shows it fitted in the component (the editor's page view)
// or filling it (the projector view). It reads the processor only through its
// ScreenSource; every GL object and all per-frame state belong to the render thread.
class ScreenView : public juce::Component,
                   public juce::SettableTooltipClient,
                   public juce::OpenGLRenderer,
                   public juce::Timer
{
public:
    // One clip slot: the picture (or generator) of a pool clip and its texture.
    struct Live
    {
        Live();
        ~Live();
        Live (Live&&) noexcept;
        Live& operator= (Live&&) noexcept;

        int clip = -1;
        const Media* shown = nullptr;          // compared only, never drawn from
        std::shared_ptr<const Media> media;    // keeps `shown` alive
        int frame = -2;                        // video frame in texture; -1 picture or generator; -2 none
        std::unique_ptr<juce::OpenGLTexture> texture;
        float aspect = screen::kAspect;
        int generator = -1;
        float seed = 0.0f;

        // The slot's grow models, made on its first grow drawing.
        struct Grown;
        std::unique_ptr<Grown> grown;

        // Forgets what the slot shows (the GL texture is deleted by the caller first).
        void empty() noexcept;
    };

    // Milliseconds of the latest frame, whole and per pass; measured only while a
    // listener is set (a benchmark's), with glFinish between the passes.
    struct PassTimes
    {
        double upload = 0, generators = 0, compose = 0, effects = 0, slit = 0, look = 0, finalPass = 0, film = 0, total = 0;
    };

    // Snapshots and the environment's crossing as the launch options give them.
    ScreenView (ScreenSource& source, bool page, const LaunchOptions& launch = {});
    ~ScreenView() override;

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    void timerCallback() override;

    // A program of the full-frame vertex shader and the given fragment shader; empty
    // when a shader does not compile or the program does not link (why, when wanted).
    static std::unique_ptr<juce::OpenGLShaderProgram> build (juce::OpenGLContext& context, const char* fragment,
                                                             juce::String* why = nullptr);

    // Called by a double click; the owner sets it.
    std::function<void()> onDoubleClick;

    // Whether every program and frame buffer of the context exists.
    bool isReady() const noexcept { return readyFlag.load(); }
    // Video frames and pictures decoded into the clip slots since the view was made.
    int picturesDecoded() const noexcept { return decodedCount.load(); }
    // Frames rendered since the view was made.
    int framesRendered() const noexcept { return renderedFrames.load(); }
    // The compiler's or linker's message of a program that failed, else empty.
    juce::String getBuildLog() const;
    // What of the view could not be made, as the readout says it (a part it can't do
    // without, or an effect it goes on without); empty when all was made. Any thread.
    juce::String getFaultText() const;
    // Tests: the effect chain's slot (0..3) gets no buffers when the context is made, as if
    // the driver refused them. Before the view is shown.
    void refuseEffectBuffers (int slot) noexcept { effects.refuseSlotBuffers (slot); }
    // The pool's status text and the readout line as the timer last saw them.
    juce::String getWhyText() const { return whyText; }
    juce::String getReadoutText() const { return readoutText; }

    // The GROW age and life number of the latest frame, for the editor's tick.
    float getGrowAge() const noexcept { return publishedAge.load(); }
    // The word mood that MOOD's FOLLOW chose for the text generator's phrase (message thread).
    juce::String getFollowedMood() const;
    std::int64_t getGrowLife() const noexcept { return publishedLife.load(); }

    // Benchmarks: called on the render thread after each frame with its timings. With
    // eachPass false no pass is waited for and only total is set: the time since the
    // previous frame ended, as the screen runs.
    void setPassTimer (std::function<void (const PassTimes&)> listener, bool eachPass = true);

private:
    // Tells the frame worker which video frames the slots want now and next.
    void askFrames (const Frame& frame, double ahead, double dt);
    bool upload (Live& slot, int n, double t);
    void copyInto (juce::OpenGLFrameBuffer& target, juce::uint32 texture);
    void emptySlot (Live& slot);
    juce::uint32 pictureOf (const Live& slot, juce::OpenGLFrameBuffer& generatorBuffer) const;

    // With slit, the compose pass draws the slit too (composeTargets, no effect between).
    void composePass (const Frame& frame, bool hasA, bool hasB, double ahead, bool slit);
    juce::uint32 effectPass (const Frame& frame, juce::uint32 picture, double dt);
    std::array<screen::EffectSlot, screen::kEffectSlots> effectSlots() const noexcept;
    // Whether the effect chain surely hands this frame's picture on as it is.
    bool effectsPassThrough() const noexcept;
    void slitPass (const Frame& frame, juce::uint32 picture);
    float slitAmount() const noexcept;
    void lookPass (const Frame& frame, juce::uint32 picture);
    juce::OpenGLShaderProgram& finalProgramFor (const Frame& frame) const noexcept;
    void finalPass (const Frame& frame, juce::uint32 picture, float resX, float resY);
    void snapshot (std::uint32_t now);
    void handFilm (const Frame& frame, juce::uint32 picture, const screen::Area& viewport);
    float heardRow (int row) const noexcept;
    // Message thread: the view lies under another window's full screen (kiosk mode).
    bool isUnseen() const;

    // Generators: one slot's generator into one 1280 x 720 target, every pixel opaque.
    void drawGenerator (Live& slot, juce::OpenGLFrameBuffer& target, const Frame& frame);
    void drawWords (const Frame& frame, float seed, juce::OpenGLFrameBuffer& target);
    void drawGrowing (Live& slot, juce::OpenGLFrameBuffer& target, const Frame& frame);
    void drawLines();
    void glowLines (juce::OpenGLFrameBuffer& target);
    void blackInto (juce::OpenGLFrameBuffer& target);
    void advanceGrowClock (const Frame& frame, double dt, double ahead, bool running);
    // Decides and draws the frame's generator layer: genMode, genTexture, genMutate.
    void generatorLayer (const Frame& frame);
    Live& layerSlot (int generator);

    ScreenSource& source;
    const bool page;
    juce::OpenGLContext context;

    Live liveA, liveB;
    juce::OpenGLTexture waveTexture;
    std::uint32_t waveTexels[Frame::kWavePoints] = {};

    std::unique_ptr<juce::OpenGLShaderProgram> copyProgram, slitProgram, finalProgram;
    // The final pass without the ink turn, for the frames that have none.
    std::unique_ptr<juce::OpenGLShaderProgram> plainFinalProgram;
    // The look program, one per set of parts in use (screen::shaders::lookVariant).
    std::unique_ptr<juce::OpenGLShaderProgram> lookPrograms[64];
    // The compose program, one per morph way (0: no picture B), without and with the
    // generator layer, each without and with the slit drawn in (screen::shaders::composeVariant).
    std::unique_ptr<juce::OpenGLShaderProgram> composeProgram[36];
    screen::ComposeTargets composeTargets;
    std::unique_ptr<juce::OpenGLShaderProgram> linesProgram, glowProgram, crossProgram;
    // The formula generators' programs, one per formula (the value sent as gen).
    std::unique_ptr<juce::OpenGLShaderProgram> genPrograms[11];
    // CATEDRAL's programs by the number of folds a frame runs; MADRUGADA's dry and rainy one.
    std::unique_ptr<juce::OpenGLShaderProgram> catedralProgram[grow::kCatedralVariants], madrugadaProgram[2];

    // The generator layer: three slots kept by generator, the crossing's buffers, and what
    // the compose pass takes of it this frame.
    juce::OpenGLFrameBuffer genLayerBuffer, crossBuffer, crossResult, lineScratchBuffer;
    juce::uint32 lineBuffer = 0;
    std::vector<float> lineVertices;
    screen::GlowCells glowCells;
    Live genSlots[3];
    screen::SlotChooser slotChooser;
    std::array<int, 2> envCross { -1, -1 };
    int genMode = 0;
    juce::uint32 genTexture = 0;
    float genMutate = 1.0f;

    grow::ClockState growClock;
    std::atomic<float> publishedAge { 0.0f };
    std::atomic<std::int64_t> publishedLife { 0 };

    juce::OpenGLFrameBuffer composeBuffer, slitBuffers[2], lookBuffers[2], generatorBufferA, generatorBufferB, cutBuffer;
    juce::OpenGLFrameBuffer filmBuffer;
    std::vector<std::uint8_t> filmPixels;

    int lastCuts = -1;
    float cutAge = 0.0f;
    std::uint32_t cutSeed = 1;
    float previousCutAge = 0.0f;
    std::uint32_t previousCutSeed = 1;

    screen::PaletteState palette;
    screen::ViewClock clocks;
    screen::Mutation mutation;

    screen::EffectChain effects;
    // The text generator's pictures, painted off the render thread, one texture a lane.
    WordPainter words;
    juce::OpenGLTexture wordTextures[WordPainter::kLanes];

    int slitIndex = 0, lookIndex = 0;
    screen::FullFramePass quad;
    bool ready = false;
    std::atomic<bool> readyFlag { false };

    std::unique_ptr<screen::FrameWorker> frameWorker;
    int maxTextureSide = 4096;

    // Snapshots and the readout.
    juce::String snapshotFolder;
    int snapshotEvery = 0;   // milliseconds
    int snapshotCount = 0;
    std::uint32_t lastSnapshotMs = 0;
    bool snapshotStarted = false;
    int framesSinceSnapshot = 0;
    std::vector<juce::PixelARGB> snapshotPixels;
    juce::String whyText, readoutText, faultText;
    float readoutGrid = 0.0f;
    bool unseen = false;   // message thread: rendering rests while nobody sees the view

    juce::SpinLock logLock;
    juce::String buildLog, fault;   // render thread writes, any thread reads, under logLock
    void publishFault (const juce::String& text);
    std::atomic<int> renderedFrames { 0 };
    std::atomic<int> decodedCount { 0 };

    juce::SpinLock timerLock;
    std::function<void (const PassTimes&)> passTimer;
    bool timeEachPass = true;
    double lastFrameEnd = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScreenView)
};
}
