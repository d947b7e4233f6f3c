#include "glimmora/engine/FrameRing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using oska::glimmora::Frame;
using oska::glimmora::FrameRing;

namespace
{
// Every field of frame k follows from k, so a frame torn between two writes shows.
void writePattern (Frame& f, int k, double stamp)
{
    f.clip = k;
    f.previousClip = k ^ 0x5555;
    f.clipPos = k * 0.5;
    f.cuts = k * 3;
    for (int i = 0; i < 8; ++i)
        f.earHits[i] = k + i;
    for (int i = 0; i < Frame::kWavePoints; ++i)
        f.wave[i] = (float) ((k + i) % 4096);
    f.drive = (float) (k % 977);
    f.ms = ~k;
    f.stamp = stamp;
}

bool isWhole (const Frame& f)
{
    if (f.clip == -1)
        return f.cuts == 0 && f.wave[255] == 0.0f;   // the current frame, untouched

    const int k = f.clip;
    bool ok = f.previousClip == (k ^ 0x5555) && f.clipPos == k * 0.5 && f.cuts == k * 3
              && f.drive == (float) (k % 977) && f.ms == ~k;

    for (int i = 0; i < 8; ++i)
        ok = ok && f.earHits[i] == k + i;
    for (int i = 0; i < Frame::kWavePoints; ++i)
        ok = ok && f.wave[i] == (float) ((k + i) % 4096);

    return ok;
}
}

// One audio-like writer publishes as fast as it can while two readers copy; every
// copy must be one whole frame. Run it in the ThreadSanitizer build too.
TEST (FrameRingThreads, ConcurrentCopiesAreWhole)
{
    auto ring = std::make_unique<FrameRing>();
    std::atomic<bool> running { true };
    std::atomic<int> torn { 0 }, copies { 0 }, published { 0 }, dropped { 0 };

    std::thread writer ([&]
    {
        int k = 0;
        while (running.load())
        {
            const double now = juce::Time::getMillisecondCounterHiRes();
            if (ring->tryPublish ([&] (Frame& f) { writePattern (f, k, now + (k % 7)); }))
                published.fetch_add (1);
            else
                dropped.fetch_add (1);
            ++k;
        }
    });

    auto read = [&]
    {
        Frame out;
        while (running.load())
        {
            ring->copyFrame (out);
            copies.fetch_add (1);
            if (! isWhole (out))
                torn.fetch_add (1);
        }
    };

    // The run ends by count, not by the clock, so a loaded machine only makes it longer.
    std::thread readerA (read), readerB (read);
    while (copies.load() < 20000 || published.load() < 20000)
        std::this_thread::yield();
    running.store (false);
    writer.join();
    readerA.join();
    readerB.join();

    EXPECT_EQ (torn.load(), 0);
    EXPECT_EQ (ring->count(), 96);
}
