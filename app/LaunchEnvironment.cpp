/*
 * Turns environment variables into the launch options and the self-check switches. Both accessors
 * fill a function-local static on their first call and hand out a reference to it, so a variable
 * changed later has no effect.
 */
#include "LaunchEnvironment.h"

#include "glimmora/screen/GeneratorLayer.h"
#include "glimmora/screen/ScreenMaths.h"

#include <cstdlib>

namespace
{
oska::glimmora::LaunchOptions readEnvironment()
{
    using namespace oska::glimmora;
    const auto variable = [] (const char* name) { return juce::SystemStats::getEnvironmentVariable (name, {}); };

    LaunchOptions options;
    options.feed = variable ("GLIMMORA_FEED");
    options.snapshotFolder = variable ("GLIMMORA_SNAPSHOTS");
    // Set but empty is not unset: it asks for the shortest interval.
    const char* every = std::getenv ("GLIMMORA_SNAP_MS");
    options.snapshotEveryMs = screen::snapshotInterval (every != nullptr, every != nullptr ? juce::String::fromUTF8 (every) : juce::String());
    options.cross = screen::parseCross (variable ("GLIMMORA_CROSS"));
    return options;
}
}

const oska::glimmora::LaunchOptions& launchOptions()
{
    static const auto options = readEnvironment();
    return options;
}

const oska::glimmora::CheckOptions& checkOptions()
{
    static const auto options = oska::glimmora::CheckOptions::from ([] (const juce::String& name)
    {
        return juce::SystemStats::getEnvironmentVariable (name, {});
    });
    return options;
}
