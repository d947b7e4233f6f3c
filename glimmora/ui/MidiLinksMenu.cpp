/*
 * Builds the MIDI menu and carries out what is picked from it. build() has to run before a
 * controller map can be chosen, because it fills foundMaps and the item numbers from firstMap on
 * are positions in that list. choose() acts through the door's MIDI map and settings and returns a
 * line of text that reports the outcome, empty when there is nothing to report. Without a MIDI map
 * the menu is empty and choose() does nothing.
 */
#include "glimmora/ui/MidiLinksMenu.h"

#include "oska/folders/FileManager.h"
#include "oska/midimap/MidiMap.h"

namespace oska::glimmora::ui
{
MidiLinksMenu::MidiLinksMenu (EditorDoor& d) : door (d) {}

// Channel 0 stands for all channels, so 0 with program change on reads "MIDI  |  OMNI  |  PROGRAM
// CHANGE ON".
juce::String MidiLinksMenu::settingsSummary (const MidiSettings& settings)
{
    const int channel = settings.receiveChannel();
    return "MIDI  |  " + (channel == 0 ? juce::String ("OMNI") : "CHANNEL " + juce::String (channel))
         + "  |  PROGRAM CHANGE " + (settings.programChange() ? "ON" : "OFF");
}

juce::PopupMenu MidiLinksMenu::build()
{
    juce::PopupMenu menu;
    auto* map = door.getMidiMap();
    if (map == nullptr)
        return menu;

    const auto links = map->getLinks();
    const auto& mapName = map->getMapName();

    menu.addSectionHeader ("Right-click any knob, switch or fader > MIDI LEARN");
    for (size_t i = 0; i < links.size() && i < (size_t) kLinkLines; ++i)
    {
        const auto& link = links[i];
        // Lines that only inform are disabled and share the number -1. They cannot be picked, and
        // 0 is not free for them because a popup menu returns it when dismissed.
        menu.addItem (-1, oska::MidiMap::describeControl (link) + "   >   " + door.describeMidiTarget (link.target)
                              + (link.fromMap ? "   (MAP)" : ""),
                      false);
    }
    // The count is of the links left out: three more than kLinkLines reads "... and 3 more".
    if (links.size() > (size_t) kLinkLines)
        menu.addItem (-1, "... and " + juce::String ((int) links.size() - kLinkLines) + " more", false);
    if (links.empty())
        menu.addItem (-1, "Nothing learned yet", false);

    menu.addSectionHeader ("CONTROLLER" + (mapName.isNotEmpty() ? "  |  " + mapName.toUpperCase() : juce::String()));

    // Only what the menu offers is kept: a choice can load nothing it did not show.
    foundMaps.clear();
    for (const auto& found : map->findNamedControllerMaps())
    {
        if (foundMaps.size() == (size_t) kMapItems)
            break;
        // The number is taken from the list's size before the file is added, so the first map gets
        // firstMap + 0 and its file lands at index 0. Adding the file first would shift every
        // choice by one.
        menu.addItem (firstMap + (int) foundMaps.size(), found.name, true, found.name == mapName);
        foundMaps.push_back (found.file);
    }
    if (foundMaps.empty())
        menu.addItem (-1, "No controller maps yet (Music / Ombrel Works / Controllers)", false);

    // Can be picked only while a map is loaded, which its non-empty name shows.
    menu.addItem (unload, "NONE  -  unload the controller map", mapName.isNotEmpty());
    menu.addItem (undo, "UNDO the last MIDI map change", map->canUndo());
    menu.addItem (showFolder, "Show the Controllers folder");
    menu.addSeparator();
    menu.addItem (-1, "PROGRAM CHANGE picks a factory preset", false);
    menu.addItem (forgetAll, "Forget all MIDI learn", ! links.empty());
    menu.addSeparator();

    const auto& settings = door.getMidiSettings();
    const int channel = settings.receiveChannel();
    menu.addSectionHeader ("MIDI SETTINGS  (kept with the project)");

    juce::PopupMenu channels;
    channels.addItem (omni, "OMNI  (every channel)", true, channel == 0);
    // Channel c has the number omni + c, and omni itself means channel 0. The 17 numbers from omni
    // to omni + 16 must stay free of other items, since choose() tests this range first.
    for (int c = 1; c <= 16; ++c)
        channels.addItem (omni + c, "CHANNEL " + juce::String (c), true, channel == c);
    menu.addSubMenu ("LISTENS ON:  " + (channel == 0 ? juce::String ("OMNI") : juce::String (channel)), channels);

    menu.addItem (programChange, "PROGRAM CHANGE PICKS PRESETS", true, settings.programChange());
    // In a host the line stays as a disabled explanation, so the user learns where the ports are
    // set.
    if (door.isStandalone())
        menu.addItem (ports, "PORTS ...  (the standalone's audio and MIDI devices)");
    else
        menu.addItem (hostPorts, "PORTS: the host's (in a DAW or any host, the host routes MIDI)", false);

    return menu;
}

juce::String MidiLinksMenu::choose (int result)
{
    auto* map = door.getMidiMap();
    if (map == nullptr)
        return {};

    auto& settings = door.getMidiSettings();

    if (result >= omni && result <= omni + 16)
    {
        // The offset from omni is the channel itself: omni + 5 sets channel 5, omni sets 0.
        settings.setReceiveChannel (result - omni);
        return settingsSummary (settings);
    }

    // The upper bound is the number of maps last offered. With three of them, firstMap + 2 loads
    // the last one, and firstMap + 3 goes on to the switch.
    if (result >= firstMap && result - firstMap < (int) foundMaps.size())
        return loadMap (foundMaps[(size_t) (result - firstMap)]);

    switch (result)
    {
        case forgetAll:
            map->forgetAll();
            return withSaveProblem ("MIDI LEARN  |  ALL LINKS FORGOTTEN  |  UNDO IS IN THIS MENU");

        case programChange:
            settings.setProgramChange (! settings.programChange());
            return settingsSummary (settings);

        case ports:
            // The menu offers this item only in the standalone; the test here also holds for a
            // number that came some other way.
            if (! door.isStandalone())
                return {};
            // The owner supplies openPorts and may leave it empty.
            if (! openPorts)
                return "MIDI  |  PORTS  |  THE DEVICE SETTINGS CAN'T BE OPENED HERE";
            openPorts();
            return "MIDI  |  PORTS";

        case unload:
            map->unloadControllerMap();
            return withSaveProblem ("CONTROLLER  |  NONE  |  YOUR OWN LINKS STAY  |  UNDO IS IN THE MIDI MENU");

        case undo:
            // A link learned since the menu opened leaves nothing to go back to.
            if (! map->undoLastChange())
                return "MIDI  |  NOTHING TO UNDO";
            // The name is read after the undo, so the text tells which map is in force now.
            return withSaveProblem ("MIDI  |  UNDONE  |  "
                                    + (map->getMapName().isNotEmpty() ? map->getMapName().toUpperCase()
                                                                      : juce::String ("NO CONTROLLER MAP")));

        case showFolder:
            return openControllersFolder();

        default:
            return {};   // dismissed, or no item of this menu
    }
}

// Adds the map's save problem, if it has one, to the text. Callers make their change first, so
// that a problem with saving it can be included.
juce::String MidiLinksMenu::withSaveProblem (juce::String text) const
{
    if (auto* map = door.getMidiMap(); map != nullptr && map->getSaveProblem().isNotEmpty())
        text << "  |  " << map->getSaveProblem();
    return text;
}

juce::String MidiLinksMenu::loadMap (const juce::File& file)
{
    // Read again now: the file may have changed, gone or turned to junk since the menu
    // showed it, and a map that does not read leaves the map as it was.
    juce::var json;
    // Receives the reason when the file does not read, which then becomes the message.
    juce::String why;
    if (! oska::MidiMap::readControllerMap (file, json, why))
        return "CONTROLLER  |  " + why;

    // The map is used without a null test here because choose() has made it; another caller would
    // have to do the same.
    return "CONTROLLER  |  " + door.getMidiMap()->loadControllerMap (json, file.getFileNameWithoutExtension()).message;
}

juce::String MidiLinksMenu::openControllersFolder()
{
    const auto folder = oska::MidiMap::controllersFolder();

    if (! folder.isDirectory())
    {
        const auto made = folder.createDirectory();
        // The folder itself is tested again and not the result of making it, so a folder that
        // something else made in the meantime counts as success. Of the reasons, a file in the way
        // comes first, then the system's own message, then a general one.
        if (! folder.isDirectory())
            return "CONTROLLER  |  THE CONTROLLERS FOLDER CAN'T BE MADE  |  "
                 + (folder.existsAsFile()                 ? juce::String ("A FILE OF THAT NAME IS IN THE WAY")
                    : made.getErrorMessage().isNotEmpty() ? made.getErrorMessage().toUpperCase()
                                                          : juce::String ("ITS PLACE CAN'T BE WRITTEN"));
    }

    juce::String why;
    if (! oska::folders::openFolder (folder, why))
        return "CONTROLLER  |  THE CONTROLLERS FOLDER  |  " + why;
    return "CONTROLLER  |  THE CONTROLLERS FOLDER";
}
}
