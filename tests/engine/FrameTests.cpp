#include "glimmora/door/Frame.h"
#include "glimmora/engine/FrameAnalysis.h"
#include "glimmora/engine/FrameRing.h"
#include "glimmora/engine/FrameStamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

using oska::glimmora::Frame;
using oska::glimmora::FrameAnalysis;
using oska::glimmora::FrameRing;

namespace
{
// Publishes one frame stamped at stampMs and tagged with tag (in cuts).
bool publish (FrameRing& ring, double stampMs, int tag)
{
    return ring.tryPublish ([&] (Frame& f)
    {
        f.cuts = tag;
        oska::glimmora::stampFrame (f, stampMs, 1.0);
    });
}

int copiedTag (const FrameRing& ring, double nowMs)
{
    Frame out;
    out.cuts = -999;
    ring.copyFrame (out, nowMs);
    return out.cuts;
}
}

TEST (FrameRecord, LayoutAndInitialValues)
{
    static_assert (sizeof (Frame) == 1304);
    EXPECT_EQ (offsetof (Frame, clipPos), 8u);
    EXPECT_EQ (offsetof (Frame, earListening), 192u);
    EXPECT_EQ (offsetof (Frame, wave), 260u);
    EXPECT_EQ (offsetof (Frame, stamp), 1296u);

    const Frame f;
    EXPECT_EQ (f.clip, -1);
    EXPECT_EQ (f.previousClip, -1);
    EXPECT_EQ (f.morph, 1.0f);
    EXPECT_EQ (f.morphWay, 1);
    EXPECT_EQ (f.generator, -1);
    EXPECT_EQ (f.bpm, 120.0);
    EXPECT_EQ (f.tilt, 0.5f);
    EXPECT_EQ (f.stamp, 0.0);
    EXPECT_FALSE (f.earListening[7]);
    EXPECT_EQ (f.wave[255], 0.0f);
}

TEST (FrameStamp, LatencyBlockAndNudge)
{
    // Nudge +20 ms, latency 0, 512-sample blocks at 48000 Hz.
    const double now = 5000.0;
    const double block = oska::glimmora::blockStamp (now, 0, 512, 48000.0, 20);
    EXPECT_NEAR (block - now, 16.6667, 1e-3);
    EXPECT_NEAR (oska::glimmora::subBlockStamp (block, 256, 48000.0) - block, 5.3333, 1e-3);

    // TIGHT inside a host: 1200 samples of latency; a rate of 0 counts as 48000.
    EXPECT_NEAR (oska::glimmora::blockStamp (0.0, 1200, 512, 0.0, 0), 25.0 + 10.6667 - 14.0, 1e-3);

    Frame f;
    oska::glimmora::stampFrame (f, 1234.5, 99.0);
    EXPECT_EQ (f.stamp, 1234.5);
    EXPECT_EQ (f.ms, 1235);
    oska::glimmora::stampFrame (f, 0.0, 777.4);          // no stamp: the clock now
    EXPECT_EQ (f.stamp, 777.4);
    EXPECT_EQ (f.ms, 777);
    oska::glimmora::stampFrame (f, 4294967296.0 + 5.0, 1.0);  // low 32 bits
    EXPECT_EQ (f.ms, 5);
}

TEST (FrameRing, CountSaturatesAndOldestIsOverwritten)
{
    auto ring = std::make_unique<FrameRing>();

    // 10 ms apart: every frame opens a slot.
    for (int k = 0; k < 100; ++k)
    {
        ASSERT_TRUE (publish (*ring, 1000.0 + 10.0 * k, k));
        EXPECT_EQ (ring->count(), std::min (k + 1, 96));
    }

    EXPECT_EQ (ring->writeIndex(), 99 % 96);
    EXPECT_EQ (copiedTag (*ring, 1.0e9), 99);   // everything due: the newest
    EXPECT_EQ (copiedTag (*ring, 0.0), 4);      // nothing due: the oldest left, frames 0..3 are gone
}

