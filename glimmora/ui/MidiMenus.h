#pragma once

#include "glimmora/door/EditorDoor.h"
#include "oska/midimap/MidiMap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace oska::glimmora::ui
{
// The MIDI menu of a control: arm MIDI learn for what it moves, forget the links that
// move it, or cancel a learn armed anywhere. A second form serves several targets that
// share one component, such as the pad's four axes, under a title. The menus only arm
// and forget; the audio thread learns, and the processor's timer reports and saves it.
//
// Each menu is built by a function that returns it and handled by one that takes the
// chosen item; the show functions put the two together, asynchronously. Status texts
// go to `say`, which may be empty. Message thread only.
using Say = std::function<void (const juce::String&)>;

// The pad panel's way to the menu of its axes (0 X, 1 Y, 2 Z, 3 W): the title and the
// component the menu hangs from come with them.
using PadLearn = std::function<void (std::vector<int> axes, const juce::String& title, juce::Component* anchor)>;

namespace midimenu
{
constexpr int learn = 1;
constexpr int forget = 2;
constexpr int cancel = 3;
// The group's items: learn target i at groupBase + 2 i, forget it at groupBase + 2 i + 1.
constexpr int groupBase = 100;
}

// The control a link's FORGET item names: its kind and number, then its channel
// ("CC 21, channel 1", "NOTE 60, channel 10", "NRPN 300, channel 2").
juce::String linkNumberText (const oska::MidiMap::Link& link);

// One target.
juce::PopupMenu buildMidiMenu (EditorDoor& door, int target);
void midiMenuChosen (EditorDoor& door, int target, int result, const Say& say);
void showMidiMenu (EditorDoor& door, int target, juce::Component* anchor, Say say);

// Several targets sharing one component.
juce::PopupMenu buildMidiMenuFor (EditorDoor& door, const std::vector<int>& targets, const juce::String& title);
void midiMenuForChosen (EditorDoor& door, const std::vector<int>& targets, int result, const Say& say);
void showMidiMenuFor (EditorDoor& door, std::vector<int> targets, const juce::String& title, juce::Component* anchor,
                      Say say);

// The MIDI targets of the pad's axes (0 X, 1 Y, 2 Z, 3 W: the targets after the
// catalogue's rows); numbers that name no axis are left out.
std::vector<int> padTargets (const std::vector<int>& axes);

// The callback the editor hands to the pad panel: the group's menu for the axes' targets.
PadLearn makePadLearn (EditorDoor& door, Say say);
}
