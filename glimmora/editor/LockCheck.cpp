/*
 * Makes one step lock on GLOW through the door, the way an edit would, and reads back what became
 * of it. LockCheck::tick does this once, prints the four answers as one line and ends the run. The
 * steps in run build on each other: lock, read, save, undo.
 */
#include "glimmora/editor/LockCheck.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/door/EditorDoor.h"
#include "glimmora/state/StateBlock.h"
#include "oska/xml/SafeXml.h"

#include <cmath>

namespace oska::glimmora::checks
{
namespace
{
constexpr float kSame = 0.0001f;

// NaN means that the step holds no lock on this row.
float lockOfGlow (const EditorDoor& door)
{
    // The copy is taken under the step locks' spin lock.
    return door.copyLocks().steps[(size_t) LockCheck::kStep][(size_t) rows::glow];
}
}

// For a knob in 0..1 the target lies at least 0.4 away (0.5 gives 0.9), so the locked value can't
// pass for the knob's own within kSame.
float lockTarget (float before) { return before > 0.5f ? 0.1f : 0.9f; }

juce::String lockCheckLine (const LockAnswers& a)
{
    return "OSKA LOCK CHECK  knob back " + yesNO (a.knobBack) + "  step holds it " + yesNO (a.stepHolds) + "  saved "
         + yesNO (a.saved) + "  undo " + yesNO (a.undone);
}

int savedLockCount (const juce::MemoryBlock& state)
{
    juce::String text, why;
    if (! state::blockText (state.getData(), state.getSize(), text, why))
        return -1;
    oska::xml::Limits limits;
    limits.maxBytes = state::kLargestBlock;
    const auto xml = oska::xml::parse (text, why, limits);
    if (xml == nullptr)
        return -1;
    for (auto* child : xml->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("LOCKS"))
            return child->getNumChildElements();
    return -1;
}

LockAnswers LockCheck::run (EditorDoor& door)
{
    LockAnswers answers;
    // Locks left from before would spoil the count of exactly 1 asked of the saved state below.
    door.clearLocks (-1);
    const float before = door.getRawValue (rows::glow);
    const float target = lockTarget (before);

    door.beginLockEdit (kStep);
    setInGesture (door, rows::glow, target);
    door.endLockEdit();

    // Asked after endLockEdit, which is what should bring the knob back.
    answers.knobBack = std::abs (door.getRawValue (rows::glow) - before) <= kSame;
    const float held = lockOfGlow (door);
    answers.stepHolds = ! std::isnan (held) && std::abs (held - target) <= kSame;

    juce::MemoryBlock state;
    door.getAudioProcessor().getStateInformation (state);
    // An unreadable state gives -1 and so counts as not saved.
    answers.saved = savedLockCount (state) == 1;

    // Comes last because it takes away the lock that the other answers read.
    door.undo();
    answers.undone = std::isnan (lockOfGlow (door));
    return answers;
}

LockCheck::LockCheck (bool isOn) : on (isOn) {}

bool LockCheck::tick (EditorDoor& door, RunEnd& runEnd)
{
    if (! on || done)
        return false;
    done = true;
    printLine (lockCheckLine (run (door)));
    runEnd.end();
    return true;
}
}
