#pragma once

#include "glimmora/door/EditorReadout.h"
#include "glimmora/door/MidiSettings.h"
#include "glimmora/door/ScreenSource.h"
#include "glimmora/door/SyncSettings.h"
#include "glimmora/media/Pool.h"
#include "glimmora/media/SystemTap.h"
#include "glimmora/state/FactoryPresets.h"
#include "glimmora/state/Held.h"
#include "glimmora/state/LockTable.h"
#include "glimmora/state/RandomRoll.h"
#include "glimmora/state/Shore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>
#include <vector>

namespace oska
{
class MidiMap;
namespace pad
{
class Engine;
}
}

namespace oska::glimmora
{
// What the processor tells whoever listens on the message thread: a status-line text,
// a change of the pool, a saved state that replaced everything.
class DoorListener
{
public:
    virtual ~DoorListener() = default;
    virtual void doorSays (const juce::String& text) { juce::ignoreUnused (text); }
    virtual void poolChanged() {}
    virtual void stateReplaced() {}
};

// The editor's one way to the processor, beside the picture's ScreenSource and in its
// spirit: the editor, its widgets and panels see the processor only through this door.
// It offers a readout taken once per tick, the reads a widget needs, and the edits
// the user can make, each of which opens its own named undo step (or joins the one
// the caller opened, where it says so). Nothing here lets a caller skip what an edit
// does: the parts behind the edits (the engine, the shores, the lock table, the
// undo manager's undo and redo) stay inside the processor.
//
// Every call runs on the message thread unless it says otherwise.
class EditorDoor
{
public:
    using ValueSet = oska::glimmora::ValueSet;
    using Held = oska::glimmora::Held;
    using ShoreSet = oska::glimmora::ShoreSet;

    virtual ~EditorDoor() = default;

    //==============================================================================
    // The framework's side: the processor the editor window is built on, the picture
    // source its views draw from, whether it runs as the standalone application.
    virtual juce::AudioProcessor& getAudioProcessor() noexcept = 0;
    virtual ScreenSource& getPictureSource() noexcept = 0;
    virtual bool isStandalone() const noexcept = 0;

    // Listeners hear status texts, pool changes and restored states; added and
    // removed on the message thread.
    void addListener (DoorListener* listener);
    void removeListener (DoorListener* listener);

    //==============================================================================
    // Reading.

    // Everything the tick follows, in one go.
    virtual void readout (EditorReadout& out) const = 0;

    // A catalogue row's value as the sound last moved it (raw while no block ended in
    // the last 400 ms), and its raw value in the row's own units.
    virtual float heard (int row) const noexcept = 0;
    virtual float getRawValue (int row) const noexcept = 0;
    // The host parameter of a catalogue row 0..316; null for any other number (the pad
    // axes are the pad engine's).
    virtual juce::RangedAudioParameter* getRowParameter (int row) const noexcept = 0;
    // The parameter state the editor's attachments bind to.
    virtual juce::AudioProcessorValueTreeState& getParameterState() noexcept = 0;
    // Every row's current value in its own units.
    virtual ValueSet knobs() const = 0;
    // Files the parameter changes the framework still holds into the open step, so a
    // step begun or named now holds exactly what was moved before it.
    virtual void flushParameters() = 0;
    // The label of a step that moved the knobs from one set of values to another, with
    // each parameter's own texts: "STRETCH  0.10 > 0.50" for one row, "STRETCH + 2 MORE"
    // for three, "CHANGE" for none.
    juce::String changeLabel (const ValueSet& before, const ValueSet& after) const;

    virtual const Held& getHeld() const noexcept = 0;
    virtual int getLockEditStep() const noexcept = 0;
    virtual int getShoreEditPlace() const noexcept = 0;
    virtual int locksOn (int step) const = 0;
    virtual ShoreSet copyShores() const = 0;
    virtual const state::RandomMemory& getRandomMemory() const noexcept = 0;

    // The pool, read under its lock.
    virtual int poolSize() const noexcept = 0;
    virtual Pool::Slot getPoolSlot (int slot) const = 0;
    virtual juce::Array<juce::File> getPoolFiles() const = 0;
    virtual juce::String poolSlotName (int slot) const = 0;

    virtual juce::String words() const = 0;
    virtual ScreenSource::WordList rememberedWords() const = 0;

    // The name of a MIDI target for menus and the status line.
    virtual juce::String describeMidiTarget (int target) const = 0;

    //==============================================================================
    // The undo history.

    // The history as the HISTORY list reads it (names, counts, the open step).
    virtual const juce::UndoManager& getUndoManager() const noexcept = 0;
    // Opens a new step named by the label (the undo-step name is made here), after
    // filing what the parameters still hold; an empty label opens an unnamed step.
    virtual void beginStep (const juce::String& label) = 0;
    // Names the open step when it has actions and no name yet; false otherwise.
    virtual bool nameOpenStep (const juce::String& label) = 0;
    // Takes back, or does again, the newest step; an open lock or BY HAND edit is
    // ended first. label receives the step's name as the user reads it. False when
    // there was nothing to take back or do again.
    virtual bool undo (juce::String& label) = 0;
    virtual bool redo (juce::String& label) = 0;
    bool undo() { juce::String label; return undo (label); }
    bool redo() { juce::String label; return redo (label); }

