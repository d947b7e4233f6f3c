/*
 * Runs an engine in sub-blocks of 64 samples at 48000 Hz and checks which clip shows, how many
 * cuts were counted and how the crossfade between clips moves. A test sets rows, then sends a MIDI
 * note, stores a request or lets steps pass, and reads the Frame that the next run returns. Rows
 * and requests take effect in a run, so the order of set, run and check matters. Clip indexes
 * start at 0, and -1 means no clip.
 */
#include "EngineRig.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace enginetest;

namespace
{
// Ear 1 hears any MIDI note and answers with CUT, so each note makes one cut by ORDER.
EngineRig cuttingRig (int order, int clips)
{
    // The ear and the pool are set before the first run, so a test starts on clip 0 with no cut
    // counted. With clips at 0 the frame stays at clip -1.
    EngineRig rig;
    rig.midiEar (0, Engine::roleCut);
    rig.set (rows::order, (float) order);
    rig.setClips (clips, 10.0f);
    rig.run();   // the pool's first clip shows
    return rig;
}
}

TEST (EngineCuts, OrderSequences)
{
    struct Case { const char* name; int order; int clips; std::vector<int> expected; };
    // The numbers are the clips after successive notes, starting from clip 0. PING PONG turns at
    // the ends without showing an end clip twice: with three clips 0, 1, 2, 1, 0, and with two it
    // just alternates.
    const Case cases[] = {
        { "IN ORDER", 0, 3, { 1, 2, 0, 1 } },
        { "PING PONG", 2, 3, { 1, 2, 1, 0, 1, 2 } },
        { "PING PONG of two", 2, 2, { 1, 0, 1, 0 } },
        { "NOTES ONLY", 3, 3, { 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        auto rig = cuttingRig (c.order, c.clips);
        ASSERT_EQ (rig.frame().clip, 0) << c.name;

        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            const Frame f = rig.note();
            EXPECT_EQ (f.clip, c.expected[i]) << c.name << " cut " << i;
            EXPECT_EQ (f.cuts, (int) i + 1) << c.name << ": every hit cuts, also to the same clip";
        }
    }
}

TEST (EngineCuts, RandomOrderNeverRepeatsAndVisitsEveryClip)
{
    auto rig = cuttingRig (1, 5);
    std::set<int> seen;
    int last = rig.frame().clip;

    // A random order cannot be compared with a fixed list, so 200 cuts are held to its rules
    // instead.
    for (int i = 0; i < 200; ++i)
    {
        const int now = rig.note().clip;
        ASSERT_NE (now, last) << "cut " << i;
        ASSERT_GE (now, 0);
        ASSERT_LT (now, 5);
        seen.insert (now);
        last = now;
    }
    EXPECT_EQ (seen.size(), 5u);
}

TEST (EngineCuts, ManyCutHitsInOneSubBlockMakeOneCut)
{
    auto rig = cuttingRig (0, 4);
    for (int i = 0; i < 5; ++i)
        rig.midi.addEvent (juce::MidiMessage::noteOn (1, 60 + i, (juce::uint8) 100), i);
    const Frame f = rig.run();
    EXPECT_EQ (f.clip, 1);
    // The clip alone would not tell one cut from five: five steps through four clips also end on
    // clip 1. The count settles it.
    EXPECT_EQ (f.cuts, 1);
}

TEST (EngineCuts, CutBackResumesAndCutToSameClipRestarts)
{
    EngineRig rig;
    rig.setClips (3, 10.0f);
    rig.run();
    rig.runFor (0.5);
    const double left = rig.frame().clipPos;
    ASSERT_GT (left, 0.45);

    rig.engine->cutRequest.store (1);
    EXPECT_EQ (rig.run().clip, 1);
    rig.engine->cutRequest.store (0);
    const Frame back = rig.run();
    EXPECT_EQ (back.clip, 0);
    // Clip 0 stood still while clip 1 showed, so it is one sub-block, about 0.00133 s, past where
    // it was left.
    EXPECT_NEAR (back.clipPos, left + 64.0 / 48000.0, 1e-9);

    rig.engine->cutRequest.store (0);
    EXPECT_NEAR (rig.run().clipPos, 64.0 / 48000.0, 1e-9) << "a cut to the showing clip starts it again";
}

TEST (EngineCuts, CutRequestTakesTheLaterAndDropsClipsThePoolLacks)
{
    EngineRig rig;
    rig.setClips (4, 0.0f);
    rig.run();

    // cutRequest is one slot and not a queue: the second store overwrites the first before a run
    // reads it, so there is one cut, to clip 3. The run then leaves -1 in the slot.
    rig.engine->cutRequest.store (2);
    rig.engine->cutRequest.store (3);
    Frame f = rig.run();
    EXPECT_EQ (f.clip, 3);
    EXPECT_EQ (f.cuts, 1);
    EXPECT_EQ (rig.engine->cutRequest.load(), -1);

    rig.engine->cutRequest.store (4);
    f = rig.run();
    EXPECT_EQ (f.clip, 3);
    EXPECT_EQ (f.cuts, 1);
    EXPECT_EQ (rig.engine->cutRequest.load(), -1) << "consumed even when dropped";
}

TEST (EngineCuts, CrossfadeLengths)
{
    // 120 BPM, STEP 1/4: one step is 0.5 s.
    struct Case { const char* name; bool byRole; float amount; float expectedRate; };
    // morphRate is crossfade per second, the inverse of its length: one step of 0.5 s gives 2,
    // four steps or 2 s give 0.5, and MORPH 0.5 makes half a step, 0.25 s, which gives 4. MORPH
    // 0.001 would last 0.0005 s and becomes a hard cut with rate 0.
    const Case cases[] = {
        { "MORPH role, amount 0: one step", true, 0.0f, 2.0f },
        { "MORPH role, amount 1: four steps", true, 1.0f, 0.5f },
        { "MORPH 0.5 on a cut request: a quarter second", false, 0.5f, 4.0f },
        { "MORPH 0.001 is shorter than the shortest crossfade", false, 0.001f, 0.0f },
    };

    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.setClips (3, 10.0f);
        rig.run();

        if (c.byRole)
        {
            rig.midiEar (0, Engine::roleMorph);
            rig.set (rows::earAmountA, c.amount);
            rig.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
        }
        else
        {
            rig.set (rows::morph, c.amount);
            rig.engine->cutRequest.store (1);
        }

        const Frame f = rig.run();
        EXPECT_EQ (f.clip, 1) << c.name;
        EXPECT_FLOAT_EQ (f.morphRate, c.expectedRate) << c.name;
        if (c.expectedRate > 0.0f)
        {
            EXPECT_EQ (f.previousClip, 0) << c.name;
            // The crossfade already moves in the sub-block of the cut: at rate 2 the first frame
            // has morph 2 * 64 / 48000, about 0.0027.
            EXPECT_NEAR (f.morph, c.expectedRate * 64.0 / 48000.0, 1e-6) << c.name;
        }
        else
        {
            EXPECT_EQ (f.morph, 1.0f) << c.name;
            EXPECT_EQ (f.previousClip, -1) << c.name;
        }
    }
}

