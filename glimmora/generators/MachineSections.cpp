/*
 * Turns the machine's state into lit line segments, section by section, all sent through the pen,
 * which drops the ones too faint to see. Brightness and growth come from the age measured against
 * each part's birth, and the break-up pulls every section back towards nothing. The cranks must be
 * drawn before the drive train, because they leave behind the count of cranks shown that decides
 * whether the train appears and how wide its frame is. Units and boxes share one density limit,
 * and each risen box hands its front to the face drawing. Larger y is lower on the canvas, and
 * smaller z is further forward.
 */
#include "glimmora/generators/MachinePainter.h"

#include <algorithm>
#include <cmath>

// The parts of one copy drawn after the gears: crank assemblies and lamps, the drive train,
// the board's ruler, the units and the traces with their faces.
namespace oska::glimmora::grow::engrane
{
namespace
{
// More gauges or lamps than any face can hold; keeps a degenerate board from looping long.
constexpr float kMostOnFace = 64.0f;

float mix (float a, float b, float t) noexcept
{
    return a + (b - a) * t;
}
} // namespace

// Cranks enter one after another, 0.045 of the life apart and 0.06 long each, so the fourth starts
// at age 0.435. Sizes follow from the crank size and the layout unit, and the angle is the first
// gear's, so cranks and gears turn as one.
void Painter::cranks()
{
    cranksShown = 0;
    const float E = breakUp;
    const float spacing = (m.crankRowRight - m.crankRowLeft) / 4.0f;
    const float r = 0.5f * m.crankSize;
    const float rod = 1.8f * m.crankSize;
    const float u = m.layoutUnit;
    const float rowY = m.crankRowY;
    const float y1 = rowY + 0.55f * rod;
    // The far end of the cylinder: rod + r is the furthest the rod end can reach, and 0.95 u
    // beyond it leaves room for the piston, whose upper ring extends 0.294 u past the rod end.
    const float y2 = rowY + rod + r + 0.95f * u;

    for (int k = 0; k < 4; ++k)
    {
        const float envelope = smoothstep ((m.age - 0.3f - 0.045f * (float) k) / 0.06f) * (1.0f - E);
        if (envelope <= 0.0f)
            continue;
        const float Bk = 1.3f * light * envelope;
        const float xk = m.crankRowLeft + ((float) k + 0.5f) * spacing;
        // A four-cylinder engine: the outer two throws together, the inner two half a turn behind.
        const float phi = (k == 0 || k == 3) ? firstTurn : firstTurn + kPi;
        const float yc = rowY + r * std::cos (phi);
        const float zc = r * std::sin (phi);
        // Keeps the rod's length constant while its far end stays on the cylinder axis at z = 0.
        // With a crank size of 100, r is 50 and rod 180: the end lies 230 from the shaft at phi 0,
        // about 173 at a quarter turn and 130 at half a turn.
        const float yp = yc + std::sqrt (std::max (0.0f, rod * rod - zc * zc));
        const float webL = xk - 0.28f * spacing, webR = xk + 0.28f * spacing;

        pen.line ({ webL, rowY, 0.0f }, { webL, yc, zc }, Bk);
        pen.line ({ webR, rowY, 0.0f }, { webR, yc, zc }, Bk);
        pen.line ({ webL, yc, zc }, { webR, yc, zc }, Bk);
        pen.line ({ xk, yc, zc }, { xk, yp, 0.0f }, 1.2f * Bk);

        const float half = 0.42f * u;
        const float ringLow = yp - 0.21f * u, ringHigh = yp + 0.294f * u;
        for (const float y : { ringLow, ringHigh })
        {
            const Point3 sq[4] = { { xk - half, y, -half }, { xk + half, y, -half },
                                   { xk + half, y, half }, { xk - half, y, half } };
            for (int j = 0; j < 4; ++j)
                pen.line (sq[j], sq[(j + 1) % 4], Bk);
        }
        // The two arrays are read in pairs and name the four corners of the piston, whose rings
        // the uprights join.
        const float edgeX[4] = { xk - half, xk - half, xk + half, xk + half };
        const float edgeZ[4] = { -half, half, -half, half };
        for (int j = 0; j < 4; ++j)
            pen.line ({ edgeX[j], ringLow, edgeZ[j] }, { edgeX[j], ringHigh, edgeZ[j] }, 0.7f * Bk);

        const float bore = 0.5f * u;
        // Starts at angle 0, the point the twentieth step returns to, so the ring closes.
        const auto ring = [&] (float y, float base) {
            Point3 last { xk + bore, y, 0.0f };
            for (int j = 1; j <= 20; ++j)
            {
                const float an = kTwoPi * (float) j / 20.0f;
                const Point3 next { xk + bore * std::cos (an), y, bore * std::sin (an) };
                pen.line (last, next, base);
                last = next;
            }
        };
        ring (y1, 0.55f * Bk);
        ring (y2, 0.7f * Bk);

        // Births are in order of k, so the cranks shown are the first ones of the row and the last
        // index plus one is their count.
        cranksShown = k + 1;

        for (int j = 0; j < 6; ++j)
        {
            const float an = kTwoPi * (float) j / 6.0f + 0.3f;
            const float cx = xk + bore * std::cos (an), cz = bore * std::sin (an);
            pen.line ({ cx, y1, cz }, { cx, y2, cz }, 0.35f * Bk);
        }

        const Point3 plug { xk, y2 + 0.35f * u, 0.0f };
        pen.line ({ xk, y2, 0.0f }, plug, 0.8f * Bk);

        const float lamp = m.lamps[k];
        if (lamp > 0.02f)
        {
            // The rays grow with the lamp, from about 0.25 u to 0.8 u at full strength. Taking the
            // absolute sine fans them only away from the cylinder, and halving it flattens the
            // fan.
            const float reach = (0.55f * lamp + 0.25f) * u;
            for (int j = 0; j < 12; ++j)
            {
                const float an = kTwoPi * (float) j / 12.0f;
                // Uses the lamp's own strength instead of Bk, so a flash is not dimmed by the
                // machine's light or the crank's entry.
                pen.line (plug, { plug.x + reach * std::cos (an), plug.y + 0.5f * reach * std::abs (std::sin (an)), 0.0f },
                          lamp * (1.0f - E), { 1.0f, 0.8f, 1.0f });
            }
        }
    }
}

// Draws shaft, flywheel, end wheel, the link from the first gear and the frame round the
// cylinders. Its fade-in has the same timing as the first crank's.
void Painter::driveTrain() const
{
    if (cranksShown <= 0)
        return;
    const float E = breakUp;
    const float a = 1.1f * light * smoothstep ((m.age - 0.3f) / 0.06f) * (1.0f - E);
    const float cs = m.crankSize;
    const float u = m.layoutUnit;
    const float rowY = m.crankRowY;

    // A circle across the shaft: the plane of y and z.
    const auto across = [&] (float x, float y, float z, float radius, int sides, float base) {
        Point3 last { x, y + radius, z };
        for (int j = 1; j <= sides; ++j)
        {
            const float an = kTwoPi * (float) j / (float) sides;
            const Point3 next { x, y + std::cos (an) * radius, z + std::sin (an) * radius };
            pen.line (last, next, base);
            last = next;
        }
    };

    const float flyX = m.crankRowRight + 0.6f * cs;
    pen.line ({ m.crankRowLeft - cs, rowY, 0.0f }, { flyX, rowY, 0.0f }, a);

    const float R1 = 1.35f * cs;
    const float R2 = 0.82f * R1;
    across (flyX, rowY, 0.0f, R1, 48, 0.9f * a);
    across (flyX, rowY, 0.0f, R2, 48, 0.45f * a);
    for (int k = 0; k < 5; ++k)
    {
        // The spokes use the cranks' angle; any other would make the flywheel slip against its
        // shaft.
        const float an = kTwoPi * (float) k / 5.0f + firstTurn;
        pen.line ({ flyX, rowY, 0.0f }, { flyX, rowY + std::cos (an) * R2, std::sin (an) * R2 }, 0.5f * a);
    }

    across (m.crankRowLeft - cs, rowY, 0.0f, 0.6f * cs, 24, 0.7f * a);

    // The link grows down from the first gear's front face onto the shaft.
    const Machine::Gear& first = m.gears.front();
    const float zf = first.z + first.thickness;
    // A gear outside the crank row gets a slanted link that still lands on the shaft between the
    // cranks' ends. The inner maximum keeps the upper bound from falling below the lower one,
    // which std::clamp does not allow.
    const float xf = std::clamp (first.x, m.crankRowLeft, std::max (m.crankRowLeft, m.crankRowRight));
    // Linear, so at age 0.33 the link has come half of the way down.
    const float reach = std::clamp ((m.age - 0.3f) / 0.06f, 0.0f, 1.0f);
    pen.line ({ first.x, first.y, zf }, { xf, mix (first.y, rowY, reach), zf }, 0.9f * a);

    // The pair of small wheels where link and shaft meet waits until the link has landed.
    if (reach >= 1.0f)
    {
        const float flat = 0.3f * u;
        const float flatY = rowY - 0.4f * u;
        Point3 last { xf + flat, flatY, zf };
        for (int j = 1; j <= 16; ++j)
        {
            const float an = kTwoPi * (float) j / 16.0f;
            const Point3 next { xf + std::cos (an) * flat, flatY, zf + std::sin (an) * flat };
            pen.line (last, next, 0.8f * a);
            last = next;
        }
        across (xf - 0.3f * u, rowY, 0.0f, 0.32f * u, 16, 0.8f * a);
    }

    const float base = 0.25f * a;
    const float x0 = m.crankRowLeft;
    // The frame widens by a quarter of the row with each crank: two shown give half the row.
    const float x1 = m.crankRowLeft + (float) cranksShown * (m.crankRowRight - m.crankRowLeft) / 4.0f;
    // Encloses the cylinders with a little to spare: they run from 0.99 cs to 2.3 cs + 0.95 u
    // below the shaft, the frame from 0.9 cs to 2.3 cs + u.
    const float y0 = rowY + 0.9f * cs, y1 = rowY + 2.3f * cs + u;
    const float z0 = -0.62f * u, z1 = 0.62f * u;
    // Three groups of four lines, one per axis, make up the twelve edges of the box.
    for (const float x : { x0, x1 })
        for (const float y : { y0, y1 })
            pen.line ({ x, y, z0 }, { x, y, z1 }, base);
    for (const float x : { x0, x1 })
        for (const float z : { z0, z1 })
            pen.line ({ x, y0, z }, { x, y1, z }, base);
    for (const float y : { y0, y1 })
        for (const float z : { z0, z1 })
            pen.line ({ x0, y, z }, { x1, y, z }, base);
}

// The outline is 3.2 by 2 board half-heights. Paths and boxes are kept within 1.55 and 0.95 of the
// centre, so they stay 0.05 inside it.
void Painter::ruler() const
{
    if (boardIn <= 0.0f)
        return;
    // The break-up enters twice: the ruler fades before the gears do.
    const float r = 0.6f * boardIn * light * (1.0f - breakUp);
    const float h = m.boardHalfHeight;
    const float x0 = m.boardCentreX - 1.6f * h, x1 = m.boardCentreX + 1.6f * h;
    const float y0 = m.boardCentreY - h, y1 = m.boardCentreY + h;
    const float z = m.boardDepth;
    pen.line ({ x0, y0, z }, { x1, y0, z }, r);
    pen.line ({ x1, y0, z }, { x1, y1, z }, r);
    pen.line ({ x1, y1, z }, { x0, y1, z }, r);
    pen.line ({ x0, y1, z }, { x0, y0, z }, r);
    for (int i = 0; i <= 32; ++i)
    {
        // Worked out from the index so that rounding does not build up along the edge. Ticks are
        // 0.1 h apart, point inwards from the lower edge, and every fourth is twice as long.
        const float x = x0 + (float) i * (x1 - x0) / 32.0f;
        const float L = i % 4 == 0 ? 0.05f : 0.025f;
        pen.line ({ x, y1, z }, { x, y1 - L * h, z }, 0.6f * r);
    }
}

// Each unit grows in two stages: a cable from the flywheel to the start of its path, then the path
// itself. The break-up lowers the growth value, so both draw back the way they came instead of
// merely dimming.
void Painter::units() const
{
    if (m.units.empty())
        return;
    const float E = breakUp;
    // Density 0 still allows 12 units, density 1 allows 40. The boxes use the same formula, so a
    // change here belongs there too.
    const float limit = 28.0f * density + 12.0f;
    const float cableBase = 0.63f * light;
    const float pathBase = 0.9f * light;
    const float nodeBase = 0.81f * light;
    // Leaves out the machine's light, so pulses stay bright when the rest is dim.
    const float pulseBase = 0.9f * (1.0f - E);
    constexpr Tint pathTint { 0.8f, 1.0f, 1.0f };
    const float h = m.boardHalfHeight;
    const float depth = m.boardDepth;
    // Must match the hub position in driveTrain, or the cables would start beside the flywheel.
    const Point3 fly { m.crankRowRight + 0.6f * m.crankSize, m.crankRowY, 0.0f };
    // Distance a pulse has run along every path since the last snare.
    const float pulse = 2.4f * (m.clock - m.snareClock);

    const auto octagon = [&] (const Point3& c, float r, float base) {
        pen.circle (c.x, c.y, c.z, r, 8, base);
    };

    for (int i = 0; (float) i < limit && i < (int) m.units.size(); ++i)
    {
        const Machine::Unit& unit = m.units[(std::size_t) i];
        const float grow = std::clamp ((m.age - unit.birth) / 0.12f, 0.0f, 1.0f) * (1.0f - E);
        if (grow <= 0.0f || unit.path.size() < 2)
            continue;

        // The cable sags from the flywheel below the lower of its two ends.
        const Point3 T = onBoard (unit.path.front().x, unit.path.front().y, depth);
        // The curve is only drawn halfway towards this control point: with both ends level it sags
        // 0.75 layout units at the middle, not 1.5.
        const Point3 K { (fly.x + T.x) * 0.5f, std::max (T.y, m.crankRowY) + 1.5f * m.layoutUnit, depth * 0.5f };
        const auto bezier = [&] (float t) -> Point3 {
            const float a = (1.0f - t) * (1.0f - t), b = 2.0f * t * (1.0f - t), c = t * t;
            return { a * fly.x + b * K.x + c * T.x, a * fly.y + b * K.y + c * T.y, a * fly.z + b * K.z + c * T.z };
        };
        // The cable is complete at a third of the growth. At grow 0.2 it has int (10.8) = 10 of
        // its 18 pieces.
        const int runs = 3.0f * grow >= 1.0f ? 18 : (int) (3.0f * grow * 18.0f);
        for (int j = 1; j <= runs; ++j)
            pen.line (bezier ((float) (j - 1) / 18.0f), bezier ((float) j / 18.0f), cableBase);

        // The path starts where the cable ends: grow 0.5 gives 0.17 / 0.67, about a quarter of the
        // length.
        const float progress = std::max (0.0f, (grow - 0.33f) / 0.67f);
        // Path length still to be drawn. It hides the member of the same name, which counts gears.
        float budget = progress * unit.length;
        float passed = 0.0f;
        if (budget <= 0.0f)
            continue;
        const std::size_t n = unit.path.size();
        for (std::size_t k = 1; k < n; ++k)
        {
            const auto from = unit.path[k - 1];
            const auto to = unit.path[k];
            const float len = from.getDistanceFrom (to);
            const float drawn = std::min (budget, len);
            // Avoids dividing by zero on a run of no length.
            const float stepLen = std::max (len, 0.0001f);
            const auto along = [&] (float d) {
                return onBoard (from.x + (to.x - from.x) * d / stepLen, from.y + (to.y - from.y) * d / stepLen, depth - 1.0f);
            };
            pen.line (onBoard (from.x, from.y, depth - 1.0f), along (drawn), pathBase, pathTint);

            // True only in the run the pulse is on, and only if that stretch is already drawn.
            // With runs of 0.3 and 0.4 and a pulse at 0.5, the first run fails and the second
            // places it 0.2 along.
            if (pulse > passed && drawn >= pulse - passed)
            {
                Point3 c = along (pulse - passed);
                // One step in front of the path, which itself lies one step in front of the board.
                c.z = depth - 2.0f;
                octagon (c, 0.02f * h, pulseBase);
            }
            // A node appears only once its run is complete; the path's last one is twice as large.
            if (drawn >= len)
                octagon (onBoard (to.x, to.y, depth - 1.0f), (k == n - 1 ? 0.022f : 0.011f) * h, nodeBase);

            if (k == n - 1)
                break;
            passed += len;
            budget -= drawn;
            if (budget <= 0.0f)
                break;
        }
    }
}

// A box first fades in flat, then rises off the board, and shows its face once it is more than
// half up. The stages follow age since birth: 0.04 for the fade, the next 0.06 for the rise.
void Painter::traces() const
{
    if (m.traces.empty())
        return;
    const float E = breakUp;
    const float limit = 28.0f * density + 12.0f;
    const float h = m.boardHalfHeight;

    // One box stands for three units, hence the factor: a limit of 40 allows 14 boxes.
    for (int i = 0; 3.0f * (float) i < limit && i < (int) m.traces.size(); ++i)
    {
        const Machine::Trace& tr = m.traces[(std::size_t) i];
        // Differs from box to box, so two lamp rows do not flicker alike. The unsigned product may
        // wrap, which is well defined.
        const std::uint32_t salt = 3004999567u + (std::uint32_t) i * 960806744u;
        const float show = std::clamp ((m.age - tr.birth) / 0.04f, 0.0f, 1.0f) * (1.0f - E);
        if (show <= 0.0f)
            continue;
        const float s = smoothstep ((m.age - tr.birth - 0.04f) / 0.06f);
        const float A = show * light;
        const float X0 = m.boardCentreX + tr.x * h, X1 = m.boardCentreX + (tr.x + tr.dx) * h;
        const float Y0 = m.boardCentreY + tr.y * h, Y1 = m.boardCentreY + (tr.y + tr.dy) * h;
        const float z0 = m.boardDepth - 2.0f;
        const float z1 = z0 - tr.height * h * s;

        const auto rect = [&] (float left, float top, float right, float bottom, float z, float base) {
            pen.line ({ left, top, z }, { right, top, z }, base);
            pen.line ({ right, top, z }, { right, bottom, z }, base);
            pen.line ({ right, bottom, z }, { left, bottom, z }, base);
            pen.line ({ left, bottom, z }, { left, top, z }, base);
        };
        // While the box is flat both outlines coincide at full brightness; once it rises, the one
        // left on the board drops to half.
        rect (X0, Y0, X1, Y1, z0, z0 == z1 ? A : 0.5f * A);
        rect (X0, Y0, X1, Y1, z1, A);

        if (s > 0.01f)
        {
            const float cx[4] = { X0, X0, X1, X1 };
            const float cy[4] = { Y0, Y1, Y0, Y1 };
            for (int j = 0; j < 4; ++j)
                pen.line ({ cx[j], cy[j], z0 }, { cx[j], cy[j], z1 }, 0.45f * A);
        }

        // Short pins along both long edges belong to the flat stage and are gone from half height
        // on.
        if (s < 0.5f)
        {
            // Counted, not accumulated: a step too small to move x must not loop forever.
            for (int j = 0; j < 64; ++j)
            {
                const float x = X0 + (0.04f + 0.05f * (float) j) * h;
                // Written as a negation so that a NaN ends the loop as well. For a box 0.4 h wide,
                // pins stand at 0.04 h to 0.34 h, seven to an edge.
                if (! (x < X1 - 0.04f * h))
                    break;
                pen.line ({ x, Y0, z0 }, { x, Y0 - 0.035f * h, z0 }, 0.7f * A);
                pen.line ({ x, Y1, z0 }, { x, Y1 + 0.035f * h, z0 }, 0.7f * A);
            }
        }

        if (s < 0.6f)
            continue;
        // Starts from zero at the threshold, so the face does not pop in: s = 0.8 gives half of A.
        const float k = A * (s - 0.6f) / 0.4f;
        const float midY = (Y0 + Y1) * 0.5f;
        // These circles sit in the side margins that the face leaves free, and their depth lies
        // between the box front and the face.
        pen.circle (X0 + 0.04f * h, midY, z1 - 0.5f, 0.015f * h, 8, 0.8f * k);
        pen.circle (X1 - 0.04f * h, midY, z1 - 0.5f, 0.015f * h, 8, 0.8f * k);
        face (tr.kind, k, X0 + 0.09f * h, X1 - 0.09f * h, Y0 + 0.035f * h, Y1 - 0.035f * h, z1 - 1.0f, salt);
    }
}

// Draws one of four instruments inside the given rectangle, k being its full brightness. Kinds
// other than 0, 1 and 2 get the lamp row.
void Painter::face (int kind, float k, float xa, float xb, float ya, float yb, float zf, std::uint32_t salt) const
{
    const float fw = xb - xa, fh = yb - ya;
    const float xc = (xa + xb) * 0.5f, yc = (ya + yb) * 0.5f;
    const float h = m.boardHalfHeight;
    // How many items fit at a pitch given in board half-heights. The clamp comes before the cast
    // because converting a float too large for int is undefined; a board without height yields 0,
    // which the callers raise to their minimum.
    const auto howMany = [h, fw] (float each) {
        const float n = h > 0.0f ? fw / (each * h) : 0.0f;
        return (int) std::clamp (finiteOr (n, 0.0f), 0.0f, kMostOnFace);
    };

    if (kind == 0) // meter
    {
        // The dial's centre is the middle of the lower edge, so the radius is held to the face's
        // height and to a little under half its width.
        const float R = std::min (fh, 0.45f * fw);
        const auto onDial = [&] (float phi, float radius) -> Point3 {
            return { xc + radius * std::cos (phi), yb + radius * std::sin (phi), zf };
        };
        for (int j = 1; j <= 24; ++j)
            pen.line (onDial (1.15f * kPi + (float) (j - 1) * 0.7f * kPi / 24.0f, R),
                      onDial (1.15f * kPi + (float) j * 0.7f * kPi / 24.0f, R), k);
        for (int j = 0; j <= 8; ++j)
        {
            const float phi = (1.15f + 0.7f * (float) j / 8.0f) * kPi;
            pen.line (onDial (phi, R), onDial (phi, 0.86f * R), 0.8f * k);
        }
        // The scale runs from 1.15 pi to 1.85 pi, with 1.5 pi straight up. A level of 0.5 puts the
        // needle at 1.64 pi, and from about 0.71 it rests at the end.
        const float phi = (1.15f + 0.7f * std::clamp (1.4f * m.smoothLevel, 0.0f, 1.0f)) * kPi;
        pen.line ({ xc, yb, zf }, onDial (phi, 0.95f * R), 1.6f * k, { 1.0f, 0.85f, 1.0f });
    }
    else if (kind == 1) // gauge row
    {
        int n = howMany (0.13f);
        // At least two gauges, which also keeps the division by n below valid.
        if (n < 3)
            n = 2;
        const float r = std::min (0.38f * fh, 0.05f * h);
        for (int j = 0; j < n; ++j)
        {
            const float gx = xa + ((float) j + 0.5f) * fw / (float) n;
            pen.circle (gx, yc, zf, r, 16, k);
            // Each gauge has its own speed and starting phase, so the needles drift apart.
            const float swing = 0.5f + 0.5f * std::sin ((0.2f * (float) j + 0.3f) * m.clock + (float) j);
            // Angle 0 is straight up. The level widens the swing: in silence a needle covers 0.6
            // of the sweep, from -0.75 pi to 0.15 pi, and at level 1 it reaches 0.75 pi.
            const float a = -0.75f * kPi + swing * 1.5f * kPi * (0.4f * m.smoothLevel + 0.6f);
            pen.line ({ gx, yc, zf }, { gx + r * std::sin (a), yc - r * std::cos (a), zf }, 1.4f * k);
        }
    }
    else if (kind == 2) // scope
    {
        pen.line ({ xa, ya, zf }, { xb, ya, zf }, 0.7f * k);
        pen.line ({ xb, ya, zf }, { xb, yb, zf }, 0.7f * k);
        pen.line ({ xb, yb, zf }, { xa, yb, zf }, 0.7f * k);
        pen.line ({ xa, yb, zf }, { xa, ya, zf }, 0.7f * k);
        constexpr Tint scopeTint { 0.75f, 1.0f, 1.0f };
        Point3 last { xa, yc, zf };
        for (int j = 1; j <= 47; ++j)
        {
            const float x = xa + (float) j * fw / 47.0f;
            // Reads the 48-entry ring from the one after historyHead, wrapping at the end. A level
            // of 0.3 lies on the centre line; 0.8 deflects by 0.4 of the height.
            float v = (m.levelHistory[(m.historyHead + j) % 48] - 0.3f) * fh * 0.8f;
            // Flipping every second sample turns a row of levels into a wave about the centre
            // line.
            if (j % 2 == 0)
                v = -v;
            // Loud samples are cut off at the frame instead of leaving it.
            const float y = std::max (ya, std::min (yc + v, yb));
            const Point3 next { x, y, zf };
            pen.line (last, next, 1.3f * k, scopeTint);
            last = next;
        }
    }
    else // lamp row
    {
        int n = howMany (0.06f);
        if (n < 5)
            n = 4;
        const float r = std::min (0.3f * fh, 0.018f * h);
        for (int j = 0; j < n; ++j)
        {
            const float x = xa + ((float) j + 0.5f) * fw / (float) n;
            // Fills from the left like a level meter: with five lamps and a level of 0.4, 0.52
            // exceeds 0, 0.2 and 0.4, so three are lit. At level 0 none is.
            bool lit = 1.3f * m.smoothLevel > (float) j / (float) n;
            if (! lit && m.hats > 0.1f)
                lit = hash01 (m.frame, (std::uint32_t) j, kHashK1, salt) < 0.4f * m.hats;
            const float base = lit ? 2.2f * k : 0.35f * k;
            pen.line ({ x - r, yc - r, zf }, { x + r, yc - r, zf }, base);
            pen.line ({ x + r, yc - r, zf }, { x + r, yc + r, zf }, base);
            pen.line ({ x + r, yc + r, zf }, { x - r, yc + r, zf }, base);
            pen.line ({ x - r, yc + r, zf }, { x - r, yc - r, zf }, base);
        }
    }
}
} // namespace oska::glimmora::grow::engrane
