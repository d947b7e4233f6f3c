#include "engine/ProcessorRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts every heap allocation made by the thread that armed the counter: malloc and
// its relatives are interposed here and forward to the C library's own, so operator
// new, the framework's heap blocks and every container are seen alike. Unarmed they
// behave exactly as the library's. Sanitizers bring allocators of their own; there
// the count is not taken.
namespace
{
thread_local bool armed = false;
std::atomic<int> allocations { 0 };

void count() noexcept
{
    if (armed)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

struct Armed
{
    Armed() { allocations = 0; armed = true; }
    ~Armed() { armed = false; }
};
}

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define OSKA_COUNTS_ALLOCATIONS 0
#else
#define OSKA_COUNTS_ALLOCATIONS 1
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);

void* malloc (std::size_t size) { count(); return __libc_malloc (size); }
void* calloc (std::size_t n, std::size_t size) { count(); return __libc_calloc (n, size); }
void* realloc (void* p, std::size_t size) { count(); return __libc_realloc (p, size); }
void* memalign (std::size_t alignment, std::size_t size) { count(); return __libc_memalign (alignment, size); }
void* aligned_alloc (std::size_t alignment, std::size_t size) { count(); return __libc_memalign (alignment, size); }
int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    count();
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return 12;   // ENOMEM
    *out = p;
    return 0;
}
}
#endif

namespace
{
void fill (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, (random.nextFloat() * 2.0f - 1.0f) * 0.5f);
}

// Blocks with sound, notes, controllers, clock and a MIDI learn of nothing: the road in
// normal use.
int allocationsOfBlocks (OskaGlimmoraProcessor& processor, int blockSize, int blocks)
{
    juce::Random random (3);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    juce::uint8 sysex[100] = {};
    sysex[0] = 0xF0;
    sysex[99] = 0xF7;

    int total = 0;
    for (int b = 0; b < blocks; ++b)
    {
        fill (buffer, random);
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (10, 36, 0.9f), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, b % 128), blockSize / 2);
        midi.addEvent (juce::MidiMessage::midiClock(), blockSize - 1);
        midi.addEvent (sysex, (int) sizeof (sysex), 1);
        {
            const Armed counting;
            processor.processBlock (buffer, midi);
            total += allocations.load();
        }
    }
    return total;
}
}

TEST (ProcessorAllocation, TheBlockRoadAllocatesNothingAfterPrepare)
{
    if (! OSKA_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "allocations are not counted under a sanitizer";

    for (bool standalone : { true, false })
    {
        auto processor = makeProcessor (standalone);
        processor->setSyncStart (1);
        processor->getMidiSettings().receiveChannel = standalone ? 0 : 10;   // the filter runs in one of them
        setRow (*processor, 138, 1.0f);   // LFO 1 on
        setRow (*processor, 126, 1.0f);   // VAIVÉN on
        for (int block : { 64, 150, 512, 2048 })
        {
            processor->prepareToPlay (48000.0, block);
            EXPECT_EQ (allocationsOfBlocks (*processor, block, 50), 0)
                << (standalone ? "standalone" : "host") << ", blocks of " << block;
        }
    }
}

TEST (ProcessorAllocation, TheCounterSeesAnAllocation)
{
    if (! OSKA_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "allocations are not counted under a sanitizer";

    const Armed counting;
    auto* p = new int[64];
    asm volatile ("" : : "g"(p) : "memory");   // the allocation may not be elided
    delete[] p;
    EXPECT_EQ (allocations.load(), 1);
}
