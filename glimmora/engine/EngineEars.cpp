/*
 * Turns each block's MIDI notes and audio into a level per ear and into hits, which set off the
 * reactions chosen for that ear. The listening flags must be set before anything calls hit,
 * because hit reads them to tell a muted ear from an open one. Audio takes two passes:
 * analyseSources fills one listener per source, then runEars reads those listeners or filters the
 * samples itself. moveEnvelopes comes last, since it turns the finished levels into drives for the
 * continuous envelopes. The methods share the per-block values in now and the lasting state in
 * ears.
 */
#include "glimmora/engine/Engine.h"

#include "glimmora/engine/EngineRandom.h"
#include "glimmora/catalogue/Rows.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora
{
namespace
{
constexpr int kMidiSource = 8;
constexpr int kFirstClassBand = 4;   // KICK; SNARE, HATS, BASS follow
constexpr int kClassifierBands = 4;

// The analyser band whose level a classifier ear shows: kick 30..90 Hz, snare 2..6 kHz,
// hats above 7 kHz, bass 90..200 Hz.
constexpr int kClassBand[kClassifierBands] = { 0, 4, 5, 1 };

bool isClassifierBand (int band) noexcept
{
    return band >= kFirstClassBand && band < kFirstClassBand + kClassifierBands;
}
}

// Bit e of the mask opens ear e, so a mask of 5 lets ears 0 and 2 react. With LISTEN off the mask
// stays 255, which opens the first eight ears.
void Engine::updateListening()
{
    // The tiny offset keeps a position that rounding left just short of a bar line in the bar it
    // belongs to. With 4 beats per bar, 7.9999999999 counts as bar 2, not bar 1.
    const int64_t bar = (int64_t) std::floor (songPosition / (double) now.beatsPerBar + 1e-9);
    int mask = 255;

    if (isOn (rows::listenOn))
    {
        const int bars = juce::jlimit (1, 8, choice (rows::listenBars));
        // The remainder of a negative number is negative in C++, so it is lifted before the second
        // remainder. Bar -1 in a cycle of 4 gives -1, then 3, and reads the fourth row instead of
        // one before the family.
        const int k = (int) (((bar % bars) + bars) % bars);
        mask = juce::jlimit (0, 255, choice (rows::listenBar + k));
    }

    for (int e = 0; e < kEars; ++e)
        now.listening[e] = ((mask >> e) & 1) != 0;
}

// Handles the events from firstSample up to, but not including, firstSample + now.n. Calls over
// adjoining ranges therefore see each event once.
void Engine::hearNotes (const juce::MidiBuffer& midi, int firstSample)
{
    const int end = firstSample + now.n;

    for (auto it = midi.findNextSamplePosition (firstSample); it != midi.cend(); ++it)
    {
        const auto event = *it;
        if (event.samplePosition >= end)
            break;
        // The code below reads data[1] and data[2], so shorter messages such as program changes
        // are passed over.
        if (event.samplePosition < firstSample || event.numBytes < 3)
            continue;

        const int status = event.data[0] & 0xF0;
        // Channels run from 1 to 16 here, which leaves 0 free to mean any channel in the ear's
        // row.
        const int channel = (event.data[0] & 0x0F) + 1;

        // All Sound Off and All Notes Off, which hosts send when they stop, end every
        // note held on their channel: a note-off that never comes must not hold an ear.
        if (status == 0xB0 && (event.data[1] == 120 || event.data[1] == 123))
        {
            releaseChannel (channel);
            continue;
        }

        if (status != 0x90 && status != 0x80)
            continue;

        const int note = event.data[1] & 0x7F;
        const int velocityByte = event.data[2] & 0x7F;
        const float velocity = (float) velocityByte / 127.0f;
        // By the MIDI standard a note-on with velocity 0 is a note-off, so it must release the ear
        // and not hit it.
        const bool noteOn = status == 0x90 && velocityByte > 0;

        if (noteOn)
        {
            const int pick = choice (rows::notesPick);
            // Note 36 picks clip 0, so note 38 picks clip 2 and needs at least three clips. A pick
            // channel of 0 never matches and turns picking off.
            if (pick >= 1 && channel == pick && note >= 36 && note - 36 < now.clipCount && ! now.quiet)
            {
                cutTo (note - 36, now.stepSeconds, now.morphSteps);
                stepFlash = std::max (stepFlash, value (rows::flash) * velocity);
            }
        }

        for (int e = 0; e < kEars; ++e)
        {
            if (choice (rows::earSource + e) != kMidiSource)
                continue;

            const int wantChannel = choice (rows::earChannel + e);
            const int wantNote = choice (rows::earNote + e);
            // Channel 0 and a negative note act as wildcards; otherwise both have to match.
            if ((wantChannel != 0 && wantChannel != channel) || (wantNote >= 0 && wantNote != note))
                continue;

            auto& ear = ears[(size_t) e];
            // Each held note is counted twice, in the total and under its channel, so that
            // releaseChannel can take away one channel's notes and leave the rest. Both counts
            // must change together.
            auto& onChannel = ear.notesHeldOn[(size_t) channel - 1];
            if (noteOn)
            {
                ear.notesHeld += 1;
                onChannel += 1;
                // A softer note does not pull the level down while a louder one still sounds. It
                // falls only in runEars, once no note is held.
                ear.midiLevel = std::max (ear.midiLevel, velocity);
                hit (e, velocity);
            }
            else
            {
                // A note-off whose note-on was not counted, for example because the ear's rows
                // changed in between, must not push the count below zero, or the next held note
                // would look released.
                ear.notesHeld = std::max (0, ear.notesHeld - 1);
                onChannel = std::max (0, onChannel - 1);
            }
        }
    }
}

// Takes one channel's share out of the total: with 5 notes held, 2 of them on this channel, 3
// remain. The note row is not checked, because the channel count already holds only notes that
// matched when they arrived.
void Engine::releaseChannel (int channel) noexcept
{
    for (int e = 0; e < kEars; ++e)
    {
        if (choice (rows::earSource + e) != kMidiSource)
            continue;
        const int wantChannel = choice (rows::earChannel + e);
        if (wantChannel != 0 && wantChannel != channel)
            continue;

        auto& ear = ears[(size_t) e];
        auto& onChannel = ear.notesHeldOn[(size_t) channel - 1];
        ear.notesHeld = std::max (0, ear.notesHeld - onChannel);
        onChannel = 0;
    }
}

// Runs each source's analyser at most once a block, however many ears share it, since a second run
// would feed it the same samples again. Must come before runEars, which reads the results.
void Engine::analyseSources (const Sources& sources)
{
    std::fill (std::begin (analysedNow), std::end (analysedNow), false);

    for (int e = 0; e < kEars; ++e)
    {
        const int source = choice (rows::earSource + e);
        // Only the classifier bands need a listener; the other bands do their own filtering in
        // runEnvelopeEar.
        if (source < 0 || source >= kSources || ! isClassifierBand (choice (rows::earBand + e)))
            continue;

        const float* samples = sources.get (source);
        if (samples == nullptr || analysedNow[source])
            continue;

        // A source heard again after a pause starts from a clean analyser, not a stale one.
        if (! analysedBefore[source])
            listeners[(size_t) source].reset();

        listeners[(size_t) source].run (samples, now.n);
        analysedNow[source] = true;
    }

    // Sources that were not run stay false here, and that is what makes their next run begin with
    // a reset.
    std::copy (std::begin (analysedNow), std::end (analysedNow), std::begin (analysedBefore));
}

// Sends each ear down one path: MIDI, no sound, classifier or envelope. A source row that is out
// of range or has no samples counts as no sound.
void Engine::runEars (const Sources& sources)
{
    for (int e = 0; e < kEars; ++e)
    {
        auto& ear = ears[(size_t) e];
        const int source = choice (rows::earSource + e);
        const int band = choice (rows::earBand + e);

        if (source == kMidiSource)
        {
            // The level holds while a note is down and then falls to about 37 percent in 0.22
            // seconds. Using the block time keeps the fall equally fast at any block size.
            if (ear.notesHeld <= 0)
                ear.midiLevel *= (float) std::exp (-now.dt / 0.22);
            ear.level = ear.midiLevel;
            ear.peak = 1.0f;
        }
        else if (source < 0 || source >= kSources || sources.get (source) == nullptr)
        {
            // Without sound the level fades out, so it does not stay stuck at its last value.
            ear.level *= (float) std::exp (-now.dt / 0.12);
        }
        else if (isClassifierBand (band))
        {
            runClassifierEar (e, band);
        }
        else if (band >= 0 && band < kFirstClassBand)
        {
            runEnvelopeEar (e, band, sources.get (source));
        }
        else
        {
            ear.level *= (float) std::exp (-now.dt / 0.12);
        }

        // A NaN or infinity in the sound must not stick: the ear starts over.
        if (! std::isfinite (ear.level) || ! std::isfinite (ear.s1) || ! std::isfinite (ear.hp2Out))
            ear = Ear {};
    }
}

// Reads the hits and levels that analyseSources left for this block and passes on those sure
// enough and far enough apart.
void Engine::runClassifierEar (int e, int band)
{
    auto& ear = ears[(size_t) e];
    const int source = choice (rows::earSource + e);
    const auto& listener = listeners[(size_t) source];
    const int c = band - kFirstClassBand;

    // More sensitivity accepts less certain hits: 0 asks for a probability of 0.65, 0.5 for 0.40
    // and 1 for 0.15.
    const float threshold = 0.65f - 0.5f * value (rows::earSens + e);
    const double gapSeconds = c == 2 ? 0.04 : 0.07;   // hats may come closer together
    const int64_t gap = (int64_t) (gapSeconds * sampleRate);

    for (int i = 0; i < listener.hitCount; ++i)
    {
        const auto& h = listener.hits[i];
        if (h.probability[c] < threshold)
            continue;

        // The time is counted on the running sample clock, not from the start of the block, so the
        // gap also holds between hits in neighbouring blocks. At 48000 Hz it is 3360 samples, or
        // 1920 for hats.
        const int64_t t = sampleClock + h.sample;
        if (t - ear.lastHit < gap)
            continue;

        ear.lastHit = t;
        // A hit that passed the threshold counts for at least 0.25, so a quiet but clear one still
        // shows.
        hit (e, std::max (0.25f, h.classLevel[c]));
    }

    const int analysedBand = kClassBand[c];
    ear.level = listener.level[analysedBand];
    ear.peak = listener.peak[analysedBand];
    // The average moves once a block, so the step is worked out from the block length to keep its
    // 2.5 second time constant at any block size.
    ear.average += (ear.level - ear.average)
                   * (float) (1.0 - std::exp (-(double) now.n / (2.5 * sampleRate)));
}

// Follows the loudness of one band and finds an onset when the level jumps above what it was about
// 30 ms earlier. The hit goes out a little later, once the top of the jump has been measured.
void Engine::runEnvelopeEar (int e, int band, const float* samples)
{
    auto& ear = ears[(size_t) e];
    const double sr = sampleRate;
    const float sens = value (rows::earSens + e);

    // Sensitivity 0 asks for a rise of 2.35 times and 0.30 of the recent peak; sensitivity 1 asks
    // for 1.25 times and 0.06.
    const float ratio = (1.0f - sens) * 1.1f + 1.25f;
    const float floorShare = 0.3f - 0.24f * sens;
    // The history holds one level per 64 samples, so 30 ms at 48000 Hz is 22.5 entries, rounded to
    // 23. The upper limit is 31 because historyCount stops at 32 and has to exceed the lookback
    // before any onset can be found.
    long lookback = std::lround (0.03 * sr / 64.0);
    if (lookback < 5)
        lookback = 4;
    if (lookback > 31)
        lookback = 31;
    const int window = std::max (1, (int) (0.012 * sr));
    const int rest = (int) (0.07 * sr);

    // Gives the share of its old value that a one-pole filter keeps per sample at a given corner
    // frequency.
    const auto pole = [sr] (double hz) { return (float) std::exp (-2.0 * juce::MathConstants<double>::pi * hz / sr); };
    const float c120 = pole (120.0), c250 = pole (250.0), c2500 = pole (2500.0), c6000 = pole (6000.0);
    // The level rises with a time constant of 0.5 ms and falls with one of 60 ms, so it catches an
    // onset at once without following each wave.
    const float attack = (float) (1.0 - std::exp (-1.0 / (0.0005 * sr)));
    const float release = (float) (1.0 - std::exp (-1.0 / (0.06 * sr)));
    const float slow = (float) (1.0 - std::exp (-1.0 / (2.5 * sr)));
    const float peakFall = (float) std::exp (-1.0 / (2.5 * sr));

    // sampleCount only matters modulo 64; keep it far from overflow in long sessions.
    constexpr int kCountWrap = 64 * 1024 * 1024;

    for (int i = 0; i < now.n; ++i)
    {
        const float x = samples[i];
        float y = x;

        switch (band)
        {
            case 1:   // LOW: two one-pole low-passes at 120 Hz
                ear.s0 = x + c120 * (ear.s0 - x);
                ear.s1 = ear.s0 + c120 * (ear.s1 - ear.s0);
                y = ear.s1;
                break;
            case 2:   // MID: high-pass at 250 Hz, low-pass at 2500 Hz
                ear.hpOut = c250 * (ear.hpOut + x - ear.hpIn);
                ear.hpIn = x;
                ear.s0 = ear.hpOut + c2500 * (ear.s0 - ear.hpOut);
                y = ear.s0;
                break;
            case 3:   // HIGH: two high-passes at 6000 Hz
                ear.hpOut = c6000 * (ear.hpOut + x - ear.hpIn);
                ear.hpIn = x;
                ear.hp2Out = c6000 * (ear.hp2Out + ear.hpOut - ear.hp2In);
                ear.hp2In = ear.hpOut;
                y = ear.hp2Out;
                break;
            default:  // FULL
                break;
        }

        const float a = std::abs (y);
        ear.level += (a - ear.level) * (a > ear.level ? attack : release);
        ear.average += (ear.level - ear.average) * slow;
        ear.peak = std::max (0.0001f, std::max (ear.peak * peakFall, ear.level));

        if (ear.sampleCount % 64 == 0)
        {
            ear.history[ear.historyIndex] = ear.level;
            ear.historyIndex = (ear.historyIndex + 1) % 32;
            ear.historyCount = std::min (ear.historyCount, 31) + 1;
        }
        ear.sampleCount = (ear.sampleCount + 1) % kCountWrap;

        // An onset passes through three stages: hold, rest, then watching again. The rest counts
        // down only after the hold has ended, so at 48000 Hz 576 samples are followed by 3360
        // before a new onset can start.
        if (ear.holdWindow > 0)
        {
            ear.heldPeak = std::max (ear.heldPeak, ear.level);
            // The strength is relative to the recent peak: a held peak of 0.2 against a peak of
            // 0.4 gives 0.5, so quiet material can still hit hard.
            if (--ear.holdWindow == 0)
                hit (e, juce::jlimit (0.0f, 1.0f, ear.heldPeak / std::max (ear.peak, 0.0001f)));
        }
        else if (ear.refractory > 0)
        {
            ear.refractory -= 1;
        }
        else if (ear.historyCount > lookback)
        {
            // historyIndex is the next slot to be written, so going back from it reaches the older
            // level. Index 3 with a lookback of 23 gives -20, which wraps to slot 12.
            const float old = ear.history[((ear.historyIndex - (int) lookback) % 32 + 32) % 32];
            if (ear.level > old * ratio + 0.00001f && ear.level > 0.0001f && ear.level > ear.peak * floorShare)
            {
                ear.holdWindow = window;
                ear.heldPeak = ear.level;
                ear.refractory = rest;
            }
        }
    }
}

// Common end of the MIDI, classifier and envelope paths: records the hit, then lets up to three
// role slots react to it.
void Engine::hit (int e, float level)
{
    auto& ear = ears[(size_t) e];
    ear.hitLevel = std::max (ear.hitLevel, level);
    ear.hits += 1;

    // A muted ear still counts and meters its hits; only its roles stay silent.
    if (! now.listening[e])
        return;

    static constexpr int kRoleRows[3] = { rows::earRoleA, rows::earRoleB, rows::earRoleC };
    static constexpr int kAmountRows[3] = { rows::earAmountA, rows::earAmountB, rows::earAmountC };
    static constexpr int kChanceRows[3] = { rows::earChanceA, rows::earChanceB, rows::earChanceC };

    for (int slot = 0; slot < 3; ++slot)
    {
        const int role = choice (kRoleRows[slot] + e);
        if (role == roleNone)
            continue;

        const float chance = value (kChanceRows[slot] + e);
        // A chance of 1 fires without a draw and leaves the shared random state as it was; a
        // chance of 0 never fires. Drawing in more cases would change the later choices.
        if (chance < 1.0f && dice::draw (randomState) >= chance)
            continue;

        react (slot, role, level, value (kAmountRows[slot] + e), *now.values, now.clipCount,
               now.stepSeconds, now.quiet, now.cutNow);
    }
}

// Needs the levels of this block, so it runs after runEars. A muted ear adds nothing, and a drive
// that no ear leads stays 0 and lets its envelope sink.
void Engine::moveEnvelopes()
{
    // The continuous roles in slot A follow how far each listening ear stands above its own
    // average; the loudest such ear leads each of STRETCH, MELT and BLOOM.
    std::fill (std::begin (drives), std::end (drives), 0.0f);

    for (int e = 0; e < kEars; ++e)
    {
        if (! now.listening[e])
            continue;

        const auto& ear = ears[(size_t) e];
        const bool midi = choice (rows::earSource + e) == kMidiSource;
        // An audio level of 0.9 times the average gives 0 and 2.3 times gives 1. At sensitivity
        // 0.5 the factor below is 1, so 1.6 times the average drives at 0.5. A MIDI level is a
        // velocity and needs no such scaling.
        const float lvl = midi ? ear.level : (ear.level / std::max (ear.average, 0.0001f) - 0.9f) / 1.4f;
        const float drive = juce::jlimit (0.0f, 1.0f, (value (rows::earSens + e) + 0.5f) * lvl);

        const int roleA = choice (rows::earRoleA + e);
        if (roleA == roleStretch || roleA == roleAll)
            drives[0] = std::max (drives[0], drive);
        if (roleA == roleMelt || roleA == roleAll)
            drives[1] = std::max (drives[1], drive);
        if (roleA == roleBloom || roleA == roleAll)
            drives[2] = std::max (drives[2], drive);
    }

    decayEnvelopes();
}
}
