#include "ProcessorRig.h"
#include "common/DoorEar.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/StepNames.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;

namespace
{
void runBlocks (OskaGlimmoraProcessor& processor, int blocks)
{
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
        processor.processBlock (buffer, midi);
}

juce::MemoryBlock stateOf (OskaGlimmoraProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
}

// Each counter of the readout moves when its part changes and stays while it doesn't,
// so the tick can repaint only what changed.
TEST (EditorDoor, TheReadoutsCountersMoveWithTheirParts)
{
    auto processor = makeProcessor (true);
    EditorDoor& door = *processor;
    EditorReadout before, after;
    door.readout (before);

    door.readout (after);
    EXPECT_EQ (after.poolChanges, before.poolChanges);
    EXPECT_EQ (after.shoreChanges, before.shoreChanges);
    EXPECT_EQ (after.lockChanges, before.lockChanges);
    EXPECT_EQ (after.stateChanges, before.stateChanges);
    EXPECT_EQ (after.mapChanges, before.mapChanges);

    processor->poolChanged();
    door.takeShoreFromKnobs (1);
    door.clearLocks (3);
    processor->getMidiMap()->forget (rows::glow);
    const auto saved = stateOf (*processor);
    processor->setStateInformation (saved.getData(), (int) saved.getSize());

    door.readout (after);
    EXPECT_GT (after.poolChanges, before.poolChanges);
    EXPECT_GT (after.shoreChanges, before.shoreChanges);
    EXPECT_GT (after.lockChanges, before.lockChanges);
    EXPECT_EQ (after.stateChanges, before.stateChanges + 1);
    EXPECT_GT (after.mapChanges, before.mapChanges);
}

// The readout tells what the message thread and the block road left: the held preset,
// the open lock edit, the labels UNDO and REDO would take, the heard values' freshness.
TEST (EditorDoor, TheReadoutTellsTheDocumentAndTheSound)
{
    auto processor = makeProcessor (true);
    processor->prepareToPlay (48000.0, 256);
    EditorDoor& door = *processor;
    EditorReadout out;

    door.readout (out);
    EXPECT_EQ (out.undoLabel, "");
    EXPECT_EQ (out.redoLabel, "");
    EXPECT_EQ (out.lockEditStep, -1);
    EXPECT_FALSE (out.heardFresh);

    door.loadFactoryPreset (3);
    door.beginLockEdit (4);
    runBlocks (*processor, 4);
    door.readout (out);
    EXPECT_EQ (out.held.factoryIndex, 3);
    EXPECT_EQ (out.held.name, getFactoryPresets()[3].name);
    EXPECT_EQ (out.lockEditStep, 4);
    EXPECT_EQ (out.undoLabel, "PRESET  " + getFactoryPresets()[3].name.toUpperCase());   // the edit holds nothing yet
    EXPECT_TRUE (out.heardFresh);

    // UNDO ends the edit first, which becomes the step it takes back.
    juce::String label;
    ASSERT_TRUE (door.undo (label));
    EXPECT_EQ (label, "LOCK  STEP 5");
    door.readout (out);
    EXPECT_EQ (out.lockEditStep, -1);
    EXPECT_EQ (out.redoLabel, "LOCK  STEP 5");
}

// A step is begun with its name as the history shows it; naming fills only an open
// step that has actions and no name, so a widget's own name is never replaced.
TEST (EditorDoor, StepsAreBegunAndNamedOnlyWhereTheyHaveNoName)
{
    auto processor = makeProcessor (true);
    EditorDoor& door = *processor;
    auto* glow = door.getRowParameter (rows::glow);
    ASSERT_NE (glow, nullptr);

    door.beginStep ("");
    EXPECT_FALSE (door.nameOpenStep ("GLOW  0.00 > 0.50"));   // nothing in it yet
    glow->setValueNotifyingHost (0.5f);
    EXPECT_TRUE (door.nameOpenStep ("GLOW  0.00 > 0.50"));
    EXPECT_FALSE (door.nameOpenStep ("SOMETHING ELSE"));
    EXPECT_EQ (stepLabel (door.getUndoManager().getCurrentTransactionName()), "GLOW  0.00 > 0.50");

    door.beginStep ("STEP 3  CUT");
    glow->setValueNotifyingHost (0.25f);
    EXPECT_FALSE (door.nameOpenStep ("GLOW  0.50 > 0.25"));
    EXPECT_EQ (stepLabel (door.getUndoManager().getCurrentTransactionName()), "STEP 3  CUT");

    juce::String label;
    ASSERT_TRUE (door.undo (label));
    EXPECT_EQ (label, "STEP 3  CUT");
    EXPECT_NEAR (glow->getValue(), 0.5f, 1e-6f);
    ASSERT_TRUE (door.redo (label));
    EXPECT_NEAR (glow->getValue(), 0.25f, 1e-6f);
    ASSERT_TRUE (door.undo (label));
    ASSERT_TRUE (door.undo (label));
    EXPECT_EQ (label, "GLOW  0.00 > 0.50");
    EXPECT_FALSE (door.undo (label));
}

// Every listener hears what the processor says, the pool's changes and a restore; one
// that leaves while it is told is not told again.
TEST (EditorDoor, ListenersHearStatusPoolAndRestore)
{
    auto processor = makeProcessor (true);
    DoorEar first (*processor);
    auto second = std::make_unique<DoorEar> (*processor);
    first.onSay = [&second] (const juce::String&) { second = nullptr; };

    processor->setStateInformation ("junk", 4);
    ASSERT_EQ (first.said.size(), 1);
    EXPECT_TRUE (first.said[0].startsWith ("SAVED STATE NOT READ: "));
    EXPECT_EQ (second, nullptr);

    DoorEar third (*processor);
    processor->poolChanged();
    EXPECT_EQ (first.poolChanges, 1);
    EXPECT_EQ (third.poolChanges, 1);

    const auto saved = stateOf (*processor);
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (first.restores, 1);
    EXPECT_EQ (third.restores, 1);
}