TEST (EngineCuts, CrossfadePausesWithTheTransport)
{
    EngineRig rig;
    rig.setClips (2, 10.0f);
    rig.run();
    rig.set (rows::morph, 1.0f);
    rig.engine->cutRequest.store (1);
    const float started = rig.run().morph;

    rig.transport.playing = false;
    // In 0.1 s a running crossfade of 0.5 s would gain 0.2, so an unchanged morph shows that it
    // waits.
    const Frame f = rig.runFor (0.1);
    EXPECT_EQ (f.morph, started);
    EXPECT_EQ (f.morphRate, 0.0f) << "the frame's rate is 0 while the clips stand";
}

TEST (EngineCuts, MorphWays)
{
    auto rig = cuttingRig (0, 3);
    rig.set (rows::morphWay, 4);
    EXPECT_EQ (rig.note().morphWay, 4);

    rig.set (rows::morphWay, 0);   // EVERY CUT NEW
    int last = rig.frame().morphWay;
    for (int i = 0; i < 50; ++i)
    {
        const int way = rig.note().morphWay;
        ASSERT_GE (way, 1);
        ASSERT_LE (way, 8);
        ASSERT_NE (way, last);
        last = way;
    }
}

TEST (EngineCuts, ShowHoldsItsPictureUntilItChanges)
{
    auto rig = cuttingRig (0, 5);
    rig.set (rows::show, 3);
    // SHOW counts pictures from 1 and clips count from 0, so 3 holds clip 2.
    Frame f = rig.run();
    EXPECT_EQ (f.clip, 2);
    EXPECT_EQ (rig.engine->getHeldClip(), 2);
    const int cuts = f.cuts;

    rig.engine->cutRequest.store (0);
    EXPECT_EQ (rig.run().clip, 2);
    f = rig.note();
    EXPECT_EQ (f.clip, 2);
    EXPECT_EQ (f.cuts, cuts) << "refused cuts are not counted";

    rig.set (rows::show, 0);
    // The hold ends when a run reads SHOW 0. ORDER then goes on from the held clip, so the next
    // note shows clip 3 and not clip 1.
    rig.run();
    EXPECT_EQ (rig.engine->getHeldClip(), -1);
    EXPECT_EQ (rig.note().clip, 3);
}

