#include "PadFixture.h"

#include "common/AllocationCounter.h"
#include "common/AssertionsFail.h"
#include "oska/pad/Drive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <thread>

using oska::pad::Engine;
using padtest::Gestures;
using padtest::PadRig;

namespace
{
const char* const kTargets[] = { "stretch", "melt", "tear", "slit" };

std::array<float, 4> targetValues (PadRig& rig)
{
    std::array<float, 4> v {};
    for (size_t i = 0; i < 4; ++i)
        v[i] = rig.processor.value (kTargets[i]);
    return v;
}

// CORNERS on the four knobs, corner 3 (bottom right) pulling down.
oska::pad::Template fourCorners()
{
    return oska::pad::cornersTemplate ("FOUR", { "stretch", "melt", "tear", "slit" }, { false, false, false, true });
}

void moveDot (PadRig& rig, float x, float y)
{
    rig.processor.move ("padX", x);
    rig.processor.move ("padY", y);
    rig.step();
}

Engine::Point dot (PadRig& rig)
{
    return { rig.processor.value ("padX"), rig.processor.value ("padY") };
}
}

TEST (PadMotion, AxesMoveTheirOwnTargetInsideOneTouch)
{
    PadRig rig;
    Gestures gestures;
    rig.listenToTargets (gestures);
    auto& engine = rig.engine;

    // A move below a millionth raises the flag but is no movement.
    rig.processor.move ("padX", 0.5000005f);
    const int count = engine.getChangeCount();
    rig.step();
    EXPECT_FALSE (engine.isTouching());
    EXPECT_EQ (engine.getChangeCount(), count);
    EXPECT_EQ (targetValues (rig), (std::array<float, 4> { 0.2f, 0.2f, 0.2f, 0.2f }));

    // X moves with the Y slot empty: only X's target follows, yet the touch holds the
    // gestures of every axis target there is, with their values from before.
    engine.set ("t1", "");
    rig.processor.move ("padX", 0.8f);
    rig.step();
    EXPECT_TRUE (engine.isTouching());
    EXPECT_GT (engine.getChangeCount(), count);
    EXPECT_EQ (targetValues (rig), (std::array<float, 4> { 0.8f, 0.2f, 0.2f, 0.2f }));
    EXPECT_EQ (engine.getTouched(), (std::vector<Engine::Touched> { { 0, 0.2f }, { 2, 0.2f }, { 3, 0.2f } }));
    EXPECT_EQ (engine.getTouchStart(), (Engine::Point { 0.8f, 0.5f })) << "where the first movement took the dot";
    EXPECT_EQ (gestures.begun, 3);

    // Z and W drive theirs in the same touch; no gesture begins twice.
    rig.processor.move ("padZ", 0.3f);
    rig.processor.move ("padW", 1.0f);
    rig.step();
    EXPECT_EQ (targetValues (rig), (std::array<float, 4> { 0.8f, 0.2f, 0.3f, 1.0f }));
    EXPECT_EQ (gestures.begun, 3);
    EXPECT_EQ (gestures.ended, 0);

    // The pad off: the panel still hears of the move, the targets stay.
    engine.endTouch();
    engine.set ("on", false);
    const int offCount = engine.getChangeCount();
    rig.processor.move ("padX", 0.1f);
    rig.step();
    EXPECT_GT (engine.getChangeCount(), offCount);
    EXPECT_FALSE (engine.isTouching());
    EXPECT_FLOAT_EQ (rig.processor.value ("stretch"), 0.8f);
    EXPECT_EQ (gestures.open(), 0);
    rig.stopListening (gestures);
}

