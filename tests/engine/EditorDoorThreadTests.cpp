#include "ProcessorRig.h"

#include "glimmora/catalogue/Rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace oska::glimmora;

// The editor's tick reads the whole readout while the audio thread runs blocks with
// LFOs, VAIVÉN, a MIDI clock and notes, and the message thread edits what the editor
// edits. Under ThreadSanitizer this shows that nothing the readout takes is a plain
// field the block road writes.
TEST (EditorDoorThreads, TheReadoutIsTakenBesideARunningBlockRoad)
{
    auto processor = makeProcessor (true);
    setRow (*processor, rows::lfoOn, 1.0f);
    setRow (*processor, rows::vaivenOn, 1.0f);
    processor->setStart (SyncSettings::midiClock);
    processor->prepareToPlay (48000.0, 256);
    EditorDoor& door = *processor;

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (3);
        for (int b = 0; b < 2000; ++b)
        {
            for (int i = 0; i < 256; ++i)
                buffer.setSample (0, i, random.nextFloat() - 0.5f);
            midi.clear();
            midi.addEvent (juce::MidiMessage::midiClock(), 0);
            if (b % 8 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (10, 36, 1.0f), 5);
            processor->processBlock (buffer, midi);
        }
        running = false;
    });

    int reads = 0, wrong = 0;
    EditorReadout out;
    while (running)
    {
        door.readout (out);
        ++reads;
        const bool ok = out.frame.step >= 0 && out.frame.step < 32 && std::isfinite (out.clockTempo)
                        && out.clockTempo >= 0.0f && out.ferry >= 0.0f && out.ferry <= 1.0f
                        && std::isfinite (out.lfo[0]) && out.frame.clip >= -1;
        wrong += ok ? 0 : 1;

        // What the message thread does while the sound runs.
        door.beginStep ("TEST  " + juce::String (reads));
        if (auto* p = door.getRowParameter (rows::glow))
            p->setValueNotifyingHost ((float) (reads % 10) / 10.0f);
        door.requestCut (reads % 3 - 1);
        door.setNudge (reads % 161 - 80);
        juce::String label;
        if (reads % 5 == 0)
            door.undo (label);
    }
    audio.join();

    EXPECT_GT (reads, 0);
    EXPECT_EQ (wrong, 0);
}
