/*
 * Puts one engine under a dense load for 3000 sub-blocks and checks that no call to
 * Engine::process allocates memory. Each round prepares its sound, notes and settings first and
 * counts only around process itself, keeping the worst count, so a single allocation in one round
 * is enough to fail. The frame read at the end shows that the load was real: clips were cut, an
 * ear was hit and the levels stayed finite.
 */
#include "EngineRig.h"
#include "common/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

using namespace enginetest;

TEST (EngineRealtime, ABusySubBlockAllocatesNothing)
{
    // Without a working counter a result of 0 would prove nothing, so the test is skipped.
    if (! oska::test::CountAllocations::available())
        GTEST_SKIP() << "allocations are not counted under a sanitizer";

    // Every kind of ear, reactions with chances, the sequencer with pictures, crossfades,
    // notes, cut requests, SHOW changes and SCRUB, over loud and broken sound.
    EngineRig rig;
    rig.setClips (6, 4.0f);
    rig.set (rows::cutOn, 1);
    rig.set (rows::step, 2);
    rig.set (rows::morph, 0.5f);
    rig.set (rows::morphWay, 0);
    rig.set (rows::order, 1);
    rig.set (rows::notesPick, 16);
    rig.set (rows::listenOn, 1);
    rig.set (rows::listenBar + 1, 0x0F);
    for (int s = 0; s < 16; ++s)
    {
        rig.set (rows::stepAction + s, (float) (s % 6));
        rig.set (rows::stepChance + s, 0.7f);
        rig.set (rows::stepPicture + s, (float) (s % 3 == 0 ? s % 7 : 70));
    }

    const int bands[] = { 4, 5, 6, 7, 0, 1, 2, 3 };
    // One row per ear, and together the rows use every role number from 0 to 22.
    const int roles[][3] = { { 0, 1, 9 }, { 2, 3, 10 }, { 4, 5, 17 }, { 7, 11, 19 },
                             { 12, 13, 18 }, { 14, 15, 16 }, { 20, 21, 22 }, { 6, 8, 1 } };
    for (int e = 0; e < Engine::kEars; ++e)
    {
        rig.set (rows::earBand + e, (float) bands[e]);
        rig.set (rows::earSource + e, e == 7 ? 8.0f : (float) (e % 2));
        rig.setRoles (e, roles[e][0], roles[e][1], roles[e][2]);
        // This has to come after setRoles, which puts all three chances of the ear back to 1.
        rig.set (rows::earChanceB + e, 0.6f);
        rig.set (rows::earSens + e, 1.0f);
    }

    juce::Random random (5);
    std::vector<float> mix (64), side (64);
    rig.sources.signal[1] = side.data();

    // Everything that may allocate on first use happens before counting starts.
    rig.midi.ensureSize (4096);
    // This run also leaves sources.signal[0] pointing at mix, which the loop relies on because it
    // calls process itself. Neither vector may be resized from here on, or the stored pointers
    // would dangle.
    rig.run (64, mix.data());

    // The counter itself works.
    {
        const oska::test::CountAllocations allocations;
        juce::MemoryBlock block (1000);
        ASSERT_EQ (block.getSize(), 1000u);
        ASSERT_GE (allocations.count(), 1);
    }

    int subBlocks = 0;
    int maxAllocations = 0;
    for (int round = 0; round < 3000; ++round)
    {
        for (int i = 0; i < 64; ++i)
        {
            const bool hitNow = (round % 40) < 2;
            mix[(size_t) i] = hitNow ? random.nextFloat() * 2.0f - 1.0f : 0.001f * random.nextFloat();
            side[(size_t) i] = (float) std::sin (0.01 * (round * 64 + i)) * (hitNow ? 0.8f : 0.01f);
        }
        // The bad sample comes halfway, so 1499 more rounds follow in which it could spread into
        // the ear levels checked at the end.
        if (round == 1500)
            mix[3] = std::numeric_limits<float>::quiet_NaN();

        if (round % 50 == 0)
        {
            // Where the round is also a multiple of 7, such as 350, the sub-block has only 37
            // samples and the note-off at 40 lies past its end.
            rig.midi.addEvent (juce::MidiMessage::noteOn (16, 36 + round % 8, (juce::uint8) 100), 5);
            rig.midi.addEvent (juce::MidiMessage::noteOff (16, 36 + round % 8), 40);
        }
        if (round % 333 == 0)
            rig.engine->cutRequest.store (round % 6);
        rig.set (rows::show, round > 2000 ? 86.0f : (round > 1000 ? 3.0f : 0.0f));
        rig.set (rows::chaos, round > 2500 ? 1.0f : 0.0f);

        {
            const oska::test::CountAllocations allocations;
            rig.engine->process (rig.values, rig.sources, round % 7 == 0 ? 37 : 64, rig.transport, rig.midi, 0);
            maxAllocations = std::max (maxAllocations, allocations.count());
        }
        rig.midi.clear();
        ++subBlocks;
    }

    EXPECT_EQ (maxAllocations, 0);
    const Frame f = rig.frame();
    EXPECT_GT (f.cuts, 10) << "the run did cut";
    for (int e = 0; e < Engine::kEars; ++e)
        EXPECT_TRUE (std::isfinite (f.earLevel[e])) << "ear " << e;
    EXPECT_GT (f.earHits[4], 0);
}
