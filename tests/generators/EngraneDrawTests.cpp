#include "generators/EngraneRun.h"
#include "common/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace oska::glimmora;
using namespace oska::glimmora::grow;
using oska::test::EngraneRun;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A machine with its camera where a test can work the projection out by hand.
Machine plainCamera()
{
    Machine m;
    m.reset (1);
    m.cameraX = 0.0f;
    m.cameraY = 0.0f;
    m.cameraZ = 0.0f;
    m.zoom = 2.0f;
    m.yaw = 0.0f;
    m.pitch = 0.0f;
    return m;
}

Machine::Hyper copyOf (int index, int count, float w)
{
    Machine::Hyper h;
    h.index = index;
    h.count = count;
    h.w = w;
    return h;
}

std::size_t segmentsOf (const std::vector<float>& v)
{
    return v.size() / 10;
}

bool allFinite (const std::vector<float>& v)
{
    for (const float f : v)
        if (! std::isfinite (f))
            return false;
    return true;
}
} // namespace

TEST (EngraneProjection, EachDimensionPlacesAPointAsTheCameraSeesIt)
{
    Machine m = plainCamera();
    const Machine::Hyper one = copyOf (0, 1, 100.0f);
    struct Case { int dimension; float x, y, z; float px, py, shade; };
    const Case cases[] = {
        { 1, 100.0f, 20.0f, 300.0f, 840.0f, 361.4f, 1.0f },   // squashed to a band, no depth
        { 2, 100.0f, 20.0f, 300.0f, 840.0f, 400.0f, 1.0f },   // flat at full height
        { 3, 0.0f, 0.0f, 2000.0f, 640.0f, 360.0f, 0.35f },    // far: light held at 0.35
        { 3, 100.0f, 20.0f, 1200.0f, 640.0f + 200.0f * 2.0f / 3.0f, 360.0f + 40.0f * 2.0f / 3.0f, 1.0f - 12.0f / 22.0f },
        { 3, 100.0f, 0.0f, -1200.0f, 1040.0f, 360.0f, 1.25f }, // at the near limit the perspective stays 2
        { 3, 100.0f, 0.0f, -2000.0f, 1040.0f, 360.0f, 1.25f },
        { 3, 100.0f, 0.0f, -1100.0f, 640.0f + 200.0f * 2400.0f / 1300.0f, 360.0f, 1.25f },
        { 3, 0.0f, 0.0f, 220.0f, 640.0f, 360.0f, 0.9f },
        { 4, 100.0f, 20.0f, 0.0f, 840.0f, 400.0f, 1.0f },     // one copy: no hidden turn
    };
    for (const auto& c : cases)
    {
        const auto p = m.project (c.x, c.y, c.z, one, c.dimension);
        EXPECT_NEAR (p.x, c.px, 1.0e-3f) << "D " << c.dimension << " z " << c.z;
        EXPECT_NEAR (p.y, c.py, 1.0e-3f) << "D " << c.dimension << " z " << c.z;
        EXPECT_NEAR (p.shade, c.shade, 1.0e-5f) << "D " << c.dimension << " z " << c.z;
    }

    // The camera turns from 3D on: yaw a quarter turn brings depth across the canvas.
    m.yaw = 3.14159265f / 2.0f;
    EXPECT_NEAR (m.project (0.0f, 0.0f, 100.0f, one, 2).x, 640.0f, 1.0e-3f);
    const auto turned = m.project (0.0f, 0.0f, 100.0f, one, 3);
    EXPECT_NEAR (turned.x, 640.0f - 200.0f, 1.0e-2f);
    EXPECT_NEAR (turned.shade, 1.0f, 1.0e-5f);
}

