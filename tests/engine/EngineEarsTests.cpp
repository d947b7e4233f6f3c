/*
 * Synthesises drums, noise and sines, feeds them or MIDI notes to the engine in sub-blocks and
 * checks how many hits its ears count and how their levels rise and fade. The helpers mix sounds
 * into a silent buffer, which a test plays from start to end; a callback can look at the frames on
 * the way. Sound ears are set by band and sensitivity, MIDI ears by channel and note. Hits and
 * held notes stay in the engine between runs, so later checks in a test build on earlier ones.
 */
#include "EngineRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace enginetest;

namespace
{
constexpr double kRate = 48000.0;
constexpr double kSub = 64.0 / kRate;
constexpr double kTwoPi = 6.283185307179586;

std::vector<float> silence (double seconds)
{
    return std::vector<float> ((size_t) (seconds * kRate), 0.0f);
}

// A bass drum: a sine that falls from 150 Hz to 50 Hz in a few tens of milliseconds.
void addKick (std::vector<float>& out, double at, double decay = 0.12, double length = 0.3)
{
    // The pitch changes from sample to sample, so the phase is summed up; sin (2 pi f t) with a
    // falling f would give the wrong pitch. The frequency starts at 150 Hz and is about 87 Hz
    // after 30 ms.
    double phase = 0.0;
    const size_t start = (size_t) (at * kRate);
    for (size_t i = 0; i < (size_t) (length * kRate) && start + i < out.size(); ++i)
    {
        const double t = (double) i / kRate;
        phase += kTwoPi * (50.0 + 100.0 * std::exp (-t / 0.03)) / kRate;
        out[start + i] += (float) (0.9 * std::sin (phase) * std::exp (-t / decay));
    }
}

// A closed hi-hat: twice-differentiated noise, gone in a few tens of milliseconds.
void addHat (std::vector<float>& out, double at, juce::Random& random)
{
    const size_t start = (size_t) (at * kRate);
    // a is the last noise sample and b the last first difference. Differencing twice weakens the
    // lows, which keeps the hat from resembling a kick.
    float a = 0.0f, b = 0.0f;
    for (size_t i = 0; i < (size_t) (0.08 * kRate) && start + i < out.size(); ++i)
    {
        const float noise = random.nextFloat() * 2.0f - 1.0f;
        const float d1 = noise - a;
        const float d2 = d1 - b;
        a = noise;
        b = d1;
        out[start + i] += 0.25f * d2 * (float) std::exp (-(double) i / kRate / 0.02);
    }
}

// Adds a sine without fade in or out, so the onset at the given time is sharp. What would run past
// the end of the buffer is cut off.
void addSine (std::vector<float>& out, double at, double seconds, double hz, float amplitude)
{
    const size_t start = (size_t) (at * kRate);
    for (size_t i = 0; i < (size_t) (seconds * kRate) && start + i < out.size(); ++i)
        out[start + i] += amplitude * (float) std::sin (kTwoPi * hz * (double) i / kRate);
}

// Ears 1 and 2 both listen for kicks on THE MIX at full sensitivity.
EngineRig kickEars()
{
    EngineRig rig;
    for (int e : { 0, 1 })
    {
        rig.set (rows::earBand + e, 4);
        rig.set (rows::earSens + e, 1.0f);
    }
    return rig;
}
}

TEST (EngineEars, ClassifierEarTakesOneHitPerGapAcrossSubBlocks)
{
    // Short kicks 50 ms apart: the analyser reports each one (its own window and hold-off
    // take 47 ms), but a KICK ear accepts at most one hit per 70 ms, so every other one.
    // 80 ms apart every kick counts. 50 ms is 37.5 sub-blocks, so the hits fall anywhere
    // inside their sub-blocks and the gap is counted across sub-block boundaries.
    struct Case { double spacing; int expected; };
    // Twenty kicks in both cases. At 50 ms the second comes too early, the third is 100 ms after
    // the first and counts, and so on: 10 hits.
    for (const Case c : { Case { 0.05, 10 }, Case { 0.08, 20 } })
    {
        auto rig = kickEars();
        auto signal = silence (0.05 + 20 * c.spacing + 0.1);
        for (int k = 0; k < 20; ++k)
            addKick (signal, 0.05 + k * c.spacing, 0.01, 0.03);

        rig.play (signal);
        const Frame f = rig.frame();
        EXPECT_EQ (f.earHits[0], c.expected) << "kicks " << c.spacing << " s apart";
        EXPECT_EQ (f.earHits[1], f.earHits[0]) << "two ears on one class hear the same hits";
    }
}

