#pragma once

#include "glimmora/generators/Drive.h"

#include <cstdint>
#include <vector>

namespace oska::glimmora
{
// Three octaves of 3D value noise, 0..1.
float vfbm (float x, float y, float z) noexcept;

namespace screen
{
// What the two line fields read of the knobs, the GROW clock and the frame.
struct FieldInput
{
    float density = 0.0f, motion = 0.0f, detail = 0.0f;
    float lifeEnvelope = 1.0f;
    float clock = 0.0f;
    float seed = 0.0f;
    Drive drive;
    std::int32_t tearSeed = 0;
    float earLevel[8] = {};
};

// STRANDS and LEDGES: each empties `out` (keeping its storage) and fills it with line
// vertices, five floats a vertex.
void strandsLines (std::vector<float>& out, const FieldInput& in);
void ledgesLines (std::vector<float>& out, const FieldInput& in);

// The most floats either field can write in one frame.
constexpr std::size_t kMostFieldFloats = 16u * 54u * 40u * 3u * 10u;
}
}
