/*
 * Checks what a reaction does to the engine by reading the Frame that follows it. Hits arrive by
 * two paths: the local react helper calls Engine::react directly, so ears, chances and listening
 * masks play no part, while rig.note() sends a MIDI note through an ear set up by midiEar and so
 * meets all of them. Either way a run() must follow before the effect is read, and note() includes
 * its own. Random use is checked through getRandomState, against kFirstState or against a copy of
 * the state stepped alongside the engine.
 */
#include "EngineRig.h"

#include "glimmora/engine/EngineRandom.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace
{
// One default run() in seconds: 64 samples at 48000 Hz, about 1.33 ms.
constexpr double kSub = 64.0 / 48000.0;

// Slot 0 is role slot A of an ear and 1 is slot B. The local cutNow is dropped, so a test sees
// only what the next run() publishes.
void react (EngineRig& rig, int role, float level, float amount, int slot = 0, int clips = 2)
{
    bool cutNow = false;
    rig.engine->react (slot, role, level, amount, rig.values, clips, 0.5, false, cutNow);
}
}

TEST (EngineReactions, EnvelopesTakeTheLargerAndDecay)
{
    EngineRig rig;
    react (rig, Engine::roleFlash, 1.0f, 0.5f);
    react (rig, Engine::roleFlash, 0.3f, 1.0f);
    // Level times amount gives 0.5 for the first hit and 0.3 for the second. The larger stays,
    // where a sum would give 0.8, and one sub-block of decay leaves about 0.494.
    EXPECT_NEAR (rig.run().flash, 0.5f * std::exp (-kSub / 0.11), 1e-6);

    // At e^-1 after its time constant whatever the sub-block sizes.
    EngineRig other;
    react (other, Engine::roleFlash, 1.0f, 1.0f);
    const int sizes[] = { 17, 64, 3, 50, 64, 1 };
    int samples = 0;
    Frame f;
    for (int i = 0; samples < (int) (0.11 * 48000); ++i)
    {
        // The last size is cut short so that the total is exactly 5280 samples, which is 0.11 s.
        const int n = std::min (sizes[i % 6], (int) (0.11 * 48000) - samples);
        f = other.run (n);
        samples += n;
    }
    EXPECT_NEAR (f.flash, std::exp (-1.0f), 1e-4);
}

TEST (EngineReactions, EachRoleMovesItsOwnValue)
{
    struct Case { int role; float Frame::* field; };
    const Case cases[] = {
        { Engine::roleTear, &Frame::tear },      { Engine::rolePaper, &Frame::paper },
        { Engine::rolePunch, &Frame::punch },    { Engine::roleShake, &Frame::shake },
        { Engine::roleInvert, &Frame::invert },  { Engine::roleInk, &Frame::ink },
        { Engine::roleStrobe, &Frame::strobe },  { Engine::roleBlack, &Frame::black },
        { Engine::roleStretch, &Frame::stretch }, { Engine::roleMelt, &Frame::melt },
        { Engine::roleBloom, &Frame::bloom },
    };

    for (const auto& c : cases)
    {
        EngineRig rig;
        const Frame before = rig.run();
        react (rig, c.role, 0.8f, 1.0f, 1);   // slot B: the continuous roles answer hits there
        const Frame f = rig.run();
        EXPECT_GT (f.*(c.field), 0.6f) << "role " << c.role;
        EXPECT_EQ (f.flash, 0.0f) << "role " << c.role;
        // Comparing two booleans tests both directions: the seed must change for its own role and
        // stay put for the others.
        EXPECT_EQ (f.tearSeed != before.tearSeed, c.role == Engine::roleTear) << "role " << c.role;
        EXPECT_EQ (f.shakeSeed != before.shakeSeed, c.role == Engine::roleShake) << "role " << c.role;
    }
}

TEST (EngineReactions, ContinuousRolesIgnoreHitsInSlotA)
{
    for (int role : { (int) Engine::roleStretch, (int) Engine::roleMelt, (int) Engine::roleBloom })
    {
        EngineRig rig;
        react (rig, role, 1.0f, 1.0f, 0);
        const Frame f = rig.run();
        EXPECT_EQ (f.stretch + f.melt + f.bloom, 0.0f) << "role " << role;
    }
}

