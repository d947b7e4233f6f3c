#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>

// Settings files in the framework's property-file form (the shell's and the editor's), read
// and written so that neither a damaged file nor a full disk can hurt them.
namespace oska::xml
{
// The framework reads a property file with its own XML parser, which some damaged files send
// into an endless loop. Run before the framework opens the file: it is read with the
// instrument's own reader first (through the guarded read, at most maxBytes). One that does
// not read is moved aside whole, under its name with ".unreadable" added (nothing of it is
// lost), and the framework starts with fresh settings; one that reads but is not in the
// framework's own written form is written again in that form, so that the framework only
// ever parses what it writes itself. Message thread, before the file is opened.
void makeSettingsSafeToRead (const juce::File& file, size_t maxBytes);

// Writes the settings to their file in the framework's own form, through the one writer of
// the user's files (a full disk never leaves them cut short), and marks them saved. Meant for
// a property file whose own saving is switched off. False with the writer's reason when the
// file was not replaced; the old file then stays as it was and the settings still need saving.
bool writeSettings (juce::PropertiesFile& settings, juce::String& why);
}
