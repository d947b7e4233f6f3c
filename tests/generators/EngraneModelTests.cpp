/*
 * Checks the machine's numbers rather than its drawing: a seed goes into reset, which lays out the
 * gear train, the board's units and its traces, and step then moves that machine on for a given
 * age and time step. The tests read the public fields straight after these calls and compare them
 * with formulas worked out here. Reset has to come first, since step works on the gears it made.
 * Births, drive angle, lamps, layout and camera come from step, so those tests hold the age still
 * or pass a time step of 0 to look at one effect at a time.
 */
#include "glimmora/generators/Machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace oska::glimmora;
using namespace oska::glimmora::grow;

namespace
{
constexpr float kPi = 3.14159265358979323846f;

// Floats are compared exactly, because the same seed must give the same bits and not just a
// similar train. The birth is left out: step rewrites it from the density, so it is no mark of the
// seed.
bool sameGear (const Machine::Gear& a, const Machine::Gear& b)
{
    return a.x == b.x && a.y == b.y && a.teeth == b.teeth && a.parent == b.parent && a.coaxial == b.coaxial
        && a.ratio == b.ratio && a.phase == b.phase && a.hasPin == b.hasPin && a.guideAngle == b.guideAngle
        && a.z == b.z && a.thickness == b.thickness;
}

bool sameBoard (const Machine& a, const Machine& b)
{
    // Sizes go first, so that the loops below can index both machines with one counter.
    if (a.units.size() != b.units.size() || a.traces.size() != b.traces.size())
        return false;
    for (std::size_t i = 0; i < a.units.size(); ++i)
        if (a.units[i].path != b.units[i].path || a.units[i].birth != b.units[i].birth
            || a.units[i].length != b.units[i].length)
            return false;
    for (std::size_t i = 0; i < a.traces.size(); ++i)
    {
        const auto &s = a.traces[i], &t = b.traces[i];
        if (s.x != t.x || s.y != t.y || s.dx != t.dx || s.dy != t.dy || s.height != t.height
            || s.birth != t.birth || s.kind != t.kind)
            return false;
    }
    return true;
}

// Sets the age and leaves the other clock fields at their defaults; a test that wants an onset or
// a level adds it afterwards. The time step is handed to step separately.
Clock quiet (float age)
{
    Clock c;
    c.age = age;
    return c;
}

// A seed whose first gear has the given teeth.
std::uint32_t seedWithFirstGear (int teeth)
{
    // Repeats the draw that decides the first gear: below 0.5 gives 24 teeth, otherwise 30. The
    // search has no upper end, so asking for any other count would not return.
    for (std::uint32_t s = 1;; ++s)
        if ((hash01 (s, 0, kHashK1, 1274556255u) < 0.5f ? 24 : 30) == teeth)
            return s;
}
} // namespace

TEST (EngraneReset, TheSeedAloneDecidesTheMachine)
{
    Machine a, b;
    a.reset (777);
    b.reset (31337);
    // Takes b through almost a whole life of another seed, ages 0 to 0.98, so that anything reset
    // fails to clear would show up in the comparison with the fresh machine a.
    for (int i = 0; i < 50; ++i)
        b.step ({ 1.0f, 1.0f, 0.0f, 5 }, quiet (0.02f * (float) i), 0.1f);
    b.reset (777);

    ASSERT_EQ (a.gears.size(), b.gears.size());
    for (std::size_t i = 0; i < a.gears.size(); ++i)
        EXPECT_TRUE (sameGear (a.gears[i], b.gears[i])) << i;
    EXPECT_TRUE (sameBoard (a, b));

    Machine c;
    c.reset (778);
    // The size test must stay in front: std::equal reads as many gears from c as a has, and would
    // run past the end of a shorter train.
    EXPECT_FALSE (c.gears.size() == a.gears.size()
                  && std::equal (a.gears.begin(), a.gears.end(), c.gears.begin(), sameGear));
}

