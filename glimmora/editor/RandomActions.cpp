/*
 * Rolls the knobs and swaps between the values before and after rolling, with the door's random
 * memory as the shared state. The roll itself is left to the door; pressOriginal reads
 * showingPreRoll to choose a direction, applies that side's values and held preset, and flips the
 * flag. Both actions return the key's look from the memory as it then stands.
 */
#include "glimmora/editor/RandomActions.h"

namespace oska::glimmora::actions
{
namespace
{
Held heldOf (const state::RandomMemory::HeldPreset& preset) { return { preset.name, preset.factory }; }
state::RandomMemory::HeldPreset presetOf (const Held& held) { return { held.name, held.factoryIndex }; }
}

OriginalKey originalKeyOf (const state::RandomMemory& memory)
{
    OriginalKey key;
    key.show = memory.preRoll.has_value();
    key.back = key.show && memory.showingPreRoll;
    return key;
}

OriginalKey rollFromDock (EditorDoor& door, const juce::StringArray& ids, float amount)
{
    door.roll (ids, amount);
    auto key = originalKeyOf (door.getRandomMemory());
    key.note = "RANDOM  " + ids.joinIntoString (" ")
             + "   (THE POOL, WHAT THE EARS HEAR, QUIETO, TEMPO AND VAIVEN NEVER CHANGE)";
    return key;
}

OriginalKey pressOriginal (EditorDoor& door)
{
    // A reference, so the values stored below land in the door's own memory.
    auto& memory = door.getRandomMemory();
    if (memory.preRoll.has_value())
    {
        // Taken before setHeld replaces it; addHeldStep needs the preset from before the swap.
        const Held before = door.getHeld();
        if (memory.showingPreRoll)
        {
            door.beginStep ("BACK TO RANDOM");
            door.applyValues (memory.rollValues);
            door.setHeld (heldOf (memory.rollPreset));
        }
        else
        {
            // The current knobs are kept before the old values overwrite them, or BACK TO RANDOM
            // would have nothing of this state to return to.
            memory.rollValues = door.knobs();
            memory.rollPreset = presetOf (before);
            door.beginStep ("ORIGINAL");
            door.applyValues (*memory.preRoll);
            door.setHeld (heldOf (memory.preRollPreset.value_or (state::RandomMemory::HeldPreset {})));
        }
        door.addHeldStep (before);
        memory.showingPreRoll = ! memory.showingPreRoll;
    }

    auto key = originalKeyOf (memory);
    key.note = key.back ? "ORIGINAL: WHAT YOU HAD BEFORE YOU ROLLED" : "BACK TO THE ROLL";
    return key;
}
}
