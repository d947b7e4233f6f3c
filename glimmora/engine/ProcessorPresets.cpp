/*
 * Loads presets, from the factory list or a file, as steps that undo can take back. A load ends
 * open edits, begins a named step, sends the changed rows to the host through applyValues and
 * setRow, swaps the locks where needed, then records the held name and index with a HeldSwap. The
 * order matters: edits end before the knobs are read, and held changes before addHeldStep, which
 * takes it as the state to redo. INIT also resets the pad engine, the pool, the shores and what
 * BesideSwap covers. toggleFreeze follows the same order of step, set and flush for a single row.
 */
#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/FactoryPresets.h"
#include "glimmora/state/StepNames.h"
#include "glimmora/state/PresetValues.h"
#include "oska/xml/SafeXml.h"

#include <algorithm>
#include <cmath>

using namespace oska::glimmora;

namespace
{
// The held preset's undo step: the caller has made the change, so the first perform
// only arms the redo.
struct HeldSwap : juce::UndoableAction
{
    HeldSwap (std::function<void (const OskaGlimmoraProcessor::Held&)> setTo,
              OskaGlimmoraProcessor::Held beforeHeld, OskaGlimmoraProcessor::Held afterHeld)
        : set (std::move (setTo)), before (std::move (beforeHeld)), after (std::move (afterHeld)) {}

    bool perform() override
    {
        if (firstPerform)
            firstPerform = false;
        else
            set (after);
        return true;
    }

    bool undo() override
    {
        set (before);
        return true;
    }

    std::function<void (const OskaGlimmoraProcessor::Held&)> set;
    OskaGlimmoraProcessor::Held before, after;
    bool firstPerform = true;
};

// What INIT resets besides the parameters.
struct BesideSwap : juce::UndoableAction
{
    BesideSwap (OskaGlimmoraProcessor& p, OskaGlimmoraProcessor::Beside b, OskaGlimmoraProcessor::Beside a)
        : processor (p), before (std::move (b)), after (std::move (a)) {}

    // Unlike HeldSwap, the first perform makes the change itself, so the caller hands over both
    // states and applies neither.
    bool perform() override { processor.putBeside (after); return true; }
    bool undo() override { processor.putBeside (before); return true; }

    OskaGlimmoraProcessor& processor;
    OskaGlimmoraProcessor::Beside before, after;
};

}

ValueSet OskaGlimmoraProcessor::knobs() const
{
    ValueSet values {};
    for (int row = 0; row < kRows; ++row)
    {
        auto* parameter = rowParameters[(size_t) row];
        // The parameter holds 0 to 1; the result is in the row's own units, as setRow expects.
        values[(size_t) row] = parameter->convertFrom0to1 (parameter->getValue());
    }
    return values;
}

void OskaGlimmoraProcessor::setRow (int row, float value)
{
    auto* parameter = rowParameters[(size_t) row];
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    parameter->endChangeGesture();
}

void OskaGlimmoraProcessor::flushParameters()
{
    // The copy writes the parameters into the tree now, so that the change joins the
    // transaction open at this moment rather than whichever is open later.
    const oska::glimmora::MoveSteps::OwnWrite own (*moveSteps);
    (void) parameters.copyState();
}

void OskaGlimmoraProcessor::keepPerformer (ValueSet& values, bool keepGenerator) const
{
    state::keepPerformer (values, knobs(), keepGenerator);
}

void OskaGlimmoraProcessor::applyValues (const ValueSet& values)
{
    // Rows that differ by no more than 0.000001 are skipped, so loading the values already set
    // sends the host no gestures.
    const auto current = knobs();
    for (int row = 0; row < kRows; ++row)
        if (std::abs (values[(size_t) row] - current[(size_t) row]) > 1e-6f)
            setRow (row, values[(size_t) row]);

    flushParameters();
    if (midiMap != nullptr)
        midiMap->raiseGeneration();
}

void OskaGlimmoraProcessor::addHeldStep (const Held& before)
{
    // The undo manager owns the new action. held is read here as the state after, so the caller
    // must assign it first.
    undoManager.perform (new HeldSwap ([this] (const Held& h) { setHeldRaw (h); }, before, held));
}