TEST (EngraneReset, GearsMeshAtTheirPitchAndNoOtherPairOverlaps)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed)
    {
        Machine m;
        // The product wraps at 32 bits, and because the multiplier is odd the 40 small seeds stay
        // distinct while spreading over the whole range.
        m.reset (seed * 2654435761u);
        const auto& g = m.gears;
        ASSERT_GE (g.size(), 1u);
        ASSERT_LE (g.size(), 170u);
        EXPECT_EQ (g[0].parent, -1);
        EXPECT_TRUE (g[0].teeth == 24 || g[0].teeth == 30);
        EXPECT_FLOAT_EQ (g[0].z, 0.0f);

        for (std::size_t i = 1; i < g.size(); ++i)
        {
            ASSERT_GE (g[i].parent, 0);
            // A parent comes before its children in the vector, so one forward pass can work out
            // ratios and positions from values already known.
            ASSERT_LT ((std::size_t) g[i].parent, i);
            EXPECT_NE (std::find (kTeeth.begin(), kTeeth.end(), g[i].teeth), kTeeth.end());
            EXPECT_FLOAT_EQ (g[i].thickness, 9.0f + 0.22f * (float) g[i].teeth);
            const auto& p = g[(std::size_t) g[i].parent];
            const float apart = std::hypot (g[i].x - p.x, g[i].y - p.y);
            if (g[i].coaxial)
            {
                // No coaxial gear sits on another coaxial gear, so a single step to the parent
                // reaches the gear that holds the axle. The helper in the overlap check below
                // relies on this.
                EXPECT_FALSE (p.coaxial);
                EXPECT_LE (g[i].teeth, p.teeth - 8);
                EXPECT_FLOAT_EQ (apart, 0.0f);
                EXPECT_FLOAT_EQ (g[i].ratio, p.ratio);
                EXPECT_LT (g[i].z, p.z); // in front of its parent
            }
            else
            {
                // The pitch radius is 3.2 per tooth, so gears of 24 and 30 teeth stand 3.2 x 54 =
                // 172.8 apart. The tolerance grows with the distance, as the rounding does.
                EXPECT_NEAR (apart, 3.2f * (float) (g[i].teeth + p.teeth), 1.0e-3f * apart) << seed << " " << i;
                // Meshing gears turn opposite ways, at speeds inverse to their teeth: a parent of
                // 24 teeth turns a child of 30 at -0.8 of its own ratio.
                EXPECT_NEAR (g[i].ratio, -p.ratio * (float) p.teeth / (float) g[i].teeth, 1.0e-4f * std::abs (g[i].ratio));
                EXPECT_FLOAT_EQ (g[i].z, p.z);
            }
        }

        // Gears that neither mesh nor share an axle keep their pitch circles apart.
        const auto family = [&] (std::size_t i, std::size_t j) {
            const auto top = [&] (std::size_t k) { return g[k].coaxial ? (std::size_t) g[k].parent : k; };
            const std::size_t a = top (i), b = top (j);
            // Excused are two gears on one axle and a gear with its direct parent. A coaxial gear
            // is still measured against the gears that mesh with its parent; having at least 8
            // teeth fewer leaves it 25.6 or more to spare there.
            return a == b || (std::size_t) g[i].parent == j || (std::size_t) g[j].parent == i;
        };
        for (std::size_t i = 0; i < g.size(); ++i)
            for (std::size_t j = i + 1; j < g.size(); ++j)
                if (! family (i, j))
                {
                    EXPECT_GE (std::hypot (g[i].x - g[j].x, g[i].y - g[j].y), 3.2f * (float) (g[i].teeth + g[j].teeth))
                        << "seed " << seed << " gears " << i << " " << j;
                }
    }
}

