#pragma once

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/door/Frame.h"
#include "glimmora/engine/FrameAnalysis.h"
#include "glimmora/engine/FrameRing.h"
#include "glimmora/engine/Listener.h"
#include "glimmora/engine/Sources.h"
#include "glimmora/engine/Transport.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>

namespace oska::glimmora
{
// The reaction engine: eight ears listen to the sources (through eight analysers and their hit
// classifiers, or their own envelope detectors, or MIDI notes), answer hits with reactions, cut
// and step through the pool's clips on the song's grid, play the clips, and condense it all
// into one frame per sub-block for the picture.
//
// A plain member of the processor. prepare() runs on the message thread while no block runs;
// process() and everything it calls run on the audio thread only and never allocate, lock
// (the frame lock is only tried) or wait. Other threads reach the engine only through the
// public atomics below and through the frame ring.
class Engine
{
public:
    using Values = std::array<float, kParamCount>;

    static constexpr int kEars = 8;
    static constexpr int kSources = Sources::kCount;
    static constexpr int kClipSlots = 64;
    static constexpr int64_t kNone = std::numeric_limits<int64_t>::min();

    // The choice indices of the ROLE, DO B and DO C rows.
    enum Role
    {
        roleCut, roleFlash, roleStretch, roleTear, roleMelt, roleBloom, rolePaper, roleAll,
        roleNone, roleMorph, roleReplace, rolePunch, roleShake, roleInvert, roleInk, roleStrobe,
        roleBlack, roleFreeze, roleReverse, roleStutter, roleGrow, roleNextGen, roleWord,
        kRoleCount
    };

    // What a step does on its turn, in the order of the steps' choice texts.
    enum StepAction { actionHold, actionCut, actionStutter, actionReverse, actionFlash, actionBlack };

    // How a cut picks the next clip, in the order of ORDER's choice texts.
    enum Order { orderInOrder, orderRandom, orderPingPong, orderNotesOnly };

    // One ear's running state.
    struct Ear
    {
        float s0 = 0.0f, s1 = 0.0f;           // low-pass states of the band filter
        float hpOut = 0.0f, hpIn = 0.0f;      // first high-pass
        float hp2Out = 0.0f, hp2In = 0.0f;    // second high-pass
        float level = 0.0f;
        float peak = 0.05f;                   // what the meter divides by
        float average = 0.001f;               // 2.5-second mean of the level
        float history[32] = {};               // the level every 64 samples (envelope ears)
        int historyIndex = 0;
        int historyCount = 0;
        int sampleCount = 0;
        int holdWindow = 0;                   // samples left in the peak window after an onset
        float heldPeak = 0.0f;
        int refractory = 0;                   // samples before the onset detector re-arms
        float hitLevel = 0.0f;                // largest recent hit level, decaying
        int hits = 0;
        int notesHeld = 0;
        std::array<int, 16> notesHeldOn {};   // of notesHeld, those on each MIDI channel
        float midiLevel = 0.0f;
        int64_t lastHit = -1000000;           // sample clock of the last accepted classifier hit
    };

    Engine();

    // Message thread, audio stopped: the sample rate (48000 when not positive), the analysers,
    // the running state back to its start (clips, positions, counters and seeds are kept) and
    // an empty frame ring.
    void prepare (double sampleRate);

    // Once per block, before its sub-blocks: when the block's first sample will be heard, in
    // milliseconds of the high-resolution clock (see blockStamp in FrameStamp.h).
    void setBlockStamp (double milliseconds) noexcept { blockStampMs = milliseconds; }

    // One sub-block of n (1..64) samples starting at firstSample within the block. Reads only
    // the MIDI events at firstSample .. firstSample + n - 1. Ends with the frame hand-over.
    void process (const Values& values, const Sources& sources, int n, const Transport& transport,
                  const juce::MidiBuffer& midi, int firstSample);

    // Every cut goes through here: cut to clip target with a crossfade of
    // morphSteps x stepSeconds. Refused while a clip is held or SCRUB freezes the clips.
    void cutTo (int target, double stepSeconds, float morphSteps);

    // Runs one role of one ear's slot (0 A, 1 B, 2 C) for a hit of the given level.
    void react (int slot, int role, float level, float amount, const Values& values, int clipCount,
                double stepSeconds, bool quiet, bool& cutNow);

    // The generator that a SHOW choice shows: 65..85 give generators 0..20, 87 gives 21
    // (86 is SCRUB); -1 for every other choice.
    static int generatorOfShow (int show) noexcept;

    // Written by other threads, read by the audio thread.
    std::atomic<int> clipCount { 0 };                         // pool slots the cuts may address, <= 64
    std::atomic<int> cutRequest { -1 };                       // a clip asked for, -1 none
    std::array<std::atomic<float>, kClipSlots> clipSeconds;   // video lengths, 0 for stills
    std::atomic<bool> returnToBarOne { false };               // BACK TO BAR 1
    std::atomic<bool> paused { false };                       // by-hand transport paused; the
                                                              // transport stage turns it into
                                                              // Transport::playing

