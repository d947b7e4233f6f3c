#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the picture is made of: "+ ADD", "+ POOL" and the source keys. Message thread.
namespace oska::glimmora::actions
{
// The next copy number of a generator: one more than the highest copy of it in the pool
// (generator entries only), 1 when there is none.
int copyNumber (const juce::Array<juce::File>& poolFiles, const juce::String& name);

// The 22 generators with ids 1..22 under their four headers.
juce::PopupMenu generatorMenu (const juce::StringArray& names);

// Puts the next copy of the chosen generator (names as the menu was built) into the pool
// as one undo step; the status text, empty for a dismissed menu.
juce::String addGenerator (EditorDoor& door, const juce::StringArray& names, int id);

// Puts the pictures and videos among the chosen paths (folders searched) into the pool
// as one undo step; the status text tells what the pool took.
juce::String addChosen (EditorDoor& door, const juce::StringArray& paths);

// YOURS (0), GENERATOR (1), BOTH (2): SOURCE set in a gesture of its own, the step
// named when the mouse goes up.
void setPictureSource (EditorDoor& door, int source);

// Where "+ ADD" starts.
juce::File addStartFolder();
}
