#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace oska::glimmora::actions
{
// The words dialog: the WORDS text to edit (420 x 180, Return a new line), KEEP
// (ctrl-Return), FORGET and CANCEL (Escape). Made on the desktop, not shown.
class WordsDialog : public juce::AlertWindow
{
public:
    WordsDialog (const juce::String& words, int remembered, juce::Component* over);
    ~WordsDialog() override;

    juce::TextEditor& getEditor() noexcept { return editor; }

private:
    juce::TextEditor editor;
};

// What a button of the dialog does: 1 KEEP the text, 2 FORGET the remembered words,
// 0 nothing. The status text, empty for nothing.
juce::String wordsChosen (EditorDoor& door, int result, const juce::String& text);

// Opens the dialog over the owner; the answer is carried out only while the owner is
// there, its status text handed to say.
void editWords (juce::Component& owner, EditorDoor& door, std::function<void (const juce::String&)> say);
}
