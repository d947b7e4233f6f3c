#include "ProcessorRig.h"
#include "common/DoorEar.h"

#include "glimmora/catalogue/Rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace oska::glimmora;

// The audio thread plays a storm of program changes and action buttons while the
// message thread runs the 100 ms step as fast as it can: presets load, QUIETO and TIDE
// flip, cuts are asked for and steps are undone beside the block road. Under
// ThreadSanitizer this shows that what MIDI hands across is handed safely.
TEST (ProcessorMidiThreads, TheMidiStepRunsBesideAStormOfMidi)
{
    auto processor = makeProcessor (true);
    processor->prepareToPlay (48000.0, 128);
    processor->swapPool ({ juce::File ("/nowhere/a.png"), juce::File ("/nowhere/b.png"), juce::File ("/nowhere/c.png") });
    setRow (*processor, rows::order, 1.0f);   // RANDOM

    auto& map = *processor->getMidiMap();
    const int actions[] = { 1, 2, 3, 4, 5, 6, 7 };
    for (int a : actions)
        map.addLink (oska::MidiMap::USER, oska::MidiMap::CC, 1, 20 + a, oska::MidiMap::kActionBase + a, 0xFFF00000u);

    int said = 0;
    DoorEar ear (*processor);
    ear.onSay = [&said] (const juce::String& text) { said += text.isNotEmpty() ? 1 : 0; };

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        midi.ensureSize (2048);
        for (int b = 0; b < 1500; ++b)
        {
            buffer.clear();
            midi.clear();
            midi.addEvent (juce::MidiMessage::programChange (1, b % 80), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 21 + (b / 2) % 7, b % 2 == 0 ? 127 : 0), 1);
            processor->processBlock (buffer, midi);
        }
        running = false;
    });

    int steps = 0;
    while (running)
    {
        processor->runMidi();
        ++steps;
    }
    audio.join();
    processor->runMidi();

    EXPECT_GT (steps, 0);
    EXPECT_GT (said, 0);
    EXPECT_GE (processor->getHeld().factoryIndex, 0);
    EXPECT_LT (processor->getHeld().factoryIndex, 68);
}
