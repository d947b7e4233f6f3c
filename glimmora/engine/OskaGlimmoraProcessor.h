#pragma once

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/engine/Engine.h"
#include "glimmora/engine/GeneratorCrossing.h"
#include "glimmora/engine/HeardValues.h"
#include "glimmora/engine/MidiClock.h"
#include "glimmora/engine/OutputDelay.h"
#include "glimmora/engine/ScreenSource.h"
#include "glimmora/engine/ShoreExchange.h"
#include "glimmora/engine/VaivenWalk.h"
#include "glimmora/media/Pool.h"
#include "glimmora/media/Recorder.h"
#include "glimmora/media/SystemTap.h"
#include "glimmora/state/Ferry.h"
#include "glimmora/state/LockTable.h"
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
                              public juce::Timer
{
public:
    static constexpr int kRows = oska::glimmora::kParamCount;
    static constexpr int kHostParameters = kRows + 4;
    static constexpr int kShores = 8;

    // A stored shore of VAIVÉN: a name and one value per row (NaN where it holds none).
    struct Shore
    {
        juce::String name;
        std::array<float, kRows> values {};
    };

    // The preset shown as current.
    struct Held
    {
        juce::String name { "INIT" };
        int factoryIndex = 0;
    };

    // What the MIDI side is told to listen to; the saved state may change it.
    struct MidiSettings
    {
        std::atomic<int> receiveChannel { 0 };   // 0 all channels, 1..16 one channel
        int outChannel = 1;
        std::atomic<bool> programChange { true };
        bool thru = false;
    };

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
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return editorFactory != nullptr; }
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int program) override;
    const juce::String getProgramName (int program) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    // oska::glimmora::ScreenSource
    void copyFrame (oska::glimmora::Frame& out) const noexcept override;
    float heard (int row) const noexcept override;
    std::shared_ptr<const oska::glimmora::Media> media (int slot) const noexcept override;
    int poolSize() const noexcept override;
    juce::String poolWhy() const override;
    juce::String words() const override;
    oska::glimmora::Recorder* filmRecorder() const override;
    juce::StringArray rememberedWords() const override;
    bool generatorCrossing (int& first, int& second, float& mix) const override;

    // juce::Timer: every 100 ms on the message thread.
    void timerCallback() override;

    // Carries out what the audio thread left for the message thread (learn, program
    // change, MIDI actions). Message thread only.
    void runMidi();

    // Delays the output channels in place by the latency in use.
    void delayOutputs (juce::AudioBuffer<float>& buffer) noexcept;

    // Message thread: hands the stored shores B..H to the audio thread and publishes
    // each one's generator for the picture source.
    void putShores();

    // The stored shores (index 0, shore A, stands for the live knobs and stays empty).
    std::array<std::optional<Shore>, kShores>& getShores() noexcept { return shores; }
    const oska::vaiven::Ferry& getFerry() const noexcept { return ferry; }
    const oska::glimmora::VaivenWalk& getVaiven() const noexcept { return vaiven; }

    // The step locks the audio thread applies, behind their spin lock.
    oska::glimmora::SharedLocks& getLocks() noexcept { return locks; }

    // The SYNC values beside the parameters. setSyncMode also announces the latency.
    void setSyncMode (int mode);
    int getSyncMode() const noexcept { return syncMode.load (std::memory_order_relaxed); }
    void setSyncNudge (int milliseconds) noexcept;
    int getSyncNudge() const noexcept { return syncNudge.load (std::memory_order_relaxed); }
    void setSyncStart (int start) noexcept { syncStart.store (start, std::memory_order_relaxed); }
    int getSyncStart() const noexcept { return syncStart.load (std::memory_order_relaxed); }
    int getReportedLatency() const noexcept { return reportedLatency.load(); }
    // The latency a SYNC mode gives at a sample rate: 25 ms when TIGHT inside a host.
    int latencyFor (int mode, double sampleRate) const noexcept;

    // The by-hand transport.
    void setPaused (bool shouldPause) noexcept { engine.paused.exchange (shouldPause); }
    bool isPaused() const noexcept { return engine.paused.load(); }
    void returnToBarOne() noexcept { engine.returnToBarOne.exchange (true); }
    // The transport's playing state of the last block, for the START key.
    bool isPlaying() const noexcept { return playing.load (std::memory_order_relaxed); }
    // Whether sound or a note has ever reached the instrument.
    bool hasHeardSomething() const noexcept { return somethingHeard.load (std::memory_order_relaxed); }

    // The last value (-1..1) of LFO k (0..2), for the editor's scopes.
    float lfoValueOf (int k) const noexcept;

    // The step-lock edit: the audio thread leaves this step's locks out while it is open
    // (-1: no edit open).
    int getLockEditStep() const noexcept { return lockEditStep.load (std::memory_order_relaxed); }
    void setLockEditStep (int step) noexcept { lockEditStep.store (step, std::memory_order_relaxed); }

    // The pool's change function: publishes the clip count and the clip lengths to the
    // engine, then calls onPoolChanged. Message thread.
    void poolChanged();

    // The section of the i-th pad-eligible row for the pad's target menu (the pad
    // engine's own section-name function).
    juce::String padSectionName (int index) const;

    // The name of pool slot n for menus: its file's name without extension, upper case.
    juce::String poolSlotName (int n) const;

    // Music / "Ombrel Works" / "OSKA GLIMMORA" / "Presets"; the pad templates live
    // in its parent.
    static juce::File getUserPresetFolder();

    // The standalone application never sounds and keeps no latency.
    bool isStandalone() const noexcept { return wrapperType == wrapperType_Standalone; }

    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return parameters; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    juce::RangedAudioParameter* getRowParameter (int row) const noexcept;
    float getRawValue (int row) const noexcept;
    const oska::glimmora::Engine& getEngine() const noexcept { return engine; }
    oska::glimmora::Engine& getEngine() noexcept { return engine; }
    const MidiSettings& getMidiSettings() const noexcept { return midiSettings; }
    MidiSettings& getMidiSettings() noexcept { return midiSettings; }
    const Held& getHeld() const noexcept { return held; }
    const juce::AudioBuffer<float>& getFeed() const noexcept { return feed; }
    int64_t getSampleCounter() const noexcept { return sampleCounter; }
    const oska::glimmora::MidiClock& getMidiClock() const noexcept { return midiClock; }
    const oska::glimmora::Transport& getLastTransport() const noexcept { return transport; }
    oska::glimmora::Pool& getPool() noexcept { return pool; }
    oska::glimmora::SystemTap& getSystemTap() noexcept { return systemTap; }
    oska::glimmora::Recorder& getRecorder() noexcept { return recorder; }
    oska::MidiMap* getMidiMap() noexcept { return midiMap.get(); }
    oska::pad::Engine* getPadEngine() noexcept { return padEngine.get(); }

    std::function<void()> onPoolChanged;
    std::function<void (const juce::String&)> onSay;

