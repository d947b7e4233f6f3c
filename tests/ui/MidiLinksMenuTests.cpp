#include "glimmora/ui/MidiLinksMenu.h"

#include "glimmora/catalogue/Rows.h"

#include "common/MenuRig.h"
#include "common/XdgOpenStub.h"
#include "engine/ProcessorRig.h"

#include <gtest/gtest.h>

using oska::MidiMap;
using oska::glimmora::ui::MidiLinksMenu;
namespace rows = oska::glimmora::rows;

namespace
{
// A controller map for any product: one CC on channel 9 moving the parameter; the name
// as it stands in the file (a JSON value).
juce::String mapText (const juce::String& nameJson, int cc = 1, const juce::String& param = "glow")
{
    return R"({"oskamap": 1, "name": )" + nameJson + R"(, "controller": {"controls": [{"id": "a", "cc": )"
         + juce::String (cc) + R"(, "channel": 9}]}, "templates": [{"assign": [{"control": "a", "param": ")" + param
         + R"("}]}]})";
}

// A processor with an empty map, a Controllers folder of its own and the links menu.
struct LinksRig
{
    explicit LinksRig (bool standalone = true) : processor (makeProcessor (standalone)), menu (*processor)
    {
        map().fromTree (juce::ValueTree ("MIDI_MAP"), false);   // no links and no step back
        map().defaultFile().deleteFile();
        folder.deleteRecursively();
    }
    ~LinksRig()
    {
        map().defaultFile().deleteRecursively();
        folder.deleteRecursively();
    }

    MidiMap& map() { return *processor->getMidiMap(); }
    juce::File writeMap (const juce::String& fileName, const juce::String& text) const
    {
        const auto file = folder.getChildFile (fileName);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }
    void link (MidiMap::Side side, MidiMap::Source source, int channel, int number, int target)
    {
        map().addLink (side, source, channel, number, target, MidiMap::kLearnedWord);
    }
    std::vector<menurig::Item> items() { return menurig::read (menu.build()); }
    std::optional<menurig::Item> item (int id) { return menurig::find (items(), id); }

    std::unique_ptr<OskaGlimmoraProcessor> processor;
    MidiLinksMenu menu;
    const juce::File folder = MidiMap::controllersFolder();
};

// The disabled lines that list the links, between the first header and CONTROLLER.
juce::StringArray linkLines (const std::vector<menurig::Item>& items)
{
    juce::StringArray lines;
    for (size_t i = 1; i < items.size() && ! items[i].header; ++i)
        lines.add (items[i].text);
    return lines;
}
}

// The whole menu in its order: the links (the map's marked), the maps found (the loaded
// one ticked), unload, undo, the folder, forget all, and the settings with the ports.
TEST (MidiLinksMenu, ShowsLinksMapsAndSettingsInItsOrder)
{
    LinksRig rig;
    rig.writeMap ("b.oskamap", mapText ("\"NANO\""));
    rig.writeMap ("sub/a.oskamap", mapText ("\"\""));
    const auto& found = rig.map().findControllerMaps();
    ASSERT_EQ (found.size(), 2u);
    juce::var json;
    juce::String why;
    ASSERT_TRUE (MidiMap::readControllerMap (rig.folder.getChildFile ("b.oskamap"), json, why));
    ASSERT_TRUE (rig.map().loadControllerMap (json, "b").ok);
    rig.link (MidiMap::USER, MidiMap::CC, 2, 21, rows::stretch);
    rig.processor->getMidiSettings().setReceiveChannel (3);

    const auto items = rig.items();
    EXPECT_EQ (menurig::outline (items),
               "[Right-click any knob, switch or fader > MIDI LEARN]\n"
               "-1 (CC 21  ch 2   >   STRETCH)\n"
               "-1 (CC 1  ch 9   >   GLOW   (MAP))\n"
               "[CONTROLLER  |  NANO]\n"
               "2010 a\n"
               "* 2011 NANO\n"
               "2000 NONE  -  unload the controller map\n"
               "2001 UNDO the last MIDI map change\n"
               "2002 Show the Controllers folder\n"
               "---\n"
               "-1 (PROGRAM CHANGE picks a factory preset)\n"
               "1 Forget all MIDI learn\n"
               "---\n"
               "[MIDI SETTINGS  (kept with the project)]\n"
               "0 LISTENS ON:  3 >\n"
               "* 1020 PROGRAM CHANGE PICKS PRESETS\n"
               "1041 PORTS ...  (the standalone's audio and MIDI devices)");

    // The channels: OMNI, then 1..16, the listening one ticked.
    const auto& channels = items[14].sub;
    ASSERT_EQ (channels.size(), 17u);
    EXPECT_EQ (channels[0].id, 1000);
    EXPECT_EQ (channels[0].text, "OMNI  (every channel)");
    for (int c = 1; c <= 16; ++c)
    {
        EXPECT_EQ (channels[(size_t) c].id, 1000 + c);
        EXPECT_EQ (channels[(size_t) c].text, "CHANNEL " + juce::String (c));
        EXPECT_EQ (channels[(size_t) c].ticked, c == 3) << c;
    }
    EXPECT_FALSE (channels[0].ticked);
    EXPECT_EQ (rig.menu.getFoundMaps(), found);

    // Inside a plug-in host the ports are the host's.
    LinksRig host (false);
    const auto hosted = host.items();
    EXPECT_EQ (hosted.back().id, MidiLinksMenu::hostPorts);
    EXPECT_EQ (hosted.back().text, "PORTS: the host's (in a DAW or any host, the host routes MIDI)");
    EXPECT_FALSE (hosted.back().enabled);
    EXPECT_FALSE (menurig::find (hosted, MidiLinksMenu::ports).has_value());
}

