#pragma once

#include "glimmora/engine/OskaGlimmoraProcessor.h"

// The tests' and benchmarks' way into the processor's parts: the engine, the stored
// shores, the locks, the pool, the words, the undo history, the last block's transport
// and clock. The application and the editor have no such way; they change these only
// through the processor's named edits, which keep the audio thread, the undo history and
// the status texts in step. A test uses the probe to set a scene up or to look behind an
// edit, on the message thread unless it says otherwise.
struct ProcessorProbe
{
    explicit ProcessorProbe (OskaGlimmoraProcessor& p) noexcept : processor (p) {}

    oska::glimmora::Engine& getEngine() const noexcept { return processor.engine; }
    oska::glimmora::Shores& getShores() const noexcept { return processor.shores; }
    oska::glimmora::SharedLocks& getLocks() const noexcept { return processor.locks; }
    oska::glimmora::SyncSettings& getSync() const noexcept { return processor.sync; }
    const oska::glimmora::Lfos& getLfos() const noexcept { return processor.lfos; }
    juce::UndoManager& getUndoManager() const noexcept { return processor.undoManager; }
    oska::glimmora::Words& getWords() const noexcept { return processor.wordStore; }
    oska::glimmora::Pool& getPool() const noexcept { return processor.pool; }
    const juce::AudioBuffer<float>& getFeed() const noexcept { return processor.feed; }
    // Audio-thread fields: read them only while no block runs.
    int64_t getSampleCounter() const noexcept { return processor.sampleCounter; }
    const oska::glimmora::MidiClock& getMidiClock() const noexcept { return processor.midiClock; }
    const oska::glimmora::Transport& getLastTransport() const noexcept { return processor.transport; }
    // Opens the lock edit without its undo step, as a scene for the audio thread.
    void setLockEditStep (int step) const noexcept { processor.lockEditStep.store (step, std::memory_order_relaxed); }

    OskaGlimmoraProcessor& processor;
};

inline ProcessorProbe probe (OskaGlimmoraProcessor& processor) noexcept { return ProcessorProbe (processor); }
inline ProcessorProbe probe (const OskaGlimmoraProcessor& processor) noexcept
{
    return ProcessorProbe (const_cast<OskaGlimmoraProcessor&> (processor));
}