TEST (PadMotion, CornersBlendFromTheValuesBeforeTheTouch)
{
    PadRig rig;
    rig.engine.applyTemplate (fourCorners(), false);

    // All knobs start at 0.2. Inside one touch the base stays 0.2, so going from
    // corner to corner never adds up. Corner 3 (slit) pulls towards 0.
    struct Case { float x, y; std::array<float, 4> expected; };
    const Case cases[] = {
        { 0.0f, 1.0f, { 1.0f, 0.2f, 0.2f, 0.2f } },    // top left
        { 1.0f, 1.0f, { 0.2f, 1.0f, 0.2f, 0.2f } },    // top right
        { 0.0f, 0.0f, { 0.2f, 0.2f, 1.0f, 0.2f } },    // bottom left
        { 1.0f, 0.0f, { 0.2f, 0.2f, 0.2f, 0.0f } },    // bottom right pulls down
        { 0.5f, 0.5f, { 0.4f, 0.4f, 0.4f, 0.15f } },   // centre: a quarter of each pull
        { 0.0f, 1.0f, { 1.0f, 0.2f, 0.2f, 0.2f } },    // and back, without drift
    };
    for (const auto& c : cases)
    {
        moveDot (rig, c.x, c.y);
        const auto v = targetValues (rig);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR (v[i], c.expected[i], 1e-6f) << c.x << ", " << c.y << " target " << i;
    }

    // A new touch takes the blended values as its base.
    moveDot (rig, 0.5f, 0.5f);
    rig.step (401.0);
    ASSERT_FALSE (rig.engine.isTouching());
    moveDot (rig, 0.0f, 0.0f);   // tear: 0.4 pulled all the way up; stretch stays at its 0.4
    EXPECT_NEAR (rig.processor.value ("tear"), 1.0f, 1e-6f);
    EXPECT_NEAR (rig.processor.value ("stretch"), 0.4f, 1e-6f);
}

TEST (PadMotion, CornersSharingOneParameterAddTheirPulls)
{
    PadRig rig;
    rig.engine.applyTemplate (oska::pad::cornersTemplate ("ALL MELT", { "melt", "melt", "melt", "melt" }, {}), false);
    Gestures gestures;
    rig.listenToTargets (gestures);

    for (auto [x, y] : { std::pair { 0.1f, 0.9f }, { 0.5f, 0.5f }, { 1.0f, 0.0f } })
    {
        moveDot (rig, x, y);
        EXPECT_NEAR (rig.processor.value ("melt"), 1.0f, 1e-6f) << x << ", " << y;
    }
    EXPECT_EQ (gestures.begun, 1) << "one gesture for the one parameter";

    // Corner 3 pulling down on the same parameter: at the centre 0.2 + 0.75 * 0.8 - 0.25 * 0.2.
    rig.engine.applyTemplate (oska::pad::cornersTemplate ("ALL MELT", { "melt", "melt", "melt", "melt" },
                                                          { false, false, false, true }), false);
    rig.processor.move ("melt", 0.2f);
    moveDot (rig, 0.4f, 0.4f);
    moveDot (rig, 0.5f, 0.5f);
    EXPECT_NEAR (rig.processor.value ("melt"), 0.2f + 0.75f * 0.8f - 0.25f * 0.2f, 1e-6f);

    // Z and W have no place among the corners: the touch opens, nothing moves.
    rig.engine.endTouch();
    const int count = rig.engine.getChangeCount();
    const float before = rig.processor.value ("melt");
    rig.processor.move ("padZ", 0.7f);
    rig.step();
    EXPECT_GT (rig.engine.getChangeCount(), count);
    EXPECT_TRUE (rig.engine.isTouching());
    EXPECT_EQ (rig.processor.value ("melt"), before);
    rig.engine.endTouch();
    EXPECT_EQ (gestures.open(), 0);
    rig.stopListening (gestures);
}

TEST (PadMotion, ReleaseSpringsBackUnlessHoldOrDrive)
{
    for (const bool hold : { false, true })
    {
        PadRig rig;
        Gestures gestures;
        rig.listenToTargets (gestures);
        rig.engine.setHold (hold);

        // As the panel's press does: the touch opens before the dot jumps to the pointer.
        rig.engine.setDragging (true);
        rig.engine.beginTouch();
        moveDot (rig, 0.9f, 0.1f);
        moveDot (rig, 0.8f, 0.3f);
        rig.step (2000.0);
        EXPECT_TRUE (rig.engine.isTouching()) << "a held pointer keeps the touch open";

        rig.engine.releaseTouch();
        EXPECT_FALSE (rig.engine.isTouching());
        EXPECT_FALSE (rig.engine.isDragging());
        EXPECT_EQ (gestures.begun, 4);
        EXPECT_EQ (gestures.ended, 4);

        const auto targets = targetValues (rig);
        if (hold)
        {
            EXPECT_EQ (targets, (std::array<float, 4> { 0.8f, 0.3f, 0.2f, 0.2f }));
            EXPECT_EQ (dot (rig), (Engine::Point { 0.8f, 0.3f }));
        }
        else
        {
            EXPECT_EQ (targets, (std::array<float, 4> { 0.2f, 0.2f, 0.2f, 0.2f }));
            EXPECT_EQ (dot (rig), (Engine::Point { 0.5f, 0.5f }));
            rig.step();
            EXPECT_FALSE (rig.engine.isTouching()) << "the dot's return is no movement";
        }
        rig.stopListening (gestures);
    }

    // With DRIVE on the drive carries on from where the hand left the dot.
    PadRig rig;
    rig.engine.setDrive (true);
    rig.engine.setDragging (true);
    moveDot (rig, 0.7f, 0.6f);
    rig.engine.releaseTouch();
    EXPECT_EQ (rig.engine.getDriveCentre(), (Engine::Point { 0.7f, 0.6f }));
    EXPECT_FALSE (rig.engine.isTouching());
    EXPECT_FLOAT_EQ (rig.processor.value ("stretch"), 0.7f);
}

