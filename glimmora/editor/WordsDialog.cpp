/*
 * Runs the dialog asynchronously: editWords fills it from the door, enters the modal state and
 * returns at once. The button's number later reaches the callback, which gives it and the text to
 * wordsChosen and passes a non-empty answer to say.
 */
#include "glimmora/editor/WordsDialog.h"

#include "glimmora/editor/ColourWords.h"

namespace oska::glimmora::actions
{
WordsDialog::WordsDialog (const juce::String& words, int remembered, juce::Component* over)
    : juce::AlertWindow ("WORDS", wordsMessage (remembered), juce::MessageBoxIconType::NoIcon, over)
{
    // The framework's own text boxes are one line high; the words want room.
    editor.setMultiLine (true, true);
    editor.setReturnKeyStartsNewLine (true);
    editor.setText (words, false);
    editor.setSize (420, 180);
    addCustomComponent (&editor);
    addButton ("KEEP", 1, juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0));
    addButton ("FORGET", 2);
    addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));
}

WordsDialog::~WordsDialog()
{
    // The text box is a member and dies before the base class, so the base must let go of it
    // first. Counting down keeps the indexes still to visit right after a removal.
    for (int i = getNumCustomComponents(); --i >= 0;)
        if (getCustomComponent (i) == &editor)
            removeCustomComponent (i);
}

juce::String wordsChosen (EditorDoor& door, int result, const juce::String& text)
{
    if (result == 1)
        return keepWords (door, text);
    if (result == 2)
        return forgetWords (door);
    return {};
}

void editWords (juce::Component& owner, EditorDoor& door, std::function<void (const juce::String&)> say)
{
    auto* dialog = new WordsDialog (door.words(), door.rememberedWords()->size(), &owner);
    juce::Component::SafePointer<juce::Component> alive (&owner);
    juce::Component::SafePointer<WordsDialog> window (dialog);
    // The last argument has the dialog deleted once it is dismissed, so nothing here deletes it.
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create ([alive, window, &door, say = std::move (say)] (int result)
                             {
                                 // door is captured by reference and must live as long as owner;
                                 // with either component gone, the answer is dropped.
                                 if (alive == nullptr || window == nullptr)
                                     return;
                                 const auto said = wordsChosen (door, result, window->getEditor().getText());
                                 if (said.isNotEmpty() && say)
                                     say (said);
                             }),
                             true);
    dialog->getEditor().grabKeyboardFocus();
}
}
