#include "glimmora/ui/MidiMenus.h"

#include "glimmora/catalogue/Rows.h"

#include "common/MenuRig.h"
#include "engine/ProcessorRig.h"

#include <gtest/gtest.h>

using oska::MidiMap;
using namespace oska::glimmora::ui;
namespace rows = oska::glimmora::rows;

namespace
{
constexpr int kPadX = 317;   // the MIDI targets of the pad's axes X, Y, Z, W follow the rows

// A processor whose map starts empty and leaves no file behind, and what its menus said.
struct MenuRig
{
    MenuRig()
    {
        map().fromTree (juce::ValueTree ("MIDI_MAP"), false);   // no links and no step back
        map().defaultFile().deleteFile();
    }
    ~MenuRig() { map().defaultFile().deleteFile(); }

    MidiMap& map() { return *processor->getMidiMap(); }
    void link (MidiMap::Side side, MidiMap::Source source, int channel, int number, int target)
    {
        map().addLink (side, source, channel, number, target, MidiMap::kLearnedWord);
    }

    std::unique_ptr<OskaGlimmoraProcessor> processor = makeProcessor (true);
    juce::StringArray said;
    Say say = [this] (const juce::String& text) { said.add (text); };
};
}

// The menu of one target: its name as the header, LEARN, FORGET naming the first link
// (the learned one before the controller map's, a note or an NRPN by its own kind), and
// CANCEL while learn is armed for anything.
TEST (MidiMenu, OneTargetNamesItsFirstLinkAndOffersCancelWhileLearning)
{
    MenuRig rig;
    rig.link (MidiMap::MAP, MidiMap::CC, 5, 7, rows::glow);
    rig.link (MidiMap::USER, MidiMap::CC, 2, 21, rows::glow);
    rig.link (MidiMap::USER, MidiMap::NOTE, 1, 60, rows::melt);
    rig.link (MidiMap::USER, MidiMap::NRPN, 3, 300, rows::tear);

    struct Case { int target; const char* outline; };
    const Case cases[] = {
        { rows::glow, "[GLOW  |  MIDI]\n1 MIDI LEARN  -  then move a knob or fader on your controller\n"
                      "2 FORGET MIDI  (CC 21, channel 2)" },
        { rows::melt, "[MELT  |  MIDI]\n1 MIDI LEARN  -  then move a knob or fader on your controller\n"
                      "2 FORGET MIDI  (NOTE 60, channel 1)" },
        { rows::tear, "[TEAR  |  MIDI]\n1 MIDI LEARN  -  then move a knob or fader on your controller\n"
                      "2 FORGET MIDI  (NRPN 300, channel 3)" },
        { rows::stretch, "[STRETCH  |  MIDI]\n1 MIDI LEARN  -  then move a knob or fader on your controller" },
        { MidiMap::kActionBase + 99, "[  |  MIDI]\n1 MIDI LEARN  -  then move a knob or fader on your controller" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (menurig::outline (menurig::read (buildMidiMenu (*rig.processor, c.target))), c.outline) << c.target;

    // Learn armed for another knob: every menu offers CANCEL, and LEARN moves the arming.
    rig.map().armLearn (rows::stretch);
    const auto items = menurig::read (buildMidiMenu (*rig.processor, rows::glow));
    EXPECT_EQ (menurig::choosable (items), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (menurig::find (items, 3)->text, "CANCEL MIDI LEARN");
    midiMenuChosen (*rig.processor, rows::glow, midimenu::learn, rig.say);
    EXPECT_EQ (rig.map().getLearnTarget(), rows::glow);

    // Forgetting removes the learned and the mapped link alike.
    midiMenuChosen (*rig.processor, rows::glow, midimenu::forget, rig.say);
    for (const auto& link : rig.map().getLinks())
        EXPECT_NE (link.target, rows::glow);
    EXPECT_EQ (menurig::choosable (menurig::read (buildMidiMenu (*rig.processor, rows::glow))), (std::vector<int> { 1, 3 }));
}

// What every result of the one-target menu does and says; anything else does nothing.
TEST (MidiMenu, EveryResultOfOneTargetSaysWhatItDid)
{
    MenuRig rig;
    rig.link (MidiMap::USER, MidiMap::CC, 1, 30, rows::glow);

    struct Case { int result; const char* said; int learnTarget; bool linked; };
    const Case cases[] = {
        { midimenu::learn, "MIDI LEARN  |  GLOW  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER", rows::glow, true },
        { midimenu::cancel, "MIDI LEARN  |  CANCELLED", -1, true },
        { 0, nullptr, -1, true },
        { -1, nullptr, -1, true },
        { 99, nullptr, -1, true },
        { 108, nullptr, -1, true },
        { midimenu::forget, "MIDI  |  GLOW  |  FORGOTTEN", -1, false },
    };
    for (const auto& c : cases)
    {
        rig.said.clear();
        midiMenuChosen (*rig.processor, rows::glow, c.result, rig.say);
        EXPECT_EQ (rig.said.joinIntoString ("\n"), c.said != nullptr ? c.said : "") << c.result;
        EXPECT_EQ (rig.map().getLearnTarget(), c.learnTarget) << c.result;
        EXPECT_EQ (rig.map().getTarget (MidiMap::USER, MidiMap::CC, 1, 30) == rows::glow, c.linked) << c.result;
    }

    // An empty status callback is skipped; a map file that can't be written is told.
    rig.link (MidiMap::USER, MidiMap::CC, 1, 31, rows::glow);
    midiMenuChosen (*rig.processor, rows::glow, midimenu::learn, {});
    EXPECT_EQ (rig.map().getLearnTarget(), rows::glow);
    const auto mapFile = rig.map().defaultFile();
    ASSERT_TRUE (mapFile.deleteFile());
    ASSERT_TRUE (mapFile.getChildFile ("kept.txt").create().wasOk());   // a folder where the file belongs
    rig.said.clear();
    midiMenuChosen (*rig.processor, rows::glow, midimenu::forget, rig.say);
    EXPECT_TRUE (rig.said[0].startsWith ("MIDI  |  GLOW  |  FORGOTTEN  |  CAN'T WRITE MIDI MAP.XML: ")) << rig.said[0];
    EXPECT_EQ (rig.map().getTarget (MidiMap::USER, MidiMap::CC, 1, 31), -1);
    mapFile.deleteRecursively();
}

// The group's menu: a LEARN item for each target (100 + 2 i), a FORGET item (101 + 2 i)
// only for those that are linked, and CANCEL while learning.
TEST (MidiMenu, GroupListsEachTargetAndHandlesOnlyItsOwnItems)
{
    MenuRig rig;
    rig.link (MidiMap::USER, MidiMap::CC, 1, 40, kPadX + 1);
    rig.link (MidiMap::MAP, MidiMap::NOTE, 10, 36, kPadX + 3);
    const std::vector<int> pad { kPadX, kPadX + 1, kPadX + 2, kPadX + 3 };

    const auto whole = menurig::outline (menurig::read (buildMidiMenuFor (*rig.processor, pad, "THE PAD")));
    EXPECT_EQ (whole, "[THE PAD  |  MIDI]\n"
                      "100 MIDI LEARN WXYZ X  -  then move a knob or fader on your controller\n"
                      "102 MIDI LEARN WXYZ Y  -  then move a knob or fader on your controller\n"
                      "103 FORGET MIDI WXYZ Y  (CC 40, channel 1)\n"
                      "104 MIDI LEARN WXYZ Z  -  then move a knob or fader on your controller\n"
                      "106 MIDI LEARN WXYZ W  -  then move a knob or fader on your controller\n"
                      "107 FORGET MIDI WXYZ W  (NOTE 36, channel 10)");

    const std::vector<int> axisY { kPadX + 1 };
    EXPECT_EQ (menurig::choosable (menurig::read (buildMidiMenuFor (*rig.processor, axisY, "PAD Y"))),
               (std::vector<int> { 100, 101 }));
    rig.map().armLearn (rows::glow);
    EXPECT_EQ (menurig::choosable (menurig::read (buildMidiMenuFor (*rig.processor, { kPadX }, "PAD X"))),
               (std::vector<int> { 100, 3 }));
    rig.map().cancelLearn();

    struct Case { int result; const char* said; int learnTarget; };
    const Case cases[] = {
        { 99, nullptr, -1 },
        { 108, nullptr, -1 },
        { 2, nullptr, -1 },
        { 0, nullptr, -1 },
        { 104, "MIDI LEARN  |  WXYZ Z  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER", kPadX + 2 },
        { 3, "MIDI LEARN  |  CANCELLED", -1 },
        { 107, "MIDI  |  WXYZ W  |  FORGOTTEN", -1 },
    };
    for (const auto& c : cases)
    {
        rig.said.clear();
        midiMenuForChosen (*rig.processor, pad, c.result, rig.say);
        EXPECT_EQ (rig.said.joinIntoString ("\n"), c.said != nullptr ? c.said : "") << c.result;
        EXPECT_EQ (rig.map().getLearnTarget(), c.learnTarget) << c.result;
    }
    EXPECT_EQ (rig.map().getTarget (MidiMap::MAP, MidiMap::NOTE, 10, 36), -1);
    EXPECT_EQ (rig.map().getTarget (MidiMap::USER, MidiMap::CC, 1, 40), kPadX + 1);

    // Opened for one axis, its items are that axis's.
    midiMenuForChosen (*rig.processor, axisY, 101, rig.say);
    EXPECT_EQ (rig.map().getTarget (MidiMap::USER, MidiMap::CC, 1, 40), -1);
    midiMenuForChosen (*rig.processor, axisY, 102, rig.say);
    EXPECT_EQ (rig.map().getLearnTarget(), -1);
}

// The pad's callback turns axes into the pad's targets and opens their menu at the
// component it is given, on the screen; axes that name nothing are left out.
TEST (MidiMenu, PadCallbackOpensTheMenuOfItsAxes)
{
    MenuRig rig;
    juce::Component anchor;
    anchor.setBounds (100, 100, 200, 40);
    anchor.addToDesktop (0);
    anchor.setVisible (true);

    const auto padLearn = makePadLearn (*rig.processor, rig.say);
    padLearn ({ 0, 1, 2, 3 }, "THE PAD", &anchor);
    EXPECT_EQ (menurig::shownMenus().size(), 1u);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());

    EXPECT_EQ (padTargets ({ 0, 1, 2, 3 }), (std::vector<int> { kPadX, kPadX + 1, kPadX + 2, kPadX + 3 }));
    EXPECT_EQ (padTargets ({ 2 }), (std::vector<int> { kPadX + 2 }));
    EXPECT_EQ (padTargets ({ -1, 4, 1 }), (std::vector<int> { kPadX + 1 }));
    EXPECT_TRUE (rig.said.isEmpty());
}