    //==============================================================================
    // Presets and values.
    virtual void loadFactoryPreset (int index) = 0;
    virtual void keepPerformer (ValueSet& values, bool keepGenerator) const = 0;
    // Moves every row that differs by more than 1e-6, each inside its own gesture, in
    // the open step.
    virtual void applyValues (const ValueSet& values) = 0;
    // Files the change of the held preset from before to the current one in the open step.
    virtual void addHeldStep (const Held& before) = 0;
    virtual void setHeld (const Held& held) = 0;
    virtual void toggleFreeze() = 0;
    // The parameter tree with presetName, factory, version and LOCKS, as user preset
    // files hold it.
    virtual juce::ValueTree makeStateTree() = 0;

    // RANDOM and RESET.
    virtual void roll (const juce::StringArray& ids, float amount) = 0;
    virtual state::RandomMemory& getRandomMemory() noexcept = 0;
    virtual bool applyReset (const juce::StringArray& ids) = 0;
    virtual juce::String resetFromDock (const juce::StringArray& ids) = 0;
    virtual bool takeRollRequest() noexcept = 0;

    // Step locks.
    virtual void beginLockEdit (int step) = 0;
    virtual void endLockEdit() = 0;
    virtual void clearLocks (int step) = 0;
    virtual void swapLocks (const LockTable& table) = 0;
    virtual LockTable copyLocks() const = 0;

    // Shores.
    virtual void changeShores (const ShoreSet& set, const juce::String& name, bool newTransaction) = 0;
    virtual void takeShoreFromKnobs (int place) = 0;
    virtual void takeShoreFromFactory (int place, int index) = 0;
    virtual bool takeShoreFromFile (int place, const juce::File& file) = 0;
    virtual juce::String beginShoreEdit (int place) = 0;
    virtual void endShoreEdit() = 0;

    // The pool and the words.
    virtual void swapPool (const juce::Array<juce::File>& files) = 0;
    virtual int addMedia (const juce::Array<juce::File>& files) = 0;
    virtual bool moveMedia (int from, int to) = 0;
    // Asks the audio thread to cut to a pool clip at its next sub-block.
    virtual void requestCut (int clip) noexcept = 0;
    virtual void setWords (const juce::String& text) = 0;

    //==============================================================================
    // The user's own files, as the header's keys and the words dialog keep them.

    // Loads a user preset file as one undo step (its values with the performer's rows,
    // SOURCE and GENERATOR kept, its locks, its name held); false, changing nothing,
    // when the file is no user preset.
    virtual bool loadUserPreset (const juce::File& file) = 0;
    // Writes the state as a user preset file under the name the file gives. False with
    // the reason ("CAN'T WRITE /path/Mine.glimmora: THE DISK IS FULL") when it was not
    // written; the held preset is then what it was before.
    virtual bool saveUserPreset (const juce::File& file, juce::String& why) = 0;
    // setWords, saying whether the words file took the remembered words: false with the
    // reason when it could not be written (the words are set all the same).
    virtual bool keepWords (const juce::String& text, juce::String& why) = 0;
    // Forgets every remembered word, in memory and in the words file, which is deleted
    // or, where it can't be, written empty. False with the reason when the file still
    // holds words.
    virtual bool forgetWords (juce::String& why) = 0;

    //==============================================================================
    // Time, sound and films.
    virtual const SyncSettings& getSync() const noexcept = 0;
    virtual void setSyncMode (int mode) = 0;
    virtual void setNudge (int milliseconds) = 0;
    virtual void setStart (int start) = 0;
    virtual void setPaused (bool shouldPause) noexcept = 0;
    virtual void returnToBarOne() noexcept = 0;

    virtual bool startFilm (const juce::File& file, juce::String& why) = 0;
    virtual void stopFilm (std::function<void (bool, juce::File)> done) = 0;
    // Whether a film is being recorded, and how long it runs (0 while none does); the
    // tempo of the MIDI clock (0 without one). Read without waiting.
    virtual bool isRecording() const noexcept = 0;
    virtual double getFilmSeconds() const noexcept = 0;
    virtual float getClockTempo() const noexcept = 0;

    virtual bool hearAvailable() const = 0;
    virtual std::vector<SystemTap::App> audibleApps() = 0;
    virtual bool startHear (const juce::String& app, juce::String& why) = 0;
    virtual void stopHear() = 0;

    //==============================================================================
    // The family's parts, each with its own named edits: the MIDI map with its learn,
    // links and controller maps, the MIDI settings, the XY pad. Neither is ever null
    // while the processor lives.
    virtual oska::MidiMap* getMidiMap() noexcept = 0;
    virtual MidiSettings& getMidiSettings() noexcept = 0;
    virtual oska::pad::Engine* getPadEngine() noexcept = 0;

    //==============================================================================
    // Where the user's files live; tables of rows.

    // Music / "Ombrel Works" / "OSKA GLIMMORA" / "Presets" (not made here); the pad
    // templates live in its parent.
    static juce::File getUserPresetFolder();
    // Library / "OMBREL WORKS" / "OSKA GLIMMORA words.txt".
    static juce::File getWordsFile();
    // The values of a user preset file; none when the file is not one, or can't be
    // read, with the status line that says why.
    static std::optional<ValueSet> filePresetValues (const juce::File& file);
    static std::optional<ValueSet> filePresetValues (const juce::File& file, juce::String& whyNot);
    static LockTable locksFromTree (const juce::ValueTree& tree);

protected:
    bool hasListeners() const noexcept { return ! listeners.empty(); }
    // Tells every listener; message thread.
    void say (const juce::String& text);
    void tellPoolChanged();
    void tellStateReplaced();

private:
    // Called in the order added; a listener removed during a call is not called after.
    template <typename Call>
    void tell (Call&& call);

    std::vector<DoorListener*> listeners;
};
}
