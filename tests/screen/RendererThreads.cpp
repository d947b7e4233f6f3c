// The software rasteriser would take a thread per core; these tests need pictures, not
// speed, and run beside tests that keep real time. Set before main, before any context.
#include <cstdlib>

namespace
{
const bool fewThreads = []
{
    setenv ("LP_NUM_THREADS", "2", 0);
    return true;
}();
}