TEST (EngraneProjection, CopiesTurnThroughTheHiddenAxes)
{
    Machine m = plainCamera();
    // With the turns at 0 a copy only scales about (cx, cy) by 4w / (4w + w1 + v1), held to 0.65 .. 1.5.
    struct Case { int index, count; float scale; };
    const Case cases[] = {
        { 0, 2, 400.0f / 300.0f }, { 1, 2, 0.8f },                       // 4D: -w and +w
        { 0, 4, 1.5f }, { 1, 4, 1.0f }, { 2, 4, 1.0f }, { 3, 4, 400.0f / 600.0f }, // 5D
    };
    for (const auto& c : cases)
    {
        Machine::Hyper h = copyOf (c.index, c.count, 100.0f);
        h.angle1 = 0.0f;
        h.angle2 = 0.0f;
        h.cx = 10.0f;
        h.cy = -20.0f;
        const auto p = m.project (10.0f + 30.0f, -20.0f + 50.0f, 0.0f, h, 2);
        EXPECT_NEAR (p.x, 640.0f + 2.0f * (10.0f + 30.0f * c.scale), 1.0e-3f) << c.index << "/" << c.count;
        EXPECT_NEAR (p.y, 360.0f + 2.0f * (-20.0f + 50.0f * c.scale), 1.0e-3f) << c.index << "/" << c.count;
    }

    // A quarter turn of the first hidden plane sends the hidden offset into x.
    Machine::Hyper h = copyOf (1, 2, 100.0f);
    h.angle1 = 3.14159265f / 2.0f;
    const auto p = m.project (0.0f, 0.0f, 0.0f, h, 2);
    EXPECT_NEAR (p.x, 640.0f + 2.0f * (-100.0f * 1.0f), 1.0e-2f); // x1 = -w, w1 = 0: scale 1
}

TEST (EngraneDraw, ACallWithoutOutputAppendsNothingAndTwoCallsAgree)
{
    EngraneRun run;
    run.knobs = { 1.0f, 0.5f, 0.5f, 5 };
    run.runToAge (0.7f);
    const Machine& m = run.machine;

    Lines none;
    m.draw (none, run.knobs); // must not fail

    std::vector<float> a, b;
    Lines la { &a }, lb { &b };
    const auto h = m.hyperOf (run.knobs, 2);
    m.drawOnce (la, run.knobs, h);
    m.drawOnce (lb, run.knobs, h);
    ASSERT_GT (a.size(), 1000u);
    EXPECT_EQ (a.size() % 10, 0u);
    EXPECT_EQ (a, b);
}

TEST (EngraneDraw, AGearHasItsDepthPartsFrom3DAndItsTeethOnceTheyShow)
{
    // The first gear alone, of 24 teeth, fully grown at a tenth of its life: nothing else of
    // the machine shows yet.
    Machine m;
    for (std::uint32_t seed = 1;; ++seed)
    {
        m.reset (seed);
        if (m.gears[0].teeth == 24)
            break;
    }
    m.gears.resize (1);
    m.age = 0.1f;
    m.level = 0.5f;
    const auto count = [&] (int dimension) {
        std::vector<float> v;
        Lines lines { &v };
        const Knobs knobs { 0.5f, 0.5f, 0.5f, dimension };
        m.drawOnce (lines, knobs, m.hyperOf (knobs, 0));
        return segmentsOf (v);
    };

    // At zoom 2 each tooth spans 40 pixels: a toothed outline of 5 x 24 segments, a rim of
    // 64 (0.5 x zoom x R, at most 64), 3 spokes of two lines, a hub of 20. From 3D on: the back outline
    // (120), two tip lines a tooth (48), the axle and the back hub (20).
    m.zoom = 2.0f;
    EXPECT_EQ (count (1), 120u + 64u + 6u + 20u);
    EXPECT_EQ (count (2), count (1));
    EXPECT_EQ (count (3), count (2) + 120u + 48u + 1u + 20u);
    EXPECT_EQ (count (5), count (3)); // drawOnce draws one copy whatever the dimension

    // At zoom 0.1 a tooth spans 2 pixels: a plain circle of 8, then the rim of 10, the
    // spokes and a hub of 8; from 3D on a back circle, 8 depth lines, the axle and a back hub.
    m.zoom = 0.1f;
    EXPECT_EQ (count (2), 8u + 10u + 6u + 8u);
    EXPECT_EQ (count (3), count (2) + 8u + 8u + 1u + 8u);

    // Born this very moment: nothing yet.
    m.age = 0.0f;
    EXPECT_EQ (count (3), 0u);
}

