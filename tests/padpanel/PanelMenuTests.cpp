#include "PanelRig.h"

#include "oska/pad/Drive.h"

using padpaneltest::menuLines;
using padpaneltest::PanelRig;

namespace
{
using Lines = juce::StringArray;

void writeUserFile (const PanelRig& rig, const juce::String& text)
{
    rig.engine.getSetup().userFile.replaceWithText (text);
}

juce::StringArray savedNames (const PanelRig& rig)
{
    juce::StringArray names;
    for (const auto& t : rig.engine.userTemplates())
        names.add (t.name);
    return names;
}
}

TEST (PadPanelMenus, ShapeAndRateChoicesTickTheCurrentOne)
{
    EXPECT_EQ (menuLines (oska::pad::Panel::choiceMenu ("DRIVE SHAPE", 5, oska::pad::kDriveShapes, oska::pad::driveShapeName)),
               (Lines { "# DRIVE SHAPE", "1 CIRCLE", "2 FIGURE 8", "3 SWEEP", "4 BOUNCE", "5 SQUARE", "6 DRIFT *" }));
    EXPECT_EQ (menuLines (oska::pad::Panel::choiceMenu ("ONE TURN TAKES", 9, oska::pad::kDriveRates, oska::pad::driveRateName)),
               (Lines { "# ONE TURN TAKES", "1 1/4", "2 1/2", "3 1 BAR", "4 2 BARS", "5 4 BARS", "6 8 BARS" }));
}

// The target menu of a slot: its gesture (Alt for this platform's Option), MIDI LEARN
// in AXES only, NOTHING, then the targets grouped in the order the groups first appear.
TEST (PadPanelMenus, TargetMenuGroupsTheTargetsByTheirSection)
{
    PanelRig rig;
    auto& panel = *rig.panel;

    struct Case { int slot; bool corners; Lines head; const char* ticked; };
    const Case cases[] = {
        { 0, false, { "# X (left / right)", "90000 MIDI LEARN X  -  right-click the pad for all four", "90001 NOTHING" }, "  1 STRETCH" },
        { 1, false, { "# Y (down / up)", "90000 MIDI LEARN Y  -  right-click the pad for all four", "90001 NOTHING" }, "  2 MELT" },
        { 2, false, { "# Z (scroll, Alt-drag)", "90000 MIDI LEARN Z  -  right-click the pad for all four", "90001 NOTHING" }, "  3 TEAR" },
        { 3, false, { "# W (Shift+scroll, Shift-drag)", "90000 MIDI LEARN W  -  right-click the pad for all four", "90001 NOTHING" }, "  4 SLIT" },
        { 2, true, { "# CORNER Y", "90001 NOTHING" }, "  3 TEAR" },
        { 7, true, { "# CORNER Z", "90001 NOTHING *" }, nullptr },   // a slot outside 0..3 is the nearest
    };
    for (const auto& c : cases)
    {
        if (c.corners != rig.engine.isCorners())
            panel.toggleMode();
        rig.engine.set ("c2", "tear");
        auto expected = c.head;
        expected.addArray ({ "---", "> DISTORT", "  1 STRETCH", "  2 MELT", "> OTHER", "  3 TEAR", "  4 SLIT" });
        if (c.ticked != nullptr)
            expected.set (expected.indexOf (c.ticked), c.ticked + juce::String (" *"));
        EXPECT_EQ (menuLines (panel.targetMenu (c.slot)), expected) << c.slot << (c.corners ? " corners" : " axes");
    }

    // One unnamed group lists its targets directly.
    PanelRig flat (700, 300, [] (oska::pad::Engine::Setup& s) { s.groupOf = nullptr; });
    EXPECT_EQ (menuLines (flat.panel->targetMenu (0)),
               (Lines { "# X (left / right)", "90000 MIDI LEARN X  -  right-click the pad for all four", "90001 NOTHING",
                        "---", "1 STRETCH *", "2 MELT", "3 TEAR", "4 SLIT" }));
}

TEST (PadPanelMenus, ChoosingATargetWritesItsIdAndForgetsTheTemplate)
{
    PanelRig rig;
    auto& panel = *rig.panel;

    panel.chooseTarget (1, 90001);
    EXPECT_EQ (panel.targetKeys[1].getButtonText(), "Y   -");
    EXPECT_EQ (rig.engine.templateName(), "");

    panel.chooseTarget (1, 4);
    EXPECT_EQ (rig.processor.pad().getProperty ("t1").toString(), "slit");
    EXPECT_EQ (panel.targetKeys[1].getButtonText(), "Y   SLIT");

    panel.chooseTarget (1, 5000);   // outside the list: no target
    EXPECT_EQ (rig.processor.pad().getProperty ("t1").toString(), "");

    rig.engine.set ("template", "KEPT");
    panel.chooseTarget (1, 0);      // dismissed
    panel.chooseTarget (1, -1);
    EXPECT_EQ (rig.engine.templateName(), "KEPT");

    // In CORNERS the corner slot is written; the axes keep theirs.
    panel.toggleMode();
    panel.chooseTarget (3, 1);
    EXPECT_EQ (rig.processor.pad().getProperty ("c3").toString(), "stretch");
    EXPECT_EQ (rig.processor.pad().getProperty ("t3").toString(), "slit");

    // MIDI LEARN of one axis, anchored at its key.
    panel.toggleMode();
    panel.chooseTarget (2, 90000);
    ASSERT_EQ (rig.learned.size(), 1u);
    EXPECT_EQ (rig.learned[0].axes, std::vector<int> { 2 });
    EXPECT_EQ (rig.learned[0].title, "PAD Z");
    EXPECT_EQ (rig.learned[0].anchor, &panel.targetKeys[2]);
    EXPECT_TRUE (rig.log.balanced());
}

