/*
 * Checks where in its clip the engine plays and at what rate, under speed, reverse, stutter,
 * freeze, QUIETO, VIDEO LOCK and SCRUB. A test sets rows, triggers a role with a note or calls
 * react itself, and compares the frame with a position worked out in sub-blocks. In free play a
 * frame shows the position after its sub-block, so the run in playingRig already counts as one.
 */
#include "EngineRig.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace
{
constexpr double kSub = 64.0 / 48000.0;   // one sub-block, seconds

// Ear 1 hears MIDI notes and answers with the given role; one clip of the given length shows.
EngineRig playingRig (float clipSeconds, int role = Engine::roleNone)
{
    EngineRig rig;
    rig.midiEar (0, role);
    rig.setClips (2, clipSeconds);
    rig.run();
    return rig;
}
}

TEST (EnginePlayback, StillPictureNeverMoves)
{
    auto rig = playingRig (0.0f, Engine::roleStutter);
    rig.set (rows::speed, 3.0f);
    rig.note();
    rig.set (rows::videoLock, 2);
    const Frame f = rig.runFor (0.3);
    EXPECT_EQ (f.clipPos, 0.0);
    EXPECT_EQ (f.rate, 0.0f);
}

TEST (EnginePlayback, SpeedAndReverseWrap)
{
    auto rig = playingRig (10.0f, Engine::roleReverse);
    rig.set (rows::speed, 2.0f);
    Frame f = rig.run();
    EXPECT_FLOAT_EQ (f.rate, 2.0f);
    EXPECT_NEAR (f.clipPos, 3 * kSub, 1e-9) << "first sub-block at speed 1, second at 2";

    f = rig.note();   // REVERSE: backwards at twice the speed, wrapping through 0 to the end
    EXPECT_FLOAT_EQ (f.rate, -2.0f);
    EXPECT_NEAR (f.clipPos, kSub, 1e-9);
    f = rig.run();
    // Rate -2 takes two sub-blocks from a position of one, giving minus one, which wraps to 10 s
    // less one.
    EXPECT_NEAR (f.clipPos, 10.0 - kSub, 1e-9);
    EXPECT_NEAR (rig.engine->getReactionTime(), 0.5 - 2 * kSub, 1e-12) << "REVERSE lasts a step with CUT off";

    f = rig.runFor (0.5);
    EXPECT_FLOAT_EQ (f.rate, 2.0f) << "the reaction time ran out: forwards again";
}

TEST (EnginePlayback, TwoReversesInOneStepPlayForwards)
{
    auto rig = playingRig (10.0f, Engine::roleReverse);
    rig.note();
    EXPECT_FLOAT_EQ (rig.note().rate, 1.0f);
}

TEST (EnginePlayback, VideoLockStretchesTheClipOverTheBars)
{
    auto rig = playingRig (10.0f, Engine::roleReverse);
    rig.set (rows::videoLock, 2);   // 2 BARS: 8 beats, 4 s at 120 BPM
    // The clip follows the song position the sub-block started at.
    const auto heardAt = [&rig] { return rig.engine->getSongPosition() - 2.0 * kSub; };
    Frame f = rig.runFor (1.0);
    EXPECT_FLOAT_EQ (f.rate, 2.5f);
    // The song position is in beats and has already moved on by 2 * kSub when it is read, hence
    // the subtraction in heardAt. Ten seconds over 4 s give rate 2.5, so after 1 s the clip is
    // near 2.5 s.
    EXPECT_NEAR (f.clipPos, heardAt() / 8.0 * 10.0, 1e-9);

    f = rig.note();
    EXPECT_FLOAT_EQ (f.rate, -2.5f);
    // Reversed, the locked position is mirrored in the clip length rather than run backwards from
    // where it was.
    EXPECT_NEAR (f.clipPos, 10.0 - heardAt() / 8.0 * 10.0, 1e-9);

    rig.transport.playing = false;
    f = rig.run();
    EXPECT_EQ (f.rate, 0.0f) << "stopped: rate 0, position still follows the song";
}

TEST (EnginePlayback, StutterLoopsAndWraps)
{
    // STUTTER 1/32 at 120 BPM loops 0.0625 s from where the stutter began.
    auto rig = playingRig (1.0f, Engine::roleStutter);
    rig.set (rows::stutterSize, 1);
    // This is near the end of a clip of 1 s, so a loop of 0.0625 s runs past it and has to wrap.
    rig.runFor (0.98);
    const Frame before = rig.frame();
    const double start = before.clipPos;
    ASSERT_GT (start, 0.95);

    double lowest = 1.0, highest = 0.0;
    rig.note();
    for (int i = 0; i < 100; ++i)
    {
        const Frame f = rig.run();
        ASSERT_TRUE (rig.engine->isStuttering());
        EXPECT_FLOAT_EQ (f.rate, 1.0f);
        // The inner fmod is the loop and the outer one the clip. The note's own sub-block was the
        // first, so i = 0 is the second. From 0.981, an offset of 0.06 gives 1.041, which wraps to
        // 0.041.
        const double expected = std::fmod (start + std::fmod ((i + 2) * kSub, 0.0625), 1.0);
        ASSERT_NEAR (f.clipPos, expected, 1e-9) << i;
        lowest = std::min (lowest, f.clipPos);
        highest = std::max (highest, f.clipPos);
    }
    EXPECT_LT (lowest, 0.05) << "the loop wraps to the clip's beginning";
    EXPECT_GT (highest, 0.99);
}

