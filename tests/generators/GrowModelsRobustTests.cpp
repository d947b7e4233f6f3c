/*
 * Runs four growth models through one shared set of calls and checks that they survive bad input
 * and stop allocating once warmed up. Small adapters wrap the models' differing signatures as
 * reset, step and draw, and the tests loop over those adapters with one common output buffer. A
 * life has to start with reset, and each frame is a step followed by a clear and a draw, since
 * drawing appends to the buffer. The adapters refer to models owned elsewhere, so that owner has
 * to stay alive and in place while they are used.
 */
#include "common/AllocationCounter.h"
#include "generators/GrowModelsRig.h"

#include "glimmora/generators/Geometry.h"
#include "glimmora/generators/Roots.h"
#include "glimmora/generators/Spindle.h"
#include "glimmora/generators/Universe.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace oska::test::growmodels;
namespace grow = oska::glimmora::grow;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One model behind the same three calls, so every model meets the same input.
struct Model
{
    const char* name;
    // Takes the knobs for all models, although two of the adapters ignore them and seed from the
    // number alone.
    std::function<void (std::uint32_t, const grow::Knobs&)> reset;
    std::function<void (const grow::Knobs&, const grow::Clock&, float)> step;
    std::function<void (const grow::Lines&, const grow::Knobs&, const grow::Clock&)> draw;
};

// Captures the model by reference, so state built up by step is what draw sees, and the adapter
// must not outlive the model.
Model spindleModel (grow::Spindle& m)
{
    return { "HUSO",
             [&m] (std::uint32_t s, const grow::Knobs&) { m.reset (s); },
             [&m] (const grow::Knobs& k, const grow::Clock& c, float dt) { m.step (k, c, dt); },
             [&m] (const grow::Lines& l, const grow::Knobs& k, const grow::Clock&) { m.draw (l, k); } };
}

Model rootsModel (grow::Roots& m)
{
    return { "RAIZ",
             [&m] (std::uint32_t s, const grow::Knobs& k) { m.reset (s, k); },
             [&m] (const grow::Knobs& k, const grow::Clock& c, float dt) { m.step (k, c, dt); },
             [&m] (const grow::Lines& l, const grow::Knobs& k, const grow::Clock&) { m.draw (l, k); } };
}

Model universeModel (grow::Universe& m)
{
    return { "ESTALLIDO",
             [&m] (std::uint32_t s, const grow::Knobs&) { m.reset (s); },
             [&m] (const grow::Knobs& k, const grow::Clock& c, float dt) { m.step (k, c, dt); },
             [&m] (const grow::Lines& l, const grow::Knobs& k, const grow::Clock&) { m.draw (l, k); } };
}

// The one adapter that hands the clock on to draw; the others drop it, so a caller must pass the
// same clock to step and draw for this model's frame to agree.
Model geometryModel (grow::Geometry& m)
{
    return { "TRAZO",
             [&m] (std::uint32_t s, const grow::Knobs& k) { m.reset (s, k); },
             [&m] (const grow::Knobs& k, const grow::Clock& c, float dt) { m.step (k, c, dt); },
             [&m] (const grow::Lines& l, const grow::Knobs& k, const grow::Clock& c) { m.draw (l, k, c); } };
}

// Owns the models that the adapters point into. Copying or moving a Holders does not redirect
// adapters made earlier; they still refer to the old object.
struct Holders
{
    grow::Universe universe;
    grow::Geometry geometry;
    grow::Roots roots;
    grow::Spindle spindle;

    std::vector<Model> models()
    {
        return { universeModel (universe), geometryModel (geometry), rootsModel (roots), spindleModel (spindle) };
    }
};

// A whole life in 240 frames with a beat, hits and snares.
void liveALife (Model& model, Output& out, const grow::Knobs& k, float lifeSeconds, std::uint32_t seed)
{
    model.reset (seed, k);
    for (int f = 0; f < 240; ++f)
    {
        // The first frame passes no time, and the other 239 pass 0.1 s each, 23.9 s in all, which
        // fits the 24 s life the caller asks for. The age ends at 239/240, just short of 1.
        auto clock = clockAt ((float) f / 240.0f, f == 0 ? 0.0f : 0.1f);
        clock.lifeSeconds = lifeSeconds;
        // Hits fall on frames 0, 8, 16 and snares on 4, 20, 36, so the two never share a frame
        // here.
        clock.hitOnset = f % 8 == 0;
        clock.snareOnset = f % 16 == 4;
        clock.drive = { f % 8 < 2 ? 1.6f : 0.1f, 0.8f, f % 16 < 3 ? 1.6f : 0.0f, f % 4 == 0 ? 1.0f : 0.0f, 0.9f };
        model.step (k, clock, clock.dt);
        out.clear();
        model.draw (out.lines, k, clock);
    }
}
} // namespace

