#pragma once

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/engine/Engine.h"
#include "glimmora/catalogue/Rows.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace enginetest
{
using oska::glimmora::Engine;
using oska::glimmora::Frame;
using oska::glimmora::Sources;
using oska::glimmora::Transport;
namespace rows = oska::glimmora::rows;

// An engine at 48000 Hz with a value set in which nothing happens by itself: the catalogue's
// defaults, then every ear, step and cut setting put where a test expects it, so a test sets
// only the rows its case is about. The transport plays at 120 BPM in 4/4, kept by the engine.
struct EngineRig
{
    static constexpr double kRate = 48000.0;

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    Engine::Values values {};
    Transport transport;
    juce::MidiBuffer midi;
    Sources sources;

    EngineRig()
    {
        engine->prepare (kRate);

        for (int r = 0; r < oska::glimmora::kParamCount; ++r)
            values[(size_t) r] = oska::glimmora::getParamSpec (r).def;

        set (rows::cutOn, 0);
        set (rows::step, 6);          // 1/4: 0.5 s at 120 BPM
        set (rows::length, 16);
        set (rows::morph, 0);
        set (rows::order, 0);
        set (rows::videoLock, 0);
        set (rows::speed, 1);
        set (rows::stutterSize, 1);
        set (rows::quieto, 0);
        set (rows::flash, 0.5f);
        set (rows::listenOn, 0);
        set (rows::listenBars, 4);
        for (int k = 0; k < 8; ++k)
            set (rows::listenBar + k, 255);
        set (rows::notesPick, 0);
        set (rows::morphWay, 1);
        set (rows::show, 0);
        set (rows::scrub, 0);
        set (rows::chaos, 0);

        for (int s = 0; s < 32; ++s)
        {
            set (s < 16 ? rows::stepAction + s : rows::stepAction17 + s - 16, 0);
            set (s < 16 ? rows::stepChance + s : rows::stepChance17 + s - 16, 1);
            set (s < 16 ? rows::stepPicture + s : rows::stepPicture17 + s - 16, 0);
        }

        for (int e = 0; e < Engine::kEars; ++e)
        {
            set (rows::earSource + e, 0);
            set (rows::earBand + e, 0);
            set (rows::earChannel + e, 0);
            set (rows::earNote + e, -1);
            set (rows::earSens + e, 0.5f);
            setRoles (e, Engine::roleNone);
        }

        transport.tempo = 120.0;
        transport.beatsPerBar = 4;
        transport.playing = true;
        transport.outsidePosition = false;
    }

    void set (int row, float v) { values[(size_t) row] = v; }

    void setRoles (int e, int a, int b = Engine::roleNone, int c = Engine::roleNone)
    {
        set (rows::earRoleA + e, (float) a);
        set (rows::earRoleB + e, (float) b);
        set (rows::earRoleC + e, (float) c);
        set (rows::earAmountA + e, 1);
        set (rows::earAmountB + e, 1);
        set (rows::earAmountC + e, 1);
        set (rows::earChanceA + e, 1);
        set (rows::earChanceB + e, 1);
        set (rows::earChanceC + e, 1);
    }

    // Ear e hears MIDI notes (any channel, any note) and answers with role A.
    void midiEar (int e, int roleA)
    {
        set (rows::earSource + e, 8);
        setRoles (e, roleA);
    }

    void setClips (int count, float seconds)
    {
        for (int i = 0; i < Engine::kClipSlots; ++i)
            engine->clipSeconds[(size_t) i].store (i < count ? seconds : 0.0f);
        engine->clipCount.store (count);
    }

    // One sub-block of n samples of THE MIX (silence when mix is null).
    Frame run (int n = 64, const float* mix = nullptr)
    {
        sources.signal[0] = mix;
        engine->process (values, sources, n, transport, midi, 0);
        midi.clear();
        return frame();
    }

    // Sub-blocks of silence (THE MIX absent) for about the given seconds.
    Frame runFor (double seconds)
    {
        Frame f = frame();
        const int subBlocks = (int) std::ceil (seconds * kRate / 64.0);
        for (int i = 0; i < subBlocks; ++i)
            f = run();
        return f;
    }

    // A note-on heard at the start of the next sub-block.
    Frame note (int noteNumber = 60, int velocity = 127, int channel = 1)
    {
        midi.addEvent (juce::MidiMessage::noteOn (channel, noteNumber, (juce::uint8) velocity), 0);
        return run();
    }

    // Plays a signal on THE MIX in 64-sample sub-blocks; after calls back after each one.
    void play (const std::vector<float>& signal, const std::function<void (const Frame&)>& after = {})
    {
        for (size_t i = 0; i < signal.size(); i += 64)
        {
            const int n = (int) std::min<size_t> (64, signal.size() - i);
            const Frame f = run (n, signal.data() + i);
            if (after)
                after (f);
        }
    }

    Frame frame() const
    {
        Frame f;
        engine->frameRing().copyFrame (f, 1.0e300);
        return f;
    }
};
}
