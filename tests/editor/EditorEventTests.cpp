// Clicks on a real editor as the framework delivers them: the tabs, HELP, UNDO with
// nothing to undo and the name spot over the wordmark.

#include "EditorRig.h"

#include "oska/padpanel/PadPanel.h"
#include "ui/RepaintCounter.h"

namespace
{
juce::MouseEvent eventOn (juce::Component& c, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto at = c.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, at, now, 1, false);
}

// A plain click: press and release inside the component.
void click (juce::Component& c)
{
    c.mouseDown (eventOn (c));
    c.mouseUp (eventOn (c, juce::ModifierKeys()));
}
}

// A tab shows its page and stores it; the next editor opens on it.
TEST (EditorEvents, ATabShowsItsPageAndStoresIt)
{
    {
        EditorRig rig;
        auto& editor = *rig.editor;
        EXPECT_EQ (editor.getPage(), 0);
        click (editor.getTab (6));
        EXPECT_EQ (editor.getPage(), 6);
        EXPECT_TRUE (editor.getTab (6).getToggleState());
        EXPECT_FALSE (editor.getTab (0).getToggleState());
        EXPECT_EQ (oska::glimmora::EditorSettings().page(), 6);
        // The layout shows pages without storing them.
        editor.showPage (2, false);
        EXPECT_EQ (oska::glimmora::EditorSettings().page(), 6);
    }
    EditorRig again (true, false);
    EXPECT_EQ (again.editor->getPage(), 6);
    EXPECT_TRUE (again.editor->getTab (6).getToggleState());
}

// HELP closes the column: the window goes from 1490 to 1240 wide at the same scale, the
// choice is stored and said, and tooltips pop up again; again, and it opens, and the
// tooltips are held. The column's own close key does nothing while the
// column is closed.
TEST (EditorEvents, HelpOpensAndClosesTheColumn)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    ASSERT_TRUE (editor.isHelpOpen());
    ASSERT_EQ (editor.getWidth(), 1490) << "a display of at least 1506 x 964 is needed";
    EXPECT_EQ (editor.getHeight(), 900);
    EXPECT_TRUE (editor.getHelpPanel().isVisible());
    EXPECT_TRUE (editor.getHelpKey().getToggleState());
    EXPECT_TRUE (editor.getTooltips().isHeld());

    click (editor.getHelpKey());
    EXPECT_FALSE (editor.isHelpOpen());
    EXPECT_FALSE (editor.getTooltips().isHeld());
    EXPECT_EQ (editor.getWidth(), 1240);
    EXPECT_EQ (editor.getHeight(), 900);
    EXPECT_FALSE (editor.getHelpPanel().isVisible());
    EXPECT_FALSE (editor.getHelpKey().getToggleState());
    EXPECT_FALSE (oska::glimmora::EditorSettings().help());
    EXPECT_EQ (editor.getSayText(), "HELP  |  CLOSED  |  THE SIDE-PANEL KEY IN THE HEADER OPENS IT");
    EXPECT_EQ (editor.getContent().getTransform().mat00, 1.0f);

    editor.getHelpPanel().onClose();
    EXPECT_FALSE (editor.isHelpOpen());
    EXPECT_EQ (editor.getWidth(), 1240);

    click (editor.getHelpKey());
    EXPECT_TRUE (editor.isHelpOpen());
    EXPECT_EQ (editor.getWidth(), 1490);
    EXPECT_TRUE (oska::glimmora::EditorSettings().help());
    EXPECT_TRUE (editor.getTooltips().isHeld());
    EXPECT_EQ (editor.getSayText(), "HELP  |  MOVE OVER ANYTHING: IT SAYS WHAT IT DOES  |  NOTHING POPS UP");
}

// UNDO and REDO with nothing to take back change nothing and still repaint the VAIVÉN
// strip, whose shores a step may have changed.
TEST (EditorEvents, UndoWithNoHistoryRepaintsTheStrip)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    editor.showPage (3, false);
    probe (*rig.processor).getUndoManager().clearUndoHistory();
    const auto before = rig.processor->knobs();
    auto& counter = RepaintCounter::on (editor.getVaivenStrip());
    click (editor.getUndoKey());
    EXPECT_GE (counter.take(), 1);
    click (editor.getRedoKey());
    EXPECT_GE (counter.take(), 1);
    EXPECT_EQ (rig.processor->knobs(), before);
}

