#pragma once

#include "glimmora/state/FactoryPresets.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <optional>

namespace oska::glimmora::state
{
// Reading numbers that came from a file: attribute texts such as "", "abc", "nan",
// "1e308" or "-0" never become an undefined conversion or an out-of-range value.

// The value as a number; def when it is missing, not a number or not finite.
double readNumber (const juce::var& value, double def);
// The value truncated towards zero and clamped to lo..hi; def when missing or not finite.
int readWhole (const juce::var& value, int def, int lo, int hi);

// The MIDI settings the state carries.
struct MidiSettings
{
    int channel = 0;           // 0 listens on every channel, else 1..16
    bool programChange = true; // program changes load factory presets
    bool thru = false;         // kept and saved only
    int outChannel = 1;        // kept and saved only

    bool operator== (const MidiSettings& o) const noexcept
    {
        return channel == o.channel && programChange == o.programChange && thru == o.thru && outChannel == o.outChannel;
    }
};

// SYNC: how the picture keeps time with the sound.
struct SyncSettings
{
    int mode = 1;  // 1 TIGHT, 0 LIVE
    int nudge = 0; // milliseconds, -80..80
    int start = 0; // 0 by hand, 1 MIDI clock, 2 the sound

    bool operator== (const SyncSettings& o) const noexcept
    {
        return mode == o.mode && nudge == o.nudge && start == o.start;
    }
};

// A stored shore of VAIVÉN as the state carries it: its name and one value per row,
// NaN where it holds none.
struct StoredShore
{
    juce::String name;
    ValueSet values {};
};

// Shores 0..7 (A..H); shore A stands for the knobs and is never stored.
using StoredShores = std::array<std::optional<StoredShore>, 8>;

// The element of each part; an invalid tree reads as the defaults.
juce::ValueTree writeMidiSettings (const MidiSettings& settings);
MidiSettings readMidiSettings (const juce::ValueTree& element);

juce::ValueTree writeSync (const SyncSettings& sync);
SyncSettings readSync (const juce::ValueTree& element);

juce::ValueTree writePool (const juce::StringArray& paths);
// The ITEM children's paths that are not empty, in order.
juce::StringArray readPool (const juce::ValueTree& element);

juce::ValueTree writeWords (const juce::String& text);
juce::String readWords (const juce::ValueTree& element);

// One SHORE child per stored shore 1..7, in order.
juce::ValueTree writeShores (const StoredShores& shores);
// The shores a VAIVEN element holds: indexes outside 1..7 are skipped, a later shore of
// the same index wins, each value is clamped to its row's range and values that are not
// finite are dropped; a shore of fewer than three rides holds no routing rows.
StoredShores readShores (const juce::ValueTree& element);

// A shore's values as text: one "id=value" token for every row that holds a value and
// that VAIVÉN may move, joined by single spaces; six significant digits.
juce::String shoreValuesText (const ValueSet& values);
juce::String shoreValueText (float value);

// Whether one version text comes before another, with runs of digits compared as numbers
// (so "0.28.2" comes after "0.9").
bool versionBefore (const juce::String& version, const juce::String& other);

// States older than 0.9 heard the first four ears on THE MIX in LOW, MID, HIGH and LOW;
// those ears now hear KICK, SNARE, HATS and BASS. Changes the root's band values when all
// eight of the ears' source and band children are there and hold that old routing.
// Returns whether it changed anything.
bool updateOldEarBands (juce::ValueTree& root);
}