// Up to 48 links are listed, then a line counts the rest; with none a line says so and
// there is nothing to forget or unload.
TEST (MidiLinksMenu, ListsTheFirstFortyEightLinks)
{
    struct Case { int links; int lines; const char* last; };
    const Case cases[] = {
        { 0, 1, "Nothing learned yet" },
        { 48, 48, "CC 47  ch 1   >   CUT" },
        { 49, 49, "... and 1 more" },
    };
    for (const auto& c : cases)
    {
        LinksRig rig;
        for (int i = 0; i < c.links; ++i)
            rig.link (MidiMap::USER, MidiMap::CC, 1, i, rows::cutOn);
        const auto items = rig.items();
        const auto lines = linkLines (items);
        EXPECT_EQ (lines.size(), c.lines) << c.links;
        EXPECT_EQ (lines[lines.size() - 1], c.last) << c.links;
        EXPECT_EQ (menurig::find (items, MidiLinksMenu::forgetAll)->enabled, c.links > 0) << c.links;
        EXPECT_FALSE (menurig::find (items, MidiLinksMenu::unload)->enabled) << c.links;
        EXPECT_FALSE (menurig::find (items, MidiLinksMenu::undo)->enabled) << c.links;
        EXPECT_EQ (menurig::find (items, -1)->text, c.links == 0 ? "Nothing learned yet" : lines[0]);
    }

    // Every table full: 2048 CC links and 256 NRPN links over both layers.
    LinksRig full;
    for (int channel = 1; channel <= 16; ++channel)
        for (int cc = 0; cc < 128; ++cc)
            full.link (MidiMap::USER, MidiMap::CC, channel, cc, rows::glow);
    for (int n = 0; n < 128; ++n)
    {
        full.link (MidiMap::USER, MidiMap::NRPN, 1, n, rows::melt);
        full.link (MidiMap::MAP, MidiMap::NRPN, 2, n, rows::tear);
    }
    const auto lines = linkLines (full.items());
    EXPECT_EQ (lines.size(), 49);
    EXPECT_EQ (lines[48], "... and 2256 more");
    EXPECT_EQ (full.menu.choose (MidiLinksMenu::forgetAll), "MIDI LEARN  |  ALL LINKS FORGOTTEN  |  UNDO IS IN THIS MENU");
    EXPECT_TRUE (full.map().getLinks().empty());
    EXPECT_EQ (full.map().getNrpnLinks(), 0);
}