TEST (EngineReactions, AllRaisesFlashTearAndPaper)
{
    EngineRig rig;
    const Frame before = rig.run();
    react (rig, Engine::roleAll, 1.0f, 0.7f);
    const Frame f = rig.run();
    EXPECT_GT (f.flash, 0.65f);
    EXPECT_GT (f.tear, 0.65f);
    EXPECT_GT (f.paper, 0.65f);
    // Exactly one step from the old seed, so one ALL hit moves the tear seed once.
    EXPECT_EQ ((uint32_t) f.tearSeed, oska::glimmora::dice::step ((uint32_t) before.tearSeed));
}

TEST (EngineReactions, CountersAndOutOfRangeRoles)
{
    EngineRig rig;
    react (rig, Engine::roleGrow, 1.0f, 1.0f);
    react (rig, Engine::roleGrow, 1.0f, 1.0f);
    react (rig, Engine::roleNextGen, 1.0f, 1.0f);
    react (rig, Engine::roleWord, 1.0f, 1.0f);
    react (rig, 23, 1.0f, 1.0f);
    react (rig, -1, 1.0f, 1.0f);
    const Frame f = rig.run();
    EXPECT_EQ (f.grows, 2);
    EXPECT_EQ (f.nextGens, 1);
    EXPECT_EQ (f.words, 1);
    EXPECT_EQ (rig.engine->getRandomState(), oska::glimmora::dice::kFirstState);
}

TEST (EngineReactions, ReplaceJumpsToAnotherClip)
{
    EngineRig rig;
    rig.midiEar (0, Engine::roleReplace);
    rig.setClips (2, 0.0f);
    rig.run();
    // With two clips there is just one other to jump to, so the result alternates 1, 0, 1 whatever
    // is drawn.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (rig.note().clip, (i + 1) % 2);

    EngineRig five;
    five.midiEar (0, Engine::roleReplace);
    five.setClips (5, 0.0f);
    int last = five.run().clip;
    for (int i = 0; i < 50; ++i)
    {
        const Frame f = five.note();
        ASSERT_NE (f.clip, last);
        EXPECT_EQ (f.morph, 1.0f) << "REPLACE cuts at once";
        last = f.clip;
    }

    EngineRig one;
    one.midiEar (0, Engine::roleReplace);
    one.setClips (1, 0.0f);
    one.run();
    EXPECT_EQ (one.note().cuts, 0);
    EXPECT_EQ (one.engine->getRandomState(), oska::glimmora::dice::kFirstState) << "no draw with one clip";
}

TEST (EngineReactions, MorphIsRefusedByAHeldClipButTurnsThePingPong)
{
    // Three clips in PING PONG with clip 3 held by SHOW: a MORPH hit at the end of the
    // pool turns the direction, then finds the held clip refusing its target.
    EngineRig rig;
    rig.midiEar (0, Engine::roleMorph);
    rig.set (rows::order, 2);
    rig.setClips (3, 10.0f);
    // SHOW counts clips from 1 and Frame::clip from 0, so 3 holds index 2, and 0 releases the
    // hold.
    rig.set (rows::show, 3);
    rig.run();
    ASSERT_EQ (rig.frame().clip, 2);
    const int cuts = rig.frame().cuts;

    Frame f = rig.note();
    EXPECT_EQ (f.clip, 2);
    EXPECT_EQ (f.cuts, cuts) << "refused";

    // Released and moved to the middle clip: the turned direction leads down to clip 1.
    rig.set (rows::show, 0);
    rig.run();
    rig.engine->cutRequest.store (1);
    ASSERT_EQ (rig.run().clip, 1);
    f = rig.note();
    // From index 1 an unturned direction would lead to 2, so landing on 0 shows that the refused
    // hit still turned it.
    EXPECT_EQ (f.clip, 0);
    EXPECT_EQ (f.previousClip, 1) << "a crossfade of its own length";

    rig.set (rows::quieto, 1);
    EXPECT_EQ (rig.note().cuts, f.cuts) << "QUIETO keeps MORPH from cutting";
}

