#pragma once

#include "glimmora/editor/CheckForms.h"

namespace oska::glimmora
{
class EditorDoor;
}

// GLIMMORA_LOCK_CHECK: a step lock made as a hand makes it, then whether the knob came
// back, the step holds the value, the saved state keeps it and one UNDO takes it away.
namespace oska::glimmora::checks
{
struct LockAnswers
{
    bool knobBack = false, stepHolds = false, saved = false, undone = false;
};

// The value the check locks GLOW at: 0.1 when it stands above 0.5, else 0.9.
float lockTarget (float before);

// "OSKA LOCK CHECK  knob back yes  step holds it yes  saved yes  undo yes".
juce::String lockCheckLine (const LockAnswers& answers);

// How many children the LOCKS child of a saved state holds; -1 when the state holds no
// LOCKS child (its tag compared ignoring case) or is not a state at all.
int savedLockCount (const juce::MemoryBlock& state);

class LockCheck
{
public:
    static constexpr int kStep = 2;   // step 3

    explicit LockCheck (bool on);

    bool isOn() const noexcept { return on; }

    // On the first tick: the check, its line printed and the run ended; true then (the
    // rest of that tick is skipped).
    bool tick (EditorDoor& door, RunEnd& runEnd);

    // The check itself.
    static LockAnswers run (EditorDoor& door);

private:
    bool on;
    bool done = false;
};
}
