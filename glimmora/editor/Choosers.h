#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The dialogs the editor's actions ask the user through: SAVE's file, "+ ADD"'s pictures,
// videos and folders, and a yes / no question. Behind this seam so that tests answer
// them; the editor owns the one it uses, and with it whatever dialog is open, so no
// answer can arrive after the editor has gone. Message thread.
class Choosers
{
public:
    virtual ~Choosers() = default;

    // A file to save to; the default file when cancelled. The dialog warns before it
    // lets an existing file be chosen.
    virtual void chooseSaveFile (const juce::String& title, const juce::File& start, const juce::String& patterns,
                                 std::function<void (const juce::File&)> done) = 0;
    // Files and folders to open, several at once, in the order chosen; none when cancelled.
    virtual void chooseFilesAndFolders (const juce::String& title, const juce::File& start, const juce::String& patterns,
                                        std::function<void (const juce::StringArray&)> done) = 0;
    // A question with a yes and a no; true for yes.
    virtual void ask (const juce::String& title, const juce::String& question, const juce::String& yes,
                      std::function<void (bool)> done) = 0;
};

// The framework's dialogs: the desktop's own save chooser (zenity or kdialog where one
// is installed), the framework's browser for files and folders together (the desktop's
// choosers take one or the other), an alert window for questions.
std::unique_ptr<Choosers> makeDesktopChoosers();
