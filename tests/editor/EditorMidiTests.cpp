#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/catalogue/Rows.h"

#include "common/MenuRig.h"
#include "common/MessagePump.h"
#include "common/MouseRig.h"
#include "engine/ProcessorRig.h"

#include <gtest/gtest.h>

using oska::MidiMap;
using namespace mouserig;
namespace rows = oska::glimmora::rows;

namespace
{
// An editor over a real processor whose map starts empty, shown on the screen so that
// real menus can hang from its components.
struct EditorRig
{
    EditorRig()
    {
        map().fromTree (juce::ValueTree ("MIDI_MAP"), false);
        map().defaultFile().deleteFile();
        editor = std::make_unique<OskaGlimmoraEditor> (*processor, oska::glimmora::LaunchOptions {});
        // The tick's hint on why nothing moves would speak over the status line read here.
        editor->stopTimer();
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
    }
    ~EditorRig()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        settle();
        editor = nullptr;
        map().defaultFile().deleteFile();
    }

    MidiMap& map() { return *processor->getMidiMap(); }

    // Lets the message thread finish what the menus posted.
    static void settle() { oska::testing::pumpUntil ([] { return false; }, 150); }

    // The one menu open now, or none.
    static juce::Component* shownMenu()
    {
        const auto menus = menurig::shownMenus();
        return menus.size() == 1 ? menus.front() : nullptr;
    }

    // The pop-up click on a component as the editor hears it, the component being the
    // one pressed.
    void press (juce::Component& pressed, juce::ModifierKeys mods)
    {
        editor->mouseDown (heardBy (*editor, eventOn (pressed, { 3.0f, 3.0f }, mods)));
    }

    std::unique_ptr<OskaGlimmoraProcessor> processor = makeProcessor (true);
    std::unique_ptr<OskaGlimmoraEditor> editor;
};

// Whether the menu hangs from the component: beside its left edge, just below or above it.
::testing::AssertionResult hangsFrom (const juce::Component& menu, const juce::Component& anchor)
{
    const auto m = menu.getScreenBounds(), a = anchor.getScreenBounds();
    if (std::abs (m.getX() - a.getX()) <= 8 && (std::abs (m.getY() - a.getBottom()) <= 8 || std::abs (m.getBottom() - a.getY()) <= 8))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the menu at " << m.toString() << " does not hang from " << a.toString();
}
}

// The status line keeps what was said last with the moment it was said; saying the same
// text again stamps it again.
TEST (EditorStatus, SayKeepsTheTextWithItsMoment)
{
    EditorRig rig;
    // Differences on the counter, which wraps: the stamp lies between before and after.
    const auto before = juce::Time::getMillisecondCounter();
    rig.editor->say ("MIDI  |  PORTS");
    const auto after = juce::Time::getMillisecondCounter();
    EXPECT_EQ (rig.editor->getSayText(), "MIDI  |  PORTS");
    EXPECT_LE (rig.editor->getSayTime() - before, after - before);

    juce::Thread::sleep (25);
    rig.editor->sayFunction() ("MIDI  |  PORTS");
    EXPECT_GE (rig.editor->getSayTime() - after, 20u);
    rig.editor->say ({});
    EXPECT_EQ (rig.editor->getSayText(), "");
}