TEST (EngineCuts, ShowGenerators)
{
    // SCRUB (86) sits between generators 20 and 21, so SHOW 87 is the last generator, 21.
    struct Case { int show; int generator; };
    // In the cases up to 85 the generator is SHOW minus 65, and 87 gives 87 - 66 = 21. SHOW 0 and
    // SCRUB give -1, no generator.
    const Case cases[] = { { 65, 0 }, { 70, 5 }, { 85, 20 }, { 86, -1 }, { 87, 21 }, { 0, -1 } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (Engine::generatorOfShow (c.show), c.generator) << "SHOW " << c.show;

        EngineRig rig;
        const int hashBefore = rig.run().cutHash;
        rig.set (rows::show, (float) c.show);
        const Frame f = rig.run();
        EXPECT_EQ (f.generator, c.generator) << "SHOW " << c.show << " with CUT off";
        EXPECT_EQ (f.cutHash - hashBefore, c.generator >= 0 ? 1 : 0) << "SHOW " << c.show;
        EXPECT_EQ (rig.run().cutHash, f.cutHash) << "only the change bumps the hash";
    }
}

TEST (EngineCuts, ScrubFreezesCutsOnlyWithClips)
{
    EngineRig rig;
    rig.setClips (3, 0.0f);
    rig.set (rows::show, 86);
    rig.run();
    ASSERT_EQ (rig.engine->getClip(), 0);
    rig.engine->cutTo (2, 0.5, 0.0f);
    EXPECT_EQ (rig.engine->getClip(), 0) << "SCRUB with clips refuses cuts";

    EngineRig empty;
    empty.set (rows::show, 86);
    empty.run();
    empty.engine->cutTo (0, 0.5, 0.0f);
    // The index is taken although the pool has no clip 0, so the refusal above depends on the pool
    // holding clips.
    EXPECT_EQ (empty.engine->getClip(), 0) << "SCRUB over an empty pool freezes nothing";
}

