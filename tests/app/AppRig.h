#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace apptest
{
// Limits that end a hung application, never a slow one: a loaded machine may take many
// seconds to start the application or to let it quit.
constexpr double kStartSeconds = 120.0, kQuitSeconds = 120.0;

// True when the application can open its window (a display is there).
bool haveDisplay();

// Waits until done() or the time is up; returns done().
bool waitUntil (const std::function<bool()>& done, double seconds);

// A short sound of loud and quiet halves, for GLIMMORA_FEED.
juce::File makeFeed();

// The built application, started with the test run's environment, HOME set to `home`,
// the given launch variables and its command line's arguments. Its output goes to a file, so that the assertions
// of the framework it logs can be read.
class RunningApp
{
public:
    RunningApp (const juce::File& home, const std::vector<std::pair<juce::String, juce::String>>& variables,
                const juce::StringArray& arguments = {});
    // A run that is still going is killed.
    ~RunningApp();

    bool started() const noexcept { return child > 0; }
    // Waits until the application catches SIGTERM: from then on a SIGTERM quits it cleanly.
    bool waitUntilListening (double seconds = kStartSeconds) const;
    bool isRunning();
    // Sends SIGTERM and waits for the exit; the wait status, or -1 when it did not end
    // in time (it is then killed).
    int quit (double seconds = kQuitSeconds);

    // What it wrote to its standard output and error.
    juce::String output() const;
    // The framework's assertion lines in its output.
    juce::StringArray assertions() const;

private:
    pid_t child = -1;
    int status = -1;
    bool ended = false;
    juce::TemporaryFile log;

    JUCE_DECLARE_NON_COPYABLE (RunningApp)
};
}
