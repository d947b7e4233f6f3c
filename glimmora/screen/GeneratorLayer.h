#pragma once

#include "glimmora/door/Frame.h"
#include "glimmora/generators/Drive.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace oska::glimmora
{
// The five drive values of a frame (already scaled by REACT).
Drive driveOf (const Frame& frame) noexcept;

namespace screen
{
constexpr int kGenerators = 22;
constexpr int kWordsGenerator = 13;
constexpr int kStrands = 9, kLedges = 10;
constexpr int kFirstGrowing = 14, kLastGrowing = 21;

// A generator index taken round into 0..21, also for negative counts.
int wrapGenerator (std::int64_t g) noexcept;

// A heard value as a whole number: truncated, a value that is not a number counts as 0 and
// one far out of range is held where truncation stays defined.
std::int64_t wholeOf (float heard) noexcept;

// What the generator layer reads once a frame.
struct LayerInput
{
    float source = 0.0f;      // heard SOURCE: 0 YOURS, 1 GENERATOR, 2 BOTH
    float generator = 0.0f;   // heard GENERATOR
    float cycle = 0.0f;       // heard CYCLE
    float grow = 0.0f;        // heard GROW
    int poolSize = 0;
    std::int64_t growLife = 0;
    int frameGenerator = -1;  // the step's or SHOW's generator, -1 none
    std::int32_t nextGens = 0;
    std::int32_t cuts = 0;
    std::int32_t bar = 0;
    std::array<int, 2> envCross { -1, -1 };
    float clock = 0.0f;       // the view clock
    // What the processor's crossing request answered (asked only when CYCLE is off).
    bool crossAsked = false;
    int crossA = 0, crossB = 0;
    float crossK = 0.0f;
};

// The layer of one frame: mode 0 draws nothing; otherwise `first` alone, or `first`
// crossing into `second` by k when `crossing`.
struct LayerPlan
{
    int mode = 0;
    int first = 0;
    int second = -1;
    float k = 0.0f;
    bool crossing = false;
};

int genModeOf (float source, int poolSize, int frameGenerator) noexcept;
int layerGeneratorOf (const LayerInput& in) noexcept;
// Whether the processor's crossing request is asked for at all this frame.
bool asksCrossing (const LayerInput& in) noexcept;
LayerPlan planLayer (const LayerInput& in) noexcept;

// The mix of the environment's crossing at view clock t: 0 at t = 0, back every ~20 s.
float envCrossMix (float clock) noexcept;

// The two generators GLIMMORA_CROSS names ("SUN,GLITCH"), or -1 and -1.
std::array<int, 2> parseCross (const juce::String& text);

// The generator layer's three slots by generator, with their use stamps.
struct SlotChooser
{
    std::array<int, 3> generators { -1, -1, -1 };
    std::array<std::uint32_t, 3> stamps {};
    std::uint32_t clock = 0;

    // The slot that draws generator x: the one already holding it, else the one used
    // longest ago (whose generator becomes x: `taken` tells the caller to set its seed to 0).
    int slotFor (int x, bool* taken = nullptr) noexcept;
};
}
}