TEST (EngraneReset, TeethOfAMeshingGearFallIntoItsParentsGaps)
{
    // Where two gears touch, a tooth of one faces a gap of the other, at every turn of the
    // drive: counted in tooth pitches from each gear's turned angle, the contact direction
    // lands on a tooth centre of one gear exactly when it lands half a pitch off on the other.
    Machine m;
    m.reset (4242);
    int checked = 0;
    for (const float drive : { 0.0f, 1.234f, -7.5f })
    {
        for (std::size_t i = 1; i < m.gears.size(); ++i)
        {
            const auto& g = m.gears[i];
            if (g.coaxial)
                continue;
            const auto& p = m.gears[(std::size_t) g.parent];
            const float a = std::atan2 (g.y - p.y, g.x - p.x);
            const float onParent = (a - (p.ratio * drive + p.phase)) / (2.0f * kPi / (float) p.teeth);
            // The child sees the contact point from the other side, hence the half turn added to
            // the direction that runs from parent to child.
            const float onChild = (a + kPi - (g.ratio * drive + g.phase)) / (2.0f * kPi / (float) g.teeth);
            // Subtracting the floor gives a fraction from 0 up to 1 for negative angles too, which
            // the drive of -7.5 and atan2 both produce.
            const float fp = onParent - std::floor (onParent);
            const float fc = onChild - std::floor (onChild);
            // The sum is tested, not the difference: the gears turn against each other, so one
            // fraction rises as the other falls and their sum holds still. Fractions 0.7 and 0.8
            // add to 1.5, whose remainder is half a pitch, as it is for 0 and 0.5.
            EXPECT_NEAR (std::abs (std::remainder (fp + fc, 1.0f)), 0.5f, 2.0e-2f) << "gear " << i << " drive " << drive;
            ++checked;
        }
    }
    // With three drive angles, more than 9 checks means at least four meshing gears, so the test
    // cannot pass on a train that has hardly any.
    EXPECT_GT (checked, 9);
}

TEST (EngraneReset, UnitsAndTracesLieOnTheBoard)
{
    for (std::uint32_t seed : { 1u, 99u, 123456u, 0xFFFFFFFFu })
    {
        Machine m;
        m.reset (seed);
        ASSERT_EQ (m.units.size(), 40u);
        for (const auto& u : m.units)
        {
            ASSERT_GE (u.path.size(), 1u);
            EXPECT_LE (u.path.size(), 11u);
            EXPECT_GE (u.birth, 0.48f);
            EXPECT_LE (u.birth, 0.66f);
            float length = 0.0f;
            for (std::size_t k = 0; k < u.path.size(); ++k)
            {
                // The board is centred on 0 and reaches 1.55 to either side and 0.95 up and down;
                // the traces below are held to the same edges.
                EXPECT_LE (std::abs (u.path[k].x), 1.55f);
                EXPECT_LE (std::abs (u.path[k].y), 0.95f);
                if (k > 0)
                {
                    const float run = u.path[k].getDistanceFrom (u.path[k - 1]);
                    EXPECT_GE (run, 0.03f);
                    // The run is recovered from two rounded points, so one of exactly 0.42 may
                    // come out a hair longer.
                    EXPECT_LE (run, 0.42f + 1.0e-5f);
                    length += run;
                }
            }
            // The stored length must match the sum of the runs; a path of a single point has none
            // and so a length of 0.
            EXPECT_NEAR (u.length, length, 1.0e-4f);
        }

        ASSERT_GE (m.traces.size(), 1u);
        ASSERT_LE (m.traces.size(), 14u);
        for (std::size_t i = 0; i < m.traces.size(); ++i)
        {
            const auto& t = m.traces[i];
            EXPECT_GE (t.x, -1.55f);
            EXPECT_GE (t.y, -0.95f);
            EXPECT_LE (t.x + t.dx, 1.55f + 1.0e-5f);
            EXPECT_LE (t.y + t.dy, 0.95f + 1.0e-5f);
            EXPECT_TRUE (t.height >= 0.12f && t.height <= 0.24f);
            EXPECT_LE (t.birth, 0.82f);
            EXPECT_TRUE (t.kind >= 0 && t.kind <= 3);
            for (std::size_t j = 0; j < i; ++j)
            {
                const auto& o = m.traces[j];
                // Traces need a gap of 0.05 along at least one axis. One ending at x 0.30 and
                // another starting at 0.34 count as overlapping if their y ranges meet, since 0.30
                // + 0.05 passes 0.34.
                const bool overlap = t.x + t.dx + 0.05f > o.x && o.x + o.dx + 0.05f > t.x
                                  && t.y + t.dy + 0.05f > o.y && o.y + o.dy + 0.05f > t.y;
                EXPECT_FALSE (overlap) << seed << " traces " << i << " " << j;
            }
        }
    }
}