TEST (PadMotion, DriveFollowsTheSongPositionForEachShape)
{
    // At 120 BPM, rate "1 BAR" (4 beats a turn), size 0.7 round the centre.
    struct Case { int shape; double beat; float x, y; };
    const Case cases[] = {
        { 0, 0.0, 0.85f, 0.5f },  { 0, 1.0, 0.5f, 0.85f },  { 0, 2.0, 0.15f, 0.5f },  { 0, 3.0, 0.5f, 0.15f },
        { 1, 0.5, 0.5f + 0.35f * 0.70710678f, 0.675f },     { 1, 1.0, 0.85f, 0.5f },
        { 2, 1.0, 0.85f, 0.5f },  { 2, 3.0, 0.15f, 0.5f },
        { 3, 0.0, 0.15f, 0.5f },  { 3, 1.0, 0.5f, 0.675f },
        { 4, 1.2, 0.85f, 0.85f },                               // resting on corner 1, top right
        { 4, 1.04, 0.5f - 0.35f * 0.80901699f, 0.85f },         // a fifth of the way from corner 0
        { 4, -0.8, 0.15f, 0.15f },                              // a phase below 0 still finds its corner (bottom left)
        { 0, 4.0 + 1.0, 0.5f, 0.85f },                          // the next turn
    };

    for (const auto& c : cases)
    {
        PadRig rig;
        rig.engine.set ("shape", c.shape);
        rig.engine.setDrive (true);
        rig.engine.feedTempo (120.0, c.beat, true);
        rig.step();
        rig.step (250.0);   // time does not move a locked drive
        EXPECT_NEAR (rig.processor.value ("padX"), c.x, 1e-5f) << c.shape << " at beat " << c.beat;
        EXPECT_NEAR (rig.processor.value ("padY"), c.y, 1e-5f) << c.shape << " at beat " << c.beat;
        EXPECT_EQ (rig.engine.getPhase(), 0.0);

        // The targets follow one step later, inside one open touch (an axis left
        // where it was is no movement).
        EXPECT_FLOAT_EQ (rig.processor.value ("stretch"), c.x != 0.5f ? c.x : 0.2f) << c.shape << " at beat " << c.beat;
        EXPECT_FLOAT_EQ (rig.processor.value ("melt"), c.y != 0.5f ? c.y : 0.2f) << c.shape << " at beat " << c.beat;
        EXPECT_TRUE (rig.engine.isTouching());
    }
}

TEST (PadMotion, FreeDriveRunsOnTheTempoAndSkipsAStall)
{
    PadRig rig;
    rig.engine.setDrive (true);
    rig.step();   // the first step has no time behind it

    // 120 BPM, 4 beats a turn: one turn every 2 s.
    for (int i = 0; i < 125; ++i)
        rig.step();
    EXPECT_NEAR (rig.engine.getPhase(), 1.0, 1e-9);
    EXPECT_NEAR (rig.processor.value ("padX"), 0.85f, 1e-5f);

    // A 1 s stall of the message thread counts as a quarter of a second: 1/8 turn.
    rig.step (1000.0);
    EXPECT_NEAR (rig.engine.getPhase(), 1.125, 1e-9);

    // The rate at its ends and beyond: 1/4 (one beat a turn) and 8 BARS; out of range clamps.
    struct Case { int rate; double turnsPerSecond; };
    for (const Case c : { Case { 0, 2.0 }, Case { 5, 2.0 / 32.0 }, Case { -7, 2.0 }, Case { 99, 2.0 / 32.0 } })
    {
        PadRig r;
        r.engine.set ("rate", c.rate);
        r.engine.setDrive (true);
        r.step();
        r.step (100.0);
        EXPECT_NEAR (r.engine.getPhase(), 0.1 * c.turnsPerSecond, 1e-9) << c.rate;
    }

    // CIRCLE round a centre near the right edge: X rests on the edge for part of the turn.
    PadRig edge;
    edge.processor.move ("padX", 0.9f);
    edge.step();
    edge.engine.setDrive (true);
    edge.engine.feedTempo (120.0, 0.0, true);
    edge.step();
    EXPECT_EQ (edge.processor.value ("padX"), 1.0f);
}

