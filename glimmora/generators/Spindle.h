#pragma once

#include "glimmora/generators/GrowCommon.h"

#include <cstdint>
#include <vector>

namespace oska::glimmora::grow
{
// HUSO: one to three spindles of rings along a tilted axis, their radii following the last
// 400 frames of drive (newest at the middle, oldest towards both ends), with a ruler beside
// them. The history is the sound's, not the life's: it runs on across resets.
class Spindle
{
public:
    static constexpr int kHistory = 400;

    // A new life: a seeded turn and pattern time; the history keeps its values once made.
    void reset (std::uint32_t newSeed);

    // One frame: time and turn, the history's shift (only when time runs), the flashes.
    void step (const Knobs& knobs, const Clock& clock, float dt) noexcept;

    // The spindles, then the axis and the ruler.
    void draw (const Lines& lines, const Knobs& knobs) const;

    std::vector<float> history; // kHistory drive values, index 0 the newest
    float age = 0.0f;
    float time = 0.0f;
    float flash = 0.0f;
    float snareFlash = 0.0f;
    float hats = 0.0f;
    float turn = 0.0f;
    std::uint32_t seed = 1;
};
} // namespace oska::glimmora::grow
