#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/FactoryPresets.h"
#include "glimmora/state/PresetValues.h"
#include "glimmora/state/StateBlock.h"
#include "glimmora/state/StateElements.h"
#include "glimmora/state/StateRestore.h"
#include "oska/folders/FileReplacer.h"
#include "oska/xml/SafeXml.h"
#include "oska/xml/WritableXml.h"

#include <cmath>

using namespace oska::glimmora;

namespace
{
const char* const kVersion = "0.28.2";

// A saved state may be large (64 pool paths, every lock of every step), but never
// the size of a film.
oska::xml::Limits stateLimits()
{
    oska::xml::Limits limits;
    limits.maxBytes = 16 * 1024 * 1024;
    return limits;
}

// The parameters of a saved state as the framework may take them: each value a number
// within its parameter's range (the framework would keep a value that is no number at
// all, and stops on any outside the range in a debug build). No number reads as the
// parameter's default; a value beyond an end as that end, as before.
juce::ValueTree withinRanges (juce::ValueTree tree, juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : tree)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters.getParameter (child.getProperty ("id").toString()));
        if (! child.hasType ("PARAM") || parameter == nullptr || ! child.hasProperty ("value"))
            continue;
        const float value = child.getProperty ("value");
        const auto range = parameter->getNormalisableRange().getRange();
        if (std::isnan (value))
            child.setProperty ("value", parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
        else if (range.clipValue (value) != value)
            child.setProperty ("value", range.clipValue (value), nullptr);
    }
    return tree;
}

juce::ValueTree locksTree (const LockTable& table)
{
    juce::ValueTree locks ("LOCKS");
    for (int step = 0; step < LockTable::kSteps; ++step)
        for (int row = 0; row < kParamCount; ++row)
        {
            const float value = table.steps[(size_t) step][(size_t) row];
            if (std::isnan (value))
                continue;
            juce::ValueTree lock ("LOCK");
            lock.setProperty ("step", step, nullptr);
            lock.setProperty ("id", getParamSpec (row).id, nullptr);
            lock.setProperty ("value", value, nullptr);
            locks.appendChild (lock, nullptr);
        }
    return locks;
}
}

juce::ValueTree OskaGlimmoraProcessor::makeStateTree()
{
    auto tree = parameters.copyState();
    tree.setProperty ("presetName", held.name, nullptr);
    tree.setProperty ("factory", held.factoryIndex, nullptr);
    tree.setProperty ("version", kVersion, nullptr);

    // During an edit the knobs show a step's locks or a shore: what is kept is what
    // ending the edit would leave, the user's own knobs and the edit's result (the shell
    // saves at its quit before the editor ends the edit).
    const bool editing = lockEditStep.load() >= 0 || shoreEditPlace.load() > 0;
    const auto now = knobs();
    if (editing)
    {
        const auto own = knobsAfterEdits();
        for (auto child : tree)
            if (child.hasType ("PARAM"))
                if (auto* parameter = parameters.getParameter (child.getProperty ("id").toString()))
                    if (const int row = parameter->getParameterIndex(); row >= 0 && row < kRows)
                        child.setProperty ("value", own[(size_t) row], nullptr);
    }

    // The lock is held for one copy only; the elements are built from the copy.
    const auto table = editing ? locksAfterEdits (now) : locks.copy();
    tree.appendChild (locksTree (table), nullptr);
    return tree;
}

void OskaGlimmoraProcessor::getStateInformation (juce::MemoryBlock& dest)
{
    auto tree = makeStateTree();
    tree.appendChild (midiMap != nullptr ? midiMap->toTree() : juce::ValueTree ("MIDI_MAP"), nullptr);

    state::MidiSettings midi;
    midi.channel = midiSettings.receiveChannel();
    midi.programChange = midiSettings.programChange();
    midi.thru = midiSettings.thru();
    midi.outChannel = midiSettings.outChannel();
    tree.appendChild (state::writeMidiSettings (midi), nullptr);

    state::StoredShores stored;
    const auto shoreSet = shoresAfterEdits (knobs());
    for (size_t place = 1; place < (size_t) Shores::kCount; ++place)
        if (const auto& shore = shoreSet[place]; shore.has_value())
            stored[place] = state::StoredShore { shore->name, shore->values };
    tree.appendChild (state::writeShores (stored), nullptr);

    juce::StringArray paths;
    for (const auto& file : pool.getFiles())
        paths.add (file.getFullPathName());
    tree.appendChild (state::writePool (paths), nullptr);
    tree.appendChild (state::writeWords (wordStore.text()), nullptr);

    state::SyncSettings syncValues;
    syncValues.mode = sync.mode();
    syncValues.nudge = sync.nudge();
    syncValues.start = sync.start();
    tree.appendChild (state::writeSync (syncValues), nullptr);

    if (auto xml = tree.createXml())
        state::writeBlock (*xml, dest);
}