TEST (PadMotion, DriftGlidesFromPointToPointAroundTheCentre)
{
    // Rate 1/4: one quarter turn every quarter beat.
    auto drift = [] (juce::int64 seed)
    {
        auto rig = std::make_unique<PadRig>();
        rig->engine.setRandomSeed (seed);
        rig->engine.set ("shape", oska::pad::kDriveDrift);
        rig->engine.set ("rate", 0);
        rig->engine.set ("size", 0.4);
        rig->engine.setDrive (true);
        return rig;
    };
    auto at = [] (PadRig& rig, double beat)
    {
        rig.engine.feedTempo (120.0, beat, true);
        rig.step();
        return dot (rig);
    };
    auto near = [] (Engine::Point a, Engine::Point b) { return std::abs (a[0] - b[0]) < 1e-5f && std::abs (a[1] - b[1]) < 1e-5f; };
    auto mid = [] (Engine::Point a, Engine::Point b) { return Engine::Point { (a[0] + b[0]) * 0.5f, (a[1] + b[1]) * 0.5f }; };

    auto rig = drift (3);
    const Engine::Point centre { 0.5f, 0.5f };
    EXPECT_TRUE (near (at (*rig, 0.0), centre)) << "the first glide starts from the centre";
    const auto half = at (*rig, 0.125);
    const auto t0 = at (*rig, 0.25);
    EXPECT_TRUE (near (half, mid (centre, t0))) << "halfway in time is halfway in place";
    EXPECT_LE (std::abs (t0[0] - 0.5f), 0.2f + 1e-6f);
    EXPECT_LE (std::abs (t0[1] - 0.5f), 0.2f + 1e-6f);
    EXPECT_FALSE (near (t0, centre));

    const auto t1 = at (*rig, 0.5);
    const auto half2 = at (*rig, 0.625);
    const auto t2 = Engine::Point { 2.0f * half2[0] - t1[0], 2.0f * half2[1] - t1[1] };
    EXPECT_TRUE (near (at (*rig, 3.0), t2)) << "a jump of the song position glides on from the last target";

    // The same seed wanders the same way; another seed elsewhere.
    auto again = drift (3);
    at (*again, 0.0);
    EXPECT_TRUE (near (at (*again, 0.25), t0));
    auto other = drift (4);
    at (*other, 0.0);
    EXPECT_FALSE (near (at (*other, 0.25), t0));

    // Before the song's start the quarters are negative; the glide still runs on from
    // point to point instead of jumping back to the centre each quarter.
    auto early = drift (3);
    EXPECT_TRUE (near (at (*early, -1.0), centre));
    const auto halfEarly = at (*early, -0.875);
    const auto e0 = at (*early, -0.75);
    EXPECT_TRUE (near (halfEarly, mid (centre, e0)));
    EXPECT_FALSE (near (e0, centre));
}

TEST (PadMotion, ATouchEndsAfterFourHundredIdleMilliseconds)
{
    PadRig rig;
    Gestures gestures;
    rig.listenToTargets (gestures);

    rig.processor.move ("padX", 0.7f);
    rig.step();
    ASSERT_TRUE (rig.engine.isTouching());
    rig.step (400.0);
    EXPECT_TRUE (rig.engine.isTouching()) << "400 ms is not yet idle";
    rig.step (1.0);
    EXPECT_FALSE (rig.engine.isTouching());
    EXPECT_EQ (gestures.open(), 0);

    // The pointer held still keeps it open, however long.
    rig.engine.setDragging (true);
    rig.processor.move ("padX", 0.6f);
    rig.step();
    rig.step (3000.0);
    EXPECT_TRUE (rig.engine.isTouching());
    rig.engine.setDragging (false);
    rig.step();
    EXPECT_FALSE (rig.engine.isTouching());

    // The pad off while DRIVE is on: the dot stays still and the open touch still ends.
    rig.engine.setDrive (true);
    rig.step();
    rig.step();
    ASSERT_TRUE (rig.engine.isTouching());
    rig.engine.set ("on", false);
    const auto still = dot (rig);
    rig.step (200.0);
    rig.step (201.0);
    EXPECT_EQ (dot (rig), still);
    EXPECT_FALSE (rig.engine.isTouching());
    EXPECT_EQ (gestures.open(), 0);
    rig.stopListening (gestures);
}

