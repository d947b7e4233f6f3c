#pragma once

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/door/EditorDoor.h"
#include "glimmora/engine/Engine.h"
#include "glimmora/engine/GeneratorCrossing.h"
#include "glimmora/door/FilmHandOff.h"
#include "glimmora/door/LaunchOptions.h"
#include "glimmora/engine/HeardValues.h"
#include "glimmora/engine/Lfos.h"
#include "glimmora/engine/MidiClock.h"
#include "glimmora/door/MidiSettings.h"
#include "glimmora/engine/MoveSteps.h"
#include "glimmora/engine/OutputDelay.h"
#include "glimmora/door/ScreenSource.h"
#include "glimmora/engine/Shores.h"
#include "glimmora/engine/SoundStart.h"
#include "glimmora/door/SyncSettings.h"
#include "glimmora/engine/VaivenWalk.h"
#include "glimmora/engine/Words.h"
#include "glimmora/media/Pool.h"
#include "glimmora/media/Recorder.h"
#include "glimmora/media/SystemTap.h"
#include "glimmora/state/Ferry.h"
#include "glimmora/state/LockTable.h"
#include "glimmora/state/RandomRoll.h"
#include "oska/midimap/MidiMap.h"
#include "oska/pad/PadEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

// The instrument's audio processor: owns the reaction engine and everything the audio
// thread runs, the parameter state and the undo history; the picture views and the
// editor's tick read it only through the picture-source interface.
//
// Threads: construction, teardown, prepareToPlay, the timer and every setter run on
// the message thread; processBlock on the audio thread, which never allocates, waits
// or touches files; the picture-source reads on any thread.
class OskaGlimmoraProcessor : public juce::AudioProcessor,
                              public oska::glimmora::ScreenSource,
                              public oska::glimmora::EditorDoor,
                              public juce::Timer
{
public:
    static constexpr int kRows = oska::glimmora::kParamCount;
    static constexpr int kHostParameters = kRows + 4;

    using Held = oska::glimmora::Held;

    // What INIT resets besides the parameters.
    struct Beside
    {
        juce::String words;
        int start = 0;        // SYNC start: 0 by hand, 1 MIDI clock, 2 the sound
        bool paused = false;  // the by-hand transport stands still
        int mode = 1;         // SYNC mode: 1 TIGHT, 0 LIVE
        int nudge = 0;        // milliseconds
    };

    using ValueSet = oska::glimmora::ValueSet;
    using ShoreSet = oska::glimmora::ShoreSet;

    OskaGlimmoraProcessor();
    ~OskaGlimmoraProcessor() override;

    // The 321 host parameters: catalogue rows 0..316, then the pad axes X, Y, Z, W.
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    // juce::AudioProcessor
    const juce::String getName() const override { return "OSKA GLIMMORA"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using AudioProcessor::processBlock;
    using AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    // The editor comes from the factory the application's entry point gives, so this
    // library needs no window code; without one the processor has no editor.
    using EditorFactory = juce::AudioProcessorEditor* (*) (OskaGlimmoraProcessor&);
    void setEditorFactory (EditorFactory factory) noexcept { editorFactory = factory; }
    // What the application was started with; the processor keeps its feed, read at the
    // next prepareToPlay (only in the standalone application).
    void setLaunchOptions (const oska::glimmora::LaunchOptions& options) { feedFile = options.feed; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return editorFactory != nullptr; }
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int program) override;
    const juce::String getProgramName (int program) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& dest) override;
    void setStateInformation (const void* data, int size) override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    // oska::glimmora::ScreenSource
    void copyFrame (oska::glimmora::Frame& out) const noexcept override;
    float heard (int row) const noexcept override;
    std::shared_ptr<const oska::glimmora::Media> media (int slot) const noexcept override;
    int poolSize() const noexcept override;
    juce::String poolWhy() const override;
    juce::String words() const override;
    const oska::glimmora::FilmHandOff* filmRecorder() const override { return &filmHandOff; }
    oska::glimmora::ScreenSource::WordList rememberedWords() const override;
    bool generatorCrossing (int& first, int& second, float& mix) const override;

    // oska::glimmora::EditorDoor, beside what the sections below declare.
    juce::AudioProcessor& getAudioProcessor() noexcept override { return *this; }
    oska::glimmora::ScreenSource& getPictureSource() noexcept override { return *this; }
    void readout (oska::glimmora::EditorReadout& out) const override;
    oska::glimmora::Pool::Slot getPoolSlot (int slot) const override { return pool.getSlot (slot); }
    juce::Array<juce::File> getPoolFiles() const override { return pool.getFiles(); }
    const juce::UndoManager& getUndoManager() const noexcept override { return undoManager; }
    void beginStep (const juce::String& label) override;
    bool nameOpenStep (const juce::String& label) override;
    bool undo (juce::String& label) override;
    bool redo (juce::String& label) override;
    using EditorDoor::undo;
    using EditorDoor::redo;
    oska::glimmora::LockTable copyLocks() const override { return locks.copy(); }
    void requestCut (int clip) noexcept override { engine.cutRequest.store (clip); }
    void setNudge (int milliseconds) override { sync.setNudge (milliseconds); }
    void setStart (int start) override { sync.setStart (start); }
    bool startFilm (const juce::File& file, juce::String& why) override;
    void stopFilm (std::function<void (bool, juce::File)> done) override { recorder.stop (std::move (done)); }
    bool isRecording() const noexcept override { return recorder.isRecording(); }
    double getFilmSeconds() const noexcept override { return recorder.isRecording() ? recorder.seconds() : 0.0; }
    float getClockTempo() const noexcept override { return clockTempo.load (std::memory_order_relaxed); }
    bool hearAvailable() const override { return systemTap.available(); }
    std::vector<oska::glimmora::SystemTap::App> audibleApps() override { return systemTap.audibleApps(); }
    bool startHear (const juce::String& app, juce::String& why) override { return systemTap.start (app, why); }
    void stopHear() override { systemTap.stop(); }

    // juce::Timer: every 100 ms on the message thread.
    void timerCallback() override;

    // The status lines of what the start refused to read (the MIDI map, the remembered
    // words), said to the listeners once one listens. Message thread.
    const juce::StringArray& getStartNotes() const noexcept { return startNotes; }

    // Carries out what the audio thread left for the message thread (learn, program
    // change, MIDI actions). Message thread only; nowMs stands for the millisecond
    // counter, which times the learn hints.
    void runMidi();
    void runMidi (juce::uint32 nowMs);

    // The name of a MIDI target for the status line and the MIDI menus: an action, a
    // pad axis or a catalogue row; empty for anything else.
    juce::String describeMidiTarget (int target) const;
    // MIDI action 0..7 by name; empty for another number.
    static juce::String getMidiActionName (int action);
    // The clip CUT NOW goes to among count clips from the current one (-1, no clip,
    // counts as the first) by ORDER, randomInt deciding RANDOM's step; -1 for no clips.
    static int cutNowClip (int order, int count, int current, int randomInt) noexcept;

    // RANDOM asked for by MIDI: the editor's tick takes it and rolls through the RANDOM
    // dock. Message thread.
    bool isRollRequested() const noexcept { return rollRequest; }
    bool takeRollRequest() noexcept override;

    // Delays the output channels in place by the latency in use.
    void delayOutputs (juce::AudioBuffer<float>& buffer) noexcept;

    // Message thread: hands the stored shores B..H to the audio thread and publishes
    // each one's generator for the picture source.
    void putShores() { shores.put (rowParameters); ++shoreChanges; }

    // The ferry between the shores and the route and pad point last applied.
    const oska::vaiven::Ferry& getFerry() const noexcept { return ferry; }
    const oska::glimmora::VaivenWalk& getVaiven() const noexcept { return vaiven; }

    // The SYNC values beside the parameters. Setting the mode here also announces
    // the latency it gives to the host.
    void setSyncMode (int mode) override;
    const oska::glimmora::SyncSettings& getSync() const noexcept override { return sync; }

    // The by-hand transport.
    void setPaused (bool shouldPause) noexcept override { engine.paused.exchange (shouldPause); }
    bool isPaused() const noexcept { return engine.paused.load(); }
    void returnToBarOne() noexcept override { engine.returnToBarOne.exchange (true); }
    // The transport's playing state of the last block, for the START key.
    bool isPlaying() const noexcept { return playing.load (std::memory_order_relaxed); }
    // Whether sound or a note has ever reached the instrument.
    bool hasHeardSomething() const noexcept { return somethingHeard.load (std::memory_order_relaxed); }

    // The step-lock edit: the audio thread leaves this step's locks out while it is open
    // (-1: no edit open).
    int getLockEditStep() const noexcept override { return lockEditStep.load (std::memory_order_relaxed); }

    // The pool's change function: publishes the clip count and the clip lengths to the
    // engine, then tells the listeners. Message thread.
    void poolChanged();

    // The section of the i-th pad-eligible row for the pad's target menu (the pad
    // engine's own section-name function).
    juce::String padSectionName (int index) const;

    // The name of pool slot n for menus: its file's name without extension, upper case.
    juce::String poolSlotName (int n) const override;

    //==============================================================================
    // The document. Every operation below runs on the message thread.

    // The parameter tree with presetName, factory, version and LOCKS: the saved state's
    // first part and the whole of a user preset file.
    juce::ValueTree makeStateTree() override;

    // Every row's current value in its own units.
    ValueSet knobs() const override;

    // Loads a factory preset as one undo step; an index outside the table does nothing.
    void loadFactoryPreset (int index) override;
    // Loads a user preset file as one undo step named "PRESET  " and the file's name: its
    // values (the performer's rows, SOURCE and GENERATOR kept) and its locks; the held
    // preset becomes the file's name with factory index 0. False, changing nothing, when
    // the file is no user preset.
    bool loadUserPreset (const juce::File& file) override;
    // Writes the state tree as a user preset file under the held name the file's name
    // gives, through the one writer of the user's files. False with a reason for the
    // status line ("CAN'T WRITE /path/Mine.glimmora: THE DISK IS FULL") when the file was
    // not written, the held preset then put back as it was.
    bool saveUserPreset (const juce::File& file, juce::String& why) override;
    // The XML text of a user preset file for a state tree.
    static juce::String presetFileText (const juce::ValueTree& tree);

    // Ends an open lock edit and an open BY HAND edit as ESC does, so that each keeps
    // what it had; whatever replaces the knobs next (a preset, an undo, a restore) comes
    // after them.
    void endEdits();
    // The rows a preset must not change, copied from the knobs into the set.
    void keepPerformer (ValueSet& values, bool keepGenerator) const override;
    // Moves every row that differs by more than 1e-6, each inside its own gesture, and
    // writes the values into the tree so that they join the open transaction.
    void applyValues (const ValueSet& values) override;
    // Files the change of the held preset from before to the current one in the open
    // transaction; the caller has already set the new one.
    void addHeldStep (const Held& before) override;
    void setHeld (const Held& newHeld) override { held = newHeld; }
    // QUIETO on or off as its own undo step.
    void toggleFreeze() override;
    Beside getBeside() const;
    void putBeside (const Beside& beside);

    // Step locks.
    int locksOn (int step) const override;
    void beginLockEdit (int step) override;
    void endLockEdit() override;
    void clearLocks (int step) override;
    void swapLocks (const oska::glimmora::LockTable& table) override;

    // Shores.
    static bool vaivenNeverMoves (int row) noexcept;
    // The rows a shore taken from knobs, a preset or a file leaves empty.
    static bool takenShoreLeavesEmpty (int row) noexcept;
    ShoreSet copyShores() const override;
    void putShores (const ShoreSet& set);
    void changeShores (const ShoreSet& set, const juce::String& name, bool newTransaction) override;
    void takeShoreFromKnobs (int place) override;
    void takeShoreFromFactory (int place, int index) override;
    // False, changing nothing, when the place is not 1..7 or the file can't be read.
    bool takeShoreFromFile (int place, const juce::File& file) override;
    // BY HAND on shore place 1..7; returns the status line, empty for another place.
    juce::String beginShoreEdit (int place) override;
    void endShoreEdit() override;
    int getShoreEditPlace() const noexcept override { return shoreEditPlace.load(); }

    // RANDOM and RESET.
    void roll (const juce::StringArray& ids, float amount) override;
    oska::glimmora::state::RandomMemory& getRandomMemory() noexcept override { return randomMemory; }
    const oska::glimmora::state::RandomMemory& getRandomMemory() const noexcept override { return randomMemory; }
    void setRandomSeed (juce::int64 seed) { random.setSeed (seed); }
    // Resets the ticked groups as one undo step; false when nothing was to reset.
    bool applyReset (const juce::StringArray& ids) override;
    // The RESET dock's callback: applyReset and the hint it shows.
    juce::String resetFromDock (const juce::StringArray& ids) override;

    // Pool and words.
    void swapPool (const juce::Array<juce::File>& files) override;
    // The number of files the pool took (none already in it, at most 64 in all).
    int addMedia (const juce::Array<juce::File>& files) override;
    // False, changing nothing, when the move is outside the list or goes nowhere.
    bool moveMedia (int from, int to) override;
    void setWords (const juce::String& text) override;
    bool keepWords (const juce::String& text, juce::String& why) override;
    bool forgetWords (juce::String& why) override;

    // The standalone application never sounds and keeps no latency.
    bool isStandalone() const noexcept override { return wrapperType == wrapperType_Standalone; }

    juce::AudioProcessorValueTreeState& getParameterState() noexcept override { return parameters; }
    juce::RangedAudioParameter* getRowParameter (int row) const noexcept override;
    float getRawValue (int row) const noexcept override;
    const oska::glimmora::MidiSettings& getMidiSettings() const noexcept { return midiSettings; }
    oska::glimmora::MidiSettings& getMidiSettings() noexcept override { return midiSettings; }
    const Held& getHeld() const noexcept override { return held; }
    oska::glimmora::SystemTap& getSystemTap() noexcept { return systemTap; }
    oska::glimmora::Recorder& getRecorder() noexcept { return recorder; }
    oska::MidiMap* getMidiMap() noexcept override { return midiMap.get(); }
    oska::pad::Engine* getPadEngine() noexcept override { return padEngine.get(); }

    // Files the parameter changes the framework holds back for its timer into the
    // open step at once.
    void flushParameters() override;