void OskaGlimmoraProcessor::toggleFreeze()
{
    const bool on = getRawValue (rows::quieto) < 0.5f;
    beginStep (on ? "QUIETO  ON" : "QUIETO  OFF");
    setRow (rows::quieto, on ? 1.0f : 0.0f);
    flushParameters();
}

OskaGlimmoraProcessor::Beside OskaGlimmoraProcessor::getBeside() const
{
    Beside beside;
    beside.words = wordStore.text();
    beside.start = sync.start();
    beside.paused = isPaused();
    beside.mode = sync.mode();
    beside.nudge = sync.nudge();
    return beside;
}

void OskaGlimmoraProcessor::putBeside (const Beside& beside)
{
    if (wordStore.text() != beside.words)
        setWords (beside.words);
    sync.setStart (juce::jlimit (0, 2, beside.start));
    setPaused (beside.paused);
    // A mode above 0 becomes 1 and the rest 0; applySyncMode also reports the latency that goes
    // with it.
    applySyncMode (beside.mode > 0 ? 1 : 0);
    sync.setNudge (juce::jlimit (-80, 80, beside.nudge));
}

void OskaGlimmoraProcessor::loadFactoryPreset (int index)
{
    const auto& presets = getFactoryPresets();
    // As unsigned, -1 becomes a huge number, so one comparison turns away both negative and too
    // large indices.
    if ((unsigned) index >= (unsigned) presets.size())
        return;

    // During an edit the knobs show a step's locks or a shore; ending it first lets keepPerformer
    // read the user's own knobs.
    endEdits();

    const auto& preset = presets[(size_t) index];
    const Held before = held;
    auto values = preset.values;
    const bool init = preset.category == "INIT";

    if (! init)
        keepPerformer (values, ! preset.ownGenerator);

    beginStep ("PRESET  " + preset.name);

    if (! init)
    {
        applyValues (values);
    }
    else
    {
        if (padEngine != nullptr)
        {
            padEngine->setDrive (false);
            padEngine->endTouch();
            if (! padEngine->getSetup().factory.empty())
                padEngine->applyTemplate (padEngine->getSetup().factory.front(), true);
            const float axes[4] = { 0.5f, 0.5f, 0.0f, 0.0f };
            for (int axis = 0; axis < 4; ++axis)
                padEngine->setAxis (axis, axes[axis]);
            padEngine->setDriveCentre (0.5f, 0.5f);
        }

        if (pool.size() > 0)
            swapPool ({});

        applyValues (values);

        shoreEditPlace.store (-1);
        const auto stored = copyShores();
        if (std::any_of (stored.begin(), stored.end(), [] (const auto& s) { return s.has_value(); }))
            changeShores (ShoreSet {}, {}, false);

        // getBeside reads the present state before perform runs, which then applies the defaults
        // of Beside at once.
        undoManager.perform (new BesideSwap (*this, getBeside(), Beside {}));
    }

    // One locked step is enough to empty the whole table, so the loop stops there; with no locks,
    // nothing is swapped.
    for (int step = 0; step < LockTable::kSteps; ++step)
        if (locksOn (step) > 0)
        {
            swapLocks (emptyLocks());
            break;
        }

    held = { preset.name, index };
    addHeldStep (before);
    randomMemory.forget();
}

bool OskaGlimmoraProcessor::loadUserPreset (const juce::File& file)
{
    juce::String why;
    const auto xml = oska::xml::read (file, why);
    auto values = xml != nullptr ? state::presetValues (*xml) : std::nullopt;
    // A file that can't be read or gives no preset values is turned away before endEdits, so an
    // open edit and the held name stay.
    if (! values.has_value())
        return false;

    endEdits();
    // The generator is kept for a user preset, while a factory preset may bring its own.
    keepPerformer (*values, true);
    const Held before = held;
    const auto name = file.getFileNameWithoutExtension();

    beginStep ("PRESET  " + name);
    applyValues (*values);
    swapLocks (locksFromTree (juce::ValueTree::fromXml (*xml).getChildWithName ("LOCKS")));
    held = { name, 0 };
    addHeldStep (before);
    randomMemory.forget();
    return true;
}

void OskaGlimmoraProcessor::endEdits()
{
    endLockEdit();
    endShoreEdit();
}

