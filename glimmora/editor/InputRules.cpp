/*
 * Holds the editor's input decisions: what a key press means, which open thing ESC ends first,
 * whether dragged paths are worth accepting, and the status texts that go with them. The key and
 * ESC functions only name an action through an enum; carrying it out is left to the caller.
 */
#include "glimmora/editor/InputRules.h"

#include "glimmora/media/Media.h"
#include "glimmora/state/DocumentEdits.h"

namespace oska::glimmora
{
namespace
{
// The keys that count for ESC and SPACE; the mouse buttons don't.
constexpr int kKeyModifiers = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                            | juce::ModifierKeys::altModifier | juce::ModifierKeys::commandModifier;

bool isLetter (const juce::KeyPress& key, char upper) noexcept
{
    const int code = key.getKeyCode();
    return code == upper || code == upper - 'A' + 'a';
}
}

KeyUse keyUse (const juce::KeyPress& key, bool standalone) noexcept
{
    const int flags = key.getModifiers().getRawFlags();
    // Mouse buttons are masked out here, but undo and redo compare the whole flag set: a held
    // button blocks those two and not ESC. The exact comparison also keeps Shift+Command+Z out of
    // undo, so it reaches redo.
    const bool bare = (flags & kKeyModifiers) == 0;
    const int command = juce::ModifierKeys::commandModifier;

    if (key.getKeyCode() == juce::KeyPress::escapeKey && bare)
        return KeyUse::escape;
    if (key.getKeyCode() == juce::KeyPress::spaceKey && bare && standalone)
        return KeyUse::startPause;
    if (isLetter (key, 'Z') && flags == command)
        return KeyUse::undo;
    if ((isLetter (key, 'Y') && flags == command)
        || (isLetter (key, 'Z') && flags == (command | juce::ModifierKeys::shiftModifier)))
        return KeyUse::redo;
    return KeyUse::none;
}

EscStep escStep (const EscOpen& open) noexcept
{
    // The order is the priority, and one call names one step. With credits and help both open the
    // answer is closeCredits, and closeHelp once the credits are gone.
    const std::pair<bool, EscStep> chain[] = {
        { open.learnArmed, EscStep::cancelLearn },
        { open.shoreEdit, EscStep::endShoreEdit },
        { open.lockEdit, EscStep::endLockEdit },
        { open.projector, EscStep::closeProjector },
        { open.randomDock, EscStep::closeRandomDock },
        { open.resetDock, EscStep::closeResetDock },
        { open.padPanel, EscStep::closePadPanel },
        { open.history, EscStep::closeHistory },
        { open.credits, EscStep::closeCredits },
        { open.help, EscStep::closeHelp },
        { open.recording, EscStep::stopFilm },
        { open.quieto, EscStep::letGo },
        { open.padDriven, EscStep::padOff },
    };
    for (const auto& [holds, step] : chain)
        if (holds)
            return step;
    return EscStep::nothing;
}

juce::String learnCancelledText()
{
    return "MIDI LEARN  |  CANCELLED";
}

juce::String shoreEditEndedText()
{
    return juce::String::fromUTF8 ("VAIV\xc3\x89N  |  THE SHORE KEEPS THE KNOBS YOU TURNED  |  THE KNOBS ARE BACK");
}

juce::String lockEditEndedText (int step, int locksKept)
{
    // step counts from 0 and is shown from 1, so 4 reads STEP 5.
    return "STEP " + juce::String (step + 1) + "  |  " + juce::String (locksKept)
         + " LOCKS KEPT  |  THE KNOBS ARE BACK FOR THE OTHER STEPS";
}

juce::String letGoText()
{
    return "QUIETO  |  LET GO  |  THE PICTURE MOVES AGAIN";
}

juce::String padOffText()
{
    return "WXYZ  |  DRIVE AND HOLD OFF";
}

bool wantsDrop (const juce::StringArray& paths)
{
    for (const auto& path : paths)
    {
        if (! juce::File::isAbsolutePath (path))
            continue;
        const juce::File file (path);
        // A folder is accepted without a look inside, so a drop can still yield nothing;
        // dropReport has a text for that.
        if (media::isPictureOrVideo (file) || file.isDirectory())
            return true;
    }
    return false;
}

juce::String dropReport (int yielded, int added, int alreadyThere)
{
    if (yielded <= 0)
        return "POOL  |  NO PICTURES OR VIDEOS THERE";
    // With 3 yielded and none added, 3 already there reads ALREADY IN THE POOL; with only 2 there,
    // one file found no place and the text is FULL.
    if (added <= 0)
        return alreadyThere >= yielded ? juce::String ("POOL  |  ALREADY IN THE POOL")
                                       : "POOL  |  FULL (" + juce::String (state::kMostPoolFiles) + ")";
    return "POOL  |  + " + juce::String (added) + (added == 1 ? " FILE" : " FILES")
         + "  |  READING ...  |  UNDO TAKES IT BACK";
}
}