// The MIDI key cancels an armed learn and opens nothing; the next click opens the links
// menu at the key; dismissing it changes nothing.
TEST (EditorMidiKey, CancelsLearnOrOpensTheLinksMenu)
{
    EditorRig rig;
    auto& key = rig.editor->getMidiKey();
    EXPECT_EQ (key.getIcon(), oska::glimmora::ui::IconKey::midi);
    EXPECT_TRUE (key.getTooltip().startsWith ("MIDI: what your controller is linked to."));
    EXPECT_TRUE (key.isShowing());

    rig.map().addLink (MidiMap::USER, MidiMap::CC, 1, 21, rows::glow, MidiMap::kLearnedWord);
    rig.map().armLearn (rows::stretch);
    key.onClick();
    EXPECT_FALSE (rig.map().isLearning());
    EXPECT_EQ (rig.editor->getSayText(), "MIDI LEARN  |  CANCELLED");
    EXPECT_EQ (rig.shownMenu(), nullptr);

    const auto map = rig.map().toTree();
    rig.processor->getMidiSettings().setReceiveChannel (5);
    key.onClick();
    auto* menu = rig.shownMenu();
    ASSERT_NE (menu, nullptr);
    EXPECT_TRUE (hangsFrom (*menu, key));

    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    rig.settle();
    EXPECT_EQ (rig.shownMenu(), nullptr);
    EXPECT_TRUE (rig.map().toTree().isEquivalentTo (map));
    EXPECT_EQ (rig.processor->getMidiSettings().receiveChannel(), 5);
    EXPECT_EQ (rig.editor->getSayText(), "MIDI LEARN  |  CANCELLED");

    // A chosen item's text goes to the status line; a dismissal leaves it.
    rig.editor->midiLinksChosen (1016);
    EXPECT_EQ (rig.editor->getSayText(), "MIDI  |  CHANNEL 16  |  PROGRAM CHANGE ON");
    rig.editor->midiLinksChosen (0);
    EXPECT_EQ (rig.editor->getSayText(), "MIDI  |  CHANNEL 16  |  PROGRAM CHANGE ON");
    rig.editor->midiLinksChosen (1);
    EXPECT_EQ (rig.editor->getSayText(), "MIDI LEARN  |  ALL LINKS FORGOTTEN  |  UNDO IS IN THIS MENU");
    EXPECT_TRUE (rig.map().getLinks().empty());

    // The application's way to the device settings is what PORTS opens.
    int opened = 0;
    rig.editor->setPortsOpener ([&] { ++opened; });
    rig.editor->midiLinksChosen (1041);
    EXPECT_EQ (opened, 1);
    EXPECT_EQ (rig.editor->getSayText(), "MIDI  |  PORTS");
}

// A pop-up click anywhere in the window finds the first "midiTarget" from the pressed
// component up and opens that target's menu hanging from what was pressed; a negative
// target, no target, or a plain click opens none.
TEST (EditorMidiMenu, PopupClickOpensTheMenuOfTheBoundAncestor)
{
    EditorRig rig;
    juce::Component bound, label, unbound, refused, inRefused;
    bound.getProperties().set ("midiTarget", rows::glow);
    refused.getProperties().set ("midiTarget", -1);
    bound.setBounds (100, 100, 120, 40);
    label.setBounds (10, 10, 60, 20);
    unbound.setBounds (300, 100, 60, 20);
    refused.setBounds (400, 100, 60, 40);
    inRefused.setBounds (5, 5, 20, 20);
    bound.addAndMakeVisible (label);
    refused.addAndMakeVisible (inRefused);
    for (auto* c : { &bound, &unbound, &refused })
        rig.editor->addAndMakeVisible (*c);

    EXPECT_EQ (OskaGlimmoraEditor::midiTargetOf (&label), rows::glow);
    EXPECT_EQ (OskaGlimmoraEditor::midiTargetOf (&inRefused), -1);
    EXPECT_EQ (OskaGlimmoraEditor::midiTargetOf (&unbound), -1);

    struct Case { juce::Component* pressed; juce::ModifierKeys mods; bool opens; const char* what; };
    const Case cases[] = {
        { &label, kRight, true, "right-click on the label inside a bound control" },
        { &label, kCtrlLeft, true, "ctrl-click on it" },
        { &bound, kRight, true, "right-click on the bound control" },
        { &label, kLeft, false, "a plain click" },
        { &inRefused, kRight, false, "inside a control whose target is negative" },
        { &unbound, kRight, false, "a component with no target above it" },
    };
    for (const auto& c : cases)
    {
        rig.press (*c.pressed, c.mods);
        auto* menu = rig.shownMenu();
        EXPECT_EQ (menu != nullptr, c.opens) << c.what;
        if (menu != nullptr)
        {
            EXPECT_TRUE (hangsFrom (*menu, *c.pressed)) << c.what;
        }
        juce::PopupMenu::dismissAllActiveMenus();
        rig.settle();
    }
    EXPECT_FALSE (rig.map().isLearning());
    EXPECT_EQ (rig.editor->getSayText(), "");
    for (auto* c : { &bound, &unbound, &refused })
        rig.editor->removeChildComponent (c);
}
