#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_core/juce_core.h>

// What the RANDOM and RESET docks' keys do, over the editor's door. Message thread.
namespace oska::glimmora::actions
{
// How the RANDOM dock's ORIGINAL key shows after a press or a roll, and the note at the
// dock's foot.
struct OriginalKey
{
    bool show = false;    // RANDOM holds the values from before its first roll
    bool back = false;    // those values play now: the key reads BACK TO RANDOM
    juce::String note;
};

// The key as RANDOM's memory has it now.
OriginalKey originalKeyOf (const state::RandomMemory& memory);

// A roll of the ticked groups by the amount 0..1: one undo step, and the note that says
// what a roll never changes.
OriginalKey rollFromDock (EditorDoor& door, const juce::StringArray& ids, float amount);

// ORIGINAL / BACK TO RANDOM: swaps between the values before the first roll and those
// after the last one, each swap one undo step with the held preset following. The knobs
// as they are when ORIGINAL is pressed become the roll it goes back to. Without a
// memory nothing changes and the key hides.
OriginalKey pressOriginal (EditorDoor& door);
}
