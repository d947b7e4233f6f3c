#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// Counts the heap allocations that the calling thread makes while a counter is alive, so
// that a test can show that audio-thread work allocates nothing. The C library's allocator
// is interposed (glibc allows it), so operator new, the framework's heap blocks and plain
// malloc are all seen; other threads are never counted.
namespace oska::test
{
class CountAllocations
{
public:
    CountAllocations() noexcept;
    ~CountAllocations() noexcept;

    // Allocations made by this thread since the counter was made.
    int count() const noexcept;

    // False under a sanitizer, whose allocator replaces ours: tests then skip.
    static bool available() noexcept;

    CountAllocations (const CountAllocations&) = delete;
    CountAllocations& operator= (const CountAllocations&) = delete;
};

// Counts the calling thread's allocations between start and stop like CountAllocations,
// and keeps the return addresses of each one's call stack, so that a test can tell whose
// code asked for the memory. Code of other libraries can be told apart as each allocation
// is made: one whose stack reaches such a library before it reaches the home code is
// counted for that library and its stack is not kept, so that a library allocating by the
// hundred thousand (an OpenGL driver compiling a program) never crowds out the stacks of
// the rest. Its storage is made once, when it is made; start and stop allocate nothing.
// Only one thread traces at a time through one trace.
class AllocationTrace
{
public:
    static constexpr int kDepth = 40;
    static constexpr int kKept = 4096;
    static constexpr int kLibraries = 32;

    struct Stack
    {
        int depth = 0;
        void* frames[kDepth];
    };

    // Addresses [begin, end) of code, e.g. one loaded segment of a library.
    struct Span
    {
        std::uintptr_t begin = 0, end = 0;
        bool holds (const void* address) const noexcept
        {
            const auto a = reinterpret_cast<std::uintptr_t> (address);
            return a >= begin && a < end;
        }
    };

    // Set while the trace is stopped: the home code's spans, and for each library apart
    // (an index below kLibraries) the spans of its code.
    void tellApart (std::vector<Span> home, std::vector<std::pair<int, Span>> libraries);

    AllocationTrace();
    ~AllocationTrace();

    void start() noexcept;
    void stop() noexcept;

    // Allocations since start, all of them; the stacks kept, of the first kKept that no
    // library apart made; those beyond them; those of each library apart.
    int count() const noexcept { return allocations; }
    int kept() const noexcept { return keptStacks; }
    int lost() const noexcept { return lostStacks; }
    int apart (int library) const noexcept { return library >= 0 && library < kLibraries ? apartCounts[library] : 0; }
    const Stack& stack (int i) const noexcept { return stacks[i]; }

    // Called by the allocator while this trace is started on this thread.
    void record() noexcept;

    AllocationTrace (const AllocationTrace&) = delete;
    AllocationTrace& operator= (const AllocationTrace&) = delete;

private:
    int libraryOf (const Stack& stack) const noexcept;

    Stack* stacks;
    Stack scratch;
    int allocations = 0, keptStacks = 0, lostStacks = 0;
    int apartCounts[kLibraries] = {};
    std::vector<Span> homeSpans;
    std::vector<std::pair<int, Span>> librarySpans;
};
}