private:
    using Values = oska::glimmora::Engine::Values;

    static BusesProperties makeBuses();

    // The stages of the block road.
    void filterMidi (juce::MidiBuffer& midi) noexcept;
    void decideTransport (int n, double sr) noexcept;
    void takeSources (oska::glimmora::Sources& sources, const juce::AudioBuffer<float>& buffer,
                      int startSample, int len, double sr) noexcept;
    void feedPadTempo (bool hasPosition) noexcept;
    void prepareLfos() noexcept;
    void applyLfos() noexcept;
    void applyStepLocks (int startSample, double sr) noexcept;

    // The steps of construction that plug the product into the shared pieces.
    void buildPadEngine();
    void buildMidiMap();
    void writeProductDescription();
    void readRememberedWords();

    juce::UndoManager undoManager { 30000, 50 };
    juce::AudioProcessorValueTreeState parameters;
    std::array<juce::RangedAudioParameter*, kRows> rowParameters {};
    std::array<std::atomic<float>*, kRows> rawValues {};
    Values blockValues {};
    Values blockBase {};
    oska::glimmora::HeardValues heardValues;
    double lfoBeatPosition = 0.0;
    oska::glimmora::Engine engine;
    oska::glimmora::Pool pool;
    oska::glimmora::SystemTap systemTap;

    juce::String wordsText;
    juce::StringArray remembered;
    juce::SpinLock wordsLock;

    float clipLengthScratch[oska::glimmora::Engine::kClipSlots] = {};
    juce::HeapBlock<float> sourceScratch;
    int blockCapacity = 0;

    // SYNC: written by the message thread, read by the audio thread.
    std::atomic<int> syncMode { 1 };     // 1 TIGHT, 0 LIVE
    std::atomic<int> syncNudge { 0 };    // milliseconds, -80..80
    std::atomic<int> syncStart { 0 };    // 0 by hand, 1 MIDI clock, 2 sound
    std::atomic<bool> playing { false };
    double silenceSeconds = 1e9;
    bool soundRunning = false;
    float inputPeak = 0.0f;
    oska::glimmora::MidiClock midiClock;
    oska::glimmora::Transport transport;
    int64_t sampleCounter = 0;
    bool filmSoundGiven = false;

    oska::glimmora::Recorder recorder;

    oska::glimmora::SharedLocks locks;
    std::atomic<int> lockEditStep { -1 };
    std::atomic<int> reportedLatency { 0 };
    juce::AudioBuffer<float> feed;
    int feedPosition = 0;
    oska::glimmora::OutputDelay outputDelay;
    std::atomic<bool> somethingHeard { false };
    std::array<std::atomic<float>, 3> lfoValues;
    bool anyLfoOn = false;
    std::array<float, kRows> lockScratch {};

    oska::vaiven::Ferry ferry;
    oska::glimmora::ShoreExchange shoreExchange;
    oska::glimmora::VaivenWalk vaiven;
    std::array<std::optional<Shore>, kShores> shores;

    Held held;
    EditorFactory editorFactory = nullptr;

    std::unique_ptr<oska::MidiMap> midiMap;
    MidiSettings midiSettings;
    juce::MidiBuffer filteredMidi;
    std::unique_ptr<oska::pad::Engine> padEngine;
    // The generator of each shore for the picture source; every entry starts at -1
    // (no shore stored yet), so an empty shore never reads as generator 0.
    oska::glimmora::ShoreGenerators shoreGenerators;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskaGlimmoraProcessor)
};
