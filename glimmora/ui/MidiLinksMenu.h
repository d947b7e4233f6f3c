#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace oska::glimmora::ui
{
// The MIDI key's menu: what the controller is linked to, the controller maps found on
// disk with loading, unloading and one level of undo, the Controllers folder, forgetting
// every link, and the MIDI settings kept with the project (listening channel, program
// change, and in the standalone application the way to its devices).
//
// It keeps the list of maps the menu showed, so a choice always loads the map that
// was offered under it, whatever the folder holds by then. Message thread only.
class MidiLinksMenu
{
public:
    // Item ids.
    static constexpr int forgetAll = 1;
    static constexpr int omni = 1000;          // 1001..1016: channel 1..16
    static constexpr int programChange = 1020;
    static constexpr int ports = 1041;
    static constexpr int hostPorts = 1063;    // the line shown in a plug-in host instead
    static constexpr int unload = 2000;
    static constexpr int undo = 2001;
    static constexpr int showFolder = 2002;
    static constexpr int firstMap = 2010;      // 2010 + i: found map i

    static constexpr int kLinkLines = 48;
    static constexpr int kMapItems = 280;

    explicit MidiLinksMenu (EditorDoor& door);

    // Looks for the controller maps afresh, reads each one's name ("name", else its file
    // name) and builds the menu.
    juce::PopupMenu build();
    // Carries out a chosen item; the status text it leaves, empty when nothing happened.
    juce::String choose (int result);

    // Opens the standalone application's audio and MIDI device settings; may be empty.
    std::function<void()> openPorts;

    // The maps the last menu was built with, in its order.
    const std::vector<juce::File>& getFoundMaps() const noexcept { return foundMaps; }

    // "MIDI  |  CHANNEL 3  |  PROGRAM CHANGE ON".
    static juce::String settingsSummary (const MidiSettings& settings);

private:
    juce::String withSaveProblem (juce::String text) const;
    juce::String loadMap (const juce::File& file);
    juce::String openControllersFolder();

    EditorDoor& door;
    std::vector<juce::File> foundMaps;
};
}