// The name spot closes the side panel that is open and shows the credits over the whole page.
TEST (EditorEvents, TheNameSpotShowsTheCredits)
{
    EditorRig rig;
    // The credits take the keyboard, which only a window on the screen can give.
    rig.show();
    auto& editor = *rig.editor;
    auto& credits = editor.getThanksPage();
    EXPECT_EQ (credits.getParentComponent(), nullptr);
    click (editor.getPadKey());
    ASSERT_NE (editor.getPadPanel(), nullptr);
    EXPECT_EQ (editor.getPadPanel()->getBounds(), juce::Rectangle<int> (270, 576, 700, 300));
    click (editor.getNameSpot());
    EXPECT_EQ (editor.getPadPanel(), nullptr);
    EXPECT_FALSE (editor.getPadKey().getToggleState());
    EXPECT_EQ (credits.getParentComponent(), &editor.getContent());
    EXPECT_TRUE (credits.isVisible());
    EXPECT_EQ (credits.getBounds(), editor.getContent().getLocalBounds());

    // A right-click opens no credits.
    credits.setVisible (false);
    auto& spot = editor.getNameSpot();
    spot.mouseUp (eventOn (spot, juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (credits.isVisible());
}

// Dragged pictures, videos and folders are taken, text files are not; a drop goes into
// the pool as one step and says what it gave; a folder with nothing to show says so.
TEST (EditorEvents, DroppedFilesJoinThePool)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("drops");
    folder.deleteRecursively();
    folder.getChildFile ("empty").createDirectory();
    const auto picture = folder.getChildFile ("one.PNG");
    const auto text = folder.getChildFile ("notes.txt");
    ASSERT_TRUE (picture.replaceWithText ("not really a picture") && text.replaceWithText ("words"));

    EXPECT_FALSE (editor.isInterestedInFileDrag ({ text.getFullPathName() }));
    EXPECT_TRUE (editor.isInterestedInFileDrag ({ text.getFullPathName(), picture.getFullPathName() }));
    EXPECT_TRUE (editor.isInterestedInFileDrag ({ folder.getChildFile ("empty").getFullPathName() }));

    editor.fileDragEnter ({ picture.getFullPathName() }, 10, 10);
    editor.filesDropped ({ folder.getChildFile ("empty").getFullPathName() }, 10, 10);
    EXPECT_EQ (editor.getSayText(), "POOL  |  NO PICTURES OR VIDEOS THERE");
    EXPECT_EQ (rig.processor->getPoolFiles().size(), 0);

    editor.filesDropped ({ picture.getFullPathName() }, 10, 10);
    EXPECT_EQ (editor.getSayText(), "POOL  |  + 1 FILE  |  READING ...  |  UNDO TAKES IT BACK");
    ASSERT_EQ (rig.processor->getPoolFiles().size(), 1);
    EXPECT_EQ (rig.processor->getPoolFiles()[0], picture);
    // The same file again: the pool holds it once, and the drop says so without an UNDO.
    editor.filesDropped ({ picture.getFullPathName() }, 10, 10);
    EXPECT_EQ (editor.getSayText(), "POOL  |  ALREADY IN THE POOL");
    EXPECT_EQ (rig.processor->getPoolFiles().size(), 1);
    folder.deleteRecursively();
}

// A change of skin builds an open pad panel again in the new colours, leaves a closed one
// closed, and is kept for the next editor.
TEST (EditorEvents, ASkinChangeRebuildsAnOpenPadPanel)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    editor.applySkin (oska::glimmora::Skin::nocturno);
    EXPECT_EQ (editor.getPadPanel(), nullptr);
    EXPECT_EQ (oska::glimmora::EditorSettings().skin(), oska::glimmora::Skin::nocturno);

    click (editor.getPadKey());
    auto* before = editor.getPadPanel();
    ASSERT_NE (before, nullptr);
    editor.applySkin (oska::glimmora::Skin::oska);
    ASSERT_NE (editor.getPadPanel(), nullptr);
    EXPECT_EQ (editor.getPadPanel()->getStyle().window, oska::glimmora::getPalette (oska::glimmora::Skin::oska).window);
    EXPECT_TRUE (editor.getPadKey().getToggleState());
    EXPECT_EQ (oska::glimmora::EditorSettings().skin(), oska::glimmora::Skin::oska);
}
