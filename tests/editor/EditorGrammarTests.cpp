// The editor's grammar on a real processor, with events made by hand on the main mouse
// source: presses that begin gestures and the names their releases give, the keys, ESC
// and file drops.

#include "EditorRig.h"
#include "common/ProcessorProbe.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/StepNames.h"

#include "common/MenuRig.h"
#include "common/MouseRig.h"
#include "oska/midimap/MidiMap.h"
#include "oska/pad/PadEngine.h"

#include <sys/stat.h>

using namespace mouserig;
namespace rows = oska::glimmora::rows;

namespace
{
// The event of a drag from one point of the component to another (a press when the two
// are equal), as the component receives it.
juce::MouseEvent dragOn (juce::Component& c, juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), to, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, from, now, 1, from != to);
}

juce::Slider& knobOf (OskaGlimmoraEditor& editor, int row)
{
    for (auto& [slider, r] : editor.getHeardSliders())
        if (r == row)
            return *slider;
    ADD_FAILURE() << "no knob on row " << row;
    return *editor.getHeardSliders().front().first;
}

// The newest step's label, as the HISTORY list shows it; empty for none.
juce::String newestStep (OskaGlimmoraProcessor& p)
{
    return p.getUndoManager().canUndo() ? oska::glimmora::stepLabel (p.getUndoManager().getUndoDescription())
                                        : juce::String();
}

// A knob turned with the mouse as the framework delivers it: the knob's own handlers
// first, then the editor's, which hears every child.
void turn (OskaGlimmoraEditor& editor, juce::Slider& knob, float up)
{
    const auto at = knob.getLocalBounds().getCentre().toFloat();
    const auto to = at.translated (0.0f, -up);
    knob.mouseDown (dragOn (knob, at, at, kLeft));
    editor.mouseDown (heardBy (editor, dragOn (knob, at, at, kLeft)));
    knob.mouseDrag (dragOn (knob, at, to, kLeft));
    knob.mouseUp (dragOn (knob, at, to, {}));
    editor.mouseUp (heardBy (editor, dragOn (knob, at, to, {})));
}

bool key (OskaGlimmoraEditor& editor, int code, int mods = 0)
{
    return editor.keyPressed (juce::KeyPress (code, juce::ModifierKeys (mods), 0));
}
}

