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

    // What the render thread reads must always make sense on its own: each heard value
    // inside its row's range, a crossing between two real generators, a frame whose
    // fields are in their ranges.
    std::atomic<int> wrongReads { 0 }, renderReads { 0 };
    std::thread render ([&]
    {
        Frame frame;
        int first = 0, second = 0;
        float mix = 0.0f;
        while (running)
        {
            processor->copyFrame (frame);
            bool ok = frame.step >= 0 && frame.step < 32 && frame.generator >= -1 && frame.generator < 22
                      && frame.morph >= 0.0f && frame.morph <= 1.0f;
            for (int e = 0; e < 8; ++e)
                ok = ok && std::isfinite (frame.earLevel[e]) && frame.earHits[e] >= 0;

            for (int row = 0; row < kParamCount; row += 7)
            {
                const auto& spec = getParamSpec (row);
                const float v = processor->heard (row);
                ok = ok && v >= spec.min && v <= spec.max;
            }

            if (processor->generatorCrossing (first, second, mix))
                ok = ok && first >= 0 && first < 22 && second >= 0 && second < 22 && mix >= 0.0f && mix <= 1.0f;

            ok = ok && processor->words().length() >= 0 && processor->poolSize() == 0
                 && processor->poolWhy().isEmpty();
            if (! ok)
                wrongReads.fetch_add (1);
            renderReads.fetch_add (1);
        }
    });

    // The message thread: the editor's tick and its menus.
    int ticks = 0;
    bool putOnce = false;
    while (running)
    {
        ticks += processor->isPlaying() ? 1 : 0;
        ticks += processor->hasHeardSomething() ? 1 : 0;
        ticks += (int) (probe (*processor).getLfos ().valueOf (0) * 0.0f);
        probe (*processor).setLockEditStep (ticks % 3 == 0 ? 2 : -1);
        probe (*processor).getSync ().setNudge (ticks % 80);
        probe (*processor).getSync ().setStart (ticks % 2 == 0 ? 0 : 2);
        processor->setPaused (ticks % 5 == 0);
        processor->getMidiSettings().setReceiveChannel (ticks % 17);
        auto table = probe (*processor).getLocks ().copy();
        if (putOnce && table.steps[2][42] != 0.5f)
            wrongReads.fetch_add (1);   // the table put last time comes back whole
        table.steps[2][42] = 0.5f;
        probe (*processor).getLocks ().replace (table);
        putOnce = true;
        processor->putShores();
        processor->poolChanged();
        std::this_thread::yield();
    }

    audio.join();
    render.join();
    EXPECT_EQ (wrongReads.load(), 0);
    EXPECT_GT (renderReads.load(), 0);
    EXPECT_EQ (probe (*processor).getSampleCounter (), 3000 * 256) << "every block counted once";
    EXPECT_TRUE (processor->hasHeardSomething());
    EXPECT_EQ (probe (*processor).getLocks ().copy().steps[2][42], 0.5f);
}