TEST (EngraneStep, DensitySetsTheGearBudgetAndTheBirths)
{
    Machine m;
    std::uint32_t seed = 1;
    for (;; ++seed) // a train that fills the densest budget
    {
        m.reset (seed);
        if (m.gears.size() >= 60)
            break;
    }
    struct Case { float density; int budget; };
    // The budget is 10 + 50 x density with the density held to 0 .. 1, and a density that is not a
    // number counts as 0. The tests need the 60 gears found above, or the top cases would be cut
    // short by the train.
    const Case cases[] = { { 0.0f, 10 }, { 0.5f, 35 }, { 1.0f, 60 }, { -3.0f, 10 }, { 7.0f, 60 }, { std::nanf (""), 10 } };
    for (const auto& c : cases)
    {
        const Knobs knobs { c.density, 0.5f, 0.5f, 3 };
        EXPECT_EQ (m.gearBudget (knobs), c.budget) << c.density;
        // Births are worked out again from the density in this step, even with no time passing,
        // which lets one machine serve every case.
        m.step (knobs, quiet (0.0f), 0.0f);
        EXPECT_EQ (m.shownGears (knobs), 1);
        for (int i = 1; i < (int) m.gears.size(); ++i)
        {
            // The inverse of a count that grows with age to the power 1.15. With a budget of 10,
            // gear 1 is born near 0.062 and gear 9 at 0.42, and at age 0.21 gears 0 to 4 are out.
            // Gears beyond the budget get 2.0, later than any age used here.
            const float want = i < c.budget ? 0.42f * std::pow ((float) i / (float) (c.budget - 1), 1.0f / 1.15f) : 2.0f;
            EXPECT_FLOAT_EQ (m.gears[(std::size_t) i].birth, want) << c.density << " gear " << i;
        }
        m.step (knobs, quiet (0.42f), 0.0f);
        EXPECT_EQ (m.shownGears (knobs), c.budget);
        m.step (knobs, quiet (0.21f), 0.0f);
        const int half = m.shownGears (knobs);
        for (int i = 0; i < (int) m.gears.size(); ++i) // shown exactly once born
            EXPECT_EQ (i < half, m.gears[(std::size_t) i].birth <= 0.21f + 1.0e-6f) << c.density << " gear " << i;
    }

    // The budget never exceeds the gears that fitted.
    Machine lone;
    lone.reset (5);
    // Stands in for a train where nothing else fitted. Budget minus one is then 0, and the first
    // gear's birth must still come out as 0 and not as a division by zero.
    lone.gears.resize (1);
    EXPECT_EQ (lone.gearBudget ({ 1.0f, 0.0f, 0.0f, 2 }), 1);
    lone.step ({ 1.0f, 0.0f, 0.0f, 2 }, quiet (0.9f), 0.1f);
    EXPECT_EQ (lone.shownGears ({ 1.0f, 0.0f, 0.0f, 2 }), 1);
    EXPECT_FLOAT_EQ (lone.gears[0].birth, 0.0f);
}

TEST (EngraneStep, AHitTurnsTheFirstGearOneToothAndAHardHitTwo)
{
    struct Case { int teeth; float hit; float degrees; };
    // One tooth is 360 / teeth degrees: 15 for 24 teeth, 12 for 30. The step to two teeth lies
    // above 0.8, so a hit of exactly 0.8 still moves one.
    const Case cases[] = { { 24, 0.5f, 15.0f }, { 30, 0.5f, 12.0f }, { 24, 0.8f, 15.0f }, { 24, 0.81f, 30.0f }, { 30, 1.0f, 24.0f } };
    for (const auto& c : cases)
    {
        Machine m;
        m.reset (seedWithFirstGear (c.teeth));
        ASSERT_EQ (m.gears[0].teeth, c.teeth);
        const Knobs knobs { 0.5f, 0.0f, 0.0f, 3 };
        Clock clock = quiet (0.1f);
        clock.hitOnset = true;
        clock.drive.hit = c.hit;
        m.step (knobs, clock, 0.0f);
        EXPECT_NEAR (m.kickTarget * 180.0f / kPi, c.degrees, 1.0e-3f) << c.teeth << " " << c.hit;
        EXPECT_FLOAT_EQ (m.kickAngle, 0.0f); // dt 0: the drive has not eased yet

        // With the onset cleared, the 60 steps make up one second of easing towards the target of
        // a single hit. The drive angle checked below is kept apart from the kick and holds only
        // the steady turn.
        clock.hitOnset = false;
        for (int i = 0; i < 60; ++i)
            m.step (knobs, clock, 1.0f / 60.0f);
        EXPECT_NEAR (m.kickAngle, m.kickTarget, 1.0e-4f);
        // MOTION 0 still turns the drive slowly: 0.12 a second.
        EXPECT_NEAR (m.driveAngle, 0.12f, 1.0e-4f);
    }
}

