/*
 * Builds two animated line pictures as lists of coloured vertex pairs. Both field functions clear
 * the caller's vector, make their inputs finite and in range, bend their lines with the noise of
 * vfbm and append each segment through push. No state is kept between calls: movement comes from
 * the clock alone, and the same input gives the same lines.
 */
#include "glimmora/screen/LineFields.h"

#include "glimmora/generators/GrowCommon.h"
#include "glimmora/screen/ScreenMaths.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora
{
namespace
{
float lattice (std::int32_t i, std::int32_t j, std::int32_t l) noexcept
{
    // Unsigned arithmetic lets the products wrap, where signed overflow would be undefined. The
    // shifted half has 16 bits and the masked one 24, so the quotient stays within 0 to 1.
    std::uint32_t h = (std::uint32_t) i * 374761393u + (std::uint32_t) j * 668265263u + (std::uint32_t) l * 2147483647u;
    h ^= h >> 13;
    h *= 1274126177u;
    return (float) ((h & 0xFFFFFFu) ^ (h >> 16)) / 16777215.0f;
}

float smoothed (float f) noexcept
{
    // The slope is zero at 0 and at 1, so the noise passes from cell to cell without a crease.
    return f * f * (3.0f - 2.0f * f);
}

// The lattice cell index of a coordinate's floor, defined for any finite coordinate.
std::int32_t cellOf (float floored) noexcept
{
    // The limit stays below the largest 32-bit value so that noise3 can still add 1 to the index.
    return (std::int32_t) std::clamp (floored, -2.0e9f, 2.0e9f);
}

// Blends the eight lattice values around the point, along x, then y, then z. Being a blend of
// values from 0 to 1, the result stays in that range.
float noise3 (float x, float y, float z) noexcept
{
    if (! std::isfinite (x) || ! std::isfinite (y) || ! std::isfinite (z))
        return 0.0f;
    const float fx0 = std::floor (x), fy0 = std::floor (y), fz0 = std::floor (z);
    const auto ix = cellOf (fx0), iy = cellOf (fy0), iz = cellOf (fz0);
    const float fx = smoothed (x - fx0), fy = smoothed (y - fy0), fz = smoothed (z - fz0);
    const auto mix = [] (float a, float b, float t) { return a + (b - a) * t; };
    const auto plane = [&] (std::int32_t l)
    {
        const float a = mix (lattice (ix, iy, l), lattice (ix + 1, iy, l), fx);
        const float b = mix (lattice (ix, iy + 1, l), lattice (ix + 1, iy + 1, l), fx);
        return mix (a, b, fy);
    };
    return mix (plane (iz), plane (iz + 1), fz);
}

float hashOf (std::uint32_t seed, std::uint32_t index, std::uint32_t salt) noexcept
{
    return grow::hash01 (seed, index, grow::kHashK1, salt);
}

void push (std::vector<float>& out, float x0, float y0, float x1, float y1, float r, float g, float b)
{
    // Ten floats make a segment: position and colour for each end, with the same colour at both.
    // GlowCells::cover reads line vertices in this layout.
    const float v[10] = { grow::Lines::clipX (x0), grow::Lines::clipY (y0), r, g, b,
                          grow::Lines::clipX (x1), grow::Lines::clipY (y1), r, g, b };
    out.insert (out.end(), v, v + 10);
}

float sane01 (float v) noexcept
{
    return std::isfinite (v) ? std::clamp (v, 0.0f, 1.0f) : 0.0f;
}
}

float vfbm (float x, float y, float z) noexcept
{
    const float s1 = 2.03f, s2 = 2.03f * 2.03f;
    const float z1 = 1.7f, z2 = 1.7f * 1.7f;
    // The weights add up to 0.875, so the division brings the sum back to 0 to 1.
    return (0.5f * noise3 (x, y, z) + 0.25f * noise3 (s1 * x, s1 * y, z1 * z)
            + 0.125f * noise3 (s2 * x, s2 * y, z2 * z)) / 0.875f;
}

namespace screen
{
// Draws 16 strands of short hairs, each hair walked step by step through the noise field. The seed
// moves the strands and the torn band; the draws of a single hair depend only on its strand and
// its own number, so they hold still from frame to frame.
void strandsLines (std::vector<float>& out, const FieldInput& in)
{
    out.clear();
    const float envelope = sane01 (in.lifeEnvelope);
    const float density = sane01 (in.density) * envelope;
    const float motion = sane01 (in.motion);
    const float detail = sane01 (in.detail) * envelope;
    const auto drive = grow::saneDrive (in.drive);
    const float clock = std::isfinite (in.clock) ? in.clock : 0.0f;
    const float phase = (1.6f * motion + 0.2f) * clock;
    const float scale = 0.004f * detail + 0.004f;
    const std::uint32_t S = screen::wholeSeed (in.seed);

    const auto T = (std::uint32_t) in.tearSeed;
    const float top = hashOf (S, T, 2147483645u) * 720.0f;
    // The torn band's height comes from its own draw: 0.5 gives (0.05 + 0.05) * 720 = 72 pixels.
    const float bottom = top + (0.1f * hashOf (S, T, 4294967292u) + 0.05f) * 720.0f;
    const float shove = 20.0f * drive.hit + 70.0f * drive.snare;

    const float count = 38.0f * density + 10.0f;
    const int stepsOf = (int) (26.0f * detail) + 14;
    const int steps = std::max (1, stepsOf);
    const float stepLength = 3.0f * motion + 4.0f;
    // Starts a hair half its length back, so that it is centred on its place: 14 steps of 7 pixels
    // start at -49.
    const float lead0 = -stepLength * (float) stepsOf / 2.0f;

    for (std::uint32_t s = 0; s < 16; ++s)
    {
        const float x0 = 2.0f * hashOf (s, S, 2147483637u) - 1.0f;
        const float y0 = (2.0f * hashOf (s, S, 4294967284u) - 1.0f) * 0.8f;
        const float width = 0.7f * hashOf (s, S, 2147483635u) + 0.3f;
        const float ear = std::isfinite (in.earLevel[s % 8]) ? in.earLevel[s % 8] : 0.0f;
        // A silent ear still leaves 0.25, so its strands thin out but do not vanish. At full
        // density that is 48 * 0.25 = 12, and the loop below then draws 18 hairs. Strands s and s
        // + 8 share an ear.
        const float loud = std::clamp (1.05f * ear + 0.25f, 0.0f, 1.0f);
        const int n = (int) (count * loud);
        const float a0 = hashOf (s, 1, 2147483647u) - 0.5f;
        const float theta = 1.4f * a0 + 0.15f * std::sin (0.1f * phase + (float) s);
        const float half = (0.45f * width + 0.1f) * 216.0f * (0.7f * loud + 0.5f);
        const float cx = 486.4f * x0 + 640.0f, cy = 216.0f * y0 + 331.2f;
        // The offset by s puts each strand in its own slice of the noise, and the phase drifts
        // slowly through it.
        const float z = 0.08f * phase + 0.37f * (float) s;
        const float ct = std::cos (theta), st = std::sin (theta);

        for (int k = 0; k <= n + 5; ++k)
        {
            const auto V = [&] (std::uint32_t salt) { return hashOf (s, (std::uint32_t) k, salt); };
            const float bright = (k % 9 == 0) ? 0.55f * loud + 0.3f : 0.3f * loud + 0.1f;
            // A fixed threshold for this hair: as the swell rises, more hairs pass it and turn,
            // instead of all turning at once.
            const float bend = V (4294967290u);
            const float jitter = theta + (V (2147483643u) - 0.5f) * 0.35f;
            // The sum of two draws favours the middle, so hairs crowd the strand's axis and thin
            // out towards its sides.
            const float spread = (V (4294967294u) + V (2147483645u) - 1.0f) * half;
            const float lead = (V (4294967292u) - 0.5f) * 243.2f * width + lead0;
            float px = cx - spread * st + lead * ct;
            float py = cy + spread * ct + lead * st;
            const float b = 0.9f * bright;

            for (int i = 0; i < steps; ++i)
            {
                const float f = vfbm (scale * px, 1.6f * scale * py, z);
                float angle = (f - 0.5f) * 3.2f + jitter;
                // Pulls the heading towards decreasing y, by at most 55 percent of the way: at
                // full swell an angle of 0 becomes -0.864.
                if (0.3f * drive.swell > bend)
                    angle += (-1.5707964f - angle) * 0.55f * drive.swell;
                const float qx = px + stepLength * std::cos (angle);
                const float qy = py + stepLength * std::sin (angle);
                // Only the drawn copy is shifted. px keeps the true path, so a hair that leaves
                // the band carries on where it would have been.
                const bool shoved = shove > 2.0f && py > top && py < bottom;
                const float dx = shoved ? shove : 0.0f;
                push (out, px + dx, py, qx + dx, qy, b, b, b);
                if (shoved)
                {
                    push (out, px + dx + 3.0f, py, qx + dx + 3.0f, qy, 0.8f * b, 0.0f, 0.0f);
                    push (out, px + dx - 3.0f, py, qx + dx - 3.0f, qy, 0.0f, 0.7f * b, 0.8f * b);
                }
                px = qx;
                py = qy;
            }
        }
    }
}

// Draws two side walls of rows running into the distance, rungs across them on a hit, and a
// horizon line. Points are projected by dividing by depth, with 640, 288 as the vanishing point.
void ledgesLines (std::vector<float>& out, const FieldInput& in)
{
    out.clear();
    const float envelope = sane01 (in.lifeEnvelope);
    const float density = sane01 (in.density) * envelope;
    const float motion = sane01 (in.motion);
    const float detail = sane01 (in.detail);
    const auto drive = grow::saneDrive (in.drive);
    const float clock = std::isfinite (in.clock) ? in.clock : 0.0f;
    const float phase = (0.6f * motion + 0.05f) * clock;
    const float open = 0.5f * drive.swell + 0.7f;

    const int rows = std::max (1, (int) (26.0f * density) + 10);
    const int cols = (int) (20.0f * detail * envelope) + 22;
    const float S = (float) (std::int64_t) screen::wholeSeed (in.seed);
    // One less than the number of rows, so t runs from 0 on the first row to 1 on the last.
    const float rowSpan = (float) ((int) (26.0f * density) + 9);

    for (int pass = 0; pass < 2; ++pass)
    {
        // Separate noise slices keep the two walls from being mirror images.
        const float z = pass == 0 ? 0.0f : 5.0f;
        const float side = pass == 0 ? -1.0f : 1.0f;
        for (int i = 0; i < rows; ++i)
        {
            const float t = (float) i / rowSpan;
            const float b = (0.4f * t + 0.6f) * (i % 7 == 0 ? 0.55f : 0.2f);
            const float base = 0.35f * t + 0.45f;
            const float height = 0.42f - 0.9f * t * open;
            float lastX = 0.0f, lastY = 0.0f;
            for (int j = 0; j <= cols; ++j)
            {
                const float u = 2.2f * (float) j / (float) cols;
                const float f = vfbm (7.0f * t + S, 3.0f * u + phase, z);
                const float lateral = side * ((f - 0.5f) * 0.35f + base);
                // The added 0.75 keeps the divisor above zero: the scale falls from 528 at u = 0
                // to about 134 at u = 2.2.
                const float persp = 396.0f / (u + 0.75f);
                const float x = 640.0f + 1.42f * persp * lateral;
                const float y = 288.0f + 1.9f * persp * height;
                if (j >= 1)
                    push (out, lastX, lastY, x, y, 0.75f * b, 0.62f * b, 0.5f * b);
                lastX = x;
                lastY = y;
            }
        }
    }

    if (drive.hit > 0.02f)
    {
        // The pulse wraps at the spacing of the rungs, so when it starts over each rung but the
        // first takes the place the one before it had reached. A negative clock gives a negative
        // pulse, yet the divisor below stays above 0.5.
        const float pulse = std::fmod (0.3f * phase, 0.32f);
        for (int r = 0; r < 6; ++r)
        {
            const float depth = 0.32f * (float) r + 0.08f + pulse;
            const float a = std::pow (0.7f, (float) r) * drive.hit;
            const float persp = 396.0f / (depth + 0.75f);
            for (int e = 0; e < 5; ++e)
            {
                float lastX = 0.0f, lastY = 0.0f;
                for (int k = 0; k <= 34; ++k)
                {
                    const float v = 2.0f * (float) k / 34.0f - 1.0f;
                    // Bows the rung: w is 0.95 in the middle and 0.15 at the ends for e = 0, and
                    // the five values of e lay lines side by side to thicken it.
                    const float w = (1.0f - v * v) * 0.8f + 0.15f + 0.012f * (float) e;
                    const float lateral = (0.35f * w + 0.5f) * v;
                    const float height = 0.42f - 0.9f * w * open;
                    const float x = 640.0f + 1.42f * persp * lateral;
                    const float y = 288.0f + 1.9f * persp * height;
                    if (k >= 1)
                        push (out, lastX, lastY, x, y, a, 0.9f * a, 0.75f * a);
                    lastX = x;
                    lastY = y;
                }
            }
        }
    }

    // Uses the far depth, 2.2 + 0.75 = 2.95, and the height of the first row, so the line lies at
    // about y = 395, where that row ends.
    const float horizon = 288.0f + 1.9f * (396.0f / 2.95f) * 0.42f;
    push (out, 0.0f, horizon, 1280.0f, horizon, 0.15f, 0.15f, 0.15f);
}
}
}
