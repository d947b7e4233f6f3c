#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The one way the product family replaces a file of the user's (a map, templates,
// presets, words, a description, settings): never a file cut short, never one reported
// as saved when it is not, never a wait on something that is not a file.
namespace oska::folders
{
// Replaces the file with the bytes. A target that is a folder or anything but a plain
// file (a FIFO, a device, a link to one) is refused; a link to a plain file replaces
// the file it leads to. The bytes go to a hidden temporary file beside the target, every
// write is checked, the file is flushed to the disk and its size checked, and then it
// takes the target's place in one rename. The target's folder is made when missing.
// On any failure the temporary is removed, the old file is left byte for byte, and the
// result is false with an upper-case reason: "IT IS A FOLDER", "IT IS NOT A PLAIN FILE",
// "ITS FOLDER CAN'T BE MADE", "THE DISK IS FULL", "THE DISK IS READ-ONLY",
// "NO PERMISSION" or "THE WRITE FAILED". Any thread, one writer per file at a time.
bool replaceFile (const juce::File& target, const void* data, size_t size, juce::String& why);
// The text as UTF-8 without a byte order mark.
bool replaceFile (const juce::File& target, const juce::String& text, juce::String& why);

// Whether a replacement may take the file's place: nothing is there yet, or a plain file
// or a link to one. False with replaceFile's reason otherwise, so that a caller may
// refuse before it even reads what is there.
bool canReplace (const juce::File& target, juce::String& why);

// Keeps a file the instrument can't read beside itself, under its name with
// ".unreadable" added (a number added when that is taken), before a save replaces it:
// a second name for the same bytes where the disk allows it, else a copy written as
// replaceFile writes. False with a reason when neither could be made.
bool keepAside (const juce::File& file, juce::String& why);

// What a status line says of a file that was not replaced:
// "CAN'T WRITE MIDI MAP.XML: THE DISK IS FULL".
juce::String notWrittenText (const juce::File& file, const juce::String& why);

// Whether the file's name is that of a temporary file replaceFile makes.
bool isReplacerTemporary (const juce::File& file);

// Removes, directly inside the folder, the temporary files replaceFile left when a
// process died while writing (those of a process still running are kept), and the ones
// the framework's own replace used to leave beside each of the named files
// ("MIDI Map_temp5cbd6175.xml", hidden or not). Returns how many went. Run at start.
int removeLeftoverTemporaries (const juce::File& folder, const juce::StringArray& formerTargets = {});
}
