#pragma once

#include "glimmora/generators/Machine.h"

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

// Machine points onto the canvas for one copy and dimension, with the sines and cosines of
// the copy's turns and the camera's taken once.
class Lens
{
public:
    Lens (const Machine& m, const Machine::Hyper& hyper, int dimension) noexcept;

    Machine::Projected at (float x, float y, float z) const noexcept;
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
    void put (const Machine::Projected& a, const Machine::Projected& b, float base, Tint tint = kStandard) const;

    // A circle of n segments in the x-y plane, from angle 0.
    void circle (float x0, float y0, float z, float r, int n, float base, Tint tint = kStandard) const;

    const Lens& lens;

private:
    std::vector<float>* out;
    float light;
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