TEST (EngraneDraw, LampsBurstsAndSparksAddTheirLines)
{
    EngraneRun run;
    run.knobs = { 0.5f, 0.5f, 0.5f, 3 };
    run.runToAge (0.4f); // the first crank assembly is up, the last not yet begun
    Machine base = run.machine;
    std::fill (std::begin (base.lamps), std::end (base.lamps), 0.0f);
    base.hitGear = -1;
    base.hitStrength = 0.0f;
    base.hats = 0.0f;

    int meshing = 0; // grown gears that mesh with a parent throw sparks
    for (int i = 0; i < base.shownGears (run.knobs); ++i)
    {
        const auto& g = base.gears[(std::size_t) i];
        meshing += g.parent >= 0 && ! g.coaxial && (base.age - g.birth) / 0.025f >= 1.0f ? 1 : 0;
    }
    ASSERT_GT (meshing, 3);

    const auto count = [&] (const Machine& m) {
        std::vector<float> v;
        Lines lines { &v };
        m.drawOnce (lines, run.knobs, m.hyperOf (run.knobs, 0));
        return (long) segmentsOf (v);
    };
    const long plain = count (base);

    struct Case { const char* what; void (*change) (Machine&); long more; };
    const Case cases[] = {
        { "a lit lamp throws 12 rays", [] (Machine& m) { m.lamps[0] = 1.0f; }, 12 },
        { "a lamp at 0.02 throws none", [] (Machine& m) { m.lamps[0] = 0.02f; }, 0 },
        { "no lamp on an assembly not begun", [] (Machine& m) { m.lamps[3] = 1.0f; }, 0 },
        { "a snare's burst of 36", [] (Machine& m) { m.hitGear = 0; m.hitStrength = 1.0f; }, 36 },
        { "no burst at 0.05", [] (Machine& m) { m.hitGear = 0; m.hitStrength = 0.05f; }, 0 },
        { "hats below 0.25 throw no sparks", [] (Machine& m) { m.hats = 0.24f; }, 0 },
    };
    for (const auto& c : cases)
    {
        Machine m = base;
        c.change (m);
        EXPECT_EQ (count (m) - plain, c.more) << c.what;
    }

    Machine loud = base;
    loud.hats = 1.0f;
    EXPECT_EQ (count (loud) - plain, 4L * meshing);
    loud.hats = 0.3f;
    EXPECT_EQ (count (loud) - plain, 1L * meshing);
}

TEST (EngraneDraw, ASnarePulseRunsAlongTheGrownPaths)
{
    EngraneRun run;
    run.knobs = { 1.0f, 0.5f, 0.5f, 2 };
    run.runToAge (0.75f); // units grown or growing, traces not all risen
    const auto count = [&] (const Machine& m) {
        std::vector<float> v;
        Lines lines { &v };
        m.drawOnce (lines, run.knobs, m.hyperOf (run.knobs, 0));
        return (long) segmentsOf (v);
    };
    Machine quiet = run.machine;
    quiet.snareClock = -10.0f; // no snare this life: a pulse would be 24 units out, past every path
    const long none = count (quiet);

    Machine pulsing = quiet;
    pulsing.snareClock = pulsing.clock - 0.05f; // 0.12 units along: on every path's first run
    const long more = count (pulsing) - none;
    EXPECT_GT (more, 8 * 10);
    EXPECT_EQ (more % 8, 0); // an octagon a path

    pulsing.snareClock = pulsing.clock; // at the onset itself the pulse has not left
    EXPECT_EQ (count (pulsing), none);
}

TEST (EngraneDraw, CopiesAndJoinsByDimension)
{
    struct Case { int dimension, copies; int every; std::size_t pairs; };
    const Case cases[] = { { 1, 1, 0, 0 }, { 2, 1, 0, 0 }, { 3, 1, 0, 0 }, { 4, 2, 2, 1 }, { 5, 4, 4, 4 } };
    for (const auto& c : cases)
    {
        EngraneRun run;
        run.knobs = { 1.0f, 0.5f, 0.5f, c.dimension };
        run.runToAge (0.6f);
        const Machine& m = run.machine;
        ASSERT_EQ (m.hyperOf (run.knobs, 0).count, c.copies);

        std::size_t copies = 0;
        for (int i = 0; i < c.copies; ++i)
        {
            std::vector<float> one;
            Lines lines { &one };
            m.drawOnce (lines, run.knobs, m.hyperOf (run.knobs, i));
            copies += segmentsOf (one);
        }
        std::size_t joined = 0;
        if (c.every > 0)
            for (int g = 0; g < m.shownGears (run.knobs); g += c.every)
                if ((m.age - m.gears[(std::size_t) g].birth) / 0.025f >= 1.0f)
                    ++joined;
        EXPECT_EQ (segmentsOf (run.vertices), copies + joined * c.pairs) << "D " << c.dimension;
        if (c.every > 0)
        {
            EXPECT_GT (joined, 0u);
        }
    }
}

