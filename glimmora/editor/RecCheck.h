#pragma once

#include "glimmora/editor/CheckForms.h"

namespace oska::glimmora
{
class EditorDoor;
}

// GLIMMORA_REC_CHECK: a film of about six seconds through the film recorder, and
// beside it a result file that says whether it was finished.
namespace oska::glimmora::checks
{
// The result file's text: "ok" or "finish failed", then "  | window target lost: " and
// the number of frames the window's picture had lost its target.
juce::String filmResultText (bool finished, int targetLost);

// The film result writer, run on the message thread once the film is finished: it
// replaces the result file with the text above and ends the run.
std::function<void (bool, juce::File)> filmResultWriter (const juce::File& resultFile, SharedRunEnd runEnd);

class RecCheck
{
public:
    static constexpr int kStartTick = 60, kStopTick = 240;

    // path: where the film goes (its result beside it, with ".txt" added); empty leaves
    // the mode off.
    explicit RecCheck (const juce::String& path);

    bool isOn() const noexcept { return on; }
    int ticks() const noexcept { return recTicks; }
    const juce::File& getFilm() const noexcept { return film; }
    const juce::File& getResult() const noexcept { return result; }

    // One tick. At its start tick the film begins (a refusal leaves "start failed: " and
    // the reason in the result file); at its stop tick it is stopped, and the writer
    // ends the run once the film is finished. A film that never began has nothing to
    // finish: the run ends at once, its refusal kept. True when the run ended this tick.
    bool tick (EditorDoor& door, const SharedRunEnd& runEnd);

private:
    juce::File film, result;
    bool on;
    int recTicks = 0;
};
}