// A menu's answer that comes after the panel closed does nothing.
TEST (PadPanelMenus, AnswersAfterThePanelClosedAreDropped)
{
    PanelRig rig;
    int answered = 0;
    auto answer = rig.panel->whileOpen ([&answered] (int) { ++answered; });
    answer (1);
    rig.panel = nullptr;
    answer (1);
    EXPECT_EQ (answered, 1);
}

// RANDOM: four different targets of more than 16 steps, shuffled by the panel's own
// chance; in CORNERS with random pulls; never with fewer than four candidates.
TEST (PadPanelMenus, RandomPicksFourSmoothTargetsOfTheCurrentMode)
{
    // Two more knobs, a 17-step one and a 16-step one, and the switch.
    juce::AudioParameterInt seventeen (juce::ParameterID { "seventeen", 1 }, "SEVENTEEN", 0, 16, 0);
    juce::AudioParameterInt sixteen (juce::ParameterID { "sixteen", 1 }, "SIXTEEN", 0, 15, 0);
    const auto more = [&] (oska::pad::Engine::Setup& s)
    {
        s.params.push_back (&sixteen);
        s.params.push_back (&seventeen);
        s.params.push_back (nullptr);
    };

    PanelRig rig (700, 300, more);
    rig.processor.move ("padX", 0.9f);
    rig.step();
    rig.panel->setRandomSeed (3);
    rig.panel->randomTargets();
    EXPECT_FALSE (rig.engine.isTouching()) << "the touch ends first";

    juce::StringArray picked;
    for (int slot = 0; slot < 4; ++slot)
        picked.add (rig.processor.pad().getProperty ("t" + juce::String (slot)).toString());
    auto sorted = picked;
    sorted.sort (false);
    sorted.removeDuplicates (false);
    EXPECT_EQ (sorted.size(), 4) << picked.joinIntoString (",");
    EXPECT_FALSE (picked.contains ("sixteen"));
    EXPECT_EQ (rig.said[rig.said.size() - 1], "PAD  |  RANDOM  |  " + [&]
               {
                   juce::StringArray names;
                   for (const auto& id : picked)
                       names.add (rig.engine.targetName (rig.engine.targetIndexOf (id)));
                   return names.joinIntoString (" / ");
               }());

    // The same seed, the same pick; the pick is the seeded Fisher-Yates shuffle of the
    // candidates in list order (stretch, melt, tear, slit, seventeen).
    PanelRig again (700, 300, more);
    again.panel->setRandomSeed (3);
    again.panel->randomTargets();
    juce::Random shuffle (3);
    std::vector<juce::String> candidates { "stretch", "melt", "tear", "slit", "seventeen" };
    for (int k = 4; k >= 1; --k)
        std::swap (candidates[(size_t) k], candidates[(size_t) shuffle.nextInt (k + 1)]);
    for (int slot = 0; slot < 4; ++slot)
    {
        EXPECT_EQ (again.processor.pad().getProperty ("t" + juce::String (slot)).toString(), picked[slot]);
        EXPECT_EQ (picked[slot], candidates[(size_t) slot]);
    }

    // CORNERS: four corner targets and four pulls; the axes stay.
    again.panel->toggleMode();
    again.panel->randomTargets();
    for (int slot = 0; slot < 4; ++slot)
    {
        EXPECT_TRUE (again.processor.pad().getProperty ("c" + juce::String (slot)).toString().isNotEmpty());
        EXPECT_TRUE (again.processor.pad().hasProperty ("d" + juce::String (slot)));
        EXPECT_EQ (again.processor.pad().getProperty ("t" + juce::String (slot)).toString(), picked[slot]);
    }

    // Three candidates, or RANDOM not allowed: nothing changes, nothing is said.
    const std::function<void (oska::pad::Engine::Setup&)> few[] = {
        [] (oska::pad::Engine::Setup& s) { s.params.pop_back(); },
        [] (oska::pad::Engine::Setup& s) { s.allowRandom = false; },
    };
    for (const auto& tweak : few)
    {
        PanelRig rig3 (700, 300, tweak);
        const auto before = rig3.processor.pad().createCopy();
        rig3.panel->randomTargets();
        EXPECT_TRUE (rig3.processor.pad().isEquivalentTo (before));
        EXPECT_TRUE (rig3.said.isEmpty());
    }
    EXPECT_EQ (rig.log.outOfRange, 0);
}