// A knob dragged is one undo step named after what changed, with the knob's own texts;
// ctrl-Z takes it back, and ctrl-shift-Z and ctrl-Y do it again.
TEST (EditorGestures, AKnobDragIsOneNamedStepThatCtrlZTakesBack)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& glow = knobOf (*rig.editor, rows::glow);
    auto* parameter = p.getRowParameter (rows::glow);
    const float before = p.getRawValue (rows::glow);
    const int gestures = rig.editor->getGestureCount();

    turn (*rig.editor, glow, 60.0f);
    const float after = p.getRawValue (rows::glow);
    ASSERT_GT (after - before, 0.05f);
    EXPECT_EQ (rig.editor->getGestureCount(), gestures + 1);
    const auto text = [parameter] (float v) { return parameter->getText (parameter->convertTo0to1 (v), 24).trim(); };
    EXPECT_EQ (newestStep (p), "GLOW  " + text (before) + " > " + text (after));

    EXPECT_TRUE (key (*rig.editor, 'z', juce::ModifierKeys::ctrlModifier));
    EXPECT_NEAR (p.getRawValue (rows::glow), before, 1e-6f);
    EXPECT_TRUE (key (*rig.editor, 'Z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_NEAR (p.getRawValue (rows::glow), after, 1e-6f);
    EXPECT_TRUE (key (*rig.editor, 'z', juce::ModifierKeys::ctrlModifier));
    EXPECT_TRUE (key (*rig.editor, 'y', juce::ModifierKeys::ctrlModifier));
    EXPECT_NEAR (p.getRawValue (rows::glow), after, 1e-6f);

    // Held down, ctrl-Z takes back one step at each repeat, and then nothing.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (key (*rig.editor, 'z', juce::ModifierKeys::ctrlModifier));
    EXPECT_FALSE (p.getUndoManager().canUndo());
    EXPECT_NEAR (p.getRawValue (rows::glow), before, 1e-6f);

    // Keys that are none of these are passed on; ESC is always used.
    EXPECT_FALSE (key (*rig.editor, 'y', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_FALSE (key (*rig.editor, 'z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    EXPECT_TRUE (key (*rig.editor, juce::KeyPress::escapeKey));
}

// The release names a step that holds actions already; a step whose first action comes
// after the release is named 300 ms later, unless a new press began another gesture.
TEST (EditorGestures, TheSecondNamingAndWhatCancelsIt)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& content = rig.editor->getContent();
    const auto press = [&]
    {
        rig.editor->mouseDown (heardBy (*rig.editor, eventOn (content, { 5.0f, 890.0f }, kLeft)));
        rig.editor->mouseUp (heardBy (*rig.editor, eventOn (content, { 5.0f, 890.0f }, {})));
    };
    const auto moveLate = [&] (float value)
    {
        auto* parameter = p.getRowParameter (rows::burn);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    };

    probe (p).getUndoManager().clearUndoHistory();
    press();
    EXPECT_FALSE (p.getUndoManager().canUndo()) << "a press that changes nothing makes no step";
    moveLate (0.9f);
    EXPECT_TRUE (oska::testing::pumpUntil ([&] { return newestStep (p).startsWith ("BURN  "); }, 60000)) << newestStep (p);

    press();
    moveLate (0.2f);
    press();   // within 300 ms: the first gesture's second naming does not run
    EditorRig::settle (400);
    EXPECT_EQ (newestStep (p), "CHANGE") << "left unnamed";

    // The delayed naming after the editor closed, and a release without a press.
    press();
    moveLate (0.5f);
    rig.editor->mouseUp (heardBy (*rig.editor, eventOn (content, { 5.0f, 890.0f }, {})));
    rig.editor = nullptr;
    EditorRig::settle (400);
}

// A pop-up click on a knob (right button or ctrl) opens its MIDI menu and begins no
// gesture; below a negative "midiTarget" it begins one.
TEST (EditorGestures, PopupClicksOpenMenusOrBeginGestures)
{
    SKIP_WITHOUT_DISPLAY();
    EditorRig rig;
    rig.show();
    auto& glow = knobOf (*rig.editor, rows::glow);
    const int gestures = rig.editor->getGestureCount();
    for (auto mods : { kRight, kCtrlLeft })
    {
        rig.editor->mouseDown (heardBy (*rig.editor, eventOn (glow, { 3.0f, 3.0f }, mods)));
        EXPECT_EQ (menurig::shownMenus().size(), 1u);
        juce::PopupMenu::dismissAllActiveMenus();
        EditorRig::settle (150);
    }
    EXPECT_EQ (rig.editor->getGestureCount(), gestures);

    juce::Component refused;
    refused.getProperties().set ("midiTarget", -1);
    refused.setBounds (0, 0, 10, 10);
    glow.addAndMakeVisible (refused);
    rig.editor->mouseDown (heardBy (*rig.editor, eventOn (refused, { 3.0f, 3.0f }, kRight)));
    EXPECT_TRUE (menurig::shownMenus().empty());
    EXPECT_EQ (rig.editor->getGestureCount(), gestures + 1);
    glow.removeChildComponent (&refused);

    // On the bare page: inside a module's zone its menu, outside every zone a gesture.
    auto& content = rig.editor->getContent();
    const auto zones = rig.editor->moduleZones();
    ASSERT_FALSE (zones.empty());
    rig.editor->mouseDown (heardBy (*rig.editor, eventOn (content, zones.front().area.getCentre().toFloat(), kCtrlLeft)));
    EXPECT_EQ (menurig::shownMenus().size(), 1u);
    juce::PopupMenu::dismissAllActiveMenus();
    EditorRig::settle (150);
    EXPECT_EQ (rig.editor->getGestureCount(), gestures + 1);
    rig.editor->mouseDown (heardBy (*rig.editor, eventOn (content, { 2.0f, 898.0f }, kRight)));
    EXPECT_TRUE (menurig::shownMenus().empty());
    EXPECT_EQ (rig.editor->getGestureCount(), gestures + 2);
}

// ESC takes the nearest thing back, one at a time: MIDI learn before the help column,
// QUIETO let go as one step, the pad's DRIVE and HOLD; with nothing left it is still used.
TEST (EditorEscape, TakesTheNearestThingFirst)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& editor = *rig.editor;
    ASSERT_TRUE (editor.isHelpOpen());

    p.getMidiMap()->armLearn (rows::glow);
    setRow (p, rows::quieto, 1.0f);
    EXPECT_TRUE (key (editor, juce::KeyPress::escapeKey));
    EXPECT_FALSE (p.getMidiMap()->isLearning());
    EXPECT_EQ (editor.getSayText(), "MIDI LEARN  |  CANCELLED");
    EXPECT_TRUE (editor.isHelpOpen()) << "one thing per ESC";

    // Learn armed and the projector open: the first ESC only cancels learn. Then the
    // projector, RANDOM, RESET and HISTORY go one at a time, before the pad panel.
    if (! juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        editor.toggleProjector();
        p.getMidiMap()->armLearn (rows::glow);
        EXPECT_TRUE (key (editor, juce::KeyPress::escapeKey));
        EXPECT_FALSE (p.getMidiMap()->isLearning());
        EXPECT_NE (editor.getProjector(), nullptr);
        EXPECT_TRUE (key (editor, juce::KeyPress::escapeKey));
        EXPECT_EQ (editor.getProjector(), nullptr);
    }
    for (auto open : { &OskaGlimmoraEditor::toggleRandomDock, &OskaGlimmoraEditor::toggleResetPanel,
                       &OskaGlimmoraEditor::toggleHistory })
    {
        (editor.*open)();
        ASSERT_TRUE (editor.getRandomDock() != nullptr || editor.getResetDock() != nullptr
                     || editor.getHistoryPanel() != nullptr);
        EXPECT_TRUE (key (editor, juce::KeyPress::escapeKey));
        EditorRig::settle (50);
        EXPECT_TRUE (editor.getRandomDock() == nullptr && editor.getResetDock() == nullptr
                     && editor.getHistoryPanel() == nullptr);
        EXPECT_TRUE (editor.isHelpOpen());
    }

    // The pad panel goes before the help column, and the pad keeps moving.
    editor.toggleOskaPad();
    ASSERT_NE (editor.getPadPanel(), nullptr);
    EXPECT_TRUE (key (editor, juce::KeyPress::escapeKey));
    EXPECT_EQ (editor.getPadPanel(), nullptr);
    EXPECT_TRUE (editor.isHelpOpen());
    EXPECT_TRUE (p.getPadEngine()->isOn());

    EXPECT_TRUE (key (editor, juce::KeyPress::escapeKey));
    EXPECT_FALSE (editor.isHelpOpen());

    probe (p).getUndoManager().clearUndoHistory();
    EXPECT_TRUE (key (editor, juce::KeyPress::escapeKey));
    EXPECT_LT (p.getRawValue (rows::quieto), 0.5f);
    EXPECT_EQ (editor.getSayText(), "QUIETO  |  LET GO  |  THE PICTURE MOVES AGAIN");
    EXPECT_EQ (newestStep (p), "QUIETO  OFF");

    auto& pad = *p.getPadEngine();
    ASSERT_TRUE (pad.isOn());
    pad.setHold (true);
    EXPECT_TRUE (key (editor, juce::KeyPress::escapeKey));
    EXPECT_FALSE (pad.isHold());
    EXPECT_FALSE (pad.isDriveOn());
    EXPECT_EQ (editor.getSayText(), "WXYZ  |  DRIVE AND HOLD OFF");

    // The pad on with neither: nothing further, still used.
    editor.say ("KEPT");
    EXPECT_TRUE (key (editor, juce::KeyPress::escapeKey));
    EXPECT_EQ (editor.getSayText(), "KEPT");
    EXPECT_FALSE (key (editor, juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier));
}

// An open step-lock edit ends on ESC, keeping the knobs that moved as the step's locks.
TEST (EditorEscape, EndsALockEdit)
{
    EditorRig rig;
    auto& p = *rig.processor;
    p.beginLockEdit (4);
    setRow (p, rows::glow, 0.9f);
    setRow (p, rows::burn, 0.1f);
    rig.editor->escape();
    EXPECT_EQ (p.getLockEditStep(), -1);
    EXPECT_EQ (rig.editor->getSayText(), "STEP 5  |  " + juce::String (p.locksOn (4))
                                             + " LOCKS KEPT  |  THE KNOBS ARE BACK FOR THE OTHER STEPS");
    EXPECT_EQ (p.locksOn (4), 2);
}

// A folder of 100 pictures dropped adds 64 and says so; dropped again, the pool already
// holds them. Text files alone are no drop; a folder without pictures says so. A FIFO
// named like a video holds nothing up.
TEST (EditorDrops, AFolderOfPicturesGoesIntoThePool)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("drop", "");
    const auto pictures = folder.getChildFile ("pictures");
    const auto words = folder.getChildFile ("words");
    ASSERT_TRUE (pictures.createDirectory() && words.createDirectory());
    for (int i = 0; i < 100; ++i)
        pictures.getChildFile ("p" + juce::String (i).paddedLeft ('0', 3) + ".png").create();
    ASSERT_TRUE (words.getChildFile ("a.txt").replaceWithText ("x"));
    ASSERT_EQ (::mkfifo (pictures.getChildFile ("p000 fifo.mp4").getFullPathName().toRawUTF8(), 0600), 0);

    EXPECT_FALSE (editor.isInterestedInFileDrag ({ words.getChildFile ("a.txt").getFullPathName() }));
    EXPECT_TRUE (editor.isInterestedInFileDrag ({ words.getFullPathName() }));
    editor.fileDragEnter ({ pictures.getFullPathName() }, 10, 10);
    EXPECT_TRUE (editor.isDropHovering());
    editor.fileDragExit ({ pictures.getFullPathName() });
    EXPECT_FALSE (editor.isDropHovering());

    editor.filesDropped ({ words.getFullPathName() }, 10, 10);
    EXPECT_EQ (editor.getSayText(), "POOL  |  NO PICTURES OR VIDEOS THERE");
    EXPECT_EQ (rig.processor->poolSize(), 0);

    editor.fileDragEnter ({ pictures.getFullPathName() }, 10, 10);
    editor.filesDropped ({ pictures.getFullPathName() }, 10, 10);
    EXPECT_FALSE (editor.isDropHovering());
    EXPECT_EQ (editor.getSayText(), "POOL  |  + 64 FILES  |  READING ...  |  UNDO TAKES IT BACK");
    EXPECT_EQ (rig.processor->poolSize(), 64);
    EXPECT_EQ (newestStep (*rig.processor), "POOL  + 64 FILES");

    editor.filesDropped ({ pictures.getFullPathName() }, 10, 10);
    EXPECT_EQ (editor.getSayText(), "POOL  |  ALREADY IN THE POOL");
    editor.filesDropped ({ pictures.getChildFile ("p099.png").getFullPathName() }, 10, 10);
    EXPECT_EQ (editor.getSayText(), "POOL  |  FULL (64)");
    EXPECT_EQ (newestStep (*rig.processor), "POOL  + 64 FILES") << "nothing added is no step";

    EditorRig::settle (200);
    rig.editor = nullptr;
    rig.processor = nullptr;
    folder.deleteRecursively();
}

// Inside a plug-in host SPACE is the host's: the editor passes it on.
TEST (EditorKeys, SpaceIsTheHostsInsideAHost)
{
    EditorRig standalone;
    standalone.editor->say ("KEPT");
    EXPECT_TRUE (key (*standalone.editor, juce::KeyPress::spaceKey));
    EXPECT_NE (standalone.editor->getSayText(), "KEPT") << "START / PAUSE";
    EXPECT_FALSE (key (*standalone.editor, juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier));

    EditorRig host (false);
    EXPECT_FALSE (key (*host.editor, juce::KeyPress::spaceKey));
    EXPECT_FALSE (key (*host.editor, 'z', juce::ModifierKeys::altModifier));
}

// Drops that could hold the window up or break its texts: the whole disk, a folder whose
// link leads back into it, a name with a line break, a picture whose name is no UTF-8. The
// walk stays bounded, the pool takes at most 64 files and the status line one line.
TEST (EditorDrops, HostileDropsStayBounded)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("hostile", "");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.createSymbolicLink (folder.getChildFile ("back"), true));
    ASSERT_TRUE (folder.getChildFile ("two\nlines.png").create().wasOk());
    const std::string raw = folder.getFullPathName().toStdString() + "/bad\xff\xfe.png";
    if (auto* f = std::fopen (raw.c_str(), "w"))
        std::fclose (f);

    editor.filesDropped ({ folder.getFullPathName() }, 0, 0);
    EXPECT_EQ (editor.getSayText(), "POOL  |  + 2 FILES  |  READING ...  |  UNDO TAKES IT BACK");
    EXPECT_FALSE (newestStep (*rig.processor).containsAnyOf ("\r\n"));

    editor.filesDropped ({ "/" }, 0, 0);
    EXPECT_LE (rig.processor->poolSize(), 64);
    EXPECT_TRUE (editor.getSayText().startsWith ("POOL  |  ")) << editor.getSayText();
    EXPECT_FALSE (editor.getSayText().containsAnyOf ("\r\n"));

    EditorRig::settle (200);
    rig.editor = nullptr;
    rig.processor = nullptr;
    folder.deleteRecursively();
}
