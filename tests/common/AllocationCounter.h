#pragma once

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
// code asked for the memory. Its storage is made once, when it is made; start and stop
// allocate nothing. Only one thread traces at a time through one trace.
class AllocationTrace
{
public:
    static constexpr int kDepth = 40;
    static constexpr int kKept = 4096;

    struct Stack
    {
        int depth = 0;
        void* frames[kDepth];
    };

    AllocationTrace();
    ~AllocationTrace();

    void start() noexcept;
    void stop() noexcept;

    // Allocations since start, all of them; the stacks of the first kKept.
    int count() const noexcept { return allocations; }
    int kept() const noexcept { return allocations < kKept ? allocations : kKept; }
    const Stack& stack (int i) const noexcept { return stacks[i]; }

    // Called by the allocator while this trace is started on this thread.
    void record() noexcept;

    AllocationTrace (const AllocationTrace&) = delete;
    AllocationTrace& operator= (const AllocationTrace&) = delete;

private:
    Stack* stacks;
    int allocations = 0;
};
}