TEST (EngraneStep, TheReseedingFrameLeavesWhatResetSet)
{
    Machine m;
    m.reset (9);
    m.step ({ 1.0f, 1.0f, 1.0f, 5 }, quiet (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (m.zoom, 2.0f);
    EXPECT_FLOAT_EQ (m.cameraX, 0.0f);
    EXPECT_FLOAT_EQ (m.cameraY, 0.0f);
    EXPECT_FLOAT_EQ (m.clock, 0.0f);
    EXPECT_FLOAT_EQ (m.driveAngle, 0.0f);
    // The first gear's centre must land in the middle of the 1280 x 720 canvas, so a new life
    // opens on it without the camera sliding over from the last one.
    const auto p = m.project (m.gears[0].x, m.gears[0].y, m.gears[0].z, m.hyperOf ({ 1.0f, 1.0f, 1.0f, 3 }, 0), 3);
    EXPECT_FLOAT_EQ (p.x, 640.0f);
    EXPECT_FLOAT_EQ (p.y, 360.0f);
}

TEST (EngraneStep, ASnarePicksAShownGearByTheFrameNumber)
{
    Machine m;
    m.reset (17);
    ASSERT_GE (m.gears.size(), 12u);
    const Knobs knobs { 0.0f, 0.5f, 0.5f, 3 };
    Clock c = quiet (0.2f);
    c.snareOnset = true;
    for (int i = 0; i < 20; ++i)
    {
        m.step (knobs, c, 1.0f / 60.0f);
        const int shown = m.shownGears (knobs);
        // The frame number is read after the step, so the pick must use the count the step ends
        // on. The remainder keeps the index among the gears already shown: density 0 allows 10 in
        // the end, but fewer are out at age 0.2.
        EXPECT_EQ (m.hitGear, (int) ((m.frame * 2654435761u) % (std::uint32_t) shown));
        EXPECT_LT (m.hitGear, shown);
        EXPECT_FLOAT_EQ (m.hitStrength, 1.0f);
    }
    c.snareOnset = false;
    m.step (knobs, c, 0.1f);
    EXPECT_FLOAT_EQ (m.hitStrength, 0.75f);
    // The snare time is stamped before the clock moves on, so its age is this step's 0.1 plus the
    // 1/60 of the onset frame itself.
    EXPECT_NEAR (m.snareClock, m.clock - 0.1f - 1.0f / 60.0f, 1.0e-5f);
}

TEST (EngraneStep, LampsHistoryAndLevel)
{
    Machine m;
    m.reset (3);
    const Knobs knobs { 0.5f, 0.5f, 0.5f, 3 };
    Clock c = quiet (0.5f);
    c.drive.level = 0.7f;
    c.hitOnset = true;
    m.step (knobs, c, 0.05f);
    // The lamp changes every third frame and goes round the four: frame 7 gives 7 / 3 = 2, so lamp
    // 2.
    const unsigned lit = (m.frame / 3u) % 4u;
    EXPECT_FLOAT_EQ (m.lamps[lit], 1.0f);
    EXPECT_EQ (m.historyHead, 1);
    EXPECT_FLOAT_EQ (m.levelHistory[0], 0.7f);
    EXPECT_FLOAT_EQ (m.smoothLevel, 0.7f * 0.6f);

    c.hitOnset = false;
    m.step (knobs, c, 0.1f);
    EXPECT_FLOAT_EQ (m.lamps[lit], 0.4f);
    // Together with the two steps above this makes 49 writes, one more than the ring holds, so the
    // head has gone round once and stands at 1 again. The lamp has long run out by then and must
    // stop at 0 rather than go negative.
    for (int i = 0; i < 47; ++i)
        m.step (knobs, c, 0.1f);
    EXPECT_EQ (m.historyHead, 1); // a ring of 48
    EXPECT_FLOAT_EQ (m.lamps[lit], 0.0f);
}

TEST (EngraneStep, TheLayoutHoldsStillOnceTheTrainHasGrown)
{
    Machine m;
    m.reset (11);
    const Knobs sparse { 0.0f, 0.5f, 0.5f, 3 }, dense { 1.0f, 0.5f, 0.5f, 3 };
    m.step (sparse, quiet (0.3f), 0.1f);
    const float widthAt30 = m.boundsMaxX - m.boundsMinX;
    // Age 0.44 is just past 0.42, when the last gear of the budget is born, so the box measured
    // here is the final one for this train.
    m.step (sparse, quiet (0.44f), 0.1f);
    const float bounds[4] = { m.boundsMinX, m.boundsMinY, m.boundsMaxX, m.boundsMaxY };
    const float board[3] = { m.boardCentreX, m.boardCentreY, m.boardHalfHeight };
    EXPECT_GE (m.boundsMaxX - m.boundsMinX, widthAt30);
    EXPECT_NEAR (m.layoutUnit, 0.075f * std::max (bounds[2] - bounds[0], bounds[3] - bounds[1]), 1.0e-3f);
    EXPECT_NEAR (m.crankSize, 1.1f * m.layoutUnit, 1.0e-4f);
    EXPECT_GT (m.crankRowY, m.boundsMaxY);
    EXPECT_LT (m.crankRowLeft, m.crankRowRight);

    m.step (dense, quiet (0.6f), 0.1f); // more gears would widen the box, but it is frozen
    EXPECT_EQ (m.boundsMinX, bounds[0]);
    EXPECT_EQ (m.boundsMaxY, bounds[3]);
    EXPECT_EQ (m.boardCentreX, board[0]);
    EXPECT_EQ (m.boardHalfHeight, board[2]);

    // A reset late in a life keeps the last machine's layout.
    m.reset (12);
    // Reset leaves the bounds alone, and at age 0.7 step does not measure them again, so the
    // figures saved from seed 11 still stand although the gears are new.
    m.step (dense, quiet (0.7f), 0.0f);
    EXPECT_EQ (m.boundsMinX, bounds[0]);
    EXPECT_EQ (m.boardCentreY, board[1]);
}

TEST (EngraneStep, TheCameraFitsTheMachineInTheCanvas)
{
    for (int dimension = 1; dimension <= 5; ++dimension)
    {
        Machine m;
        m.reset (2024);
        const Knobs knobs { 1.0f, 0.5f, 0.5f, dimension };
        for (float age : { 0.1f, 0.3f, 0.5f, 0.8f })
        {
            // 400 steps are about 6.7 seconds at each age. The machine is carried over from one
            // age to the next, so the camera has to follow the growth from where it last settled.
            for (int i = 0; i < 400; ++i) // the camera eases in over a few seconds
                m.step (knobs, quiet (age), 1.0f / 60.0f);
            EXPECT_LE (m.zoom, 2.0f);
            EXPECT_GT (m.zoom, 0.0f);
            // Every shown gear's centre lands on the canvas, in every copy.
            for (int copy = 0; copy < m.hyperOf (knobs, 0).count; ++copy)
                for (int i = 0; i < m.shownGears (knobs); ++i)
                {
                    const auto& g = m.gears[(std::size_t) i];
                    const auto p = m.project (g.x, g.y, g.z, m.hyperOf (knobs, copy), dimension);
                    // Only centres are tested, so the rim of an outer gear may still cross the
                    // edge. In 4D and 5D the hidden turns move the copies apart, and the fit has
                    // to leave room for them as well.
                    EXPECT_TRUE (p.x >= 0.0f && p.x <= 1280.0f && p.y >= 0.0f && p.y <= 720.0f)
                        << "D " << dimension << " age " << age << " gear " << i << " at " << p.x << ", " << p.y;
                }
        }
    }
}
