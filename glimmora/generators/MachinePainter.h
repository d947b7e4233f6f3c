#pragma once

#include "glimmora/generators/Machine.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The inside of Machine::drawOnce: the projection worked out once per copy, the rule by which
// every segment is lit and appended, and the sections of the drawing in their order.
namespace oska::glimmora::grow::engrane
{
constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 6.28318530717958647692f;

struct Tint
{
    float r, g, b;
};

constexpr Tint kStandard { 0.86f, 0.9f, 1.0f };

struct Point3
{
    float x, y, z;
};

// cos and sin of 2 pi j / n for j = 0 .. n, for the circles of up to 64 sides that every
// part of the machine is drawn with, worked out once.
struct UnitCircle
{
    static constexpr int kMostSides = 64;
    float c[kMostSides + 1][kMostSides + 1];
    float s[kMostSides + 1][kMostSides + 1];

    UnitCircle() noexcept;
    static const UnitCircle& get() noexcept;
};

// Machine points onto the canvas for one copy and dimension, with the sines and cosines of
// the copy's turns and the camera's taken once.
class Lens
{
public:
    Lens (const Machine& m, const Machine::Hyper& hyper, int dimension) noexcept;

    Machine::Projected at (float x, float y, float z) const noexcept
    {
        if (copies)
        {
            const float ox = x - cx;
            const float turnedX = ox * c1 - hidden1 * s1;
            const float w = ox * s1 + hidden1 * c1;
            float v = 0.0f;
            if (fourCopies)
            {
                v = z * s2 + hidden2 * c2;
                z = z * c2 - hidden2 * s2;
            }
            // Nearer along the hidden axes is larger, as in a perspective of four dimensions.
            const float den = std::max (w + w4 + v, w2);
            const float k = den > 0.0f ? std::clamp (w4 / den, 0.65f, 1.5f) : 1.0f;
            x = cx + turnedX * k;
            y = cy + (y - cy) * k;
        }

        const float dx = x - cameraX, dy = y - cameraY, dz = z - cameraZ;
        const float q = dx * sinYaw + dz * cosYaw;
        const float h = dx * cosYaw - dz * sinYaw;
        const float d = dy * sinPitch + q * cosPitch;
        const float v = dy * cosPitch - q * sinPitch;

        float p = 1.0f, shade = 1.0f;
        if (deep)
        {
            p = 2400.0f + d > 1200.0f ? 2400.0f / (2400.0f + d) : 2.0f;
            shade = std::clamp (1.0f - d / 2200.0f, 0.35f, 1.25f);
        }
        return { 640.0f + zoom * p * h, 360.0f + squash * zoom * p * v, shade };
    }

    Machine::Projected at (const Point3& p) const noexcept { return at (p.x, p.y, p.z); }

private:
    bool copies, fourCopies, deep;
    float hidden1, hidden2, w4, w2;
    float c1, s1, c2, s2, cx, cy;
    float cameraX, cameraY, cameraZ, zoom, squash;
    float cosYaw, sinYaw, cosPitch, sinPitch;
};

// Appends lit segments: colour = tint x base x the mean light of both ends x copy light.
// A segment whose base is 0.004 or less, or a pen without output, appends nothing.
class Pen
{
public:
    Pen (std::vector<float>* output, const Lens& lensOfCopy, float copyLight) noexcept
        : lens (lensOfCopy), out (output), light (copyLight) {}

    bool draws (float base) const noexcept { return out != nullptr && base > 0.004f; }

    void line (const Point3& a, const Point3& b, float base, Tint tint = kStandard) const
    {
        if (draws (base))
            put (lens.at (a), lens.at (b), base, tint);
    }

    // Both ends already placed by this pen's lens.
    void put (const Machine::Projected& a, const Machine::Projected& b, float base, Tint tint = kStandard) const
    {
        if (! draws (base))
            return;
        const float c = base * (a.shade + b.shade) * 0.5f * light;
        const float r = tint.r * c, g = tint.g * c, bl = tint.b * c;
        if (used + 10 > kHeld)
            flush();
        float* v = held + used;
        v[0] = a.x / 640.0f - 1.0f;
        v[1] = 1.0f - a.y / 360.0f;
        v[2] = r;
        v[3] = g;
        v[4] = bl;
        v[5] = b.x / 640.0f - 1.0f;
        v[6] = 1.0f - b.y / 360.0f;
        v[7] = r;
        v[8] = g;
        v[9] = bl;
        used += 10;
    }

    // Hands what is held over to the output, in order; drawing a copy ends with it.
    void flush() const
    {
        if (used > 0 && out != nullptr)
            out->insert (out->end(), held, held + used);
        used = 0;
    }

    // A circle of n segments in the x-y plane, from angle 0.
    void circle (float x0, float y0, float z, float r, int n, float base, Tint tint = kStandard) const;

    const Lens& lens;

private:
    // Segments are gathered here and appended in blocks: one vector insert per segment
    // would cost more than working the segment out.
    static constexpr int kHeld = 4000;

    std::vector<float>* out;
    float light;
    mutable float held[kHeld];
    mutable int used = 0;
};

// One call of drawOnce: the values it works out at entry, then each section in turn.
class Painter
{
public:
    Painter (const Machine& m, const Knobs& knobs, const Pen& pen) noexcept;

    void gears() const;
    void cranks();
    void driveTrain() const;
    void ruler() const;
    void units() const;
    void traces() const;

    const Machine& m;
    const Pen& pen;
    int dimension;
    int budget;         // gears DENSITY allows
    int visible;        // of them, born so far
    float meanX, meanY; // centre the gears fly apart from
    float breakUp;      // 0 .. 1 over the last 8 % of the life
    float light;        // the machine's brightness
    float boardIn;      // the board's envelope
    float driveTurn;    // drive angle of the train
    float firstTurn;    // angle of the first gear
    float density;
    int cranksShown = 0;

private:
    void gear (int i) const;
    void face (int kind, float k, float xa, float xb, float ya, float yb, float zf, std::uint32_t salt) const;
    Point3 onBoard (float bx, float by, float z) const noexcept;
};
} // namespace oska::glimmora::grow::engrane
