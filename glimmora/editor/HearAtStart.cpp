/*
 * Two decisions for the editor's start, made from the arguments alone: whether launch variables
 * mark a diagnostic run, and what happens to the saved hear source.
 */
#include "glimmora/editor/HearAtStart.h"

namespace oska::glimmora
{
bool isDiagnosticRun (const std::function<juce::String (const juce::String& name)>& valueOf)
{
    for (const auto* name : kDiagnosticVariables)
        if (valueOf (name).isNotEmpty())
            return true;
    return false;
}

HearAtStart hearAtStart (bool tapRunning, bool standalone, bool diagnostic, const juce::String& savedHear)
{
    // Tested first, so a running tap outranks even a diagnostic run.
    if (tapRunning)
        return HearAtStart::showSaved;
    if (standalone && ! diagnostic && savedHear != "input")
        return HearAtStart::restore;
    return HearAtStart::keep;
}
}