TEST (EngraneDraw, CopiesAreDimmerTheMoreThereAre)
{
    // The same machine, drawn as one copy and as one of two or four: the copy light scales
    // every colour, the positions stay those of the copy.
    EngraneRun run;
    run.knobs = { 0.5f, 0.5f, 0.5f, 3 };
    run.runToAge (0.5f);
    const Machine& m = run.machine;
    const auto colourSum = [&] (int count) {
        Machine::Hyper h = m.hyperOf (run.knobs, 0);
        h.count = count;
        h.w = 0.0f; // no hidden offset and no turn: every copy lands where the single one does
        h.angle1 = 0.0f;
        h.angle2 = 0.0f;
        std::vector<float> v;
        Lines lines { &v };
        m.drawOnce (lines, run.knobs, h);
        double sum = 0.0;
        for (std::size_t i = 0; i < v.size(); i += 5)
            sum += v[i + 2] + v[i + 3] + v[i + 4];
        return sum;
    };
    const double single = colourSum (1);
    ASSERT_GT (single, 0.0);
    EXPECT_NEAR (colourSum (2) / single, 0.78, 1.0e-4);
    EXPECT_NEAR (colourSum (4) / single, 0.6, 1.0e-4);
}

TEST (EngraneDraw, TheMachineGrowsOverALifeAndFliesApartAtItsEnd)
{
    EngraneRun run;
    run.knobs = { 1.0f, 0.5f, 0.5f, 3 };
    run.frame (1.0f / 60.0f); // the reseeding frame: the first gear alone
    const std::size_t first = segmentsOf (run.vertices);
    EXPECT_EQ (run.resets, 1);

    // Gears come out one by one until 0.42, then the cranks, board, units and traces. (The
    // segment count need not grow all the way: once the camera has zoomed out far enough a
    // gear's teeth give way to a plain circle.)
    int shownBefore = 0;
    for (const float age : { 0.1f, 0.3f, 0.5f, 0.7f })
    {
        run.runToAge (age);
        const int shown = run.machine.shownGears (run.knobs);
        if (age < 0.42f)
        {
            EXPECT_GT (shown, shownBefore) << age;
        }
        else
        {
            EXPECT_EQ (shown, run.machine.gearBudget (run.knobs)) << age;
        }
        shownBefore = shown;
        EXPECT_GT (segmentsOf (run.vertices), 10 * first) << age;
    }

    run.runToAge (0.999f);
    double light = 0.0;
    for (std::size_t i = 0; i < run.vertices.size(); i += 5)
        light += run.vertices[i + 2] + run.vertices[i + 3] + run.vertices[i + 4];
    EXPECT_LT (light, 1.0e-3); // broken up: nothing left to light

    for (int i = 0; i < 120; ++i) // into the next life: a new seed, a new first gear
        run.frame (1.0f / 60.0f);
    EXPECT_EQ (run.resets, 2);
    EXPECT_EQ (run.clock.clock().life, 1);
}

