/*
 * Draws the clockwork as glowing line segments, one pass for each copy of the machine. For a pass,
 * drawOnce builds a Lens that projects machine points, a Pen that takes the segments and a Painter
 * that works out the frame's shared values once, then paints gears, cranks, ruler, units and
 * traces and flushes the pen. draw repeats this for the copies the dimension asks for and finally
 * joins matching gears of neighbouring copies. Nothing here changes the machine, so its reset and
 * step must have run before.
 */
#include "glimmora/generators/MachinePainter.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::grow
{
using namespace engrane;

namespace engrane
{
// Takes all sines and cosines once, so that projecting a point needs no trigonometry for the view.
// The two low bits of the copy index choose the signs of the hidden coordinates: index 2 gives -w
// and +w. Below dimension 3 yaw and pitch count as 0, a view straight on. Members are initialised
// in the order the class declares them, so deep must be declared before the four yaw and pitch
// values that read it.
Lens::Lens (const Machine& m, const Machine::Hyper& hyper, int dimension) noexcept
    : copies (hyper.count >= 2),
      fourCopies (hyper.count >= 4),
      deep (dimension >= 3),
      hidden1 ((hyper.index & 1) != 0 ? hyper.w : -hyper.w),
      hidden2 ((hyper.index & 2) != 0 ? hyper.w : -hyper.w),
      w4 (4.0f * hyper.w),
      w2 (2.0f * hyper.w),
      c1 (std::cos (hyper.angle1)), s1 (std::sin (hyper.angle1)),
      c2 (std::cos (hyper.angle2)), s2 (std::sin (hyper.angle2)),
      cx (hyper.cx), cy (hyper.cy),
      cameraX (m.cameraX), cameraY (m.cameraY), cameraZ (m.cameraZ), zoom (m.zoom),
      squash (dimension <= 1 ? 0.035f : 1.0f),
      cosYaw (std::cos (deep ? m.yaw : 0.0f)), sinYaw (std::sin (deep ? m.yaw : 0.0f)),
      cosPitch (std::cos (deep ? m.pitch : 0.0f)), sinPitch (std::sin (deep ? m.pitch : 0.0f))
{
}

// Row n holds the corners of an n-sided polygon, with j running to n inclusive so that the closing
// corner is there too; a row therefore needs n + 1 entries. For n = 4, j = 1 is a quarter turn.
// Row 0 is not filled.
UnitCircle::UnitCircle() noexcept
{
    for (int n = 1; n <= kMostSides; ++n)
        for (int j = 0; j <= n; ++j)
        {
            const float a = kTwoPi * (float) j / (float) n;
            c[n][j] = std::cos (a);
            s[n][j] = std::sin (a);
        }
}

const UnitCircle& UnitCircle::get() noexcept
{
    // Built at the first call and kept for the rest of the run, so the cost of filling the table
    // falls on whichever circle is drawn first.
    static const UnitCircle circle;
    return circle;
}

void Pen::circle (float x0, float y0, float z, float r, int n, float base, Tint tint) const
{
    if (! draws (base))
        return;
    // Each corner is projected once and serves as the end of one side and the start of the next.
    // Side counts outside the table take the same angles from cos and sin directly, and an n of 0
    // or less draws nothing.
    const UnitCircle& unit = UnitCircle::get();
    const bool tabled = n >= 1 && n <= UnitCircle::kMostSides;
    Machine::Projected last = lens.at (x0 + r, y0, z);
    for (int j = 1; j <= n; ++j)
    {
        float c, s;
        if (tabled)
        {
            c = unit.c[n][j];
            s = unit.s[n][j];
        }
        else
        {
            const float a = kTwoPi * (float) j / (float) n;
            c = std::cos (a);
            s = std::sin (a);
        }
        const Machine::Projected next = lens.at (x0 + r * c, y0 + r * s, z);
        put (last, next, base, tint);
        last = next;
    }
}

// Needs at least one gear, because it reads gears.front(); drawOnce returns early on an empty
// machine. The mean position of the visible gears becomes the point they fly away from at the
// break-up, and stays 0 when none is visible.
Painter::Painter (const Machine& machine, const Knobs& knobs, const Pen& p) noexcept
    : m (machine), pen (p)
{
    dimension = std::clamp (knobs.dimension, 1, 5);
    budget = m.gearBudget (knobs);
    visible = m.shownGears (knobs);

    meanX = 0.0f;
    meanY = 0.0f;
    for (int i = 0; i < visible; ++i)
    {
        meanX += m.gears[(std::size_t) i].x;
        meanY += m.gears[(std::size_t) i].y;
    }
    if (visible > 0)
    {
        meanX /= (float) visible;
        meanY /= (float) visible;
    }

    breakUp = smoothstep ((m.age - 0.92f) / 0.08f);
    // Falls to 0 as the life ends: with level 1 it is 0.5 until age 0.92, 0.25 at 0.96 and 0 at 1.
    light = (0.34f + 0.16f * m.level) * (1.0f - breakUp);
    boardIn = smoothstep ((m.age - 0.44f) / 0.08f);
    driveTurn = m.driveAngle + m.kickAngle;
    const Machine::Gear& first = m.gears.front();
    firstTurn = first.ratio * driveTurn + first.phase;
    density = knobs.density;
}

Point3 Painter::onBoard (float bx, float by, float z) const noexcept
{
    // Both axes scale by the half height, so shapes on the board keep their proportions however
    // wide the board is.
    return { m.boardCentreX + bx * m.boardHalfHeight, m.boardCentreY + by * m.boardHalfHeight, z };
}

void Painter::gears() const
{
    for (int i = 0; i < visible; ++i)
        gear (i);
}

void Painter::gear (int i) const
{
    const Machine::Gear& g = m.gears[(std::size_t) i];
    // A gear takes 0.025 of a life to appear. Born at 0.2 and seen at 0.21 it has f = 0.4, which
    // smoothstep turns into 0.352 of its size, while its light is 2.5 times the normal. A birth of
    // 2 is never reached, so such a gear stays hidden.
    const float f = std::clamp ((m.age - g.birth) / 0.025f, 0.0f, 1.0f);
    if (f <= 0.0f)
        return;

    const auto index = (std::uint32_t) i;
    // Drawn from the seed and the gear's index, not from the frame, so a gear keeps the same
    // speed, depth and spin throughout its flight instead of jittering.
    const float u1 = hash01 (m.seed, index, kHashK1, 0xC64504F7u);
    const float u2 = hash01 (m.seed, index, kHashK1, 0xD21C99E5u);
    const float u3 = hash01 (m.seed, index, kHashK1, 0x4C30CF6Eu);

    // At the end of the life every gear flies out from the middle, falls and scatters.
    float X = g.x, Y = g.y, Z = g.z;
    const float E = breakUp;
    if (E > 0.0f)
    {
        const float dx = g.x - meanX, dy = g.y - meanY;
        // Held to 1 or more so that a gear standing exactly at the mean does not divide by zero;
        // it then simply falls.
        const float r = std::max (std::hypot (dx, dy), 1.0f);
        const float speed = (500.0f + 900.0f * u1) * E * E;
        X = g.x + speed * dx / r;
        Y = g.y + speed * dy / r + 300.0f * E * E;
        Z = g.z - 400.0f * E * E * u2;
    }

    const float s = smoothstep (f);
    const float R = 3.2f * (float) g.teeth * s;
    // Teeth reach t beyond the pitch radius R and their roots lie 1.25 t inside it, which leaves
    // meshing gears a gap of 0.25 t. For 24 full-grown teeth R is 76.8, the tips are at 83.2 and
    // the roots at 68.8. The 6.4 is twice the 3.2 pixels a tooth, so the two must change together.
    const float t = 6.4f * s;
    const float Zf = Z - g.thickness * s * 0.5f;
    const float Zb = Z + g.thickness * s * 0.5f;
    // The first two terms alone keep meshing teeth interleaved. The extra turn while appearing
    // runs down to 0 at f = 1, and the scatter turn starts only with the break-up.
    const float a = g.ratio * driveTurn + g.phase + 4.0f * (1.0f - f) + 6.0f * E * (u3 - 0.5f);
    float Bg = light * (1.0f + 2.5f * (1.0f - f));
    if (g.coaxial)
        Bg *= 1.3f;
    if (i == m.hitGear)
        Bg *= 1.0f + 1.5f * m.hitStrength;
    const float Ri = R - 3.0f * t;
    const float Rh = 0.17f * R + 0.5f * t;
    const bool deep = dimension >= 3;
    const Lens& lens = pen.lens;

    // Body: teeth once each tooth spans 3 canvas pixels, a plain circle before.
    if (R * kTwoPi * m.zoom / (float) g.teeth >= 3.0f)
    {
        // One tooth in fractions of the tooth pitch: the middle of the gap and the foot at root
        // radius, two tip corners, then the other foot. The next tooth's first point continues
        // along the root, so the outline is unbroken.
        static constexpr float offsets[5] = { -0.5f, -0.27f, -0.14f, 0.14f, 0.27f };
        const float pitchAngle = kTwoPi / (float) g.teeth;
        const float Rr = R - 1.25f * t;
        const float Rt = R + t;
        const float radii[5] = { Rr, Rr, Rt, Rt, Rr };
        float co[5], so[5];
        for (int j = 0; j < 5; ++j)
        {
            // Offsets within a tooth are the same for every tooth, so their sines and cosines are
            // taken once. The loop below combines them with the tooth's angle by the addition
            // formulas, at one sine and cosine pair a tooth.
            co[j] = std::cos (offsets[j] * pitchAngle);
            so[j] = std::sin (offsets[j] * pitchAngle);
        }

        const bool drawsFront = pen.draws (Bg);
        const float startX = X + Rr * std::cos (a - pitchAngle * 0.5f);
        const float startY = Y + Rr * std::sin (a - pitchAngle * 0.5f);
        const Machine::Projected startF = lens.at (startX, startY, Zf);
        const Machine::Projected startB = deep ? lens.at (startX, startY, Zb) : startF;
        Machine::Projected pf = startF, pb = startB;

        for (int k = 0; k < g.teeth; ++k)
        {
            const float toothAngle = a + (float) k * pitchAngle;
            const float ct = std::cos (toothAngle), st = std::sin (toothAngle);
            // The first tooth skips point 0 because that is the start point already projected; the
            // lines after the loop close the outline back to it.
            for (int j = (k == 0 ? 1 : 0); j < 5; ++j)
            {
                const float c = ct * co[j] - st * so[j];
                const float sn = st * co[j] + ct * so[j];
                const float qx = X + radii[j] * c, qy = Y + radii[j] * sn;
                // With no back face and a front the pen would not draw, the projection is spared
                // and the old point stands in.
                const Machine::Projected qf = drawsFront || deep ? lens.at (qx, qy, Zf) : pf;
                pen.put (pf, qf, Bg);
                if (deep)
                {
                    const Machine::Projected qb = lens.at (qx, qy, Zb);
                    pen.put (pb, qb, 0.42f * Bg);
                    // Only the two tip corners get an edge from front to back, which is enough to
                    // show the tooth's thickness.
                    if (j == 2 || j == 3)
                        pen.put (qf, qb, 0.5f * Bg);
                    pb = qb;
                }
                pf = qf;
            }
        }
        pen.put (pf, startF, Bg);
        if (deep)
            pen.put (pb, startB, 0.42f * Bg);
    }
    else
    {
        const int n = std::max (8, std::min (40, (int) (m.zoom * R)));
        pen.circle (X, Y, Zf, R, n, Bg);
        if (deep)
        {
            pen.circle (X, Y, Zb, R, n, 0.42f * Bg);
            // Eight edges that turn with the gear, so a gear too small for teeth still shows that
            // it rotates.
            for (int k = 0; k < 8; ++k)
            {
                const float an = a + kTwoPi * (float) k / 8.0f;
                const float px = X + R * std::cos (an), py = Y + R * std::sin (an);
                pen.line ({ px, py, Zf }, { px, py, Zb }, 0.45f * Bg);
            }
        }
    }

    // Web: a rim with spokes, or six lightening holes on a large gear.
    if (Ri > 1.8f * Rh)
    {
        // R and t grow together, so whether a gear has a web depends on its tooth count alone:
        // with 10 teeth the rim is at 12.8 against 1.8 x 8.64 = 15.6 and there is none, while 12
        // teeth already pass.
        const int n = std::max (10, std::min (64, (int) (0.5f * m.zoom * R)));
        pen.circle (X, Y, Zf, Ri, n, 0.55f * Bg);
        if (g.teeth < 32)
        {
            // Three to five spokes: 24 teeth give 3, 28 give 4 and 20 give 5. Each is a pair of
            // parallel lines, half to either side of its middle.
            const int spokes = g.teeth % 3 + 3;
            const float half = std::max (0.45f * t, 1.0f);
            for (int k = 0; k < spokes; ++k)
            {
                const float an = a + kTwoPi * (float) k / (float) spokes;
                const float ex = std::cos (an), ey = std::sin (an);
                for (const float o : { -half, half })
                    pen.line ({ X + Rh * ex - o * ey, Y + Rh * ey + o * ex, Zf },
                              { X + Ri * ex - o * ey, Y + Ri * ey + o * ex, Zf }, 0.5f * Bg);
            }
        }
        else
        {
            for (int k = 0; k < 6; ++k)
            {
                const float an = a + kTwoPi * (float) k / 6.0f;
                const float mid = (Ri + Rh) * 0.5f;
                // A hole's radius is 0.32 of the band between hub and rim, so 0.18 of the band
                // stays free on each side.
                pen.circle (X + mid * std::cos (an), Y + mid * std::sin (an), Zf, 0.32f * (Ri - Rh), 14, 0.5f * Bg);
            }
        }
    }

    // Hub, front and back.
    {
        const int n = std::max (8, std::min (20, (int) (m.zoom * Rh)));
        pen.circle (X, Y, Zf - 4.0f, Rh, n, 0.8f * Bg);
        if (deep)
            pen.circle (X, Y, Zb + 4.0f, Rh, n, 0.4f * Bg);
    }

    // Axle: stands out of the gear's back, reaching the board as the board comes in.
    if (deep)
        pen.line ({ X, Y, Zf - 10.0f }, { X, Y, Zb + 14.0f + (m.boardDepth - Zb - 14.0f) * boardIn }, 0.6f * Bg);

    // Burst on the gear the last snare lit; as bright on a faint gear as on a bright one.
    if (i == m.hitGear && m.hitStrength > 0.05f)
    {
        const float base = 0.3f * m.hitStrength * (1.0f - E);
        for (int k = 0; k < 36; ++k)
        {
            const float an = a + kTwoPi * (float) k / 36.0f;
            const float ca = std::cos (an), sa = std::sin (an);
            pen.line ({ X + Rh * ca, Y + Rh * sa, Zf }, { X + R * ca, Y + R * sa, Zf }, base);
        }
    }

    // Crank pin pushing a slider along its guide through a rod twice the radius long.
    if (g.hasPin != 0 && m.zoom * R > 6.0f)
    {
        const float pinX = X + 0.58f * R * std::cos (a), pinY = Y + 0.58f * R * std::sin (a);
        const float ex = std::cos (g.guideAngle), ey = std::sin (g.guideAngle);
        const float nx = -ey, ny = ex;
        const float ox = pinX - X, oy = pinY - Y;
        const float along = ox * ex + oy * ey;
        const float across = oy * ex - ox * ey;
        // Distance of the slider from the axle along the guide. The pin is never more than 0.58 R
        // off the guide line, well below the rod's 2 R, so the root stays real. The slider runs
        // between 1.42 R and 2.58 R; with its half length of 0.32 R it stays inside the rails
        // drawn from 1.036 R to 3.092 R.
        const float travel = std::sqrt (std::max (0.0f, 4.0f * R * R - across * across)) + along;
        const float sx = X + travel * ex, sy = Y + travel * ey;
        const float zs = Zf - 3.0f;
        pen.line ({ pinX, pinY, zs }, { sx, sy, zs }, 1.2f * Bg);

        static constexpr float alpha[4] = { -0.32f, 0.32f, 0.32f, -0.32f };
        static constexpr float beta[4] = { -0.26f, -0.26f, 0.26f, 0.26f };
        // The corners go round the slider in order, alpha along the guide and beta across it, so
        // joining each to the next and the last to the first closes the box.
        const auto corner = [&] (int j, float z) -> Point3 {
            return { sx + alpha[j] * R * ex + beta[j] * R * nx, sy + alpha[j] * R * ey + beta[j] * R * ny, z };
        };
        for (int j = 0; j < 4; ++j)
        {
            const int next = (j + 1) % 4;
            pen.line (corner (j, zs), corner (next, zs), 1.2f * Bg);
            pen.line (corner (j, Zb), corner (next, Zb), 0.48f * Bg);
            pen.line (corner (j, zs), corner (j, Zb), 0.54f * Bg);
        }
        for (const float o : { -0.325f * R, 0.325f * R })
            pen.line ({ X + 1.036f * R * ex + o * nx, Y + 1.036f * R * ey + o * ny, zs },
                      { X + 3.092f * R * ex + o * nx, Y + 3.092f * R * ey + o * ny, zs }, 0.45f * Bg);
    }

    // Sparks where the gear meshes with its parent, while the hats are heard.
    if (m.hats > 0.08f && ! g.coaxial && f >= 1.0f && g.parent >= 0)
    {
        const Machine::Gear& p = m.gears[(std::size_t) g.parent];
        const float q = std::atan2 (g.y - p.y, g.x - p.x);
        const float pr = 3.2f * (float) p.teeth;
        // The meshing point lies on the line between the centres, at the parent's pitch radius. It
        // holds only for a full-grown gear, hence the wait for f = 1.
        const float mx = p.x + pr * std::cos (q), my = p.y + pr * std::sin (q);
        // Truncated, so hats below 0.25 give no spark, 0.3 gives one and 1 gives four.
        const int sparks = (int) (4.0f * m.hats);
        const std::uint32_t salt = index * 0x3EA75978u + 0x8766B814u;
        const float base = m.hats * (1.0f - E);
        for (int j = 0; j < sparks; ++j)
        {
            // Seeded with the frame number, so the sparks change every frame; the salt from the
            // gear's index keeps gears from throwing identical ones.
            const float lengthHash = hash01 (m.frame, (std::uint32_t) j, kHashK1, salt);
            const float direction = kTwoPi * hash01 (m.frame, (std::uint32_t) j, kHashK1, salt + 0x7A143589u);
            const float L = 3.0f + 14.0f * lengthHash;
            pen.line ({ mx, my, Zf }, { mx + L * std::cos (direction), my + L * std::sin (direction), Zf - L * 0.5f },
                      base, { 1.0f, 0.75f, 1.0f });
        }
    }
}
} // namespace engrane

Machine::Projected Machine::project (float x, float y, float z, const Hyper& hyper, int dimension) const noexcept
{
    // Builds a whole Lens for a single point. Loops over many points should keep one Lens, as
    // drawOnce does.
    return Lens (*this, hyper, std::clamp (dimension, 1, 5)).at (x, y, z);
}

void Machine::drawOnce (Lines& lines, const Knobs& rawKnobs, const Hyper& hyper) const
{
    if (lines.out == nullptr || gears.empty())
        return;
    const Knobs knobs = saneKnobs (rawKnobs);
    const Lens lens (*this, hyper, knobs.dimension);
    // Light is additive and the copies overlap, so each is dimmed as their number rises.
    const float copyLight = hyper.count > 2 ? 0.6f : (hyper.count == 2 ? 0.78f : 1.0f);
    const Pen pen (lines.out, lens, copyLight);
    Painter painter (*this, knobs, pen);

    painter.gears();
    painter.cranks();
    // cranksShown is read after cranks has run, so the two calls must stay in this order.
    if (painter.cranksShown > 0)
        painter.driveTrain();
    painter.ruler();
    painter.units();
    painter.traces();
    pen.flush();
}

void Machine::draw (Lines& lines, const Knobs& knobs) const
{
    const int count = hyperOf (knobs, 0).count;
    for (int i = 0; i < count; ++i)
        drawOnce (lines, knobs, hyperOf (knobs, i));
    if (count >= 2)
        drawJoins (lines, knobs);
}

void Machine::drawJoins (Lines& lines, const Knobs& rawKnobs) const
{
    if (lines.out == nullptr || gears.empty())
        return;
    const Knobs knobs = saneKnobs (rawKnobs);
    const int count = hyperOf (knobs, 0).count;
    const int shown = shownGears (knobs);
    const int every = count == 2 ? 2 : 4;
    // The joins end at the gears' resting places, which the gears leave during the break-up, so
    // they fade out over the same stretch of the life.
    const float fade = (1.0f - smoothstep ((age - 0.92f) / 0.08f)) * (0.18f + 0.1f * level);
    const float b = count == 2 ? fade : 0.6f * fade;

    for (int i = 0; i < count; ++i)
    {
        for (const int bit : { 1, 2 })
        {
            // Flipping one bit of the index finds a neighbouring copy, and j <= i drops the pairs
            // already seen from the other side. Two copies give the pair 0-1; four give 0-1, 0-2,
            // 1-3 and 2-3, the sides of a square.
            const int j = i ^ bit;
            if (bit >= count || j <= i)
                continue;
            const Lens from (*this, hyperOf (knobs, i), knobs.dimension);
            const Lens to (*this, hyperOf (knobs, j), knobs.dimension);
            for (int g = 0; g < shown; g += every)
            {
                const Gear& gear = gears[(std::size_t) g];
                // Gears still appearing get no join yet.
                if ((age - gear.birth) / 0.025f < 1.0f)
                    continue;
                const Projected p = from.at (gear.x, gear.y, gear.z);
                const Projected q = to.at (gear.x, gear.y, gear.z);
                // Goes to the output without a Pen, so it must write the layout of Lines itself:
                // clip-space x and y, then the colour, for each end.
                const float v[10] = { p.x / 640.0f - 1.0f, 1.0f - p.y / 360.0f, 0.8f * b, 0.9f * b, b,
                                      q.x / 640.0f - 1.0f, 1.0f - q.y / 360.0f, 0.8f * b, 0.9f * b, b };
                lines.out->insert (lines.out->end(), v, v + 10);
            }
        }
    }
}
} // namespace oska::glimmora::grow