    // The published frames; readers on other threads copy from here.
    FrameRing& frameRing() noexcept { return ring; }
    const FrameRing& frameRing() const noexcept { return ring; }

    // Audio thread (and tests): the running state.
    const Ear& ear (int e) const noexcept { return ears[(size_t) juce::jlimit (0, kEars - 1, e)]; }
    double getSampleRate() const noexcept { return sampleRate; }
    double getSongPosition() const noexcept { return songPosition; }
    int64_t getSampleClock() const noexcept { return sampleClock; }
    uint32_t getRandomState() const noexcept { return randomState; }
    int getClip() const noexcept { return clip; }
    int getHeldClip() const noexcept { return heldClip; }
    double getPosition() const noexcept { return position; }
    double getFreezeTime() const noexcept { return freezeTime; }
    double getReactionTime() const noexcept { return reactionTime; }
    bool isStuttering() const noexcept { return stutter; }

private:
    // What one sub-block works with, set at its start.
    struct SubBlock
    {
        const Values* values = nullptr;
        int n = 1;
        double dt = 0.0;
        int clipCount = 0;
        double tempo = 120.0;
        int beatsPerBar = 4;
        bool playing = false;
        bool quiet = false;
        bool advance = false;       // the clips advance: playing and not QUIETO
        double stepBeats = 1.0;
        double stepSeconds = 0.5;
        float morphSteps = 0.0f;    // MORPH row
        int show = 0;               // SHOW, truncated
        bool cutNow = false;
        bool outsidePosition = false;
        bool listening[kEars] = {};
    };

    float value (int row) const noexcept { return (*now.values)[(size_t) row]; }
    int choice (int row) const noexcept { return (int) value (row); }
    bool isOn (int row) const noexcept { return value (row) >= 0.5f; }

    void resetRunningState();

    // Start of the sub-block.
    void moveSongPosition (const Transport& transport, int firstSample);
    void keepClips();
    void takeCutRequest();
    void applyShow();

    // Ears.
    void updateListening();
    void hearNotes (const juce::MidiBuffer& midi, int firstSample);
    // Ends every note the MIDI ears hold on one channel (1..16).
    void releaseChannel (int channel) noexcept;
    void analyseSources (const Sources& sources);
    void runEars (const Sources& sources);
    void runClassifierEar (int e, int band);
    void runEnvelopeEar (int e, int band, const float* samples);
    void hit (int e, float level);
    void moveEnvelopes();     // the ears' drives, then decayEnvelopes()
    void decayEnvelopes();

    // Cuts and steps.
    int nextClip (int count, int order);   // may turn the PING PONG direction
    void runSteps();
    void runEarsCut();

    // Clip playback.
    void playClips();
    void scrub();

    void publishFrame (const Sources& sources, int firstSample);
    void fillFrame (Frame& frame, int firstSample) const;

    double sampleRate = 48000.0;
    int64_t sampleClock = 0;
    double songPosition = 0.0;
    double blockStampMs = 0.0;
    SubBlock now;

    std::array<Listener, kSources> listeners;
    std::array<Ear, kEars> ears;
    bool analysedBefore[kSources] = {};
    bool analysedNow[kSources] = {};

    // Reaction envelopes, in the frame's order.
    enum Envelope { envFlash, envStretch, envTear, envMelt, envBloom, envPaper, envPunch,
                    envShake, envInvert, envInk, envStrobe, kEnvelopes };
    float envelopes[kEnvelopes] = {};
    uint32_t tearSeed = 1;
    uint32_t shakeSeed = 1;
    int grows = 0, nextGens = 0, words = 0;
    float blackEnvelope = 0.0f;
    uint32_t randomState = 12345u;
    float drives[3] = {};                // stretch, melt, bloom

    // Cuts and steps.
    double savedPositions[kClipSlots] = {};
    int64_t lastStep = kNone;
    int64_t cutHash = 0;
    int morphWaySetting = 0;
    int morphWay = 1;
    int pingPong = 1;
    int clip = -1, previous = -1;
    double position = 0.0, previousPosition = 0.0;
    float morph = 1.0f, morphRate = 0.0f;
    int direction = 1;
    bool stutter = false;
    double stutterStart = 0.0, stutterTime = 0.0;
    bool stepBlack = false;
    float stepFlash = 0.0f;
    int cuts = 0;
    double freezeTime = 0.0, reactionTime = 0.0;
    int generator = -1;
    int lastShow = 0;
    int heldClip = -1;
    double scrubPosition = 0.0;
    bool scrubFreeze = false;

    // SCRUB.
    int64_t chaosStep = kNone;
    double chaosOffset = 0.0;
    int lastPair = -1;
    float rate = 0.0f, previousRate = 0.0f;

    FrameAnalysis analysis;
    FrameRing ring;
};
}
