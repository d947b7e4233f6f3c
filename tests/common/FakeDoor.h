/*
 * Implements the editor's door over plain members, so that a test can set what a widget reads and
 * then see what the widget asked for. Parameter and undo calls work on a real parameter tree and
 * history. Most of the state a widget polls comes from the public readout, which some edits write
 * back to, so a change shows at the next read. Many other edits only add a line of text to a list
 * in call order. Parameter changes enter the history when the tree is flushed, which is why the
 * calls that open, name, undo or redo a step flush first.
 */
#pragma once

#include "SilentProcessor.h"

#include "glimmora/door/EditorDoor.h"
#include "glimmora/engine/OskaGlimmoraProcessor.h"
#include "glimmora/state/StepNames.h"

#include <cmath>

// A door with no sound behind it, for tests that drive a widget or panel by hand: the
// real parameters (the processor's layout over a host of its own) and a real undo
// history, a readout the test writes, and edits that only note what was asked of them.
// It has no MIDI map and no pad engine.
class FakeDoor : public oska::glimmora::EditorDoor
{
public:
    FakeDoor() : parameters (host, &history, "OSKA_GLIMMORA", OskaGlimmoraProcessor::createLayout())
    {
        // A row whose id has no ranged parameter gets null here, and the code that uses rows
        // checks for it.
        for (int row = 0; row < oska::glimmora::kParamCount; ++row)
            rowParameters[(size_t) row] = dynamic_cast<juce::RangedAudioParameter*> (
                parameters.getParameter (oska::glimmora::getParamSpec (row).id));
    }

    // What the test sets and reads.
    oska::glimmora::EditorReadout out;
    // Used by heard only while heardSet is true; until then a row is heard at its knob's value.
    std::array<float, oska::glimmora::kParamCount> heardValues {};
    bool heardSet = false;
    juce::StringArray asked;   // the edits asked for, in order, by name
    juce::Array<juce::File> poolFiles;
    juce::String wordsText;
    Held held;

    void tellSays (const juce::String& text) { say (text); }

