// The editor's side of the door: the readout the tick takes and the few edits that
// only the door needs. Everything here runs on the message thread.

#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include "glimmora/state/StepNames.h"

using namespace oska::glimmora;

void OskaGlimmoraProcessor::readout (EditorReadout& out) const
{
    copyFrame (out.frame);

    out.playing = playing.load (std::memory_order_relaxed);
    out.heardSomething = somethingHeard.load (std::memory_order_relaxed);
    out.heardFresh = heardValues.isFresh (juce::Time::getMillisecondCounter());
    out.paused = engine.paused.load();
    out.clockTempo = clockTempo.load (std::memory_order_relaxed);

    out.lockEditStep = getLockEditStep();
    out.shoreEditPlace = getShoreEditPlace();
    out.held = held;

    out.undoLabel = undoManager.canUndo() ? stepLabel (undoManager.getUndoDescription()).toUpperCase()
                                          : juce::String();
    out.redoLabel = undoManager.canRedo() ? stepLabel (undoManager.getRedoDescription()).toUpperCase()
                                          : juce::String();

    out.poolChanges = poolChanges;
    out.padChanges = padEngine != nullptr ? (std::uint32_t) padEngine->getChangeCount() : 0u;
    out.mapChanges = midiMap != nullptr ? midiMap->getChangeCount() : 0u;
    out.shoreChanges = shoreChanges;
    out.lockChanges = locks.changeCount();
    out.stateChanges = stateChanges.load();

    out.recording = recorder.isRecording();
    out.filmSeconds = out.recording ? recorder.seconds() : 0.0;
    out.hearing = systemTap.isRunning();
    out.hearPeak = systemTap.getPeak();
    out.hearLost = out.hearing ? juce::String() : systemTap.lostReason();
    out.hearApp = out.hearing ? systemTap.getApp() : juce::String();

    out.learnTarget = midiMap != nullptr ? midiMap->getLearnTarget() : -1;
    out.rollRequested = rollRequest;
    out.originalHeld = randomMemory.preRoll.has_value();
    out.originalShowing = randomMemory.showingPreRoll;

    for (int k = 0; k < 3; ++k)
        out.lfo[k] = lfos.valueOf (k);
    out.ferry = vaiven.appliedRoutePosition();
    out.padX = vaiven.appliedPadX();
    out.padY = vaiven.appliedPadY();
}

void OskaGlimmoraProcessor::beginStep (const juce::String& label)
{
    // Moves of MIDI or the pad that have not reached the parameter tree yet get their
    // own step first, so they never join this one.
    moveSteps->settle();
    undoManager.beginNewTransaction (label.isEmpty() ? juce::String() : stepName (label));
}

bool OskaGlimmoraProcessor::nameOpenStep (const juce::String& label)
{
    flushParameters();
    if (undoManager.getNumActionsInCurrentTransaction() <= 0 || undoManager.getCurrentTransactionName().isNotEmpty())
        return false;
    undoManager.setCurrentTransactionName (stepName (label));
    return true;
}

bool OskaGlimmoraProcessor::undo (juce::String& label)
{
    // What an open edit holds becomes its step first, as ESC would leave it.
    endEdits();
    flushParameters();
    if (! undoManager.canUndo())
        return false;
    label = stepLabel (undoManager.getUndoDescription()).toUpperCase();
    return undoManager.undo();
}

bool OskaGlimmoraProcessor::redo (juce::String& label)
{
    endEdits();
    flushParameters();
    if (! undoManager.canRedo())
        return false;
    label = stepLabel (undoManager.getRedoDescription()).toUpperCase();
    return undoManager.redo();
}

bool OskaGlimmoraProcessor::startFilm (const juce::File& file, juce::String& why)
{
    return recorder.start (file, getSampleRate(), why);
}