TEST (PadMotion, GesturesStayBalancedAcrossAStateRestoreWhileDriveRuns)
{
    for (const bool driveInRestoredState : { true, false })
    {
        SCOPED_TRACE (driveInRestoredState ? "DRIVE on in the restored state" : "DRIVE off in the restored state");
        PadRig rig;
        Gestures host;
        rig.listenToTargets (host);

        rig.engine.setDrive (driveInRestoredState);
        const auto saved = rig.processor.parameters.copyState();
        rig.engine.setDrive (true);

        for (int i = 0; i < 10; ++i)
            rig.step();
        ASSERT_TRUE (rig.engine.isTouching());
        EXPECT_EQ (host.open(), 4);

        rig.processor.parameters.replaceState (saved);
        for (int i = 0; i < 10; ++i)
        {
            rig.step();
            EXPECT_LE (host.open(), 4) << "no gesture begins twice";
        }
        EXPECT_EQ (rig.engine.isTouching(), driveInRestoredState);

        rig.engine.setDrive (false);
        rig.step();         // the drive's last movement still reaches the targets
        rig.step (401.0);   // and its touch ends when idle
        EXPECT_EQ (host.open(), 0) << "every gesture a host saw begin has ended";
        EXPECT_GE (host.begun, driveInRestoredState ? 8 : 4);
        rig.stopListening (host);
    }
}

TEST (PadMotion, NothingOutOfRangeReachesAParameter)
{
    // Every value any parameter is given, as a host would see it.
    struct Watch : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float v) override
        {
            if (! std::isfinite (v) || v < 0.0f || v > 1.0f)
                ++bad;
        }
        void parameterGestureChanged (int, bool) override {}
        int bad = 0;
    };

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Where the test plays a host that hands a parameter no number or one beyond its range,
    // the framework asserts in its range conversion wherever the value is met, as it should.
    struct Case
    {
        const char* what;
        std::function<void (PadRig&)> upset;
        bool hostBreaksTheRange = false;
    };
    const Case cases[] = {
        { "NaN on X from MIDI", [nan] (PadRig& r) { r.processor.move ("padX", nan); }, true },
        { "NaN on every axis", [nan] (PadRig& r) { for (auto* id : { "padX", "padY", "padZ", "padW" }) r.processor.move (id, nan); }, true },
        { "X beyond 1", [] (PadRig& r) { r.processor.move ("padX", 7.0f); }, true },
        { "NaN in a restored state", [] (PadRig& r)
          {
              auto s = r.processor.parameters.copyState();
              for (auto child : s)
                  if (child.getProperty ("id").toString().startsWith ("pad"))
                      child.setProperty ("value", std::numeric_limits<double>::quiet_NaN(), nullptr);
              r.processor.parameters.replaceState (s);
          }, true },
        { "NaN DRIVE size", [nan] (PadRig& r) { r.engine.set ("size", nan); r.engine.setDrive (true); } },
        { "huge DRIVE size", [] (PadRig& r) { r.engine.set ("size", 1.0e30); r.engine.setDrive (true); } },
        { "DRIVE shape out of range", [] (PadRig& r) { r.engine.set ("shape", -4); r.engine.setDrive (true); } },
        { "DRIVE rate as text", [] (PadRig& r) { r.engine.set ("rate", "fast"); r.engine.setDrive (true); } },
        { "a tempo of 0", [] (PadRig& r) { r.engine.feedTempo (0.0, 0.0, false); r.engine.setDrive (true); } },
        { "a song position of NaN", [] (PadRig& r) { r.engine.feedTempo (120.0, std::numeric_limits<double>::quiet_NaN(), true); r.engine.setDrive (true); } },
        { "a song position far out", [] (PadRig& r) { r.engine.feedTempo (120.0, 1.0e300, true); r.engine.set ("shape", 5); r.engine.setDrive (true); } },
        { "DRIFT free running", [] (PadRig& r) { r.engine.set ("shape", 5); r.engine.setDrive (true); } },
        { "a NaN target in CORNERS", [nan] (PadRig& r)
          {
              r.engine.applyTemplate (fourCorners(), false);
              r.processor.move ("melt", nan);
              r.processor.move ("padX", 0.9f);
          }, true },
        { "a NaN target in AXES", [nan] (PadRig& r) { r.processor.move ("stretch", nan); r.processor.move ("padY", 0.9f); }, true },
    };

    for (const auto& c : cases)
    {
        PadRig rig;
        Watch watch;
        for (auto* p : rig.processor.getParameters())
            p->addListener (&watch);
        std::optional<oska::testing::AssertionsExpectedIn> rangeAssertions;
        if (c.hostBreaksTheRange)
            rangeAssertions.emplace ("juce_NormalisableRange.h");

        const int badBefore = watch.bad;
        c.upset (rig);
        const int upsetBad = watch.bad - badBefore;   // what the test itself put there
        for (int i = 0; i < 40; ++i)
            rig.step (i == 20 ? 3000.0 : 16.0);

        EXPECT_EQ (watch.bad - badBefore, upsetBad) << c.what;
        for (int axis = 0; axis < 4; ++axis)
        {
            const float last = rig.engine.getLast (axis);
            EXPECT_TRUE (std::isfinite (last) && last >= 0.0f && last <= 1.0f) << c.what << " axis " << axis;
        }
        for (const float v : rig.engine.getDriveCentre())
            EXPECT_TRUE (std::isfinite (v)) << c.what;

        // The axes still move their targets afterwards.
        rig.engine.setDrive (false);
        rig.engine.applyTemplate (rig.engine.getSetup().factory[0], false);
        rig.processor.move ("padZ", 0.33f);
        rig.step();
        EXPECT_FLOAT_EQ (rig.processor.value ("tear"), 0.33f) << c.what;

        for (auto* p : rig.processor.getParameters())
            p->removeListener (&watch);
    }
}