// The templates menu: the factory's, the user's with their deletion, and the save.
TEST (PadPanelMenus, TemplatesMenuWithAndWithoutTheUsersTemplates)
{
    PanelRig rig;
    auto& panel = *rig.panel;

    EXPECT_EQ (menuLines (panel.templatesMenu (rig.engine.userTemplates())),
               (Lines { "# PAD TEMPLATES", "1 THE FLESH *", "2 THE STADIUM   (CORNERS)", "---",
                        "3000 SAVE THIS PAD AS A TEMPLATE..." }));

    writeUserFile (rig, "<PADTEMPLATES><TEMPLATE name=\"MINE\" corners=\"1\" c0=\"slit\"/>"
                        "<TEMPLATE name=\"THE FLESH\" t0=\"melt\"/></PADTEMPLATES>");
    const auto user = rig.engine.userTemplates();
    EXPECT_EQ (menuLines (panel.templatesMenu (user)),
               (Lines { "# PAD TEMPLATES", "1 THE FLESH *", "2 THE STADIUM   (CORNERS)", "# YOURS", "1000 MINE",
                        "1001 THE FLESH *", "> DELETE ONE OF YOURS", "  2000 MINE", "  2001 THE FLESH", "---",
                        "3000 SAVE THIS PAD AS A TEMPLATE..." }));

    // A user's template applies as the menu showed it, though the file changed since.
    writeUserFile (rig, "<PADTEMPLATES/>");
    panel.chooseTemplate (1000, user);
    EXPECT_TRUE (rig.engine.isCorners());
    EXPECT_EQ (rig.processor.pad().getProperty ("c0").toString(), "slit");
    EXPECT_EQ (rig.said[rig.said.size() - 1], "PAD  |  MINE");
    EXPECT_EQ (panel.modeKey.getButtonText(), "CORNERS");

    panel.chooseTemplate (2, user);
    EXPECT_EQ (rig.said[rig.said.size() - 1], "PAD  |  THE STADIUM");
    EXPECT_EQ (rig.processor.pad().getProperty ("c3").toString(), "paper");
    EXPECT_EQ (panel.targetKeys[3].getButtonText(), "Z   -");

    // Ids past the lists do nothing; a dismissed menu neither.
    const int said = rig.said.size();
    for (int id : { 0, -3, 15, 1002, 2002 })
        panel.chooseTemplate (id, user);
    EXPECT_EQ (rig.said.size(), said);
    EXPECT_EQ (rig.engine.templateName(), "THE STADIUM");

    // Deleting reads the file afresh and removes every template of that name.
    writeUserFile (rig, "<PADTEMPLATES><TEMPLATE name=\"MINE\"/><TEMPLATE name=\"B\"/><TEMPLATE name=\"MINE\"/></PADTEMPLATES>");
    panel.chooseTemplate (2000, user);
    EXPECT_EQ (rig.said[rig.said.size() - 1], "PAD  |  TEMPLATE DELETED");
    EXPECT_EQ (savedNames (rig), (juce::StringArray { "B" }));
    EXPECT_EQ (rig.engine.templateName(), "THE STADIUM") << "the pad's own setup is not touched";
    EXPECT_TRUE (rig.log.balanced());
}

// A file of 10000 templates: only the first thousand get items, so that no user
// template's id can be read as deleting one.
TEST (PadPanelMenus, AHugeUserFileNeverSpillsIntoTheDeleteIds)
{
    PanelRig rig;
    juce::MemoryOutputStream text;
    text << "<PADTEMPLATES>";
    for (int i = 0; i < 10000; ++i)
        text << "<TEMPLATE name=\"T" << i << "\" t0=\"melt\"/>";
    text << "</PADTEMPLATES>";
    writeUserFile (rig, text.toString());

    const auto user = rig.engine.userTemplates();
    ASSERT_EQ (user.size(), 10000u);
    int yours = 0, deletes = 0, highest = 0;
    const auto lines = menuLines (rig.panel->templatesMenu (user));
    for (const auto& line : lines)
    {
        const int id = line.trim().getIntValue();
        highest = juce::jmax (highest, id);
        yours += id >= 1000 && id < 2000 ? 1 : 0;
        deletes += id >= 2000 && id < 3000 ? 1 : 0;
    }
    EXPECT_EQ (yours, 1000);
    EXPECT_EQ (deletes, 1000);
    EXPECT_EQ (highest, 3000);

    rig.panel->chooseTemplate (1999, user);
    EXPECT_EQ (rig.engine.templateName(), "T999");
    EXPECT_EQ (rig.engine.userTemplates().size(), 10000u) << "applying deletes nothing";
}
