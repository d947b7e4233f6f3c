#include "ProcessorRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace oska::glimmora;

// The audio thread runs blocks while a render thread and the message thread read
// everything the picture side and the editor read, and the message thread changes
// what it may change while audio runs. Run under ThreadSanitizer this shows the
// values shared across threads are shared safely.
TEST (ProcessorThreads, ReadersAndWritersRunBesideTheBlockRoad)
{
    auto processor = makeProcessor (true);
    setRow (*processor, 138, 1.0f);   // LFO 1
    setRow (*processor, 126, 1.0f);   // VAIVÉN
    processor->prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (1);
        for (int b = 0; b < 3000; ++b)
        {
            for (int i = 0; i < 256; ++i)
                buffer.setSample (0, i, random.nextFloat() - 0.5f);
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (10, 36, 1.0f), 5);
            processor->processBlock (buffer, midi);
        }
        running = false;
    });

    std::thread render ([&]
    {
        Frame frame;
        float sum = 0.0f;
        int first = 0, second = 0;
        float mix = 0.0f;
        while (running)
        {
            processor->copyFrame (frame);
            for (int row = 0; row < kParamCount; row += 7)
                sum += processor->heard (row);
            processor->generatorCrossing (first, second, mix);
            sum += (float) processor->words().length() + (float) processor->rememberedWords().size();
            sum += (float) processor->poolSize();
        }
        EXPECT_TRUE (std::isfinite (sum));
    });

    // The message thread: the editor's tick and its menus.
    int ticks = 0;
    while (running)
    {
        ticks += processor->isPlaying() ? 1 : 0;
        ticks += processor->hasHeardSomething() ? 1 : 0;
        ticks += (int) (processor->lfoValueOf (0) * 0.0f);
        processor->setLockEditStep (ticks % 3 == 0 ? 2 : -1);
        processor->setSyncNudge (ticks % 80);
        processor->setSyncStart (ticks % 2 == 0 ? 0 : 2);
        processor->setPaused (ticks % 5 == 0);
        processor->getMidiSettings().receiveChannel = ticks % 17;
        auto table = processor->getLocks().copy();
        table.steps[2][42] = 0.5f;
        processor->getLocks().replace (table);
        processor->putShores();
        processor->poolChanged();
        std::this_thread::yield();
    }

    audio.join();
    render.join();
    EXPECT_GT (processor->getSampleCounter(), 0);
}
