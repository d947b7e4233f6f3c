/*
 * Checks the words dialog from its layout down to the effect of its answers. The first half builds
 * the dialog and reads back its editor, size, buttons and shortcuts; the second half needs no
 * dialog and passes answer numbers straight to wordsChosen() with a FakeDoor, which records what
 * was asked of it.
 */
#include "glimmora/editor/ColourWords.h"
#include "glimmora/editor/WordsDialog.h"

#include "common/FakeDoor.h"

#include <gtest/gtest.h>

namespace actions = oska::glimmora::actions;

// The words dialog: room for the words, its three answers with their keys, and what each
// answer does.
TEST (WordsDialog, HoldsTheWordsWithRoomAndItsThreeAnswers)
{
    actions::WordsDialog dialog ("LUZ\nAGUA", 12, nullptr);
    EXPECT_EQ (dialog.getEditor().getText(), "LUZ\nAGUA");
    EXPECT_EQ (dialog.getEditor().getWidth(), 420);
    EXPECT_EQ (dialog.getEditor().getHeight(), 180);
    EXPECT_TRUE (dialog.getEditor().isMultiLine());
    EXPECT_TRUE (dialog.getEditor().getReturnKeyStartsNewLine());
    EXPECT_GE (dialog.getWidth(), 420);
    EXPECT_GE (dialog.getHeight(), 180);

    ASSERT_EQ (dialog.getNumButtons(), 3);
    juce::StringArray buttons;
    // The buttons are read in child order with their shortcuts spelled out, so one string
    // comparison pins order, labels and keys together.
    for (auto* c : dialog.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (c))
            buttons.add (b->getButtonText() + (b->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0)) ? " (ctrl-Return)" : "")
                         + (b->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)) ? " (Escape)" : ""));
    EXPECT_EQ (buttons.joinIntoString (", "), "KEEP (ctrl-Return), FORGET, CANCEL (Escape)");
    EXPECT_TRUE (actions::wordsMessage (12).endsWith ("on this computer (12 so far)."));

    if (const char* folder = std::getenv ("OSKA_LOOK_SNAPSHOTS"))
        juce::PNGImageFormat().writeImageToStream (dialog.createComponentSnapshot (dialog.getLocalBounds()),
                                                   *juce::File (folder).getChildFile ("words-dialog.png").createOutputStream());

    FakeDoor door;
    door.wordsText = "before";
    // Answer 0 is the way out without a change: no message, and the stored words stay.
    EXPECT_EQ (actions::wordsChosen (door, 0, "typed"), "");
    EXPECT_EQ (door.wordsText, "before");
    // The cut drops the last part of the message, so that part is left unpinned.
    EXPECT_EQ (actions::wordsChosen (door, 1, "typed").upToLastOccurrenceOf ("  |  ", false, false), "WORDS  |  KEPT");
    EXPECT_EQ (door.wordsText, "typed");
    EXPECT_EQ (actions::wordsChosen (door, 2, "ignored"), "WORDS  |  FORGOTTEN: DESCIFRE REMEMBERS NOTHING YOU TYPED");
    EXPECT_EQ (door.asked.joinIntoString (","), "forgetWords");
    // FORGET clears what is remembered and ignores the text passed with it; the words kept by
    // answer 1 stay.
    EXPECT_EQ (door.wordsText, "typed");
}