void OskaGlimmoraProcessor::setStateInformation (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return;

    // An unreadable state changes nothing; the status line says why.
    const auto refuse = [this] (const juce::String& why)
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            say ("SAVED STATE NOT READ: " + why);
    };

    juce::String text, why;
    if (! state::blockText (data, (size_t) size, text, why))
        return refuse (why);

    const auto xml = oska::xml::parse (text, why, stateLimits());
    if (xml == nullptr)
        return refuse (why);

    const auto root = oska::xml::toValueTree (*xml);
    if (! root.isValid())
        return;

    // Everything is read and checked first; from here on the plan is only applied.
    const auto plan = state::planRestore (root, (int) getFactoryPresets().size(),
                                          [this] (const juce::String& id) { return parameters.getParameter (id) != nullptr; });

    // An open edit ends first, keeping what it had; the restore then replaces the knobs.
    endEdits();

    midiSettings.setReceiveChannel (plan.midi.channel);
    midiSettings.setProgramChange (plan.midi.programChange);
    midiSettings.setThru (plan.midi.thru);
    midiSettings.setOutChannel (plan.midi.outChannel);

    if (plan.words.has_value())
        wordStore.setText (*plan.words);

    applySyncMode (plan.sync.mode);
    sync.setNudge (plan.sync.nudge);
    sync.setStart (plan.sync.start);

    if (plan.pool.has_value())
    {
        juce::Array<juce::File> files;
        for (const auto& path : *plan.pool)
            if (juce::File::isAbsolutePath (path))
                files.add (juce::File (path));
        pool.setFiles (files);
    }

    if (plan.ownProduct)
    {
        held.name = plan.heldName;
        held.factoryIndex = plan.heldFactory;

        lockEditStep.store (-1);
        locks.replace (plan.locks);

        parameters.replaceState (withinRanges (plan.parameters.createCopy(), parameters));
        randomMemory.forget();
    }

    if (plan.midiMap.has_value() && midiMap != nullptr)
    {
        midiMap->fromTree (*plan.midiMap, true);
        if (midiMap->getSaveProblem().isNotEmpty())
            say ("MIDI MAP  |  " + midiMap->getSaveProblem());
    }

    if (plan.shores.has_value())
    {
        ShoreSet set;
        for (size_t place = 1; place < (size_t) Shores::kCount; ++place)
            if (const auto& shore = (*plan.shores)[place]; shore.has_value())
                set[place] = Shores::Shore { shore->name, shore->values };
        putShores (set);
    }

    // The editor's tick sees the counter move; listeners are told at once when the
    // state arrives on the message thread, as it does in the standalone application.
    ++stateChanges;
    if (juce::MessageManager::existsAndIsCurrentThread())
        tellStateReplaced();
}

void OskaGlimmoraProcessor::applySyncMode (int mode)
{
    sync.setMode (mode);
    const int latency = oska::glimmora::SyncSettings::latencyFor (mode, getSampleRate(), isStandalone());
    sync.setReportedLatency (latency);
    if (getLatencySamples() != latency)
        setLatencySamples (latency);
}


juce::String OskaGlimmoraProcessor::presetFileText (const juce::ValueTree& tree)
{
    const auto xml = tree.createXml();
    return xml != nullptr ? oska::xml::writableText (*xml) : juce::String();
}

bool OskaGlimmoraProcessor::saveUserPreset (const juce::File& file, juce::String& why)
{
    why.clear();
    const Held before = held;
    held.name = file.getFileNameWithoutExtension();

    // A preset that was not written leaves the name shown as it was, so PRESETS never
    // names a file that is not there.
    const auto refuse = [&] (const juce::String& reason)
    {
        held = before;
        why = "CAN'T WRITE " + file.getFullPathName() + ": " + reason;
        return false;
    };

    const auto text = presetFileText (makeStateTree());
    if (text.isEmpty())
        return refuse ("THE WRITE FAILED");

    // A file there that is no preset of ours may still hold something of the user's: it
    // goes aside whole before the preset takes its place.
    juce::String reason;
    if (file.existsAsFile() && oska::folders::canReplace (file, reason) && ! filePresetValues (file).has_value()
        && ! oska::folders::keepAside (file, reason))
        return refuse (reason);

    if (! oska::folders::replaceFile (file, text, reason))
        return refuse (reason);
    return true;
}