TEST (FrameRing, CopiesNewestDueWithinTwentyMilliseconds)
{
    auto ring = std::make_unique<FrameRing>();

    // Nothing published: the current frame in its initial state.
    Frame out;
    out.clip = 7;
    ring->copyFrame (out, 0.0);
    EXPECT_EQ (out.clip, -1);
    EXPECT_EQ (out.morph, 1.0f);

    for (int k = 0; k < 5; ++k)
        publish (*ring, 100.0 + 10.0 * k, k);   // stamps 100, 110, 120, 130, 140

    struct Case { double now; int tag; };
    const Case cases[] = {
        { 1000.0, 4 },   // all due
        { 110.0, 3 },    // 130 is exactly now + 20: due
        { 109.9, 2 },    // 130 is 20.1 ahead: not yet
        { 91.0, 1 },
        { 79.9, 0 },     // none due: the oldest published, not the current frame
        { -500.0, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (copiedTag (*ring, c.now), c.tag) << "now " << c.now;

    // Emptied by prepareToPlay: the current frame as the last sub-block left it.
    ring->empty();
    EXPECT_EQ (ring->count(), 0);
    EXPECT_EQ (copiedTag (*ring, 1000.0), 4);

    publish (*ring, 2000.0, 50);
    EXPECT_EQ (ring->count(), 1);
    EXPECT_EQ (copiedTag (*ring, 0.0), 50);
}

TEST (FrameRing, MergesFramesCloserThanThreeMilliseconds)
{
    auto ring = std::make_unique<FrameRing>();
    const double step = 64.0 * 1000.0 / 48000.0;   // 1.333 ms apart

    for (int k = 0; k < 10; ++k)
    {
        publish (*ring, 1000.0 + step * k, k);
        EXPECT_EQ (copiedTag (*ring, 1.0e9), k) << "the newest slot holds the newest frame";
    }

    // Slots open with frames 0, 3, 6, 9 (4 ms apart).
    EXPECT_EQ (ring->count(), 4);
    EXPECT_EQ (copiedTag (*ring, 1000.0 + step * 5 - 20.0), 5);   // slot opened at 3 renewed up to 5

    // A restart of the clock (more than 500 ms back) opens a slot at once.
    publish (*ring, 100.0, 10);
    EXPECT_EQ (ring->count(), 5);
    EXPECT_EQ (copiedTag (*ring, 100.0), 10);

    // A small step back overwrites and the spacing carries on from the new stamp.
    publish (*ring, 99.0, 11);
    EXPECT_EQ (ring->count(), 5);
    publish (*ring, 102.0, 12);
    EXPECT_EQ (ring->count(), 6);
}

// The ring keeps enough history for the largest lead: a hosted TIGHT latency of
// 25 ms, a +80 ms nudge and 4096-sample blocks at 44100 Hz. Right after each block
// (when the newest frame is furthest ahead) a reader still finds a due frame close
// to now + 20 ms instead of falling back to the oldest.
TEST (FrameRing, HistoryCoversLatencyNudgeAndLargeBlocks)
{
    struct Stream { double sr; int block; int latency; int nudge; };
    const Stream streams[] = {
        { 44100.0, 4096, 1103, 80 },
        { 48000.0, 512, 1200, 80 },
        { 48000.0, 32, 0, -80 },
        { 96000.0, 4096, 2400, 80 },
    };

    for (const auto& s : streams)
    {
        auto ring = std::make_unique<FrameRing>();
        double now = 10000.0;
        double newest = 0.0;
        int tag = 0;

        for (int b = 0; b < 60; ++b)
        {
            const double block = oska::glimmora::blockStamp (now, s.latency, s.block, s.sr, s.nudge);

            for (int start = 0; start < s.block; start += 64)
            {
                newest = oska::glimmora::subBlockStamp (block, start, s.sr);
                publish (*ring, newest, tag++);
            }

            if (b > 10)
            {
                Frame out;
                ring->copyFrame (out, now);
                EXPECT_LE (out.stamp, now + 20.0) << "block " << s.block << " at " << s.sr;
                EXPECT_GE (out.stamp, std::min (newest, now + 20.0 - 5.0)) << "block " << s.block << " at " << s.sr;
            }

            now += s.block * 1000.0 / s.sr;
        }
    }
}

TEST (FrameRing, ReaderHoldingTheLockDropsExactlyThatFrame)
{
    auto ring = std::make_unique<FrameRing>();
    ASSERT_TRUE (publish (*ring, 100.0, 1));

    bool filled = false;
    {
        const juce::SpinLock::ScopedLockType reader (ring->frameLock());
        EXPECT_FALSE (ring->tryPublish ([&] (Frame& f) { filled = true; f.cuts = 2; }));
    }
    EXPECT_FALSE (filled) << "a dropped sub-block leaves the current frame alone";
    EXPECT_EQ (ring->count(), 1);
    EXPECT_EQ (copiedTag (*ring, 1.0e9), 1);

    ASSERT_TRUE (publish (*ring, 110.0, 3));
    EXPECT_EQ (ring->count(), 2);
    EXPECT_EQ (copiedTag (*ring, 1.0e9), 3);
    EXPECT_EQ (copiedTag (*ring, 0.0), 1);
}

TEST (FrameAnalysis, WaveTiltAndDrive)
{
    const double sr = 48000.0;

    struct Case { const char* what; float hz; float amplitude; float tiltMin; float tiltMax; };
    const Case cases[] = {
        { "silence", 0.0f, 0.0f, 0.5f, 0.5f },
        { "100 Hz", 100.0f, 0.5f, 0.9f, 1.0f },
        { "8000 Hz", 8000.0f, 0.5f, 0.0f, 0.1f },
    };

    for (const auto& c : cases)
    {
        auto analysis = std::make_unique<FrameAnalysis>();
        analysis->setSampleRate (sr);
        std::vector<float> block (64);
        int n = 0;

        for (int b = 0; b < 3000; ++b)   // 4 s: the 1.5 s smoothing settles
        {
            for (auto& x : block)
                x = c.amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * c.hz * n++ / sr);

            analysis->analyse (block.data(), (int) block.size());
            analysis->updateLevelAverage ((int) block.size(), 0.0f);
        }

        Frame f;
        analysis->writeInto (f);
        EXPECT_GE (f.tilt, c.tiltMin) << c.what;
        EXPECT_LE (f.tilt, c.tiltMax) << c.what;

        float peak = 0.0f;
        for (float v : f.wave)
            peak = std::max (peak, std::abs (v));

        if (c.amplitude == 0.0f)
        {
            EXPECT_EQ (peak, 0.0f) << c.what;
            EXPECT_EQ (f.drive, 0.0f);
        }
        else
        {
            EXPECT_GT (peak, 0.9f) << c.what << ": the wave is normalised to its peak";
            EXPECT_LE (peak, 1.0f) << c.what;
            EXPECT_NEAR (f.drive, 1.5f * 0.5f / std::sqrt (2.0f), 0.03f) << c.what;
        }
    }
}

TEST (FrameAnalysis, AbsentMixKeepsTheSoundAndDriveFollowsTheHits)
{
    auto analysis = std::make_unique<FrameAnalysis>();
    analysis->setSampleRate (48000.0);

    std::vector<float> block (64);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = (i % 2 == 0) ? 0.02f : -0.02f;

    for (int b = 0; b < 200; ++b)
        analysis->analyse (block.data(), 64);

    Frame before;
    analysis->writeInto (before);

    // THE MIX absent for 2 s while an ear keeps its hit level at 1.
    for (int b = 0; b < 1500; ++b)
    {
        analysis->analyse (nullptr, 64);
        analysis->updateLevelAverage (64, 1.0f);
    }

    Frame after;
    analysis->writeInto (after);
    EXPECT_EQ (after.tilt, before.tilt);
    EXPECT_EQ (after.wave[255], before.wave[255]);
    EXPECT_NEAR (analysis->levelAverage(), 1.0f - std::exp (-1.0f), 0.01f);   // 2 s time constant
    EXPECT_GT (after.drive, before.drive + 0.4f);
}