TEST (GrowModels, OutsideValuesNeverBreakTheDrawing)
{
    struct Bad
    {
        const char* what;
        grow::Knobs knobs;
        float age, dt, lifeSeconds, drive;
    };
    const auto k = knobs (0.5f);
    // Each row spoils one kind of input and leaves the rest at ordinary values, so the trace of a
    // failure points at its cause.
    const Bad cases[] = {
        { "knobs not numbers", { kNaN, kNaN, kNaN, 3 }, 0.5f, 0.016f, 32.0f, 0.5f },
        { "knobs infinite", { kInf, -kInf, kInf, 99 }, 0.5f, 0.016f, 32.0f, 0.5f },
        { "knobs far out", { 1e30f, -1e30f, -1e30f, -7 }, 0.5f, 0.016f, 32.0f, 0.5f },
        { "age not a number", k, kNaN, 0.016f, 32.0f, 0.5f },
        { "age far out", k, 1e9f, 0.016f, 32.0f, 0.5f },
        { "age below zero", k, -3.0f, 0.016f, 32.0f, 0.5f },
        { "step not a number", k, 0.5f, kNaN, 32.0f, 0.5f },
        { "step infinite", k, 0.5f, kInf, 32.0f, 0.5f },
        { "step back in time", k, 0.5f, -10.0f, 32.0f, 0.5f },
        { "step of an hour", k, 0.5f, 3600.0f, 32.0f, 0.5f },
        { "life not a number", k, 0.5f, 0.016f, kNaN, 0.5f },
        { "life of nothing", k, 0.5f, 0.016f, 0.0f, 0.5f },
        { "life endless", k, 0.5f, 0.016f, kInf, 0.5f },
        { "drive not a number", k, 0.5f, 0.016f, 32.0f, kNaN },
        { "drive infinite", k, 0.5f, 0.016f, 32.0f, kInf },
        { "drive far below", k, 0.5f, 0.016f, 32.0f, -1e30f },
    };

    Holders holders;
    auto models = holders.models();
    Output out;
    for (auto& model : models)
        for (const auto& bad : cases)
        {
            SCOPED_TRACE (testing::Message() << model.name << ": " << bad.what);
            // The same model object goes through all the cases, so reset also has to clear
            // whatever a not-a-number case left in its state.
            model.reset (5, bad.knobs);
            // Twelve frames instead of one let a bad value that was stored by step come back in a
            // later frame. Frames 0, 3, 6 and 9 also carry a hit and a snare, which takes the
            // onset paths through the same input.
            for (int f = 0; f < 12; ++f)
            {
                auto clock = clockAt (bad.age, bad.dt);
                clock.lifeSeconds = bad.lifeSeconds;
                clock.hitOnset = clock.snareOnset = f % 3 == 0;
                clock.drive = { bad.drive, bad.drive, bad.drive, bad.drive, bad.drive };
                model.step (bad.knobs, clock, bad.dt);
                out.clear();
                model.draw (out.lines, bad.knobs, clock);
                ASSERT_TRUE (out.allFinite());
                // 56000 segments is the room Output reserves, 36000 + 20000 at ten floats each; a
                // larger drawing could make the buffer grow during a frame.
                ASSERT_LE (out.segments(), 56000u);
            }
        }
}

TEST (GrowModels, FramesAfterAResetAllocateNothing)
{
    if (! oska::test::CountAllocations::available())
        GTEST_SKIP() << "the allocator is replaced";

    Holders holders;
    auto models = holders.models();
    Output out;
    for (auto& model : models)
    {
        SCOPED_TRACE (model.name);
        // A first life makes every vector of the model as large as it gets. A new life
        // starts on the render thread in the middle of a performance, so its reset must
        // not allocate either.
        liveALife (model, out, knobs (1.0f, 1.0f, 1.0f), 24.0f, 8);

        // The full knobs come first and the sparse ones second, so both a repeat of the warm-up's
        // settings and a change to smaller ones have to make do with the memory already held.
        for (const auto& k : { knobs (1.0f, 1.0f, 1.0f), knobs (0.0f, 0.2f, 0.1f) })
        {
            // Counting starts after the adapters, the trace and the warm-up have done their own
            // allocating, and before reset, so that the reset is counted too.
            oska::test::CountAllocations counter;
            model.reset (77, k);
            for (int f = 0; f < 240; ++f)
            {
                auto clock = clockAt ((float) f / 240.0f, f == 0 ? 0.0f : 0.1f);
                clock.lifeSeconds = 24.0f;
                clock.hitOnset = f % 8 == 0;
                clock.snareOnset = f % 16 == 4;
                clock.drive = { f % 8 < 2 ? 1.6f : 0.1f, 0.8f, 0.5f, f % 4 == 0 ? 1.0f : 0.0f, 0.9f };
                model.step (k, clock, clock.dt);
                out.clear();
                model.draw (out.lines, k, clock);
            }
            EXPECT_EQ (counter.count(), 0);
        }
    }
}