TEST (PadMotion, TheAudioThreadsPartsNeitherAllocateNorLock)
{
    if (! oska::test::CountAllocations::available())
        GTEST_SKIP() << "allocations are not counted under a sanitizer";

    PadRig rig;
    const juce::String x ("padX"), other ("stretch");
    int allocations = -1;

    std::thread audio ([&]
    {
        const oska::test::CountAllocations counter;
        for (int block = 0; block < 100; ++block)
        {
            rig.engine.feedTempo (128.0, block * 0.25, true);
            rig.engine.parameterChanged (x, 0.4f);
            rig.engine.parameterChanged (other, 0.4f);
        }
        allocations = counter.count();
    });
    audio.join();

    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (rig.engine.isMoveWaiting (0));
    EXPECT_EQ (rig.engine.getTempo(), 128.0);
}

TEST (PadDrive, RatesAndShapesHaveTheirNames)
{
    const double beats[] = { 1, 2, 4, 8, 16, 32 };
    const char* const rates[] = { "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS" };
    const char* const shapes[] = { "CIRCLE", "FIGURE 8", "SWEEP", "BOUNCE", "SQUARE", "DRIFT" };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (oska::pad::driveBeats (i), beats[i]);
        EXPECT_EQ (oska::pad::driveRateName (i), rates[i]);
        EXPECT_EQ (oska::pad::driveShapeName (i), shapes[i]);
    }
    EXPECT_EQ (oska::pad::driveRateName (6), "");
    EXPECT_EQ (oska::pad::driveShapeName (-1), "");

    // DRIFT and unknown shapes draw the circle; a phase that is no number gives the centre.
    EXPECT_EQ (oska::pad::drivePoint (5, 0.25, 0.7f, 0.5f, 0.5f), oska::pad::drivePoint (0, 0.25, 0.7f, 0.5f, 0.5f));
    EXPECT_EQ (oska::pad::drivePoint (42, 0.0, 0.7f, 0.5f, 0.5f), (std::array<float, 2> { 0.85f, 0.5f }));
    EXPECT_EQ (oska::pad::drivePoint (4, std::numeric_limits<double>::infinity(), 0.7f, 0.3f, 0.6f),
               (std::array<float, 2> { 0.3f, 0.6f }));
}
