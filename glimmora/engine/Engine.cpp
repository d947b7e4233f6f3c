/*
 * Carries one sub-block at a time from the song's position to a published frame. process gathers
 * the settings into now, which the stages read and write: the ears hear first, then the steps and
 * the ears' cut choose the clip, playback follows, and fillFrame copies the result out. The order
 * matters, since a stage works with what earlier ones left in now and in the running state. Other
 * threads come in through atomics, and prepare has to run while no block does.
 */
#include "glimmora/engine/Engine.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/catalogue/LfoShapes.h"
#include "glimmora/engine/FrameStamp.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora
{
Engine::Engine()
{
    // Before C++20 a default-made atomic holds no defined value, so each length is stored
    // explicitly.
    for (auto& seconds : clipSeconds)
        seconds.store (0.0f);

    for (auto& listener : listeners)
        listener.prepare (sampleRate);

    analysis.setSampleRate (sampleRate);
}

void Engine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 48000.0;   // NaN fails the test too

    for (auto& listener : listeners)
        listener.prepare (sampleRate);

    resetRunningState();
    analysis.setSampleRate (sampleRate);
    analysis.reset();
    ring.empty();
}

// Also forgets where clips were left, so cutting back to one starts it from 0 until it has been
// left again. clip and position themselves are untouched.
void Engine::resetRunningState()
{
    for (auto& e : ears)
        e = Ear {};

    std::fill (std::begin (envelopes), std::end (envelopes), 0.0f);
    blackEnvelope = 0.0f;
    lastStep = kNone;
    direction = 1;
    stutter = false;
    stepBlack = false;
    stepFlash = 0.0f;
    morph = 1.0f;
    morphRate = 0.0f;
    std::fill (std::begin (savedPositions), std::end (savedPositions), 0.0);
    freezeTime = 0.0;
    reactionTime = 0.0;
    generator = -1;
    lastShow = 0;
    heldClip = -1;
    scrubFreeze = false;
    chaosStep = kNone;
    chaosOffset = 0.0;
    lastPair = -1;
    std::fill (std::begin (analysedBefore), std::end (analysedBefore), false);
}

void Engine::process (const Values& values, const Sources& sources, int n, const Transport& transport,
                      const juce::MidiBuffer& midi, int firstSample)
{
    if (n <= 0)
        return;

    now = SubBlock {};
    // value, choice and isOn read through this pointer, so it is set before the first row lookup.
    now.values = &values;
    now.n = n;
    now.dt = (double) n / sampleRate;
    now.clipCount = juce::jlimit (0, kClipSlots, clipCount.load());
    // A tempo of 1 or less, or NaN, falls back to 120, which keeps the divisions by tempo finite.
    now.tempo = transport.tempo > 1.0 ? transport.tempo : 120.0;
    now.beatsPerBar = std::max (1, transport.beatsPerBar);
    now.playing = transport.playing;
    now.outsidePosition = transport.outsidePosition;
    now.quiet = isOn (rows::quieto);
    now.advance = now.playing && ! now.quiet;
    now.stepBeats = getCutRateBeats (juce::jlimit (0, 10, choice (rows::step)), now.beatsPerBar);
    now.stepSeconds = now.stepBeats * 60.0 / now.tempo;
    now.morphSteps = value (rows::morph);
    now.show = choice (rows::show);

    // 1. Where the sub-block stands, which clip shows, what other threads asked for.
    moveSongPosition (transport, firstSample);
    // cutTo reads this setting, and a request or the SHOW row may cut just below, so it is set
    // first. keepClips then brings clip into the pool's range before either cut saves it as
    // previous.
    morphWaySetting = choice (rows::morphWay);
    keepClips();
    takeCutRequest();
    applyShow();

    // 2..5. The ears hear, and their hits run their roles at once.
    updateListening();
    // Cleared before the ears run and read after the steps, in runEarsCut.
    now.cutNow = false;
    hearNotes (midi, firstSample);
    analyseSources (sources);
    runEars (sources);

    // 6. Continuous roles and the decays.
    moveEnvelopes();

    // 7. The grid and the ears' CUT.
    runSteps();
    runEarsCut();

    // 8. Playback.
    playClips();
    // Falls to about 37 % in 0.11 s whatever the sub-block's length. A flash set by this
    // sub-block's step has already faded a little when the frame is filled.
    stepFlash *= (float) std::exp (-now.dt / 0.11);

    // 9. The frame.
    publishFrame (sources, firstSample);
}

