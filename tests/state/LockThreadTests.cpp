#include "glimmora/state/LockTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

using namespace oska::glimmora;

// The message thread keeps replacing the table, each time with step 2 holding one
// number in every row, while an audio-like thread reads step 2 as it may: every read
// it gets is one whole table's step, and a busy lock only makes it skip.
TEST (LockThreads, TheAudioSideReadsWholeStepsWhileTablesAreReplaced)
{
    auto shared = std::make_unique<SharedLocks>();
    std::atomic<bool> running { true };
    std::atomic<int> torn { 0 }, reads { 0 }, busy { 0 };

    std::thread audio ([&]
    {
        auto step = std::make_unique<std::array<float, kParamCount>>();
        while (running.load())
        {
            if (! shared->tryReadStep (2, step->data()))
            {
                busy.fetch_add (1);
                continue;
            }
            const float first = (*step)[0];
            for (float v : *step)
                if (! (v == first || (std::isnan (v) && std::isnan (first))))
                {
                    torn.fetch_add (1);
                    break;
                }
            reads.fetch_add (1);
        }
    });

    auto table = std::make_unique<LockTable>();
    for (int k = 0; reads.load() < 20000 || k < 2000; ++k)
    {
        table->steps[2].fill ((float) k);
        shared->replace (*table);
    }
    running.store (false);
    audio.join();

    EXPECT_EQ (torn.load(), 0);
    EXPECT_GE (shared->copy().steps[2][316], 1999.0f);
}
