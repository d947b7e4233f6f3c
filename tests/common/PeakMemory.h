#pragma once

#include <fstream>
#include <string>

// The process's own accounting of its peak resident memory (Linux): the peak is reset to
// the present size when a meter is made, so that peakGrowthBytes() tells how far one
// piece of work raised it. Pages touched count; address space only reserved does not.
namespace oska::test
{
class PeakMemory
{
public:
    PeakMemory()
    {
        std::ofstream ("/proc/self/clear_refs") << "5";
        start = readKilobytes ("VmRSS:");
    }

    long long peakGrowthBytes() const
    {
        const long long peak = readKilobytes ("VmHWM:");
        return peak > start ? (peak - start) * 1024 : 0;
    }

    // False where the kernel does not keep the figures (the tests then can't measure).
    static bool available() { return readKilobytes ("VmHWM:") > 0; }

    // False under AddressSanitizer, whose shadow memory and quarantine of freed blocks
    // make the figures its own rather than the program's.
    static bool meaningful()
    {
#if defined(__SANITIZE_ADDRESS__)
        return false;
#else
        return available();
#endif
    }

private:
    static long long readKilobytes (const std::string& key)
    {
        std::ifstream status ("/proc/self/status");
        std::string word;
        while (status >> word)
            if (word == key)
            {
                long long kb = 0;
                status >> kb;
                return kb;
            }
        return 0;
    }

    long long start = 0;
};
}
