#pragma once

#include "glimmora/editor/CheckForms.h"

namespace oska::glimmora
{
class EditorDoor;
}

// GLIMMORA_INIT_CHECK: INIT against what it must clear beside the knobs, the pad that
// drives COLOR and the pictures of the pool, and UNDO bringing them back.
namespace oska::glimmora::checks
{
// The check's line printer: "  PASS  " or "  FAIL  " and the text; a failure clears ok.
void printCheck (bool& ok, bool pass, const juce::String& text);

class InitCheck
{
public:
    static constexpr int kSetUpTick = 10, kFirstColourTick = 60, kInitTick = 90, kWatchFrom = 93, kWatchTo = 159,
                         kAfterInitTick = 160, kAfterUndoTick = 190;

    // picture: the path of the picture the check adds to the pool; empty leaves the mode off.
    explicit InitCheck (const juce::String& picture);

    bool isOn() const noexcept { return on; }
    int ticks() const noexcept { return step; }
    bool passes() const noexcept { return ok; }

    // One tick; true when the last line was printed (and the run ended) this tick.
    bool tick (EditorDoor& door, RunEnd& runEnd);

private:
    void setUp (EditorDoor& door);
    void beforeInit (EditorDoor& door);
    void afterInit (EditorDoor& door);
    void afterUndo (EditorDoor& door);
    bool driveOn (EditorDoor& door) const;

    juce::File pic;
    bool on;
    int step = 0;
    float c0 = 0.0f, c1 = 0.0f;
    int pictures = 0;
    bool ok = true;
    float minC = 9.0f, maxC = -9.0f;
};
}
