#pragma once

#include "glimmora/door/Frame.h"
#include "glimmora/screen/FullFramePass.h"

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <atomic>
#include <memory>

namespace oska::glimmora::screen
{
// One EFX slot as heard: its type (0 OFF, 1..20 the effect program's, 21 ESTELA), AMOUNT,
// SHAPE and the ear it follows (0 NONE, 1..8 ears 1..8).
struct EffectSlot
{
    int type = 0;
    float amount = 0.5f;
    float shape = 0.5f;
    int follow = 0;

    bool runs() const noexcept { return type >= 1 && type <= 21 && amount > 0.001f; }
};

constexpr int kEffectSlots = 4;
constexpr int kTrailCopies = 10;
constexpr int kEstela = 21;

// How hard ear `follow` (1..8; 0 none) pushes a slot: its level or its hit, while it listens.
float followLevel (const Frame& frame, int follow) noexcept;
// The effect program's seed of slot 0..3: new on every step, cut and TEAR.
float effectSeed (const Frame& frame, int slot) noexcept;

// The trail's state, one per view and shared by its slots.
struct Estela
{
    int index = 0;       // which copy is the newest
    int count = 0;       // copies held, 0..10
    double timer = 0.0;  // seconds since the last copy
    bool above = false;  // the followed ear was above the drop threshold last frame
    bool ready = false;  // the ten copies are made

    // Advances the timer by dt and decides whether this frame drops a copy; when it does
    // (only while playing), the newest-copy index moves on and the count grows.
    bool drop (double dt, const EffectSlot& slot, float level, double bpm, bool playing) noexcept;
    // The copies' weights for an AMOUNT, oldest beyond count at 0.
    std::array<float, kTrailCopies> weights (float amount) const noexcept;
};

// The four-slot effect chain of one view: its programs, each slot's pair of buffers and
// ESTELA's copies. Render thread only, with the view's context current. A part that could
// not be made is never used: the slot that needs it hands the picture on as it is.
class EffectChain
{
public:
    // Builds the programs and the slots' buffers (cleared to black). False when an effect
    // program or a buffer could not be made; `why` then holds the build log when known.
    bool create (juce::OpenGLContext& context, juce::String& why);
    void release();

    // What of the chain could not be made, as the readout says it; empty when all was.
    const juce::String& fault() const noexcept { return faultText; }

    // Tests: the next create makes no buffers for this slot (0..3; -1 none), as if the
    // driver refused them. Any thread before the context is made.
    void refuseSlotBuffers (int slot) noexcept { refusedSlot.store (slot); }

    // Runs the chain over picture (when on) and returns the texture that holds the result:
    // the picture itself when the chain is off or no slot runs.
    juce::uint32 run (juce::OpenGLContext& context, FullFramePass& quad, juce::OpenGLShaderProgram& copy,
                      const Frame& frame, bool on, const std::array<EffectSlot, kEffectSlots>& slots,
                      juce::uint32 picture, juce::uint32 beforeCut, double clockPrecise, double dt);

    const Estela& trail() const noexcept { return estela; }
    int historyIndex (int slot) const noexcept { return efxIndex[slot]; }
    juce::OpenGLFrameBuffer& slotBuffer (int slot, int which) noexcept { return efxBuffers[slot][which]; }
    bool hasTrailProgram() const noexcept { return estelaProgram != nullptr; }
    // Drops the trail program, as if it had not built (tests the fall-back).
    void forgetTrailProgram() { estelaProgram.reset(); }

private:
    bool makeTrail (juce::OpenGLContext& context);
    void runEstela (juce::OpenGLContext& context, FullFramePass& quad, juce::OpenGLShaderProgram& copy, const Frame& frame,
                    const EffectSlot& slot, float level, juce::uint32 picture, juce::OpenGLFrameBuffer& write, double dt);

    // The effect program of each type 1..20 (index 0 unused); ESTELA has its own.
    std::unique_ptr<juce::OpenGLShaderProgram> efxProgram[21], estelaProgram;
    Estela estela;
    juce::OpenGLFrameBuffer efxBuffers[kEffectSlots][2];
    bool slotMade[kEffectSlots] = {};
    int efxIndex[kEffectSlots] = {};
    juce::String faultText;
    std::atomic<int> refusedSlot { -1 };
    juce::OpenGLFrameBuffer estelaBuffers[kTrailCopies];
    // Nearest filtering for a picture that the same pass also reads filtered (0 when the
    // driver has no sampler objects: the reads at texel centres are then filtered too).
    juce::uint32 nearestSampler = 0;
};
}
