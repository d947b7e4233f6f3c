#pragma once

#include <juce_core/juce_core.h>

// The desktop's file manager, asked to show what the instrument wrote or found. No
// shell is ever started, so a path with quotes, back-quotes or "$(...)" in it stays a
// path: the file manager's own interface on the session bus
// (org.freedesktop.FileManager1) where the desktop offers one, else xdg-open started
// with an argument list. Neither is waited for. Message thread.
namespace oska::folders
{
// Shows the file selected in its folder (a folder is shown in its parent). False with
// an upper-case reason when no file manager could be asked.
bool showInFileManager (const juce::File& item, juce::String& why);

// Opens the folder itself. False with an upper-case reason when no file manager could
// be asked.
bool openFolder (const juce::File& folder, juce::String& why);

// The file's address as the file manager takes it: "file://" and the path with every
// byte outside the unreserved characters and "/" percent-encoded.
juce::String fileUri (const juce::File& file);
}
