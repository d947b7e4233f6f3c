#pragma once

#include "glimmora/door/Frame.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

// The picture view's arithmetic that needs no OpenGL: viewports, clocks, reaction
// scaling, cut seeds, video frame indices, the palette turns, MUTATE and DRIFT, the
// readout line. Kept apart so that each rule can be checked on its own.
namespace oska::glimmora::screen
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kAspect = 1.7777778f;

// A rectangle in window pixels.
struct Area
{
    int x = 0, y = 0, w = 0, h = 0;
};

// The final pass's viewport in OpenGL's window coordinates (origin bottom left):
// fitted inside the window on the page view, filling and cropped on the projector.
Area finalViewport (int width, int height, bool page) noexcept;

// The rectangle that the picture occupies in component coordinates (origin top left),
// cut to the component's bounds.
juce::Rectangle<int> pictureArea (int width, int height, bool page) noexcept;

// Seconds between two readings of the 32-bit millisecond counter, at most 0.1.
double frameInterval (std::uint32_t now, std::uint32_t last) noexcept;

// The view's clocks: they advance by the frame interval only while the transport
// plays and QUIETO is off, so a stopped instrument freezes every moving picture.
struct ViewClock
{
    float clock = 0.0f;          // seconds
    double clockPrecise = 0.0;   // the same, double precision
    std::uint32_t lastMs = 0;    // millisecond counter at the previous frame

    struct Step
    {
        double dt = 0.0;         // seconds since the previous frame, at most 0.1
        double ahead = 0.0;      // 0..0.1 s: how far the moment of display lies past the frame's stamp
        bool running = false;
    };

    // One frame at millisecond counter nowMs and high-resolution time nowHiResMs.
    Step advance (std::uint32_t nowMs, double nowHiResMs, const Frame& frame) noexcept;
};

// Scales the frame's reaction envelopes (capped at 1.6) and the ears' levels (capped
// at 1) by REACT, itself clamped to 0..2. Values that are not numbers count as 0.
void scaleReactions (Frame& frame, float react) noexcept;

// A slot seed as the whole number the generators take it as: toward zero, limited to
// +-2e9 first (a pool entry's number may give any size), 0 when it is no number; then
// as the 32-bit unsigned number the hashes use.
std::uint32_t wholeSeed (float seed) noexcept;

// The seed of a new cut.
std::uint32_t cutSeedOf (int cuts) noexcept;

// The video frame shown at clip time t of a video of the given length, rate and frame
// count: the time wraps into the clip, also backwards. -1 when there is no frame.
int videoFrameIndex (double t, double seconds, double fps, int frameCount) noexcept;

// A pool generator entry's generator (index into the generator names; 0 when no name
// matches) and slot seed, from the entry's name.
struct GeneratorEntry
{
    int generator = 0;
    float seed = 0.0f;
};
GeneratorEntry parseGeneratorEntry (const juce::String& name);

// The 256 grey texels (ARGB) of the frame's waveform.
void waveTexels (const Frame& frame, std::uint32_t* texels) noexcept;

// The scale that makes a picture of this aspect cover the 16:9 frame.
std::array<float, 2> coverScale (float aspect) noexcept;

// The palette a view shows and its crossfade.
struct PaletteState
{
    int palette = -1;
    std::int64_t period = -1;
    float fade = 1.0f;
    juce::Colour from[4];
    juce::Colour colours[4];
};

// One frame of the palette choice: knob PALETTE, turns PALETTE TURNS, mood COLOR MOOD
// (each as heard, truncated).
void turnPalette (PaletteState& state, int knob, int turns, int mood, const Frame& frame,
                  bool running, double ahead, double dt);

// The framing that the last hit left (MUTATE).
struct Mutation
{
    float scale[2] = { 1.0f, 1.0f };
    float turn = 0.0f;
    float shift[2] = { 0.0f, 0.0f };
    float split = 0.0f;
    float negative = 0.0f;
    float lastEarPeak = 0.0f;
    std::uint32_t mutations = 0;

    void plain() noexcept;
};

// MUTATE's hash of draw `mutations` at offset c, 0..1.
float mutationHash (std::uint32_t mutations, std::uint32_t c) noexcept;

// One frame of MUTATE amount x; the frame's ear levels already scaled by REACT.
void mutate (Mutation& state, float amount, const Frame& frame, bool running) noexcept;

// DRIFT's hash, 0 <= G < 1.
float driftHash (std::uint32_t s, std::uint32_t c) noexcept;

// The slow camera of one picture: (pan x, pan y, push, turn).
std::array<float, 4> driftCamera (float drift, bool drawsGenerator, std::uint32_t cutSeed, float cutAge) noexcept;

// The transport line painted over the picture while BEAM shows its GRID.
juce::String readoutLine (const Frame& frame);

// The snapshot interval from GLIMMORA_SNAP_MS's text (unset: 500 ms); at least 20 ms.
int snapshotInterval (bool isSet, const juce::String& text) noexcept;
}
