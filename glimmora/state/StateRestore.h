#pragma once

#include "glimmora/state/LockTable.h"
#include "glimmora/state/StateElements.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <optional>

namespace oska::glimmora::state
{
// Everything a saved state asks a restore to change, read and checked before anything is
// changed, so that the processor only applies it, in the order the fields are listed.
// A part that is absent (no value) is left as it is.
struct RestorePlan
{
    std::optional<juce::ValueTree> midiMap;     // the MIDI_MAP element; none leaves the map
    MidiSettings midi;                          // defaults when the element is missing
    std::optional<juce::String> words;          // the WORDS text
    SyncSettings sync;
    std::optional<juce::StringArray> pool;      // the files, in order
    bool ownProduct = false;                    // the root is our parameter tree

    // Only for our own root:
    juce::ValueTree parameters;                 // the parameter tree to put in place
    juce::String heldName;
    int heldFactory = 0;
    LockTable locks;

    std::optional<StoredShores> shores;         // the stored shores B..H
};

// Reads a state's tree. For our own root a missing WORDS, POOL or VAIVEN empties that part,
// as a saved state always carries them; for the root of another product a missing element
// leaves that part as it is, so that a foreign file never takes away what it does not carry.
// Of each element the first is read. The parameter tree keeps only what the parameter
// state reads: the root's presetName, factory and version, one PARAM for each id that
// isParameter knows (its id and the value of the last PARAM of that id, which the
// framework's replace has always taken) and the first PAD; duplicates and anything
// unknown are left out. factoryCount is the number of factory presets, for the held index.
RestorePlan planRestore (const juce::ValueTree& root, int factoryCount,
                         const std::function<bool (const juce::String&)>& isParameter);
}