private:
    // The tests' and benchmarks' way to the parts that no caller may change past the
    // edits above (tests/common/ProcessorProbe.h).
    friend struct ProcessorProbe;

    using Values = oska::glimmora::Engine::Values;

    static BusesProperties makeBuses();

    // The stages of the block road.
    void filterMidi (juce::MidiBuffer& midi) noexcept;
    void decideTransport (int n, double sr) noexcept;
    void takeSources (oska::glimmora::Sources& sources, const juce::AudioBuffer<float>& buffer,
                      int startSample, int len, double sr) noexcept;
    void feedPadTempo (bool hasPosition) noexcept;
    void applyStepLocks (int startSample, double sr) noexcept;

    // The steps of construction that plug the product into the shared pieces.
    void buildPadEngine();
    void buildMidiMap();
    void writeProductDescription();
    void sayStartNotes();

    void setHeldRaw (const Held& h) { held = h; }
    void buildMoveSteps();
    void removeLeftoverTemporaries();
    // What ending the open edits would leave, without ending them: the knobs, the lock
    // table and the shores, as a save during an edit writes them.
    ValueSet knobsAfterEdits() const;
    // Whether a row moved away from the open edit's snapshot, so that its end puts it
    // back and keeps it as a lock or in the shore.
    bool movedInLockEdit (int row, const ValueSet& now) const;
    bool movedInShoreEdit (int row, const ValueSet& now) const;
    oska::glimmora::LockTable locksAfterEdits (const ValueSet& now) const;
    ShoreSet shoresAfterEdits (const ValueSet& now) const;
    void setRow (int row, float value);
    void applySyncMode (int mode);

    juce::UndoManager undoManager { 30000, 50 };
    juce::AudioProcessorValueTreeState parameters;
    std::array<juce::RangedAudioParameter*, kRows> rowParameters {};
    std::array<std::atomic<float>*, kRows> rawValues {};
    Values blockValues {};
    Values blockBase {};
    oska::glimmora::HeardValues heardValues;
    oska::glimmora::Lfos lfos;
    oska::glimmora::Engine engine;
    oska::glimmora::Pool pool;
    oska::glimmora::SystemTap systemTap;

    oska::glimmora::Words wordStore;

    float clipLengthScratch[oska::glimmora::Engine::kClipSlots] = {};
    juce::HeapBlock<float> sourceScratch;
    int blockCapacity = 0;

    oska::glimmora::SyncSettings sync;
    std::atomic<bool> playing { false };
    oska::glimmora::SoundStart soundStart;
    float inputPeak = 0.0f;   // the main source's peak in the block before
    oska::glimmora::MidiClock midiClock;
    oska::glimmora::Transport transport;
    int64_t sampleCounter = 0;
    bool filmSoundGiven = false;

    oska::glimmora::Recorder recorder;
    oska::glimmora::FilmHandOff filmHandOff { recorder };

    oska::glimmora::SharedLocks locks;
    std::atomic<int> lockEditStep { -1 };
    juce::String feedFile;
    juce::AudioBuffer<float> feed;
    int feedPosition = 0;
    double feedRate = 0.0;   // the sample rate the feed was made for
    oska::glimmora::OutputDelay outputDelay;
    std::atomic<bool> somethingHeard { false };
    std::atomic<float> clockTempo { 0.0f };   // the MIDI clock's tempo for the editor; 0 without one

    // Change counters the editor's readout compares (message thread).
    std::uint32_t poolChanges = 0;
    std::uint32_t shoreChanges = 0;
    std::uint32_t lockChanges = 0;
    std::atomic<std::uint32_t> stateChanges { 0 };
    std::array<float, kRows> lockScratch {};

    oska::vaiven::Ferry ferry;
    oska::glimmora::VaivenWalk vaiven;
    oska::glimmora::Shores shores;

    Held held;
    bool rollRequest = false;
    ValueSet lockSnapshot {};
    std::atomic<int> shoreEditPlace { -1 };
    ValueSet shoreSnapshot {};
    oska::glimmora::state::RandomMemory randomMemory;
    juce::Random random;
    EditorFactory editorFactory = nullptr;

    std::unique_ptr<oska::MidiMap> midiMap;
    oska::glimmora::MidiSettings midiSettings;
    juce::MidiBuffer filteredMidi;
    std::unique_ptr<oska::pad::Engine> padEngine;
    // Last, so it goes first: it watches the parameter tree and asks the map and the pad.
    std::unique_ptr<oska::glimmora::MoveSteps> moveSteps;

    juce::StringArray startNotes;
    int startNoteWait = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskaGlimmoraProcessor)
};
