#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace oska::glimmora
{
// What the standalone application was started with, read once at its start (app/) and
// handed down: the feed to the processor, the rest to whoever builds a picture view. The
// libraries never read the environment themselves, so a test sets these directly. The
// defaults are a start with nothing given.
struct LaunchOptions
{
    static constexpr int kSnapshotEveryMs = 500;

    // GLIMMORA_FEED: a sound file that replaces the main input (an absolute path; any
    // other text, or a file that does not read, leaves the input in use).
    juce::String feed;
    // GLIMMORA_SNAPSHOTS: the folder each picture view writes its snapshots into (none: no snapshots).
    juce::String snapshotFolder;
    // GLIMMORA_SNAP_MS: milliseconds between two snapshots, at least 20.
    int snapshotEveryMs = kSnapshotEveryMs;
    // GLIMMORA_CROSS: the two generators the layer crosses between, or -1 and -1.
    std::array<int, 2> cross { -1, -1 };
};
}