TEST (EngineCuts, NotesPick)
{
    EngineRig rig;
    rig.setClips (5, 0.0f);
    rig.set (rows::notesPick, 16);
    rig.set (rows::flash, 0.8f);
    rig.run();

    for (int k = 0; k < 5; ++k)
    {
        const Frame f = rig.note (36 + k, 127, 16);
        EXPECT_EQ (f.clip, k);
        // The flash starts at 0.8 and has already decayed for one sub-block with a time constant
        // of 0.11 s, to about 0.790.
        EXPECT_NEAR (f.flash, 0.8f * (float) std::exp (-64.0 / 48000.0 / 0.11), 1e-4);
    }

    const int cuts = rig.frame().cuts;
    EXPECT_EQ (rig.note (41, 127, 16).cuts, cuts) << "no sixth clip";
    EXPECT_EQ (rig.note (36, 127, 15).cuts, cuts) << "another channel";

    rig.set (rows::quieto, 1);
    EXPECT_EQ (rig.note (36, 127, 16).clip, 4) << "QUIETO blocks the pick";

    // A held clip refuses the pick, but the note still flashes.
    rig.set (rows::quieto, 0);
    rig.set (rows::show, 2);
    // A second is about nine time constants of the flash, so what is left of the earlier ones
    // cannot reach 0.7 and the flash checked below belongs to the new note.
    rig.runFor (1.0);
    const Frame f = rig.note (36, 127, 16);
    EXPECT_EQ (f.clip, 1);
    EXPECT_GT (f.flash, 0.7f);
}

TEST (EngineCuts, StepsShowPictureFirstThenAct)
{
    EngineRig rig;
    rig.setClips (4, 0.0f);
    rig.set (rows::cutOn, 1);
    rig.set (rows::morph, 1.0f);
    rig.set (rows::stepPicture + 0, 3);   // step 1 shows PICTURE 3
    rig.set (rows::stepAction + 0, 1);    // and cuts
    rig.set (rows::stepAction + 1, 1);    // step 2 cuts by ORDER
    rig.set (rows::stepAction + 2, 4);    // step 3 flashes
    rig.set (rows::stepAction + 3, 5);    // step 4 blacks out
    rig.set (rows::length, 4);

    Frame f = rig.run();
    EXPECT_EQ (f.clip, 2);
    EXPECT_EQ (f.morph, 1.0f) << "the first step cuts without a crossfade";
    EXPECT_EQ (f.cuts, 1) << "and runs no action";
    EXPECT_EQ (f.step, 0);

    // Half a second is 375 sub-blocks, so this and the later waits land on the first sub-block of
    // the next step.
    f = rig.runFor (0.5);
    EXPECT_EQ (f.step, 1);
    EXPECT_EQ (f.clip, 3);
    EXPECT_LT (f.morph, 1.0f) << "later steps crossfade by MORPH";

    f = rig.runFor (0.5);
    EXPECT_EQ (f.step, 2);
    EXPECT_GT (f.flash, 0.45f);

    f = rig.runFor (0.5);
    EXPECT_EQ (f.step, 3);
    EXPECT_EQ (f.black, 1.0f);

    f = rig.runFor (0.5);
    EXPECT_EQ (f.step, 0) << "LENGTH 4 wraps";
    EXPECT_EQ (f.clip, 2) << "step 1's picture applies again";
    EXPECT_EQ (f.black, 0.0f);
}

TEST (EngineCuts, StepWithPictureAndChanceNeverCutsByOrder)
{
    EngineRig rig;
    rig.setClips (4, 0.0f);
    rig.set (rows::cutOn, 1);
    rig.set (rows::step, 0);   // 1/32: many steps quickly
    // These sixteen steps all have picture 2, which is clip 1, and the cut action. A cut by ORDER
    // would show up at once as another clip.
    for (int s = 0; s < 16; ++s)
    {
        rig.set (rows::stepPicture + s, 2);
        rig.set (rows::stepAction + s, 1);
        rig.set (rows::stepChance + s, 0.5f);
    }

    // A step either cuts to its picture (clip 1 again) or does nothing.
    int cutSteps = 0, quietSteps = 0;
    Frame last = rig.run();
    ASSERT_EQ (last.clip, 1) << "the first step always shows its picture";
    // 8000 sub-blocks are about 10.7 s, or some 170 steps of 0.0625 s. At a chance of 0.5 about 85
    // fall on either side, well above the 40 asked for below.
    for (int i = 0; i < 8000; ++i)
    {
        const Frame f = rig.run();
        ASSERT_EQ (f.clip, 1);
        if (f.step != last.step)
            ++(f.cuts != last.cuts ? cutSteps : quietSteps);
        last = f;
    }
    EXPECT_GT (cutSteps, 40);
    EXPECT_GT (quietSteps, 40);
}