TEST (EngraneDraw, NoAllocationPerFrameAfterReset)
{
    if (! oska::test::CountAllocations::available())
        GTEST_SKIP() << "allocation counting is not available under a sanitizer";

    EngraneRun run;
    run.knobs = { 1.0f, 1.0f, 1.0f, 5 };
    run.growSetting = 1.0f; // lives of one bar: two seconds, so the count spans resets too
    run.vertices.reserve (4 * 1000 * 1000);
    for (int i = 0; i < 150; ++i) // the first life sizes the vectors
        run.frame (1.0f / 60.0f);
    ASSERT_GE (run.resets, 2);

    const int resetsBefore = run.resets;
    int allocations = 0;
    {
        oska::test::CountAllocations counter;
        for (int i = 0; i < 600; ++i)
            run.frame (1.0f / 60.0f);
        allocations = counter.count();
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_GE (run.resets - resetsBefore, 4);
}

TEST (EngraneDraw, BadInputNeverGivesANonFiniteVertex)
{
    struct Case
    {
        const char* what;
        Knobs knobs;
        Drive drive;
        float dt;
        double bpm;
    };
    const Drive loud { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    const Case cases[] = {
        { "knobs at 0, 1D", { 0.0f, 0.0f, 0.0f, 1 }, loud, 1.0f / 60.0f, 120.0 },
        { "knobs at 1, 5D", { 1.0f, 1.0f, 1.0f, 5 }, loud, 1.0f / 60.0f, 120.0 },
        { "knobs not numbers", { kNaN, kNaN, kNaN, 5 }, loud, 1.0f / 60.0f, 120.0 },
        { "knobs infinite", { kInf, -kInf, kInf, 99 }, loud, 1.0f / 60.0f, 120.0 },
        { "dimension below 1", { 0.5f, 0.5f, 0.5f, -7 }, loud, 1.0f / 60.0f, 120.0 },
        { "drive not numbers", { 1.0f, 1.0f, 1.0f, 5 }, { kNaN, kNaN, kNaN, kNaN, kNaN }, 1.0f / 60.0f, 120.0 },
        { "drive infinite", { 1.0f, 1.0f, 1.0f, 4 }, { kInf, kInf, -kInf, kInf, kInf }, 1.0f / 60.0f, 120.0 },
        { "drive huge", { 1.0f, 1.0f, 1.0f, 3 }, { 3.0e38f, 3.0e38f, 3.0e38f, 3.0e38f, 3.0e38f }, 1.0f / 60.0f, 120.0 },
        { "dt 0", { 1.0f, 1.0f, 1.0f, 5 }, loud, 0.0f, 120.0 },
        { "dt 10 s", { 1.0f, 1.0f, 1.0f, 5 }, loud, 10.0f, 120.0 },
        { "dt not a number", { 1.0f, 1.0f, 1.0f, 5 }, loud, kNaN, 120.0 },
        { "tempo 0", { 1.0f, 1.0f, 1.0f, 5 }, loud, 1.0f / 60.0f, 0.0 },
        { "tempo 999", { 1.0f, 1.0f, 1.0f, 5 }, loud, 1.0f / 60.0f, 999.0 },
    };

    for (const auto& c : cases)
    {
        ClockState state;
        SeedKeys keys;
        Machine m;
        std::vector<float> v;
        double bar = 0.0;
        bool finite = true;
        std::size_t most = 0;
        for (int frame = 0; frame < 240; ++frame)
        {
            ClockInput in;
            in.growSetting = 2.0f; // two bars: several lives at 999 BPM
            in.barPos = frame == 120 ? bar - 7.0 : bar; // once, the song jumps back
            in.bpm = c.bpm;
            in.running = true;
            in.dt = c.dt;
            in.drive = c.drive;
            if (frame % 7 == 0)
                in.drive = Drive {};
            const Clock& clock = state.advance (in);
            bar += (double) clock.dt * std::max (c.bpm, 0.0) / 240.0;

            float dt = clock.dt;
            if (keys.due (15, clock.life, 0.0f))
            {
                keys.take (15, clock.life, 0.0f);
                m.reset (seedOf (clock.life, 0.0f, 15));
                dt = 0.0f;
            }
            // The machine meets the raw time step too, not only the clock's.
            m.step (c.knobs, clock, frame % 2 == 0 ? dt : c.dt);
            v.clear();
            Lines lines { &v };
            m.draw (lines, c.knobs);
            finite = finite && allFinite (v);
            most = std::max (most, v.size());
        }
        EXPECT_TRUE (finite) << c.what;
        EXPECT_LT (most, 4000000u) << c.what;
        EXPECT_TRUE (std::isfinite (m.zoom) && std::isfinite (m.cameraX) && std::isfinite (m.driveAngle)) << c.what;
    }
}
