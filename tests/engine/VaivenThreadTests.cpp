#include "glimmora/catalogue/Rows.h"
#include "glimmora/engine/HeardValues.h"
#include "glimmora/engine/ShoreExchange.h"
#include "glimmora/engine/VaivenWalk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using oska::glimmora::AudioShores;
using oska::glimmora::kParamCount;

// The message thread keeps publishing shores whose 317 values all carry one number
// while an audio-like thread walks VAIVÉN and stores the values as heard, and a
// render-like thread reads the applied position and the heard values. Every copy
// the audio thread takes must be one whole shore. Run it in the ThreadSanitizer
// build too.
TEST (VaivenThreads, ShoresCrossWholeAndUnlocked)
{
    auto exchange = std::make_unique<oska::glimmora::ShoreExchange>();
    auto walk = std::make_unique<oska::glimmora::VaivenWalk>();
    auto heard = std::make_unique<oska::glimmora::HeardValues>();
    const std::vector<oska::vaiven::Carry> carries ((size_t) kParamCount, oska::vaiven::Carry (0));
    std::atomic<bool> running { true };
    std::atomic<int> torn { 0 }, blocks { 0 }, reads { 0 }, taken { 0 };

    std::thread message ([&]
    {
        std::vector<float> values ((size_t) kParamCount);
        for (int k = 1; running.load(); ++k)
        {
            std::fill (values.begin(), values.end(), (float) (k % 100000));
            exchange->put (1 + k % 7, (k % 5 == 0) ? nullptr : values.data());
        }
    });

    std::thread audio ([&]
    {
        std::vector<float> block ((size_t) kParamCount, 0.0f);
        block[oska::glimmora::rows::vaivenOn] = 1.0f;
        oska::glimmora::Transport transport;
        uint32_t ms = 1;
        int lastVersion = 0;

        while (running.load())
        {
            block[oska::glimmora::rows::vaivenPosition] = (float) (ms % 100) / 100.0f;
            walk->process (block.data(), 64, 48000.0, transport, carries, *exchange);
            const AudioShores& copy = walk->audioShores();
            if (copy.version != lastVersion)
            {
                lastVersion = copy.version;
                taken.fetch_add (1);
            }

            for (size_t place = 1; place < 8; ++place)
                if (copy.present[place])
                    for (float v : copy.values[place])
                        if (v != copy.values[place][0])
                        {
                            torn.fetch_add (1);
                            break;
                        }

            heard->store (block.data(), ms++);
            blocks.fetch_add (1);
        }
    });

    std::thread render ([&]
    {
        while (running.load())
        {
            const float p = walk->appliedRoutePosition();
            const float v = heard->heard (5, heard->stamp(), -1.0f);
            if (p < 0.0f || p > 1.0f || v == -2.0f)
                torn.fetch_add (1);
            reads.fetch_add (1);
        }
    });

    // The run ends by count, not by the clock, so a loaded machine only makes it longer.
    while (blocks.load() < 5000 || reads.load() < 5000 || taken.load() < 100)
        std::this_thread::yield();
    running.store (false);
    message.join();
    audio.join();
    render.join();

    EXPECT_EQ (torn.load(), 0);
    EXPECT_GT (walk->audioShores().version, 0);
}