TEST (EngineReactions, ChanceDrawsFromTheSharedState)
{
    // The draws field tells whether a hit takes a number from the random state: chance 0 still
    // does, chance 1 does not. An expectFlashHits of -1 means that a range is checked instead of
    // an exact count.
    struct Case { float chance; int expectFlashHits; bool draws; };
    const Case cases[] = { { 0.0f, 0, true }, { 1.0f, 40, false }, { 0.5f, -1, true } };

    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.midiEar (0, Engine::roleFlash);
        rig.set (rows::earChanceA, c.chance);
        rig.run();

        uint32_t expectedState = oska::glimmora::dice::kFirstState;
        int flashes = 0;
        for (int i = 0; i < 40; ++i)
        {
            const Frame f = rig.note();
            if (c.draws)
                oska::glimmora::dice::draw (expectedState);
            if (f.flash > 0.9f)
                ++flashes;
            // Half a second is about 4.5 time constants of 0.11 s, which leaves about 1 % of a
            // flash, far below the 0.9 that counts as a new one.
            rig.runFor (0.5);   // let the flash fall
        }

        EXPECT_EQ (rig.engine->getRandomState(), expectedState) << "chance " << c.chance;
        EXPECT_EQ (rig.frame().earHits[0], 40) << "hits count whatever the chance";
        if (c.expectFlashHits >= 0)
            EXPECT_EQ (flashes, c.expectFlashHits) << "chance " << c.chance;
        else
            EXPECT_TRUE (flashes > 5 && flashes < 35) << flashes;
    }
}

TEST (EngineReactions, ListenMasksMuteRolesButNotHits)
{
    // LISTEN BARS 4 with LISTEN BAR 2 at 0: the second bar of every four is silent.
    EngineRig rig;
    rig.midiEar (0, Engine::roleFlash);
    rig.set (rows::listenOn, 1);
    rig.set (rows::listenBars, 4);
    rig.set (rows::listenBar + 1, 0);

    EXPECT_GT (rig.note().flash, 0.9f);
    EXPECT_TRUE (rig.frame().earListening[0]);

    // A bar lasts 2 s at 120 BPM in 4/4, so 2.1 s lands just inside the second bar, and the 2.0 s
    // added later lands in the third.
    rig.runFor (2.1);   // bar 2
    Frame f = rig.note();
    EXPECT_EQ (f.bar, 1);
    EXPECT_LT (f.flash, 0.01f);
    EXPECT_FALSE (f.earListening[0]);
    EXPECT_EQ (f.earHits[0], 2);
    EXPECT_GT (f.earHitLevel[0], 0.9f);

    rig.runFor (2.0);
    f = rig.note();
    EXPECT_EQ (f.bar, 2);
    EXPECT_GT (f.flash, 0.9f);

    // Before the song's first bar, with LISTEN BARS 3, bar -1 reads LISTEN BAR 3.
    EngineRig early;
    early.midiEar (0, Engine::roleFlash);
    early.set (rows::listenOn, 1);
    early.set (rows::listenBars, 3);
    // The index has to wrap: -1 % 3 is -1 in C++, while bar -1 must read the last of the three
    // rows, at offset 2.
    early.set (rows::listenBar + 2, 0);
    early.transport.outsidePosition = true;
    early.transport.position = -1.0;
    f = early.note();
    EXPECT_EQ (f.bar, -1);
    EXPECT_LT (f.flash, 0.01f);
}

TEST (EngineReactions, ContinuousStretchFollowsALoudSource)
{
    EngineRig rig;
    rig.setRoles (0, Engine::roleStretch);
    rig.set (rows::earSens, 1.0f);

    // Quiet then loud noise: the ear's level jumps above its slow average and drives STRETCH.
    juce::Random random (7);
    // Ten seconds are four time constants, so about 2 % of the starting difference is left. The
    // loud part lasts 0.1 s, too short for the average to catch up.
    std::vector<float> quiet (10 * 48000), loud (4800);   // long enough for the 2.5 s average to settle
    for (auto& x : quiet)
        x = 0.01f * (random.nextFloat() * 2.0f - 1.0f);
    for (auto& x : loud)
        x = 0.8f * (random.nextFloat() * 2.0f - 1.0f);

    rig.play (quiet);
    EXPECT_LT (rig.frame().stretch, 0.2f);
    rig.play (loud);
    EXPECT_GT (rig.frame().stretch, 0.9f);
    rig.runFor (1.5);
    EXPECT_LT (rig.frame().stretch, 0.01f) << "with the source gone it falls back";
}