// The maps found are listed by name, the first 280 of them, and nothing says more exist;
// a map without a usable name goes by its file's; only the loaded one's name is ticked.
TEST (MidiLinksMenu, ListsTheMapsFoundByTheirNames)
{
    LinksRig rig;
    for (int i = 0; i < 300; ++i)
        rig.writeMap ("map " + juce::String (i).paddedLeft ('0', 3) + ".oskamap", mapText ("\"MAP " + juce::String (i) + "\""));

    auto items = rig.items();
    const auto choosable = menurig::choosable (items);
    std::vector<int> maps;
    for (const int id : choosable)
        if (id >= MidiLinksMenu::firstMap)
            maps.push_back (id);
    ASSERT_EQ (maps.size(), 280u);
    EXPECT_EQ (maps.front(), 2010);
    EXPECT_EQ (maps.back(), 2289);
    EXPECT_EQ (menurig::find (items, 2289)->text, "MAP 279");
    EXPECT_EQ (rig.menu.getFoundMaps().size(), 280u);
    for (const auto& item : items)
        EXPECT_FALSE (item.text.contains ("more")) << item.text;

    // A choice past what the menu offered loads nothing.
    EXPECT_EQ (rig.menu.choose (2290), "");
    EXPECT_EQ (rig.map().getMapName(), "");

    rig.folder.deleteRecursively();
    const auto longName = juce::String::repeatedString ("N", 10000);
    struct Case { const char* file; juce::String nameJson; juce::String listed; };
    const Case cases[] = {
        { "a empty.oskamap", "\"\"", "a empty" },
        { "b spaces.oskamap", "\"   \"", "b spaces" },
        { "c number.oskamap", "7", "7" },
        { "d object.oskamap", "{\"x\": 1}", "d object" },
        { "e list.oskamap", "[\"NANO\"]", "e list" },
        { "f long.oskamap", "\"" + longName + "\"", longName },
        { "g tab.oskamap", "\"PAD\\tONE\"", "PADONE" },
    };
    for (const auto& c : cases)
        rig.writeMap (c.file, mapText (c.nameJson));
    rig.writeMap ("h junk.oskamap", "{ this is no JSON");

    items = rig.items();
    for (size_t i = 0; i < std::size (cases); ++i)
        EXPECT_EQ (menurig::find (items, 2010 + (int) i)->text, cases[i].listed) << cases[i].file;
    EXPECT_FALSE (menurig::find (items, 2017).has_value()) << "a junk file does not fit the product";

    // A loaded map whose name no item has: nothing ticked; once a listed one is loaded, it is.
    ASSERT_TRUE (rig.map().loadControllerMap (juce::JSON::parse (mapText ("\"ELSEWHERE\"")), "x").ok);
    items = rig.items();
    EXPECT_EQ (menurig::outline (items).contains ("* 20"), false);
    EXPECT_TRUE (menurig::outline (items).contains ("[CONTROLLER  |  ELSEWHERE]"));
    EXPECT_EQ (rig.menu.choose (2012), "CONTROLLER  |  7  |  1 CONTROLS");
    EXPECT_TRUE (rig.item (2012)->ticked);
    EXPECT_FALSE (rig.item (2010)->ticked);
    EXPECT_EQ (rig.menu.choose (2010), "CONTROLLER  |  A EMPTY  |  1 CONTROLS");
    EXPECT_TRUE (rig.item (2010)->ticked);
}

