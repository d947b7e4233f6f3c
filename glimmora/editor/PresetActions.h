#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// PRESETS, SAVE, "<" and ">": the factory presets and the user's preset files.
// Message thread.
namespace oska::glimmora::actions
{
// The user preset files directly in the folder ("*.glimmora", files only), by name
// ignoring case, since a folder's listing keeps no order.
juce::Array<juce::File> userPresetFiles (const juce::File& folder);

// The factory presets under a header at each change of category (id index + 1, the
// held one ticked) and, when there are files, MY PRESETS (id 1000 + j for file j).
juce::PopupMenu presetMenu (const std::vector<Preset>& factory, const Held& held,
                            const juce::Array<juce::File>& userFiles);

// Carries a choice out; userFiles is the list the menu was built on. The status text,
// empty for a dismissed menu.
juce::String presetChosen (EditorDoor& door, int id, const juce::Array<juce::File>& userFiles);

// The factory preset d away from the current one, wrapping round the count.
int steppedPreset (int current, int d, int count) noexcept;
// "<" (d -1) and ">" (d +1): loads it; the status text.
juce::String stepPreset (EditorDoor& door, int d);

// The file SAVE writes for what the chooser gave: its extension made ".glimmora".
juce::File presetTarget (const juce::File& chosen);
// Whether writing the target would replace a file the chooser never asked about: the
// extension swap landed on another file that is there.
bool swapLandsOnAnotherFile (const juce::File& chosen);
// Writes the preset; the status text ("SAVED  |  NAME  |  MY PRESETS", or why not, the
// held preset then as it was).
juce::String savePreset (EditorDoor& door, const juce::File& target);
}
