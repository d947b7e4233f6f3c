#include "common/AllocationCounter.h"

#include <cstddef>
#include <execinfo.h>

namespace
{
// Initial-exec thread-local storage: reading it never calls the allocator it counts.
__attribute__ ((tls_model ("initial-exec"))) thread_local bool armed = false;
__attribute__ ((tls_model ("initial-exec"))) thread_local int allocations = 0;
__attribute__ ((tls_model ("initial-exec"))) thread_local oska::test::AllocationTrace* tracing = nullptr;
// Set while a stack is taken: what the unwinder itself allocates is the trace's, not the caller's.
__attribute__ ((tls_model ("initial-exec"))) thread_local bool unwinding = false;

inline void count() noexcept
{
    if (armed)
        ++allocations;
    if (tracing != nullptr && ! unwinding)
    {
        unwinding = true;
        tracing->record();
        unwinding = false;
    }
}
}

namespace oska::test
{
CountAllocations::CountAllocations() noexcept
{
    allocations = 0;
    armed = true;
}

CountAllocations::~CountAllocations() noexcept { armed = false; }

int CountAllocations::count() const noexcept { return allocations; }

AllocationTrace::AllocationTrace() : stacks (new Stack[kKept])
{
    // The first stack taken loads the unwinder, which allocates: never inside a trace.
    void* warm[4];
    backtrace (warm, 4);
}

AllocationTrace::~AllocationTrace()
{
    stop();
    delete[] stacks;
}

void AllocationTrace::tellApart (std::vector<Span> home, std::vector<std::pair<int, Span>> libraries)
{
    homeSpans = std::move (home);
    librarySpans = std::move (libraries);
}

void AllocationTrace::start() noexcept
{
    allocations = keptStacks = lostStacks = 0;
    for (auto& n : apartCounts)
        n = 0;
    tracing = this;
}

void AllocationTrace::stop() noexcept
{
    if (tracing == this)
        tracing = nullptr;
}

// Frames 0 and 1 are the trace's own and the allocator's; from there outwards a library
// apart met before the home code made the allocation.
int AllocationTrace::libraryOf (const Stack& s) const noexcept
{
    for (int i = 2; i < s.depth; ++i)
    {
        for (const auto& span : homeSpans)
            if (span.holds (s.frames[i]))
                return -1;
        for (const auto& [library, span] : librarySpans)
            if (span.holds (s.frames[i]))
                return library;
    }
    return -1;
}

__attribute__ ((noinline)) void AllocationTrace::record() noexcept
{
    ++allocations;
    auto& s = keptStacks < kKept ? stacks[keptStacks] : scratch;
    s.depth = backtrace (s.frames, kDepth);
    if (const int library = libraryOf (s); library >= 0 && library < kLibraries)
        ++apartCounts[library];
    else if (keptStacks < kKept)
        ++keptStacks;
    else
        ++lostStacks;
}

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
bool CountAllocations::available() noexcept { return false; }
}
#else
bool CountAllocations::available() noexcept { return true; }
}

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
