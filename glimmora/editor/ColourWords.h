#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_core/juce_core.h>

// The PALETTE and COLOR MOOD boxes, and what the words dialog keeps or forgets.
// Message thread.
namespace oska::glimmora::actions
{
// A box's selected id (palette or mood + 1): one named undo step, the mood bringing its
// first palette (when the palette is not one of it) and its BLOOM. False, with no step,
// for no selection or the value already set.
bool choosePalette (EditorDoor& door, int id);
bool chooseMood (EditorDoor& door, int id);

// The words dialog's message, with the number of words remembered now.
juce::String wordsMessage (int remembered);

// KEEP: the dialog's text becomes WORDS and its words are remembered; the status text
// says how many, or that the words file could not take them.
juce::String keepWords (EditorDoor& door, const juce::String& text);
// FORGET: every remembered word goes, from the words file too; the status text.
juce::String forgetWords (EditorDoor& door);
}