    // Sets a row to a value in its own units, outside any step of a widget's.
    void setRow (int row, float value)
    {
        // The value is turned into the host's 0 to 1 range first. No gesture is begun or ended
        // around it, unlike in applyValues.
        if (auto* p = getRowParameter (row))
            p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // The framework's side.
    juce::AudioProcessor& getAudioProcessor() noexcept override { return host; }
    oska::glimmora::ScreenSource& getPictureSource() noexcept override { return picture; }
    bool isStandalone() const noexcept override { return true; }

    // Reading.
    void readout (oska::glimmora::EditorReadout& o) const override { o = out; }
    float heard (int row) const noexcept override
    {
        // A row out of range also falls through to getRawValue, which gives 0 for it, so the array
        // is never indexed outside its bounds.
        return heardSet && row >= 0 && row < oska::glimmora::kParamCount ? heardValues[(size_t) row] : getRawValue (row);
    }
    float getRawValue (int row) const noexcept override
    {
        auto* p = getRowParameter (row);
        // The parameter holds 0 to 1 and the caller gets the row's own units: with a plain linear
        // range of 20 to 220, a held 0.5 reads as 120.
        return p != nullptr ? p->convertFrom0to1 (p->getValue()) : 0.0f;
    }
    juce::RangedAudioParameter* getRowParameter (int row) const noexcept override
    {
        return row >= 0 && row < oska::glimmora::kParamCount ? rowParameters[(size_t) row] : nullptr;
    }
    juce::AudioProcessorValueTreeState& getParameterState() noexcept override { return parameters; }
    ValueSet knobs() const override
    {
        ValueSet values {};
        for (int row = 0; row < oska::glimmora::kParamCount; ++row)
            values[(size_t) row] = getRawValue (row);
        return values;
    }
    // The copy is thrown away; it is made because copyState first writes pending parameter values
    // into the tree, and so into the undo history, without waiting for the framework's timer.
    void flushParameters() override { (void) parameters.copyState(); }

    const Held& getHeld() const noexcept override { return held; }
    int getLockEditStep() const noexcept override { return out.lockEditStep; }
    // beginShoreEdit and endShoreEdit don't change this place, so a test that needs one open
    // writes it to the readout itself.
    int getShoreEditPlace() const noexcept override { return out.shoreEditPlace; }
    int locksOn (int step) const override { return locks.locksOn (step); }
    ShoreSet copyShores() const override { return shores; }
    const oska::glimmora::state::RandomMemory& getRandomMemory() const noexcept override { return memory; }

    int poolSize() const noexcept override { return poolFiles.size(); }
    oska::glimmora::Pool::Slot getPoolSlot (int slot) const override
    {
        // Only the file is filled in; a slot outside the pool comes back as a default one rather
        // than failing.
        oska::glimmora::Pool::Slot s;
        if (slot >= 0 && slot < poolFiles.size())
            s.file = poolFiles[slot];
        return s;
    }
    juce::Array<juce::File> getPoolFiles() const override { return poolFiles; }
    juce::String poolSlotName (int slot) const override
    {
        // The name is the file's without its extension, in capitals: night rain.mp4 gives NIGHT
        // RAIN, and an empty slot gives an empty string.
        return slot >= 0 && slot < poolFiles.size() ? poolFiles[slot].getFileNameWithoutExtension().toUpperCase()
                                                    : juce::String();
    }
    juce::String words() const override { return wordsText; }
    // An empty list rather than a null pointer, so a caller can walk it without a check.
    oska::glimmora::ScreenSource::WordList rememberedWords() const override { return std::make_shared<const juce::StringArray>(); }
    juce::String describeMidiTarget (int target) const override
    {
        return target >= 0 && target < oska::glimmora::kParamCount ? oska::glimmora::getParamSpec (target).name
                                                                    : juce::String();
    }

    // The undo history, for real.
    const juce::UndoManager& getUndoManager() const noexcept override { return history; }
    void beginStep (const juce::String& label) override
    {
        // Changes still pending belong to the step that is open now; flushed after the new
        // transaction began, they would be undone with the new step instead. An empty label leaves
        // the step unnamed, so that nameOpenStep can name it later.
        flushParameters();
        history.beginNewTransaction (label.isEmpty() ? juce::String() : oska::glimmora::stepName (label));
    }
    // A step of the test's own under a name made by hand (a fixed time, a name of any
    // shape), as a step named elsewhere would come.
    void beginNamedStep (const juce::String& name)
    {
        flushParameters();
        history.beginNewTransaction (name);
    }
    bool nameOpenStep (const juce::String& label) override
    {
        flushParameters();
        // A step with no actions has nothing to name, and one that already has a name keeps it;
        // both return false and leave the history's names alone.
        if (history.getNumActionsInCurrentTransaction() <= 0 || history.getCurrentTransactionName().isNotEmpty())
            return false;
        history.setCurrentTransactionName (oska::glimmora::stepName (label));
        return true;
    }
    bool undo (juce::String& label) override
    {
        // Without the flush, a knob moved just before would not be in the history yet, and canUndo
        // could say no or an older step be undone in its place.
        flushParameters();
        if (! history.canUndo())
            return false;
        // Read before undo runs, since afterwards the description is that of the step before. With
        // nothing to undo, the caller's label is left as it was.
        label = oska::glimmora::stepLabel (history.getUndoDescription()).toUpperCase();
        return history.undo();
    }
    bool redo (juce::String& label) override
    {
        flushParameters();
        if (! history.canRedo())
            return false;
        // As in undo, the label must be taken first, because redo moves on to the next
        // description.
        label = oska::glimmora::stepLabel (history.getRedoDescription()).toUpperCase();
        return history.redo();
    }
    using EditorDoor::undo;
    using EditorDoor::redo;

    // Edits: noted, and where a widget reads the result back, kept.
    void loadFactoryPreset (int index) override { asked.add ("loadFactoryPreset " + juce::String (index)); }
    void keepPerformer (ValueSet&, bool) const override {}
    void applyValues (const ValueSet& values) override
    {
        // Rows that are already within 0.000001 of the value, in their own units, are skipped, so
        // they send no gesture or notification. A row at 0.5 asked for 0.5000005 stays as it is;
        // one asked for 0.51 is set.
        for (int row = 0; row < oska::glimmora::kParamCount; ++row)
            if (auto* p = getRowParameter (row); p != nullptr && std::abs (getRawValue (row) - values[(size_t) row]) > 1e-6f)
            {
                p->beginChangeGesture();
                p->setValueNotifyingHost (p->convertTo0to1 (values[(size_t) row]));
                p->endChangeGesture();
            }
        // Puts all the changed rows into the step open now, rather than whichever one is open when
        // the timer next flushes.
        flushParameters();
    }
    void addHeldStep (const Held&) override { asked.add ("addHeldStep"); }
    void setHeld (const Held& h) override { held = h; }
    void toggleFreeze() override { asked.add ("toggleFreeze"); }
    juce::ValueTree makeStateTree() override { return parameters.copyState(); }

    void roll (const juce::StringArray& ids, float amount) override
    {
        // The ids are joined by spaces and the amount has two decimals, so ids a and b at 0.5 are
        // noted as "roll a b 0.50".
        asked.add ("roll " + ids.joinIntoString (" ") + " " + juce::String (amount, 2));
    }
    oska::glimmora::state::RandomMemory& getRandomMemory() noexcept override { return memory; }
    bool applyReset (const juce::StringArray& ids) override { asked.add ("applyReset " + ids.joinIntoString (" ")); return true; }
    juce::String resetFromDock (const juce::StringArray& ids) override
    {
        asked.add ("resetFromDock " + ids.joinIntoString (" "));
        return {};
    }
    // Gives the request out once: the flag is returned and cleared together, so after a test sets
    // it the first call is true and the next false.
    bool takeRollRequest() noexcept override { return std::exchange (out.rollRequested, false); }

    // Writing the step to the readout makes getLockEditStep and readout report it at once;
    // endLockEdit puts back -1, for no step.
    void beginLockEdit (int step) override { asked.add ("beginLockEdit " + juce::String (step)); out.lockEditStep = step; }
    void endLockEdit() override { asked.add ("endLockEdit"); out.lockEditStep = -1; }
    // Only noted: the table that locksOn and copyLocks read changes through swapLocks alone.
    void clearLocks (int step) override { asked.add ("clearLocks " + juce::String (step)); }
    void swapLocks (const oska::glimmora::LockTable& table) override { asked.add ("swapLocks"); locks = table; }
    oska::glimmora::LockTable copyLocks() const override { return locks; }

    void changeShores (const ShoreSet& set, const juce::String& label, bool) override
    {
        asked.add ("changeShores " + label);
        shores = set;
    }
    void takeShoreFromKnobs (int place) override { asked.add ("takeShoreFromKnobs " + juce::String (place)); }
    void takeShoreFromFactory (int place, int index) override
    {
        asked.add ("takeShoreFromFactory " + juce::String (place) + " " + juce::String (index));
    }
    bool takeShoreFromFile (int place, const juce::File& file) override
    {
        asked.add ("takeShoreFromFile " + juce::String (place) + " " + file.getFileName());
        // False whatever the file, and the shores stay as they were, so a widget meets the refused
        // path here.
        return false;
    }
    juce::String beginShoreEdit (int place) override { asked.add ("beginShoreEdit " + juce::String (place)); return {}; }
    void endShoreEdit() override { asked.add ("endShoreEdit"); }

    void swapPool (const juce::Array<juce::File>& files) override { asked.add ("swapPool"); poolFiles = files; }
    // Appends the files without looking for duplicates or a limit, and reports all of them as
    // added.
    int addMedia (const juce::Array<juce::File>& files) override { asked.add ("addMedia"); poolFiles.addArray (files); return files.size(); }
    // The pool keeps its order, and false tells the widget that nothing moved.
    bool moveMedia (int from, int to) override { asked.add ("moveMedia " + juce::String (from) + " " + juce::String (to)); return false; }
    // Holds the last clip asked for, not a list; it isn't noted among the other edits.
    void requestCut (int clip) noexcept override { cutAsked = clip; }
    void setWords (const juce::String& text) override { wordsText = text; }

    bool loadUserPreset (const juce::File& file) override { asked.add ("loadUserPreset " + file.getFileName()); return false; }
    bool saveUserPreset (const juce::File& file, juce::String& why) override
    {
        // Nothing touches the disk. The attempt is noted and the reason carries the full path, so
        // a test can check what the panel shows when a save fails.
        asked.add ("saveUserPreset " + file.getFileName());
        why = "CAN'T WRITE " + file.getFullPathName() + ": NOTHING IS WRITTEN HERE";
        return false;
    }
    bool keepWords (const juce::String& text, juce::String& why) override { wordsText = text; why.clear(); return true; }
    bool forgetWords (juce::String& why) override { asked.add ("forgetWords"); why.clear(); return true; }

    const oska::glimmora::SyncSettings& getSync() const noexcept override { return sync; }
    void setSyncMode (int mode) override { sync.setMode (mode); }
    void setNudge (int milliseconds) override { sync.setNudge (milliseconds); }
    void setStart (int start) override { sync.setStart (start); }
    void setPaused (bool shouldPause) noexcept override { out.paused = shouldPause; }
    void returnToBarOne() noexcept override {}

    // Refuses without changing the readout, so recording and its seconds are only what the test
    // wrote there.
    bool startFilm (const juce::File&, juce::String& why) override { why = "NO FILM HERE"; return false; }
    // The callback is dropped and never called, so a test must not wait for it.
    void stopFilm (std::function<void (bool, juce::File)>) override {}
    bool isRecording() const noexcept override { return out.recording; }
    double getFilmSeconds() const noexcept override { return out.filmSeconds; }
    float getClockTempo() const noexcept override { return out.clockTempo; }
    bool hearAvailable() const override { return false; }
    std::vector<oska::glimmora::SystemTap::App> audibleApps() override { return {}; }
    bool startHear (const juce::String&, juce::String& why) override { why = "NO SOUND SERVER HERE"; return false; }
    void stopHear() override {}

    // Null, as is getPadEngine, so the widgets driven through this door have to cope with having
    // neither.
    oska::MidiMap* getMidiMap() noexcept override { return nullptr; }
    oska::glimmora::MidiSettings& getMidiSettings() noexcept override { return midiSettings; }
    oska::pad::Engine* getPadEngine() noexcept override { return nullptr; }

    // -1 until a cut is requested.
    int cutAsked = -1;

private:
    // A picture source with nothing to show.
    struct Picture : oska::glimmora::ScreenSource
    {
        void copyFrame (oska::glimmora::Frame& f) const noexcept override { f = {}; }
        float heard (int) const noexcept override { return 0.0f; }
        std::shared_ptr<const oska::glimmora::Media> media (int) const noexcept override { return nullptr; }
        int poolSize() const noexcept override { return 0; }
        juce::String poolWhy() const override { return {}; }
    };

    // Nothing but buses, for the parameters to live on.
    SilentProcessor host { "FAKE" };
    Picture picture;
    // Old steps are dropped once the history passes 30000 units, but the latest 50 are kept
    // whatever their size.
    juce::UndoManager history { 30000, 50 };
    // Declared after host and history because its constructor is handed both: members are made in
    // this order and destroyed in reverse, so both outlive it.
    juce::AudioProcessorValueTreeState parameters;
    std::array<juce::RangedAudioParameter*, oska::glimmora::kParamCount> rowParameters {};
    oska::glimmora::LockTable locks;
    ShoreSet shores;
    oska::glimmora::state::RandomMemory memory;
    oska::glimmora::SyncSettings sync;
    oska::glimmora::MidiSettings midiSettings;
};
