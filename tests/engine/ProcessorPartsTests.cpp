/*
 * Exercises single parts of the engine without running audio blocks: sync settings, shores, LFOs,
 * remembered words and the sound-driven transport start. A processor is made just for the shores
 * and LFOs, which need real parameters to convert between a row's own units and the 0..1 host
 * scale. Values go in using row units; the shores come out in host scale, while the LFO results
 * are read back in row units.
 */
#include "ProcessorRig.h"

#include "glimmora/catalogue/LfoShapes.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/engine/Lfos.h"
#include "glimmora/engine/Shores.h"
#include "glimmora/engine/SoundStart.h"
#include "glimmora/door/SyncSettings.h"
#include "glimmora/engine/Words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace oska::glimmora;

namespace
{
// The pointers belong to the processor, so the array must not be used after it is gone.
Lfos::RowParameters rowParametersOf (const OskaGlimmoraProcessor& processor)
{
    Lfos::RowParameters parameters {};
    for (int row = 0; row < kParamCount; ++row)
        parameters[(size_t) row] = processor.getRowParameter (row);
    return parameters;
}

// A full set of catalogue defaults in row units, for a test to alter where it needs to.
Lfos::Values defaults()
{
    Lfos::Values values {};
    for (int row = 0; row < kParamCount; ++row)
        values[(size_t) row] = getParamSpec (row).def;
    return values;
}

// NaN equals nothing, not even itself, so it has to be tested with std::isnan.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}

TEST (SyncSettings, HoldsTheNudgeAndGivesLatencyOnlyWhenTightInAHost)
{
    SyncSettings sync;
    EXPECT_EQ (sync.mode(), SyncSettings::tight);
    EXPECT_EQ (sync.start(), SyncSettings::byHand);

    // The nudge is clamped to -80..80 rather than refused: 81 is kept as 80 and -500 as -80.
    for (auto [asked, kept] : { std::pair { 0, 0 }, { 80, 80 }, { 81, 80 }, { -500, -80 }, { -12, -12 } })
    {
        sync.setNudge (asked);
        EXPECT_EQ (sync.nudge(), kept) << asked;
    }

    struct Case { int mode; double rate; bool standalone; int latency; };
    // Tight latency is 25 ms: 0.025 * 48000 = 1200, and 0.025 * 44100 = 1102.5 rounds up to 1103.
    // A rate of 0 gives the 48000 Hz figure instead of zero.
    for (const auto& c : { Case { SyncSettings::tight, 48000.0, false, 1200 },
                           Case { SyncSettings::tight, 44100.0, false, 1103 },
                           Case { SyncSettings::tight, 0.0, false, 1200 },
                           Case { SyncSettings::tight, 48000.0, true, 0 },
                           Case { SyncSettings::live, 48000.0, false, 0 } })
        EXPECT_EQ (SyncSettings::latencyFor (c.mode, c.rate, c.standalone), c.latency)
            << c.mode << " at " << c.rate << (c.standalone ? " standalone" : " in a host");
}

// The shores go over converted to the 0..1 host scale, NaN kept as "the knob", empty
// places absent; each one's generator is published for the picture side.
TEST (Shores, PutHandsEveryShoreOverInTheHostScale)
{
    auto processor = makeProcessor (false);
    Shores shores;
    Shores::Shore shore;
    // Filled first, so that the two rows set below are the only ones this shore holds a value for.
    shore.values.fill (kNaN);
    shore.values[(size_t) rows::tempo] = 180.0f;        // 40..240 BPM
    shore.values[(size_t) rows::generator] = 7.0f;
    shores[3] = shore;

    shores.put (rowParametersOf (*processor));

    AudioShores copy;
    // The copy is an attempt that can report failure, so nothing is read from it until it has
    // succeeded.
    ASSERT_TRUE (shores.exchange().tryCopyTo (copy));
    EXPECT_TRUE (copy.present[3]);
    for (size_t place : { 1u, 2u, 4u, 7u })
        EXPECT_FALSE (copy.present[place]) << place;
    EXPECT_FLOAT_EQ (copy.values[3][(size_t) rows::tempo],
                     processor->getRowParameter (rows::tempo)->convertTo0to1 (180.0f));
    EXPECT_TRUE (std::isnan (copy.values[3][(size_t) rows::flash]));

    // The generator is published as its plain choice number, 7, not in host scale; -1 stands for
    // an empty place.
    EXPECT_EQ (shores.generators().get (3), 7);
    EXPECT_EQ (shores.generators().get (2), -1);

    shores[3].reset();
    // Emptying the place changes the stored shores; the audio copy is checked after a new put
    // hands that over.
    shores.put (rowParametersOf (*processor));
    ASSERT_TRUE (shores.exchange().tryCopyTo (copy));
    EXPECT_FALSE (copy.present[3]) << "an emptied place goes over as empty";
    EXPECT_EQ (shores.generators().get (3), -1);
}

// Two LFOs on one target add up in the host scale; an LFO switched off still shows
// its value but moves nothing; nothing moves while all are off.
TEST (Lfos, MoveTheirTargetsFromTheBaseByTheirDepth)
{
    auto processor = makeProcessor (false);
    const auto parameters = rowParametersOf (*processor);
    const int stretch = kLfoTargets[0].row;
    auto base = defaults();
    base[(size_t) stretch] = 0.5f;

    // Each LFO owns a run of rows starting at lfoOn + k * lfoRows, in the order on, wave, rate,
    // target, depth. It writes to base, so lfos.prepare has to follow before the change can count.
    auto setLfo = [&base] (int k, bool on, int wave, float depth)
    {
        const int r0 = rows::lfoOn + k * rows::lfoRows;
        base[(size_t) r0] = on ? 1.0f : 0.0f;
        base[(size_t) r0 + 1] = (float) wave;
        base[(size_t) r0 + 2] = 5.0f;      // 1/4: one beat per cycle
        base[(size_t) r0 + 3] = 0.0f;      // STRETCH
        base[(size_t) r0 + 4] = depth;
    };
    setLfo (0, true, 0, 0.4f);
    setLfo (1, true, 0, 0.2f);
    setLfo (2, false, 0, 1.0f);

    Lfos lfos;
    lfos.prepare (base);
    lfos.setBeatPosition (0.25);   // a quarter of the cycle
    auto values = base;
    lfos.apply (base, values, 4, parameters);

    const float wave = lfoValue (0, 0.25, 7919);
    // Each LFO adds wave * 0.5 * depth. Depths 0.4 and 0.2 give 0.5 + 0.3 * wave; the third,
    // though at full depth, is off and adds nothing.
    EXPECT_NEAR (values[(size_t) stretch], 0.5f + wave * 0.5f * (0.4f + 0.2f), 1e-5f);
    EXPECT_NEAR (lfos.valueOf (0), wave, 1e-6f);
    EXPECT_NE (lfos.valueOf (2), 0.0f) << "an LFO switched off still runs for its scope";
    EXPECT_EQ (lfos.valueOf (3), 0.0f);

    setLfo (0, false, 0, 0.4f);
    setLfo (1, false, 0, 0.2f);
    lfos.prepare (base);
    // apply writes into values, so they go back to the base first; otherwise the earlier movement
    // would still be there.
    values = base;
    lfos.apply (base, values, 4, parameters);
    EXPECT_EQ (values[(size_t) stretch], 0.5f);
}

TEST (Words, RemembersTheLinesOfItsFileAndForgetsThemWithoutOne)
{
    const auto file = juce::File::createTempFile ("words.txt");
    ASSERT_TRUE (file.replaceWithText ("LA NOCHE\r\n\r\n  \nEL  MAR \n"));

    Words words;
    juce::String whyNot;
    EXPECT_TRUE (words.readRemembered (file, whyNot));
    // The empty and the blank line are dropped and the line ends removed, but inner and trailing
    // spaces survive.
    EXPECT_EQ (*words.remembered(), juce::StringArray ("LA NOCHE", "EL  MAR "));

    file.deleteFile();
    // A missing file is no error: the read still returns true and leaves an empty list.
    EXPECT_TRUE (words.readRemembered (file, whyNot));
    EXPECT_TRUE (words.remembered()->isEmpty());

    words.setText ("HOLA");
    EXPECT_EQ (words.text(), "HOLA");
}

// Sound starts the transport at bar 1; a gap of up to four seconds keeps it playing and
// in place; a longer one stops it, and the next sound starts at bar 1 again.
TEST (SoundStart, PlaysWhileSoundIsHeardAndStartsAtBarOneAfterAPause)
{
    constexpr double rate = 48000.0;
    SoundStart start;
    bool barOne = false;
    // Feeds silence in blocks of 480 samples, 10 ms each at this rate, and returns the playing
    // state after the last one.
    auto quietFor = [&] (double seconds)
    {
        bool playing = true;
        for (int i = 0; i < (int) (seconds * rate / 480.0); ++i)
            playing = start.follow (0.0f, 480, rate, barOne);
        return playing;
    };

    EXPECT_FALSE (start.follow (SoundStart::kThreshold, 480, rate, barOne)) << "the threshold itself is quiet";
    EXPECT_FALSE (barOne);

    EXPECT_TRUE (start.follow (0.5f, 480, rate, barOne));
    EXPECT_TRUE (barOne) << "the first sound starts at bar 1";
    EXPECT_TRUE (start.follow (0.5f, 480, rate, barOne));
    EXPECT_FALSE (barOne) << "only once";

    EXPECT_TRUE (quietFor (3.9));
    EXPECT_TRUE (start.follow (0.5f, 480, rate, barOne));
    EXPECT_FALSE (barOne) << "a short gap keeps the place";

    // The gap is counted anew from the sound just above; the earlier 3.9 seconds do not add to it.
    EXPECT_FALSE (quietFor (4.1));
    EXPECT_TRUE (start.follow (0.5f, 480, rate, barOne));
    EXPECT_TRUE (barOne) << "after the pause, bar 1 again";
}
