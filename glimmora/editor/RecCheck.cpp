/*
 * Records a film between two tick counts and writes the outcome to a text file. Once the stop is
 * asked for, ending the run is left to the callback from filmResultWriter, since the film finishes
 * later; a film that isn't recording at that point ends the run directly.
 */
#include "glimmora/editor/RecCheck.h"

#include "glimmora/door/EditorDoor.h"
#include "glimmora/screen/ScreenView.h"

namespace oska::glimmora::checks
{
juce::String filmResultText (bool finished, int targetLost)
{
    return juce::String (finished ? "ok" : "finish failed") + "  | window target lost: " + juce::String (targetLost);
}

std::function<void (bool, juce::File)> filmResultWriter (const juce::File& resultFile, SharedRunEnd runEnd)
{
    // The file and the shared run end are captured by value, so the callback does not depend on
    // the RecCheck still being there. The lost-target count is read when it runs, not when the
    // stop is asked for.
    return [resultFile, runEnd] (bool finished, juce::File)
    {
        writeReport (resultFile, { filmResultText (finished, windowTargetLost.load()) });
        if (runEnd != nullptr)
            runEnd->end();
    };
}

RecCheck::RecCheck (const juce::String& path)
    : film (path.isNotEmpty() ? fileOf (path) : juce::File()),
      result (path.isNotEmpty() ? fileOf (path + ".txt") : juce::File()),
      on (path.isNotEmpty())
{
}

bool RecCheck::tick (EditorDoor& door, const SharedRunEnd& runEnd)
{
    if (! on)
        return false;

    switch (++recTicks)
    {
        case kStartTick:
        {
            juce::String why;
            if (! door.startFilm (film, why))
                writeReport (result, { "start failed: " + why });
            break;
        }
        case kStopTick:
        {
            EditorReadout now;
            door.readout (now);
            // Leaves the result file alone, so a "start failed" line written earlier survives.
            if (! now.recording)
            {
                runEnd->end();
                return true;
            }
            door.stopFilm (filmResultWriter (result, runEnd));
            break;
        }
        default: break;
    }
    return false;
}
}
