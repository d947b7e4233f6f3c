/*
 * Shows the editor's dialogs without blocking and hands each answer to the caller's function
 * later, from the message loop. The object holds the file chooser and a weak pointer to the open
 * question. Since an answer may come after the object has gone, every callback carries a shared
 * flag and looks at it before it calls the asker.
 */
#include "glimmora/editor/Choosers.h"

namespace
{
class DesktopChoosers final : public Choosers
{
public:
    ~DesktopChoosers() override
    {
        // Nothing answered after this reaches whoever asked: they are going too.
        *alive = false;
        // Leaving the modal state runs the question's callback afterwards, which finds the flag
        // already false; hence the flag is cleared first.
        if (question != nullptr)
            question->exitModalState (0);
    }

    void chooseSaveFile (const juce::String& title, const juce::File& start, const juce::String& patterns,
                         std::function<void (const juce::File&)> done) override
    {
        // The chooser has to live as long as its dialog is open, so it is a member and not a
        // local. The last argument asks for the desktop's own dialog.
        chooser = std::make_unique<juce::FileChooser> (title, start, patterns, true);
        chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [alive = alive, done = std::move (done)] (const juce::FileChooser& c)
                              {
                                  if (*alive)
                                      done (c.getResult());
                              });
    }

    void chooseFilesAndFolders (const juce::String& title, const juce::File& start, const juce::String& patterns,
                                std::function<void (const juce::StringArray&)> done) override
    {
        chooser = std::make_unique<juce::FileChooser> (title, start, patterns, false);
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::canSelectDirectories
                                  | juce::FileBrowserComponent::canSelectMultipleItems,
                              [alive = alive, done = std::move (done)] (const juce::FileChooser& c)
                              {
                                  if (! *alive)
                                      return;
                                  juce::StringArray paths;
                                  for (const auto& f : c.getResults())
                                      paths.add (f.getFullPathName());
                                  done (paths);
                              });
    }

    void ask (const juce::String& title, const juce::String& text, const juce::String& yes,
              std::function<void (bool)> done) override
    {
        // A question still open is dismissed with 0, so its asker is answered no before the new
        // one takes its place.
        if (question != nullptr)
            question->exitModalState (0);
        question = new juce::AlertWindow (title, text, juce::MessageBoxIconType::NoIcon);
        question->addButton (yes, 1, juce::KeyPress (juce::KeyPress::returnKey));
        question->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        // The final true has the window delete itself once it is dismissed.
        question->enterModalState (true,
                                   juce::ModalCallbackFunction::create ([alive = alive, done = std::move (done)] (int result)
                                   {
                                       if (*alive)
                                           done (result == 1);
                                   }),
                                   true);
    }

private:
    // Callbacks copy this pointer and not `this`, so the flag can still be read after the
    // destructor.
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    std::unique_ptr<juce::FileChooser> chooser;
    // Turns null by itself when the window is deleted, so a question answered long ago is not
    // touched again.
    juce::Component::SafePointer<juce::AlertWindow> question;
};
}

std::unique_ptr<Choosers> makeDesktopChoosers() { return std::make_unique<DesktopChoosers>(); }
