#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

// A home of its own for the whole run, so that what the benchmarks write (the MIDI map,
// the words a restore writes, controller maps) never touches the user's files. Call it
// before the first processor is made.
inline void useBenchHome()
{
    static const bool home = []
    {
        std::string folder = "/tmp/oska-bench-home-XXXXXX";
        if (mkdtemp (folder.data()) != nullptr)
            setenv ("HOME", folder.c_str(), 1);
        return true;
    }();
    (void) home;
}