TEST (EngineCuts, SecondPageSteps)
{
    EngineRig rig;
    rig.set (rows::cutOn, 1);
    rig.set (rows::length, 20);
    rig.set (rows::stepAction17 + 1, 4);   // step 18 flashes
    rig.set (rows::flash, 1.0f);

    rig.run();
    // Seventeen steps after the first sub-block the frame is the first one of step index 17, so
    // the flash has hardly faded.
    const Frame f = rig.runFor (17 * 0.5);
    EXPECT_EQ (f.step, 17);
    EXPECT_GT (f.flash, 0.9f);
    EXPECT_EQ (rig.runFor (3 * 0.5).step, 0) << "LENGTH 20 wraps after step 20";
}

TEST (EngineCuts, BackToBarOne)
{
    EngineRig rig;
    rig.runFor (5.0);
    ASSERT_GE (rig.frame().bar, 2);

    rig.engine->returnToBarOne.store (true);
    Frame f = rig.run();
    EXPECT_EQ (f.bar, 0);
    // barPos is a fraction of the bar: one sub-block in seconds, times 2 beats a second, over 4
    // beats.
    EXPECT_NEAR (f.barPos, 64.0 / 48000.0 * 2.0 / 4.0, 1e-9);

    // With the host's position the request is dropped.
    rig.transport.outsidePosition = true;
    rig.transport.position = 40.0;
    rig.engine->returnToBarOne.store (true);
    // Position 40 is in beats, so the bar is 40 / 4 = 10. The request is cleared all the same and
    // cannot act later.
    f = rig.run();
    EXPECT_EQ (f.bar, 10);
    EXPECT_FALSE (rig.engine->returnToBarOne.load());
}

TEST (EngineCuts, EmptyPoolShowsNoClipAndIgnoresCuts)
{
    auto rig = cuttingRig (0, 0);
    rig.set (rows::cutOn, 1);
    const Frame f = rig.note();
    EXPECT_EQ (f.clip, -1);
    EXPECT_EQ (f.cuts, 0);
}

TEST (EngineCuts, PrepareResetsTheRunningStateButKeepsThePicture)
{
    EngineRig rig;
    rig.midiEar (0, Engine::roleTear);
    rig.setClips (3, 10.0f);
    rig.set (rows::show, 2);
    rig.run();
    // The clip has to move away from 0 first, or a kept position would look the same as a restart.
    rig.runFor (0.3);
    Frame f = rig.note();
    ASSERT_EQ (f.clip, 1);
    ASSERT_GT (f.tear, 0.5f);
    const Frame before = f;

    rig.engine->prepare (44100.0);
    EXPECT_EQ (rig.engine->frameRing().count(), 0);
    EXPECT_EQ (rig.engine->getHeldClip(), -1);
    EXPECT_EQ (rig.engine->ear (0).hits, 0);
    EXPECT_EQ (rig.engine->getSampleRate(), 44100.0);

    // SHOW goes back to 0, so the clip in the next frame is the one the engine kept and not one
    // held anew.
    rig.set (rows::show, 0);
    f = rig.run();
    EXPECT_EQ (f.clip, before.clip);
    // The position goes on in sub-blocks of the new rate: 64 samples are about 0.00145 s at 44100
    // Hz.
    EXPECT_NEAR (f.clipPos, before.clipPos + 64.0 / 44100.0, 1e-9);
    EXPECT_EQ (f.cuts, before.cuts);
    EXPECT_EQ (f.tearSeed, before.tearSeed);
    EXPECT_EQ (f.tear, 0.0f);
    EXPECT_EQ (f.earHits[0], 0);

    rig.engine->prepare (-1.0);
    EXPECT_EQ (rig.engine->getSampleRate(), 48000.0);
}