void Engine::moveSongPosition (const Transport& transport, int firstSample)
{
    // The exchange takes the request even when an outside position overrules it, so it can't take
    // effect later.
    const bool backToBarOne = returnToBarOne.exchange (false);

    if (backToBarOne && ! transport.outsidePosition)
    {
        songPosition = 0.0;
        // kNone makes runSteps treat the next step as the first after a start.
        lastStep = kNone;
    }

    // transport.position is the block's start: at 120 bpm and 48000 Hz, a firstSample of 480 adds
    // 0.02 beats.
    if (transport.outsidePosition)
        songPosition = transport.position + (double) firstSample * now.tempo / 60.0 / sampleRate;
}

void Engine::publishFrame (const Sources& sources, int firstSample)
{
    if (const float* mix = sources.get (0))
        analysis.analyse (mix, now.n);

    float loudestHit = 0.0f;
    for (const auto& e : ears)
        loudestHit = std::max (loudestHit, e.hitLevel);
    analysis.updateLevelAverage (now.n, loudestHit);

    // The engine's own clock moves on after the stages have used the position, so they all worked
    // with the start of the sub-block.
    if (! now.outsidePosition && now.playing)
        songPosition += (double) now.n * now.tempo / 60.0 / sampleRate;

    sampleClock += now.n;

    ring.tryPublish ([this, firstSample] (Frame& frame) { fillFrame (frame, firstSample); });
}

void Engine::fillFrame (Frame& frame, int firstSample) const
{
    frame.clip = clip;
    frame.previousClip = morph < 1.0f ? previous : -1;
    frame.clipPos = position;
    frame.previousPos = previousPosition;
    frame.rate = rate;
    frame.previousRate = previousRate;
    frame.morph = morph;
    // While the clips stand still the crossfade's rate is sent as 0, though morphRate keeps its
    // value for when they move again.
    frame.morphRate = now.advance ? morphRate : 0.0f;
    frame.morphWay = morphWay;
    frame.cutHash = (int32_t) (uint32_t) (uint64_t) cutHash;

    frame.black = std::max (blackEnvelope, stepBlack ? 1.0f : 0.0f);
    frame.flash = std::max (envelopes[envFlash], stepFlash);
    frame.stretch = envelopes[envStretch];
    frame.tear = envelopes[envTear];
    frame.melt = envelopes[envMelt];
    frame.bloom = envelopes[envBloom];
    frame.paper = envelopes[envPaper];
    frame.punch = envelopes[envPunch];
    frame.shake = envelopes[envShake];
    frame.invert = envelopes[envInvert];
    frame.ink = envelopes[envInk];
    frame.strobe = envelopes[envStrobe];

    for (int e = 0; e < kEars; ++e)
    {
        const auto& ear = ears[(size_t) e];
        // The floor under peak prevents a division by zero.
        frame.earLevel[e] = juce::jlimit (0.0f, 1.0f, ear.level / std::max (ear.peak, 0.0001f));
        frame.earHitLevel[e] = ear.hitLevel;
        frame.earHits[e] = ear.hits;
        frame.earListening[e] = now.listening[e];
    }

    frame.tearSeed = (int32_t) tearSeed;
    frame.shakeSeed = (int32_t) shakeSeed;
    frame.grows = grows;
    frame.nextGens = nextGens;
    frame.words = words;
    frame.cuts = cuts;

    const bool showsGenerator = generatorOfShow (now.show) >= 0;
    frame.generator = (isOn (rows::cutOn) || showsGenerator) ? generator : -1;

    const int length = juce::jlimit (1, 32, choice (rows::length));
    // The second modulo turns a negative remainder positive: with length 16, step -1 becomes 15.
    frame.step = lastStep == kNone ? 0 : (int32_t) (((lastStep % length) + length) % length);

    const double b = (double) now.beatsPerBar;
    // The small addition absorbs rounding just under a bar line: 7.9999999999 beats at 4 to the
    // bar gives bar 2, not 1.
    frame.bar = (int32_t) (int64_t) std::floor (songPosition / b + 1e-9);
    frame.beatFraction = (float) (songPosition - std::floor (songPosition));
    frame.barPos = songPosition / b;
    frame.bpm = now.tempo;
    frame.playing = now.playing;
    frame.quiet = now.quiet;

    analysis.writeInto (frame);

    // Without a block stamp from the road the frame is stamped now.
    const double stamp = blockStampMs > 0.0 ? subBlockStamp (blockStampMs, firstSample, sampleRate) : 0.0;
    stampFrame (frame, stamp, stamp > 0.0 ? 0.0 : juce::Time::getMillisecondCounterHiRes());
}
}
