#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace oska::glimmora
{
// The launch values (environment variables) that mark a diagnostic run, in the order they
// are tested. A diagnostic run never brings back the saved hear source, so that what it
// hears is what it was started with.
inline constexpr const char* kDiagnosticVariables[] = { "GLIMMORA_SNAPSHOTS", "GLIMMORA_PAGE_SHOT", "GLIMMORA_REC_CHECK",
                                                        "GLIMMORA_INIT_PURE", "GLIMMORA_LAYOUT_CHECK" };

// Whether the launch is a diagnostic run: any of those set and not empty, asked of valueOf
// (the launch's value of a variable by name, empty where it is unset) in their order,
// stopping at the first. The self-checks that leave the sound alone (GLIMMORA_LOCK_CHECK,
// GLIMMORA_INIT_CHECK, OSKA_WINDOW_CHECK) do not count.
bool isDiagnosticRun (const std::function<juce::String (const juce::String& name)>& valueOf);

// What the editor does at construction about what the picture hears.
enum class HearAtStart
{
    keep,        // the HEAR key keeps its first text
    showSaved,   // the system's sound already plays (an editor opened again): show the saved name
    restore      // bring back the saved source once the editor is up (never saving it again)
};

// tapRunning: the system's sound is heard already; standalone: the editor runs in the
// standalone application; savedHear: the settings' "hear" ("input" brings nothing back).
HearAtStart hearAtStart (bool tapRunning, bool standalone, bool diagnostic, const juce::String& savedHear);
}