TEST (EngineEars, EnvelopeEarsHearTheirBand)
{
    juce::Random random (3);
    // The burst lasts 50 ms, less than the 70 ms an ear is deaf after a hit, so one burst may give
    // just one hit.
    std::vector<float> noise = silence (0.05);
    for (auto& x : noise)
        x = 0.5f * (random.nextFloat() * 2.0f - 1.0f);

    struct Case { int band; const char* name; bool lowSine; bool expectHit; };
    const Case cases[] = {
        { 0, "FULL on noise", false, true },
        { 1, "LOW on 50 Hz", true, true },
        { 2, "MID on noise", false, true },
        { 3, "HIGH on noise", false, true },
        { 3, "HIGH on 50 Hz", true, false },
    };

    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.set (rows::earBand, (float) c.band);
        rig.setRoles (0, Engine::roleFlash);

        auto signal = silence (0.3);
        if (c.lowSine)
            addSine (signal, 0.1, 0.05, 50.0, 0.5f);
        else
            std::copy (noise.begin(), noise.end(), signal.begin() + (long) (0.1 * kRate));

        double heardAt = -1.0;
        int sub = 0;
        rig.play (signal, [&] (const Frame& f)
        {
            ++sub;
            // sub is raised before this, so heardAt is the end of the sub-block in which the hit
            // first shows.
            if (heardAt < 0.0 && f.earHits[0] > 0)
                heardAt = sub * kSub;
        });

        const Frame f = rig.frame();
        if (! c.expectHit)
        {
            EXPECT_EQ (f.earHits[0], 0) << c.name;
            continue;
        }
        EXPECT_EQ (f.earHits[0], 1) << c.name << ": deaf for 70 ms after a hit";
        // The hit comes 12 ms after the onset, with the loudest level of those 12 ms.
        EXPECT_GT (heardAt, 0.1 + 0.012) << c.name;
        // 4 ms leave room for three sub-blocks of 1.33 ms, as hits are seen in whole sub-blocks.
        EXPECT_LT (heardAt, 0.1 + 0.012 + 0.004) << c.name;
    }
}

TEST (EngineEars, EnvelopeHitRunsItsRoles)
{
    EngineRig rig;
    rig.setRoles (0, Engine::roleFlash);
    auto signal = silence (0.2);
    addSine (signal, 0.1, 0.05, 440.0, 0.5f);

    // The peak is kept because the flash fades again before the sound has been played to its end.
    float flash = 0.0f;
    rig.play (signal, [&] (const Frame& f) { flash = std::max (flash, f.flash); });
    EXPECT_GT (flash, 0.5f);
    EXPECT_GT (rig.frame().earLevel[0], 0.0f);
}

TEST (EngineEars, NonFiniteSoundResetsTheEar)
{
    auto rig = kickEars();   // ear 2 a KICK ear
    rig.set (rows::earBand, 0);   // ear 1 an envelope ear

    auto sound = silence (1.0);
    addKick (sound, 0.1);
    addKick (sound, 0.6);
    rig.play (sound);
    ASSERT_GT (rig.frame().earHits[0], 0);

    // One sub-block of ordinary samples with a NaN and an infinity among them. A NaN that got into
    // a running average would stay there for good, which is why the same sound is played again
    // afterwards.
    std::vector<float> broken (64, 0.2f);
    broken[10] = std::numeric_limits<float>::quiet_NaN();
    broken[20] = std::numeric_limits<float>::infinity();
    Frame f = rig.run (64, broken.data());
    EXPECT_EQ (f.earHits[0], 0) << "the envelope ear starts over";
    EXPECT_EQ (f.earLevel[0], 0.0f);
    EXPECT_TRUE (std::isfinite (f.earLevel[1]));
    EXPECT_TRUE (std::isfinite (rig.engine->ear (1).average));

    rig.play (sound);
    f = rig.frame();
    EXPECT_GT (f.earHits[0], 0) << "and hears again";
    EXPECT_TRUE (std::isfinite (f.earLevel[0]));
}

TEST (EngineEars, AbsentSourceFadesWithoutHits)
{
    EngineRig rig;
    rig.set (rows::earSource, 3);   // IN 4, which nobody supplies
    auto sound = silence (0.3);
    addKick (sound, 0.1);
    rig.play (sound);
    EXPECT_EQ (rig.frame().earHits[0], 0);
    EXPECT_EQ (rig.frame().earLevel[0], 0.0f);
}

TEST (EngineEars, MidiEarsFollowTheirNotes)
{
    EngineRig rig;
    rig.midiEar (0, Engine::roleNone);
    rig.set (rows::earChannel, 10);
    rig.set (rows::earNote, 36);

    Frame f = rig.note (36, 10, 10);
    EXPECT_EQ (f.earHits[0], 1);
    // Velocity 10 gives 10 / 127, about 0.079, and one sub-block of fading with a time constant of
    // 0.2 s makes it about 0.078.
    EXPECT_NEAR (f.earHitLevel[0], 10.0f / 127.0f * std::exp (-kSub / 0.2), 1e-6) << "velocity, no floor";

    rig.note (37, 127, 10);
    rig.note (36, 127, 9);
    EXPECT_EQ (rig.frame().earHits[0], 1) << "other notes and channels pass by";

    rig.note (36, 64, 10);   // two notes held now
    // The first note 36 was never released, so this note-off leaves one of two held and the level
    // stays at the last velocity, 64 / 127.
    rig.midi.addEvent (juce::MidiMessage::noteOff (10, 36), 0);
    rig.run();
    f = rig.runFor (0.5);
    EXPECT_NEAR (f.earLevel[0], 64.0f / 127.0f, 1e-6) << "held while a note is down";

    rig.midi.addEvent (juce::MidiMessage::noteOff (10, 36), 0);
    // A note-on with velocity 0 is a note-off in MIDI. The count is at 0 by then and must not go
    // below it, or it would be wrong for the notes that follow.
    rig.midi.addEvent (juce::MidiMessage::noteOn (10, 36, (juce::uint8) 0), 1);   // a stray release
    rig.run();
    EXPECT_EQ (rig.engine->ear (0).notesHeld, 0);
    // 0.22 s is one time constant of this fade, which leaves 0.504 * 0.368, about 0.185.
    f = rig.runFor (0.22);
    EXPECT_NEAR (f.earLevel[0], 64.0f / 127.0f * std::exp (-1.0f), 0.01f) << "then it fades";
}

