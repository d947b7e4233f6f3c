/*
 * Feeds known sound to FrameAnalysis and checks drive, tilt and wave afterwards. In each pass
 * analyse takes the samples, then updateLevelAverage takes the same sample count and a hit level,
 * and writeInto copies the outcome into a Frame. One test compares an analysis that met a bad
 * value with a reference that heard only the good second, the other checks the state after reset.
 */
#include "glimmora/engine/FrameAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using oska::glimmora::Frame;
using oska::glimmora::FrameAnalysis;

namespace
{
// The step of 0.05 radians per sample is about 382 Hz at 48000 Hz.
std::vector<float> tone (int n, float amplitude)
{
    std::vector<float> s ((size_t) n);
    for (int i = 0; i < n; ++i)
        s[(size_t) i] = amplitude * std::sin (0.05f * (float) i);
    return s;
}
}

// One bad sample, or a bad hit level, must not leave the frame's drive, tilt or wave
// stuck: the next second of ordinary sound reads as ordinary sound again.
TEST (FrameAnalysis, NonFiniteSoundDoesNotStick)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    const auto quiet = tone (48000, 0.05f);

    FrameAnalysis reference;
    reference.analyse (quiet.data(), (int) quiet.size());
    reference.updateLevelAverage ((int) quiet.size(), 0.1f);

    struct Case { const char* what; float sample; float hitLevel; };
    const Case cases[] = {
        { "NaN sample", kNaN, 0.1f },
        { "+Inf sample", kInf, 0.1f },
        { "-Inf sample", -kInf, 0.1f },
        { "+Inf hit level", 0.0f, kInf },
    };

    for (const auto& c : cases)
    {
        FrameAnalysis a;
        // The bad sample sits between two ordinary ones. In the hit level case it is 0, so that
        // only the level is at fault.
        const float bad[] = { 0.1f, c.sample, 0.1f };
        a.analyse (bad, 3);
        a.updateLevelAverage (3, c.hitLevel);

        a.analyse (quiet.data(), (int) quiet.size());
        a.updateLevelAverage ((int) quiet.size(), 0.1f);

        Frame frame;
        a.writeInto (frame);
        EXPECT_TRUE (std::isfinite (frame.drive)) << c.what;
        EXPECT_TRUE (std::isfinite (frame.tilt)) << c.what;
        // A drive stuck at a high but finite value would pass isfinite, so it is bounded as well.
        EXPECT_LT (frame.drive, 0.9f) << c.what;
        EXPECT_NEAR (a.drive(), reference.drive(), 0.05f) << c.what;
        EXPECT_NEAR (a.tilt(), reference.tilt(), 0.05f) << c.what;
        for (const float v : frame.wave)
            ASSERT_TRUE (std::isfinite (v)) << c.what;
    }
}

TEST (FrameAnalysis, ResetStartsEverythingOver)
{
    FrameAnalysis a;
    const auto loud = tone (48000, 0.9f);
    a.analyse (loud.data(), (int) loud.size());
    a.updateLevelAverage ((int) loud.size(), 1.0f);
    // Makes sure there is something to clear, or the zeros after reset would prove nothing.
    ASSERT_GT (a.drive(), 0.5f);

    a.reset();
    EXPECT_EQ (a.drive(), 0.0f);
    EXPECT_EQ (a.levelAverage(), 0.0f);
    EXPECT_EQ (a.tilt(), 0.5f);   // no sound at all: the middle
    Frame frame;
    a.writeInto (frame);
    for (const float v : frame.wave)
        ASSERT_EQ (v, 0.0f);
}
