// The editor's grammar of presses and keys: a pop-up click opens the menu of what lies
// under the mouse, any other press begins a gesture that its release names; ESC takes
// the nearest thing back, ctrl-Z and its partners undo and redo.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/editor/InputRules.h"
#include "oska/midimap/MidiMap.h"
#include "oska/pad/PadEngine.h"

namespace rows = oska::glimmora::rows;

namespace
{
// The second naming of a gesture, for a step whose first action was filed after the release.
constexpr int kSecondNamingMs = 300;
}

void OskaGlimmoraEditor::mouseDown (const juce::MouseEvent& e)
{
    // A press on the editor itself arrives twice (as its own and as its children's
    // listener); nothing on the bare window around the page moves a value.
    auto* pressed = e.originalComponent;
    if (pressed == nullptr || pressed == this)
        return;

    if (oska::glimmora::ui::isPopupClick (e.mods))
    {
        if (openKeyMenu (pressed))
            return;
        // The menu hangs from what was pressed, not from the ancestor that holds the target.
        const int target = midiTargetOf (pressed);
        if (target >= 0)
        {
            oska::glimmora::ui::showMidiMenu (processor, target, pressed, sayFunction());
            return;
        }
        if (pressed == &content && openZoneMenu (e.getEventRelativeTo (&content).getPosition()))
            return;
    }
    beginGesture();
}

void OskaGlimmoraEditor::mouseUp (const juce::MouseEvent& e)
{
    if (e.originalComponent == this)
        return;

    nameGesture();
    juce::Timer::callAfterDelay (kSecondNamingMs, [editor = juce::Component::SafePointer<OskaGlimmoraEditor> (this),
                                                   count = gestureCount]
    {
        if (editor != nullptr && editor->gestureCount == count)
            editor->nameGesture();
    });
}

bool OskaGlimmoraEditor::keyPressed (const juce::KeyPress& key)
{
    switch (oska::glimmora::keyUse (key, processor.isStandalone()))
    {
        case oska::glimmora::KeyUse::escape:
            escape();
            return true;
        case oska::glimmora::KeyUse::undo:
            undoStep();
            return true;
        case oska::glimmora::KeyUse::redo:
            redoStep();
            return true;
        case oska::glimmora::KeyUse::startPause:
            togglePlay();
            return true;
        case oska::glimmora::KeyUse::none:
            break;
    }
    return false;
}

void OskaGlimmoraEditor::undoStep()
{
    processor.undo();
    repaintAfterStep();
}

void OskaGlimmoraEditor::redoStep()
{
    processor.redo();
    repaintAfterStep();
}

void OskaGlimmoraEditor::escape()
{
    using oska::glimmora::EscStep;
    auto* map = processor.getMidiMap();
    auto* pad = processor.getPadEngine();

    oska::glimmora::EscOpen open;
    open.learnArmed = map != nullptr && map->isLearning();
    open.shoreEdit = processor.getShoreEditPlace() >= 0;
    open.padPanel = padPanel != nullptr;
    open.projector = projector != nullptr;
    open.randomDock = randomDock != nullptr;
    open.resetDock = resetDock != nullptr;
    open.history = historyPanel != nullptr;
    open.recording = processor.isRecording();
    open.lockEdit = processor.getLockEditStep() >= 0;
    open.credits = thanksPage.isVisible() && thanksPage.getParentComponent() != nullptr;
    open.help = helpOpen;
    open.quieto = processor.getRawValue (rows::quieto) > 0.5f;
    open.padDriven = pad != nullptr && pad->isOn() && (pad->isDriveOn() || pad->isHold());

    switch (oska::glimmora::escStep (open))
    {
        case EscStep::cancelLearn:
            map->cancelLearn();
            say (oska::glimmora::learnCancelledText());
            break;
        case EscStep::endShoreEdit:
            processor.endShoreEdit();
            say (oska::glimmora::shoreEditEndedText());
            repaint();
            break;
        case EscStep::endLockEdit:
        {
            const int step = processor.getLockEditStep();
            processor.endLockEdit();
            say (oska::glimmora::lockEditEndedText (step, processor.locksOn (step)));
            repaint();
            break;
        }
        case EscStep::closeCredits:
            if (thanksPage.onClose)
                thanksPage.onClose();
            grabKeyboardFocus();
            break;
        case EscStep::closePadPanel:
            toggleOskaPad();
            break;
        case EscStep::closeHelp:
            toggleHelp();
            break;
        case EscStep::letGo:
            processor.toggleFreeze();
            say (oska::glimmora::letGoText());
            break;
        case EscStep::padOff:
            pad->setDrive (false);
            pad->setHold (false);
            say (oska::glimmora::padOffText());
            break;
        case EscStep::closeProjector:
            toggleProjector();
            break;
        case EscStep::closeRandomDock:
            toggleRandomDock();
            break;
        case EscStep::closeResetDock:
            toggleResetPanel();
            break;
        case EscStep::closeHistory:
            toggleHistory();
            break;
        case EscStep::stopFilm:
            toggleRec();
            break;
        case EscStep::nothing:
            break;
    }
}
