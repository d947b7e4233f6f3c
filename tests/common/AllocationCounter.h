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
}
