/*
 * Advances a gear machine by one frame, then fits its layout and camera to what has grown. step
 * cleans its inputs and sets age, which gives the count of shown gears that the snare pick, the
 * layout and the camera share. fitLayout derives the crank row and the board from the shown gears'
 * extent. fitCamera boxes what is visible, turns the box by yaw and pitch and eases the view
 * towards it, so age, clock and layout must be updated first.
 */
#include "glimmora/generators/Machine.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::grow
{
namespace
{
constexpr float kTwoPi = 6.28318530717958647692f;

// Gears show one after another over the first 42 % of a life.
constexpr float kGrowthSpan = 0.42f;

float discRadius (const Machine::Gear& g) noexcept
{
    return 3.2f * (float) g.teeth + 6.4f;
}

struct Bounds
{
    // Starts inside out, so the first point taken sets both ends of each axis; a box that took no
    // point stays inverted.
    float minX = 1.0e9f, minY = 1.0e9f, minZ = 1.0e9f;
    float maxX = -1.0e9f, maxY = -1.0e9f, maxZ = -1.0e9f;

    void take (float x, float y, float z) noexcept
    {
        minX = std::min (minX, x);
        maxX = std::max (maxX, x);
        minY = std::min (minY, y);
        maxY = std::max (maxY, y);
        minZ = std::min (minZ, z);
        maxZ = std::max (maxZ, z);
    }
};
} // namespace

// The size of the full-grown train: 50 * density + 10, held to kMostGears and at least 6, then to
// the gears that exist. Density 0.5 asks for 35; with only 4 gears the result is 4, with none 0.
int Machine::gearBudget (const Knobs& rawKnobs) const noexcept
{
    const Knobs knobs = saneKnobs (rawKnobs);
    const int wanted = std::max (6, std::min (kMostGears, (int) (50.0f * knobs.density + 10.0f)));
    return std::min ((int) gears.size(), wanted);
}

// With a budget of 35, a growth of 0.5 shows (int) (0.5 * 34) + 1 = 18 gears. At least one shows
// whenever any exists.
int Machine::shownGears (const Knobs& knobs) const noexcept
{
    const int budget = gearBudget (knobs);
    if (budget <= 0)
        return 0;
    const float grown = std::pow (std::clamp (age / kGrowthSpan, 0.0f, 1.0f), 1.15f);
    return std::max (1, std::min (budget, (int) (grown * (float) (budget - 1)) + 1));
}

Machine::Hyper Machine::hyperOf (const Knobs& rawKnobs, int index) const noexcept
{
    const Knobs knobs = saneKnobs (rawKnobs);
    Hyper h;
    h.count = knobs.dimension == 5 ? 4 : (knobs.dimension == 4 ? 2 : 1);
    h.index = std::clamp (index, 0, h.count - 1);
    h.w = std::max (boundsMaxX - boundsMinX, boundsMaxY - boundsMinY) * (knobs.dimension == 5 ? 0.3f : 0.4f);
    h.angle1 = 0.21f * clock;
    h.angle2 = 1.0f + 0.13f * clock;
    h.cx = boardCentreX;
    h.cy = boardCentreY;
    return h;
}

void Machine::step (const Knobs& rawKnobs, const Clock& in, float rawDt) noexcept
{
    if (gears.empty()) // never reset: nothing to move
        return;

    const Knobs knobs = saneKnobs (rawKnobs);
    const Drive drive = saneDrive (in.drive);
    const float dt = std::max (0.0f, finiteOr (rawDt, 0.0f));

    age = std::clamp (finiteOr (in.age, 0.0f), 0.0f, 1.0f);
    frame += 1;

    const int budget = gearBudget (knobs);
    // The inverse of the curve in shownGears: gear i is born at the age where the growth reaches i
    // / last, when the count rises to i + 1. Gears past the budget get 2, which age, held to 1,
    // never reaches. Redone each step because the budget follows the density knob.
    if (gears.size() >= 2)
    {
        const float last = (float) (std::max (budget, 2) - 1);
        for (int i = 1; i < (int) gears.size(); ++i)
            gears[(std::size_t) i].birth = i < budget ? kGrowthSpan * std::pow ((float) i / last, 1.0f / 1.15f) : 2.0f;
    }

    driveAngle += (1.1f * knobs.motion + 0.12f) * (0.9f * drive.swell + 1.0f) * dt;

    // A hit moves the drive one tooth on, a hard one two.
    if (in.hitOnset)
        kickTarget += kTwoPi / (float) gears.front().teeth * (drive.hit > 0.8f ? 2.0f : 1.0f);
    // Closes a share of the gap, 0.47 at 1/60 s; the cap at 1 keeps a long frame from
    // overshooting.
    kickAngle += (kickTarget - kickAngle) * std::min (1.0f, 28.0f * dt);

    hats = drive.hats;
    level = drive.level;
    // Fades from 1 to 0 in 0.4 s, ahead of the snare test so that a new strike starts at full
    // strength.
    hitStrength = std::max (0.0f, hitStrength - 2.5f * dt);

    const int shown = shownGears (knobs);
    if (in.snareOnset)
    {
        // shown is at least 1 here, so the remainder is defined; the multiplier scatters the picks
        // of neighbouring frames.
        hitGear = (int) ((frame * 2654435761u) % (std::uint32_t) shown);
        hitStrength = 1.0f;
        snareClock = clock;
    }

    clock += dt;
    yaw = 0.38f + 0.3f * std::sin (0.09f * clock + (float) (seed % 7u));
    pitch = 0.2f + 0.1f * std::sin (0.063f * clock + (float) (seed % 5u));

    smoothLevel += (level - smoothLevel) * std::min (1.0f, 12.0f * dt);
    levelHistory[historyHead] = level;
    // The head now points at the oldest of the 48 entries, the next one to be overwritten.
    historyHead = (historyHead + 1) % 48;

    for (auto& lamp : lamps)
        lamp = std::max (0.0f, lamp - 6.0f * dt);
    if (in.hitOnset)
        lamps[(frame / 3u) % 4u] = 1.0f;

    // Once the train has grown the layout holds still, so the board does not move under it.
    if (age <= 0.44f || boundsMaxX - boundsMinX < 1.0f)
        fitLayout (shown);

    fitCamera (knobs, shown, dt);
}

// Needs shown to be at least 1 and no more than gears.size(); with 0 the inverted box would be
// stored as the bounds.
void Machine::fitLayout (int shown) noexcept
{
    Bounds b;
    for (int i = 0; i < shown; ++i)
    {
        const Gear& g = gears[(std::size_t) i];
        const float r = discRadius (g);
        b.take (g.x - r, g.y - r, 0.0f);
        b.take (g.x + r, g.y + r, 0.0f);
    }
    boundsMinX = b.minX;
    boundsMinY = b.minY;
    boundsMaxX = b.maxX;
    boundsMaxY = b.maxY;

    const float width = boundsMaxX - boundsMinX;
    const float height = boundsMaxY - boundsMinY;
    const float side = std::max (width, height);
    layoutUnit = 0.075f * side;
    crankSize = 1.1f * layoutUnit;
    crankRowY = boundsMaxY + 1.2f * layoutUnit;
    const float bottom = crankRowY + 2.3f * crankSize + 1.2f * layoutUnit;
    boardCentreY = (boundsMinY + bottom) * 0.5f;
    boardCentreX = (boundsMinX + boundsMaxX) * 0.5f;
    // fitCamera takes the board's half width as 1.6 times this, so width / 3.2 just spans the
    // gears; the other term spans gears and crank row in height, and 1.08 adds a margin.
    boardHalfHeight = 1.08f * std::max (width / 3.2f, (bottom - boundsMinY) * 0.5f);
    crankRowLeft = boardCentreX - 3.4f * layoutUnit;
    crankRowRight = boardCentreX + 3.4f * layoutUnit;
    boardDepth = 80.0f + 0.45f * side;
}

void Machine::fitCamera (const Knobs& knobs, int shown, float dt) noexcept
{
    // What has grown: the shown gears, a piston gear with room for its slider...
    Bounds b;
    for (int i = 0; i < shown; ++i)
    {
        const Gear& g = gears[(std::size_t) i];
        const float r = discRadius (g) * (g.hasPin != 0 ? 3.4f : 1.0f);
        b.take (g.x - r, g.y - r, g.z - g.thickness);
        b.take (g.x + r, g.y + r, g.z + g.thickness);
    }

    // ...the crank row once it begins to show...
    if (smoothstep ((age - 0.3f) / 0.06f) > 0.0f)
    {
        b.minX = std::min (b.minX, crankRowLeft - 2.0f * crankSize);
        b.maxX = std::max (b.maxX, crankRowRight + 2.0f * crankSize);
        b.maxY = std::max (b.maxY, crankRowY + 2.4f * crankSize + 1.3f * layoutUnit);
    }

    // ...and the board as it comes in.
    const float board = smoothstep ((age - 0.44f) / 0.08f);
    if (board > 0.0f)
    {
        b.minX = std::min (b.minX, boardCentreX - 1.6f * boardHalfHeight * board);
        b.maxX = std::max (b.maxX, boardCentreX + 1.6f * boardHalfHeight * board);
        b.minY = std::min (b.minY, boardCentreY - boardHalfHeight * board);
        b.maxY = std::max (b.maxY, boardCentreY + boardHalfHeight * board);
        b.maxZ = std::max (b.maxZ, board * boardDepth);
    }

    // With copies, what all of them cover once turned through the hidden axes.
    const Hyper first = hyperOf (knobs, 0);
    if (first.count >= 2)
    {
        const float R = first.w;
        const float c1 = std::cos (first.angle1), s1 = std::sin (first.angle1);
        const float c2 = std::cos (first.angle2), s2 = std::sin (first.angle2);
        Bounds p;
        for (int k = 0; k < first.count; ++k)
        {
            const float h1 = (k & 1) != 0 ? R : -R;
            const float h2 = (k & 2) != 0 ? R : -R;
            for (int corner = 0; corner < 8; ++corner)
            {
                const float x = (corner & 1) != 0 ? b.maxX : b.minX;
                const float y = (corner & 2) != 0 ? b.maxY : b.minY;
                const float z = (corner & 4) != 0 ? b.maxZ : b.minZ;
                const float x1 = (x - first.cx) * c1 - h1 * s1;
                const float w1 = (x - first.cx) * s1 + h1 * c1;
                float z1 = z, v1 = 0.0f;
                if (first.count >= 4)
                {
                    z1 = z * c2 - h2 * s2;
                    v1 = z * s2 + h2 * c2;
                }
                // The perspective divisor; its floor of 2 R keeps it from reaching zero or
                // changing sign. With R 100, w1 -100 and v1 0, s is 400 / 300 = 1.33; with R 0 the
                // scale stays 1.
                const float den = std::max (4.0f * R + w1 + v1, 2.0f * R);
                const float s = den > 0.0f ? std::clamp (4.0f * R / den, 0.65f, 1.5f) : 1.0f;
                p.take (x1 * s + first.cx, (y - first.cy) * s + first.cy, z1);
            }
        }
        b = p;
    }

    const float xc = (b.minX + b.maxX) * 0.5f;
    const float yc = (b.minY + b.maxY) * 0.5f;
    const float zc = (b.minZ + b.maxZ) * 0.5f;

    const bool deep = knobs.dimension >= 3;
    const float yawNow = deep ? yaw : 0.0f;
    const float pitchNow = deep ? pitch : 0.0f;
    const float cy = std::cos (yawNow), sy = std::sin (yawNow);
    const float cp = std::cos (pitchNow), sp = std::sin (pitchNow);
    const float hx = (b.maxX - b.minX) * 0.5f, hy = (b.maxY - b.minY) * 0.5f, hz = (b.maxZ - b.minZ) * 0.5f;
    float ex = 1.0f, ey = 1.0f;
    for (int corner = 0; corner < 8; ++corner)
    {
        const float dX = (corner & 1) != 0 ? hx : -hx;
        const float dY = (corner & 2) != 0 ? hy : -hy;
        const float dZ = (corner & 4) != 0 ? hz : -hz;
        const float turnedX = dX * cy - dZ * sy;
        const float turnedY = dY * cp - (dX * sy + dZ * cy) * sp;
        // The box is symmetric about its centre, so twice the farthest turned corner is its full
        // extent.
        ex = std::max (ex, 2.0f * std::abs (turnedX));
        ey = std::max (ey, 2.0f * std::abs (turnedY));
    }
    if (deep)
    {
        ex *= 1.12f;
        ey *= 1.12f;
    }

    // The tighter side wins: ex 2000 and ey 800 give 0.54 and 0.72, so the zoom heads for 0.54.
    // Small trains stop at 2.
    float target = std::min (2.0f, 1075.2f / ex);
    if (knobs.dimension >= 2) // a flattened line has no height to fit
        target = std::min (target, 576.0f / ey);

    // About 2 % of the gap per frame at 1/60 s, so a jump of the box, as when a gear appears,
    // becomes a slow move.
    const float k = std::min (1.0f, 1.2f * dt);
    zoom += (target - zoom) * k;
    cameraX += (xc - cameraX) * k;
    cameraY += (yc - cameraY) * k;
    cameraZ += (zc - cameraZ) * k;
}
} // namespace oska::glimmora::grow