// A host that stops sends All Notes Off or All Sound Off instead of each note-off:
// the notes held on that channel end, those of other channels stay held.
TEST (EngineEars, AllNotesOffAndAllSoundOffEndTheChannelsHeldNotes)
{
    struct Case { int controller; int earChannel; int offChannel; int heldAfter; const char* what; };
    // Ear channel 0 hears notes of any channel, so three are held before the controller arrives:
    // two on channel 3 and one on channel 5. The ear on channel 3 holds two.
    const Case cases[] = {
        { 123, 0, 3, 1, "All Notes Off on channel 3: the channel-5 note stays" },
        { 120, 0, 3, 1, "All Sound Off on channel 3: the channel-5 note stays" },
        { 123, 0, 5, 2, "All Notes Off on channel 5: both channel-3 notes stay" },
        { 123, 3, 3, 0, "an ear on channel 3 lets go of everything it held" },
        { 121, 0, 3, 3, "Reset All Controllers is no release" },
        { 64, 0, 3, 3, "a sustain pedal is no release" },
    };

    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.midiEar (0, Engine::roleNone);
        rig.set (rows::earChannel, (float) c.earChannel);
        rig.note (40, 100, 3);
        rig.note (41, 100, 3);
        if (c.earChannel == 0)
            rig.note (42, 100, 5);
        rig.midi.addEvent (juce::MidiMessage::controllerEvent (c.offChannel, c.controller, 0), 0);
        rig.run();
        EXPECT_EQ (rig.engine->ear (0).notesHeld, c.heldAfter) << c.what;
    }

    // Once released, the ear fades as after its last note-off rather than staying up.
    EngineRig rig;
    rig.midiEar (0, Engine::roleNone);
    rig.note (40, 127, 2);
    rig.midi.addEvent (juce::MidiMessage::allNotesOff (2), 0);
    rig.run();
    // Half a second after the release exp (-0.5 / 0.22) leaves about 0.10 of full level; a held
    // note would still be at 1.
    const Frame f = rig.runFor (0.5);
    EXPECT_LT (f.earLevel[0], 0.2f);
    rig.midi.addEvent (juce::MidiMessage::noteOff (2, 40), 0);
    rig.run();
    EXPECT_EQ (rig.engine->ear (0).notesHeld, 0) << "a late note-off after the release changes nothing";
}

TEST (EngineEars, OnlyTheSubBlocksMidiEventsCount)
{
    EngineRig rig;
    rig.midiEar (0, Engine::roleNone);
    // One MidiBuffer serves all three calls. The last argument is where the sub-block starts, and
    // an event counts from there up to but not including the end: 63 belongs to the first call, 64
    // to the second.
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 63);
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100), 64);
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 130);

    rig.engine->process (rig.values, rig.sources, 64, rig.transport, rig.midi, 0);
    EXPECT_EQ (rig.engine->ear (0).hits, 1);
    rig.engine->process (rig.values, rig.sources, 64, rig.transport, rig.midi, 64);
    EXPECT_EQ (rig.engine->ear (0).hits, 2);
    rig.engine->process (rig.values, rig.sources, 2, rig.transport, rig.midi, 128);
    EXPECT_EQ (rig.engine->ear (0).hits, 2) << "sample 130 lies beyond 128 + 2";
}

TEST (EngineEars, KickCutsButHatsDoNot)
{
    const auto cutsFor = [] (bool kicks)
    {
        EngineRig rig;
        rig.setClips (3, 0.0f);
        rig.set (rows::earBand, 4);
        rig.set (rows::earSens, 0.5f);
        rig.setRoles (0, Engine::roleCut);

        juce::Random random (11);
        auto sound = silence (4.2);
        for (int k = 0; k < 8; ++k)
        {
            if (kicks)
                addKick (sound, 0.1 + 0.5 * k);
            else
                addHat (sound, 0.1 + 0.5 * k, random);
        }
        rig.play (sound);
        return rig.frame().cuts;
    };

    // The kicks have a margin of two out of eight, the hats none: a single hat taken for a kick
    // fails the test.
    EXPECT_GE (cutsFor (true), 6) << "the picture hits with the kick";
    EXPECT_EQ (cutsFor (false), 0) << "and not with the hi-hat";
}