// Every result with its text: the settings, unloading, forgetting all, undo (once) and
// loading; anything the menu did not offer does nothing.
TEST (MidiLinksMenu, EveryResultSaysWhatItDid)
{
    LinksRig rig;
    rig.writeMap ("nano.oskamap", mapText ("\"Nano Kontrol\""));
    int portsOpened = 0;
    rig.menu.openPorts = [&] { ++portsOpened; };
    rig.link (MidiMap::USER, MidiMap::CC, 1, 21, rows::stretch);
    rig.link (MidiMap::USER, MidiMap::NRPN, 1, 300, rows::melt);
    rig.items();

    struct Case { int result; const char* said; int userLinks; int mapLinks; const char* mapName; };
    const Case cases[] = {
        { 2010, "CONTROLLER  |  NANO KONTROL  |  1 CONTROLS", 2, 1, "Nano Kontrol" },
        { 0, "", 2, 1, "Nano Kontrol" },
        { -1, "", 2, 1, "Nano Kontrol" },
        { 99, "", 2, 1, "Nano Kontrol" },
        { 108, "", 2, 1, "Nano Kontrol" },
        { 2290, "", 2, 1, "Nano Kontrol" },
        { 1063, "", 2, 1, "Nano Kontrol" },
        { 1003, "MIDI  |  CHANNEL 3  |  PROGRAM CHANGE ON", 2, 1, "Nano Kontrol" },
        { 1020, "MIDI  |  CHANNEL 3  |  PROGRAM CHANGE OFF", 2, 1, "Nano Kontrol" },
        { 1016, "MIDI  |  CHANNEL 16  |  PROGRAM CHANGE OFF", 2, 1, "Nano Kontrol" },
        { 1000, "MIDI  |  OMNI  |  PROGRAM CHANGE OFF", 2, 1, "Nano Kontrol" },
        { 1020, "MIDI  |  OMNI  |  PROGRAM CHANGE ON", 2, 1, "Nano Kontrol" },
        { 1041, "MIDI  |  PORTS", 2, 1, "Nano Kontrol" },
        { 2000, "CONTROLLER  |  NONE  |  YOUR OWN LINKS STAY  |  UNDO IS IN THE MIDI MENU", 2, 0, "" },
        { 2001, "MIDI  |  UNDONE  |  NANO KONTROL", 2, 1, "Nano Kontrol" },
        { 2001, "MIDI  |  NOTHING TO UNDO", 2, 1, "Nano Kontrol" },
        { 1, "MIDI LEARN  |  ALL LINKS FORGOTTEN  |  UNDO IS IN THIS MENU", 0, 0, "" },
        { 2001, "MIDI  |  UNDONE  |  NANO KONTROL", 2, 1, "Nano Kontrol" },
        { 2000, "CONTROLLER  |  NONE  |  YOUR OWN LINKS STAY  |  UNDO IS IN THE MIDI MENU", 2, 0, "" },
        { 2001, "MIDI  |  UNDONE  |  NANO KONTROL", 2, 1, "Nano Kontrol" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (rig.menu.choose (c.result), c.said) << c.result;
        int user = 0, mapped = 0;
        for (const auto& link : rig.map().getLinks())
            ++(link.fromMap ? mapped : user);
        EXPECT_EQ (user, c.userLinks) << c.result;
        EXPECT_EQ (mapped, c.mapLinks) << c.result;
        EXPECT_EQ (rig.map().getMapName(), c.mapName) << c.result;
    }
    EXPECT_FALSE (rig.item (MidiLinksMenu::undo)->enabled) << "the step back is used up";
    EXPECT_EQ (portsOpened, 1);
    EXPECT_EQ (rig.map().getNrpnLinks(), 1);
    EXPECT_EQ (MidiLinksMenu::settingsSummary (rig.processor->getMidiSettings()), "MIDI  |  OMNI  |  PROGRAM CHANGE ON");

    // After forget all the menu offers UNDO once; a link learned since takes it away.
    rig.menu.choose (MidiLinksMenu::forgetAll);
    EXPECT_TRUE (rig.item (MidiLinksMenu::undo)->enabled);
    rig.map().armLearn (rows::glow);
    juce::MidiBuffer cc;
    cc.addEvent (juce::MidiMessage::controllerEvent (4, 40, 64), 0);
    rig.map().processMidi (cc);
    EXPECT_FALSE (rig.item (MidiLinksMenu::undo)->enabled);
    EXPECT_EQ (rig.menu.choose (MidiLinksMenu::undo), "MIDI  |  NOTHING TO UNDO");
    EXPECT_EQ (rig.map().getTarget (MidiMap::USER, MidiMap::CC, 4, 40), rows::glow);

    // Without a way to the device settings the ports say so; in a host they are no item.
    rig.menu.openPorts = nullptr;
    EXPECT_EQ (rig.menu.choose (MidiLinksMenu::ports), "MIDI  |  PORTS  |  THE DEVICE SETTINGS CAN'T BE OPENED HERE");
    LinksRig host (false);
    host.menu.openPorts = [&] { ++portsOpened; };
    EXPECT_EQ (host.menu.choose (MidiLinksMenu::ports), "");
    EXPECT_EQ (portsOpened, 1);
}

// A map that changed after the menu showed it is read again when chosen: gone, emptied,
// junk or refused, it is told and the map stays as it was.
TEST (MidiLinksMenu, AMapSpoiledAfterOpeningLeavesTheMapAsItWas)
{
    LinksRig rig;
    const juce::File files[] = { rig.writeMap ("a.oskamap", mapText ("\"A\"")), rig.writeMap ("b.oskamap", mapText ("\"B\"")),
                                 rig.writeMap ("c.oskamap", mapText ("\"C\"")), rig.writeMap ("d.oskamap", mapText ("\"D\"")) };
    ASSERT_TRUE (rig.map().loadControllerMap (juce::JSON::parse (mapText ("\"LOADED\"", 5)), "x").ok);
    rig.link (MidiMap::USER, MidiMap::CC, 1, 21, rows::stretch);
    rig.menu.build();
    ASSERT_EQ (rig.menu.getFoundMaps().size(), 4u);
    const auto before = rig.map().toTree();

    files[0].deleteFile();
    files[1].replaceWithText ("");
    files[2].replaceWithText ("{\"oskamap\": 1, \"name\": ");
    files[3].replaceWithText (R"({"oskamap": 2, "templates": [{}]})");

    struct Case { int result; const char* startsWith; };
    const Case cases[] = {
        { 2010, "CONTROLLER  |  NOT A OSKA MAP: " },
        { 2011, "CONTROLLER  |  NOT A OSKA MAP" },
        { 2012, "CONTROLLER  |  NOT A OSKA MAP: " },
        { 2013, "CONTROLLER  |  MADE FOR A NEWER OSKA: UPDATE THIS PRODUCT" },
    };
    for (const auto& c : cases)
    {
        const auto said = rig.menu.choose (c.result);
        EXPECT_TRUE (said.startsWith (c.startsWith)) << c.result << ": " << said;
        EXPECT_TRUE (rig.map().toTree().isEquivalentTo (before)) << c.result;
        EXPECT_EQ (rig.map().getMapName(), "LOADED") << c.result;
    }
}

// A map file that can't be written: forget all, unload and undo hold for the session and
// say that the file was not written.
TEST (MidiLinksMenu, AMapFileThatCantBeWrittenIsTold)
{
    LinksRig rig;
    ASSERT_TRUE (rig.map().loadControllerMap (juce::JSON::parse (mapText ("\"NANO\"")), "x").ok);
    rig.link (MidiMap::USER, MidiMap::CC, 1, 21, rows::stretch);
    const auto file = rig.map().defaultFile();
    file.deleteFile();
    ASSERT_TRUE (file.getChildFile ("kept.txt").create().wasOk());   // a folder where the file belongs

    struct Case { int result; const char* said; int links; };
    const Case cases[] = {
        { MidiLinksMenu::unload, "CONTROLLER  |  NONE  |  YOUR OWN LINKS STAY  |  UNDO IS IN THE MIDI MENU", 1 },
        { MidiLinksMenu::undo, "MIDI  |  UNDONE  |  NANO", 2 },
        { MidiLinksMenu::forgetAll, "MIDI LEARN  |  ALL LINKS FORGOTTEN  |  UNDO IS IN THIS MENU", 0 },
    };
    for (const auto& c : cases)
    {
        const auto said = rig.menu.choose (c.result);
        EXPECT_TRUE (said.startsWith (juce::String (c.said) + "  |  CAN'T WRITE MIDI MAP.XML: ")) << said;
        EXPECT_EQ ((int) rig.map().getLinks().size(), c.links) << c.result;
    }
    EXPECT_TRUE (file.getChildFile ("kept.txt").existsAsFile());
}

// The Controllers folder is made when missing and opened without a shell, whatever its
// path holds; a file in its place is told.
TEST (MidiLinksMenu, ControllersFolderIsMadeAndOpened)
{
    XdgOpenStub xdgOpen;
    LinksRig rig;

    EXPECT_EQ (rig.menu.choose (MidiLinksMenu::showFolder), "CONTROLLER  |  THE CONTROLLERS FOLDER");
    EXPECT_TRUE (rig.folder.isDirectory());
    EXPECT_EQ (xdgOpen.waitForArguments(), "[" + rig.folder.getFullPathName() + "]\n");

    rig.folder.deleteRecursively();
    ASSERT_TRUE (rig.folder.replaceWithText ("not a folder"));
    EXPECT_EQ (rig.menu.choose (MidiLinksMenu::showFolder),
               "CONTROLLER  |  THE CONTROLLERS FOLDER CAN'T BE MADE  |  A FILE OF THAT NAME IS IN THE WAY");
    EXPECT_TRUE (rig.folder.existsAsFile());
    rig.folder.deleteFile();

    // A music folder whose name would run commands in a shell.
    const auto pwned = xdgOpen.root.getChildFile ("PWNED");
    const auto music = juce::File ("~").getChildFile ("it's $(touch " + pwned.getFullPathName() + ") `x`");
    ASSERT_TRUE (music.createDirectory());
    const auto dirs = juce::File ("~/.config/user-dirs.dirs");
    ASSERT_TRUE (dirs.getParentDirectory().createDirectory());
    ASSERT_TRUE (dirs.replaceWithText ("XDG_MUSIC_DIR=\"" + music.getFullPathName() + "\"\n"));
    const auto folder = MidiMap::controllersFolder();
    EXPECT_TRUE (folder.isAChildOf (music));
    xdgOpen.record.deleteFile();
    EXPECT_EQ (rig.menu.choose (MidiLinksMenu::showFolder), "CONTROLLER  |  THE CONTROLLERS FOLDER");
    EXPECT_EQ (xdgOpen.waitForArguments(), "[" + folder.getFullPathName() + "]\n");
    EXPECT_FALSE (pwned.exists());
    dirs.deleteFile();
    music.deleteRecursively();
}