TEST (EnginePlayback, FreezeHoldsThePictureWhileTheCrossfadeGoesOn)
{
    auto rig = playingRig (10.0f, Engine::roleFreeze);
    rig.set (rows::morph, 1.0f);   // a crossfade of one step, 0.5 s
    rig.runFor (0.2);
    rig.engine->cutRequest.store (1);
    rig.run();

    // Amount 0 gives a freeze of 0.08 s; the note's own sub-block is already off it when it is
    // read.
    rig.set (rows::earAmountA, 0.0f);
    Frame f = rig.note();
    EXPECT_NEAR (rig.engine->getFreezeTime(), 0.08 - kSub, 1e-9);
    const double held = f.clipPos;
    const float morph = f.morph;
    const double previousPos = f.previousPos;

    f = rig.run();
    EXPECT_EQ (f.clipPos, held);
    EXPECT_EQ (f.rate, 0.0f);
    EXPECT_GT (f.morph, morph);
    EXPECT_GT (f.previousPos, previousPos);
    EXPECT_FLOAT_EQ (f.previousRate, 1.0f);

    rig.runFor (0.1);
    EXPECT_GT (rig.run().clipPos, held) << "0.08 s later it plays again";
}

TEST (EnginePlayback, FreezeLengthsTakeTheLongerNotTheSum)
{
    EngineRig rig;
    bool cutNow = false;
    // react is called without running a sub-block, so no freeze time runs off between calls.
    // Amount 1 gives 0.68, where a sum would be 0.76, and the later 0.5 does not shorten it.
    rig.engine->react (0, Engine::roleFreeze, 1.0f, 0.0f, rig.values, 2, 0.5, false, cutNow);
    EXPECT_DOUBLE_EQ (rig.engine->getFreezeTime(), 0.08);
    rig.engine->react (0, Engine::roleFreeze, 1.0f, 1.0f, rig.values, 2, 0.5, false, cutNow);
    EXPECT_DOUBLE_EQ (rig.engine->getFreezeTime(), 0.68);
    rig.engine->react (0, Engine::roleFreeze, 1.0f, 0.5f, rig.values, 2, 0.5, false, cutNow);
    EXPECT_DOUBLE_EQ (rig.engine->getFreezeTime(), 0.68);
}

TEST (EnginePlayback, QuietoHoldsFreePlayButNotTheLock)
{
    auto rig = playingRig (10.0f);
    rig.set (rows::morph, 1.0f);
    rig.engine->cutRequest.store (1);
    rig.run();
    rig.set (rows::quieto, 1);
    // Both frames are taken under QUIETO, so whatever moved before it does not count.
    const Frame a = rig.run();
    const Frame b = rig.run();
    EXPECT_EQ (b.clipPos, a.clipPos);
    EXPECT_EQ (b.morph, a.morph);
    EXPECT_EQ (b.rate, 0.0f);
    EXPECT_EQ (b.previousRate, 0.0f);

    rig.set (rows::videoLock, 1);
    const Frame c = rig.run();
    EXPECT_GT (c.clipPos, b.clipPos) << "under VIDEO LOCK the song still leads";
    EXPECT_EQ (c.rate, 0.0f);
}

TEST (EnginePlayback, ScrubGlidesThroughThePool)
{
    struct Case { float scrub; int clip; int previous; float morph; };
    // Five clips span 0 to 4, so SCRUB 0.6 is 2.4: clip 3 at morph 0.4 over clip 2. SCRUB 0.5 is
    // exactly 2, which needs no second clip.
    const Case cases[] = {
        { 0.5f, 2, -1, 1.0f },
        { 0.6f, 3, 2, 0.4f },
        { 1.0f, 4, -1, 1.0f },
        { 0.0f, 0, -1, 1.0f },
    };

    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.setClips (5, 10.0f);
        rig.set (rows::scrub, c.scrub);
        rig.set (rows::show, 86);
        const Frame f = rig.runFor (0.5);
        EXPECT_EQ (f.clip, c.clip) << "SCRUB " << c.scrub;
        EXPECT_EQ (f.previousClip, c.previous) << "SCRUB " << c.scrub;
        EXPECT_NEAR (f.morph, c.morph, 1e-3) << "SCRUB " << c.scrub;
        EXPECT_EQ (f.morphRate, 0.0f);
    }
}

TEST (EnginePlayback, ScrubGlideAndChaosReplay)
{
    EngineRig rig;
    rig.setClips (5, 0.0f);
    rig.set (rows::show, 86);
    rig.run();
    rig.set (rows::scrub, 1.0f);
    rig.runFor (0.03);   // one time constant of the glide towards clip 4
    const Frame glide = rig.frame();
    // Between two clips the place in the pool is previousClip plus morph. One time constant from 0
    // towards 4 comes to about 2.53.
    const double reached = glide.previousClip >= 0 ? glide.previousClip + glide.morph : glide.clip;
    EXPECT_NEAR (reached, 4.0 * (1.0 - std::exp (-1.0)), 0.1);

    // The CHAOS throws depend only on the step index: two runs over the same song agree.
    const auto chaosRun = []
    {
        EngineRig r;
        r.setClips (8, 0.0f);
        r.set (rows::show, 86);
        r.set (rows::scrub, 0.5f);
        r.set (rows::chaos, 1.0f);
        std::vector<int> clips;
        for (int i = 0; i < 3000; ++i)
            clips.push_back (r.run().clip);
        return clips;
    };
    const auto first = chaosRun();
    EXPECT_EQ (first, chaosRun());
    // Two runs that never moved would agree as well, so the clips must also vary. 3000 sub-blocks
    // are 4 s, or eight steps of 0.5 s.
    EXPECT_NE (*std::min_element (first.begin(), first.end()), *std::max_element (first.begin(), first.end()))
        << "CHAOS throws SCRUB around";
}
