/*
 * Drives a processor through its editing commands (locks, shores, random rolls, resets, the media
 * pool, words, MIDI) and checks the values left on the knobs and the undo history. Parameter
 * changes reach the undo manager only when they are flushed into the state tree, so the tests turn
 * a knob, flush, and only then read step names and counts. The first half calls the processor
 * directly. The second half adds a rig that feeds MIDI through processBlock and runs the message
 * step by hand, to see how open edits and controller moves fall into steps. Tests often clear the
 * history after their setup, so that counts start from zero.
 */
#include "ProcessorRig.h"
#include "common/DoorEar.h"

#include "glimmora/catalogue/RowModules.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/FactoryPresets.h"
#include "glimmora/state/StepNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace oska::glimmora;

namespace
{
// Reads the newest undoable step through stepLabel, so a transaction without a usable name comes
// back as "CHANGE" instead of as raw text.
juce::String lastStep (OskaGlimmoraProcessor& processor)
{
    return stepLabel (probe (processor).getUndoManager ().getUndoDescription());
}

// Counts the steps that can still be undone. A step that was taken back sits on the redo side and
// is not counted.
int steps (OskaGlimmoraProcessor& processor)
{
    return probe (processor).getUndoManager ().getUndoDescriptions().size();
}

// Sets a row and flushes it at once. copyState writes pending parameter values into the tree, and
// the undo manager records the change there. Without the flush the turn would land in whatever
// transaction is open when the next flush comes.
void turn (OskaGlimmoraProcessor& processor, int row, float value)
{
    setRow (processor, row, value);
    (void) processor.getParameterState().copyState();
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}

TEST (ProcessorEdits, ALockEditIsOneStepWithTheKnobsBack)
{
    auto processor = makeProcessor (false);
    turn (*processor, 42, 0.2f);
    // Drops the setup turn from the history, so the count of 1 below covers the lock edit alone.
    probe (*processor).getUndoManager ().clearUndoHistory();

    // Steps count from 0 in the code and from 1 in the labels: index 5 is filed as "STEP 6".
    processor->beginLockEdit (5);
    EXPECT_EQ (processor->getLockEditStep(), 5);
    turn (*processor, 42, 0.8f);                  // lockable: becomes a lock
    turn (*processor, 43, getParamSpec (43).def + 5e-6f); // within 1e-5: no lock
    turn (*processor, rows::stepChance + 5, 0.5f); // not lockable: keeps its value, no lock
    processor->endLockEdit();

    EXPECT_EQ (processor->getLockEditStep(), -1);
    EXPECT_EQ (lastStep (*processor), "LOCK  STEP 6");
    EXPECT_EQ (steps (*processor), 1);
    // Three rows were turned but one lock results: row 42. Row 43 moved by 5e-6, half the
    // tolerance, and the step chance row cannot hold a lock.
    EXPECT_EQ (processor->locksOn (5), 1);
    EXPECT_FLOAT_EQ (probe (*processor).getLocks ().copy().steps[5][42], 0.8f);
    // Ending the edit puts row 42 back to its value from before beginLockEdit. The row that cannot
    // be locked has nowhere else to keep its turn, so its 0.5 stays on the knob.
    EXPECT_NEAR (processor->getRawValue (42), 0.2f, 1e-6f);
    EXPECT_NEAR (processor->getRawValue (rows::stepChance + 5), 0.5f, 1e-6f);

    // Opening the step shows its lock on the knob; ending with it untouched keeps it.
    processor->beginLockEdit (5);
    EXPECT_NEAR (processor->getRawValue (42), 0.8f, 1e-6f);
    processor->endLockEdit();
    EXPECT_EQ (processor->locksOn (5), 1);
    EXPECT_NEAR (processor->getRawValue (42), 0.2f, 1e-6f);

    // Undo of the first edit takes the lock away.
    ASSERT_TRUE (probe (*processor).getUndoManager ().undo());
    // Two undos are needed because the second, untouched edit left a transaction of its own. The
    // first undo spends that one, the second reaches the edit that made the lock and moved the
    // step chance.
    ASSERT_TRUE (probe (*processor).getUndoManager ().undo());
    EXPECT_EQ (processor->locksOn (5), 0);
    EXPECT_NEAR (processor->getRawValue (rows::stepChance + 5), getParamSpec (rows::stepChance + 5).def, 1e-6f);

    // Ends without a begin, steps out of range: nothing.
    processor->endLockEdit();
    // The nearest values outside the 32 steps, 0 to 31. Neither may open an edit, and locksOn must
    // answer 0 for them.
    for (int step : { -1, 32 })
    {
        processor->beginLockEdit (step);
        EXPECT_EQ (processor->getLockEditStep(), -1);
        EXPECT_EQ (processor->locksOn (step), 0);
    }
}

TEST (ProcessorEdits, ClearingLocksFilesItsStepEvenOnAnEmptyTable)
{
    auto processor = makeProcessor (false);
    // -1 stands for the whole table. The command files its step even though there was no lock to
    // remove.
    processor->clearLocks (-1);
    EXPECT_EQ (lastStep (*processor), "UNLOCK  EVERY STEP");
    EXPECT_EQ (steps (*processor), 1);

    // Two steps hold a lock on the same row, so clearing index 2 can be seen to leave index 3
    // alone.
    auto table = emptyLocks();
    table.steps[2][42] = 0.1f;
    table.steps[3][42] = 0.1f;
    probe (*processor).getLocks ().replace (table);
    processor->clearLocks (2);
    EXPECT_EQ (lastStep (*processor), "UNLOCK  STEP 3");
    EXPECT_EQ (processor->locksOn (2), 0);
    EXPECT_EQ (processor->locksOn (3), 1);
    // A single undo must bring back the table as it was before the clear.
    ASSERT_TRUE (probe (*processor).getUndoManager ().undo());
    EXPECT_EQ (processor->locksOn (2), 1);
}

TEST (ProcessorEdits, LocksFromTreeSkipsWhatCannotBeLocked)
{
    juce::ValueTree tree ("LOCKS");
    // Builds one stored lock. A void value leaves the property out altogether, which is how the
    // entry without a value is made. The child's type is "ANY" because entries are read by their
    // properties: two of these still become locks.
    const auto add = [&tree] (const juce::var& step, const juce::String& id, const juce::var& value)
    {
        juce::ValueTree lock ("ANY");
        lock.setProperty ("step", step, nullptr);
        lock.setProperty ("id", id, nullptr);
        if (! value.isVoid())
            lock.setProperty ("value", value, nullptr);
        tree.appendChild (lock, nullptr);
    };
    // Five entries, of which two survive. Step 32 is one past the last, "noSuchRow" matches no
    // row, and the row called step cannot be locked.
    add (32, getParamSpec (42).id, 0.5);
    add (1, "noSuchRow", 0.5);
    add (1, getParamSpec (rows::step).id, 3);
    // An entry without a value still counts as a lock, and its value reads as 0.
    add (1, getParamSpec (42).id, {});
    // A value outside the row's range is kept but pulled to the limit, so 1e30 becomes the row's
    // maximum.
    add (2, getParamSpec (42).id, 1e30);
    const auto table = OskaGlimmoraProcessor::locksFromTree (tree);
    EXPECT_EQ (table.locksOn (1), 1);
    EXPECT_FLOAT_EQ (table.steps[1][42], 0.0f);
    EXPECT_FLOAT_EQ (table.steps[2][42], getParamSpec (42).max);
    int total = 0;
    for (int s = 0; s < 32; ++s)
        total += table.locksOn (s);
    // Summing over the whole table shows that no skipped entry ended up on some other step.
    EXPECT_EQ (total, 2);
}

TEST (ProcessorEdits, ByHandMakesAShoreOfTheMovedKnobsOnly)
{
    auto processor = makeProcessor (false);
    turn (*processor, 42, 0.2f);
    probe (*processor).getUndoManager ().clearUndoHistory();

    // Places are lettered from A at index 0, so place 3 is "SHORE D".
    const auto status = processor->beginShoreEdit (3);
    EXPECT_EQ (status, "SHORE D BY HAND  |  TURN ANY KNOBS: THEY RIDE ON THIS SHORE ONLY  |  CLICK THE SHORE AGAIN OR ESC ENDS IT");
    turn (*processor, 42, 0.7f);
    turn (*processor, rows::quieto, 1.0f); // never moved by VAIVÉN: no row
    processor->endShoreEdit();

    EXPECT_EQ (lastStep (*processor), "SHORE D  BY HAND");
    ASSERT_TRUE (probe (*processor).getShores ()[3].has_value());
    const auto& shore = *probe (*processor).getShores ()[3];
    EXPECT_EQ (shore.name, "BY HAND");
    // NaN marks a row the shore says nothing about. Each row but 42 must be NaN: storing an
    // unmoved knob's current value would make the shore pull on a row the user never touched.
    for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
        EXPECT_EQ (std::isnan (shore.values[(size_t) row]), row != 42) << row;
    EXPECT_FLOAT_EQ (shore.values[42], 0.7f);
    // As with a lock edit, the moved knob returns to its earlier value. The 0.7 lives on the shore
    // only.
    EXPECT_NEAR (processor->getRawValue (42), 0.2f, 1e-6f);
    EXPECT_EQ (processor->getShoreEditPlace(), -1);

    // No move: no shore step.
    const int before = steps (*processor);
    processor->beginShoreEdit (4);
    processor->endShoreEdit();
    EXPECT_FALSE (probe (*processor).getShores ()[4].has_value());
    // No action in the open transaction means the untouched edit left nothing to take back, so the
    // undo below reaches the "SHORE D" step.
    EXPECT_EQ (probe (*processor).getUndoManager ().getNumActionsInCurrentTransaction(), 0);
    (void) before;

    ASSERT_TRUE (probe (*processor).getUndoManager ().undo());
    EXPECT_FALSE (probe (*processor).getShores ()[3].has_value());
    // Places 0 and 8 are refused with an empty status text. Place 0 exists but cannot be edited by
    // hand; 8 is past the end of the eight.
    EXPECT_EQ (processor->beginShoreEdit (0), "");
    EXPECT_EQ (processor->beginShoreEdit (8), "");
}

TEST (ProcessorEdits, ShoreTakersFillOnePlaceAsOneStep)
{
    auto processor = makeProcessor (false);
    // The name held here becomes the name of the shore taken from the knobs.
    processor->setHeld ({ "Mine", 0 });
    turn (*processor, 42, 0.6f);

    // The version is read before the take so that the test can ask for exactly one publication. A
    // shore written in pieces would raise it by more than one and let a reader see it half filled.
    const int version = probe (*processor).getShores ().exchange().version();
    processor->takeShoreFromKnobs (1);
    EXPECT_EQ (lastStep (*processor), "SHORE B  Mine (THE KNOBS)");
    EXPECT_EQ (probe (*processor).getShores ().exchange().version(), version + 1);
    ASSERT_TRUE (probe (*processor).getShores ()[1].has_value());
    EXPECT_EQ (probe (*processor).getShores ()[1]->name, "Mine");
    EXPECT_FLOAT_EQ (probe (*processor).getShores ()[1]->values[42], 0.6f);
    for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
    {
        // Rows that takenShoreLeavesEmpty names must be NaN even when the source is a full set of
        // knobs. The generator row is checked separately as one that is filled.
        if (OskaGlimmoraProcessor::takenShoreLeavesEmpty (row))
        {
            EXPECT_TRUE (std::isnan (probe (*processor).getShores ()[1]->values[(size_t) row])) << row;
        }
    }
    EXPECT_FALSE (std::isnan (probe (*processor).getShores ()[1]->values[rows::generator]));

    const auto& preset = getFactoryPresets()[5];
    processor->takeShoreFromFactory (2, 5);
    EXPECT_EQ (lastStep (*processor), "SHORE C  " + preset.name);
    EXPECT_FLOAT_EQ (probe (*processor).getShores ()[2]->values[42], preset.values[42]);

    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Lejano.glimmora");
    // Two hostile numbers in one preset file: "inf" is not finite and falls back to the row's
    // default, while 1e30 is finite and is clamped to the row's maximum.
    file.replaceWithText ("<OSKA_GLIMMORA><PARAM id=\"" + getParamSpec (42).id + "\" value=\"inf\"/><PARAM id=\""
                          + getParamSpec (rows::speed).id + "\" value=\"1e30\"/></OSKA_GLIMMORA>");
    processor->takeShoreFromFile (3, file);
    // The shore takes its name from the file name without the extension.
    EXPECT_EQ (lastStep (*processor), "SHORE D  Lejano");
    EXPECT_FLOAT_EQ (probe (*processor).getShores ()[3]->values[rows::speed], getParamSpec (rows::speed).max);
    EXPECT_FLOAT_EQ (probe (*processor).getShores ()[3]->values[42], getParamSpec (42).def);

    // Nothing for a bad place, a bad index, a broken, empty or foreign file.
    const int count = steps (*processor);
    processor->takeShoreFromKnobs (0);
    processor->takeShoreFromKnobs (8);
    processor->takeShoreFromFactory (4, 68);
    processor->takeShoreFromFactory (4, -1);
    // In order: XML that does not parse, an empty file, and well-formed XML with a different root
    // element.
    for (const char* text : { "<OSKA_GLIMMORA", "", "<MIDI_MAP/>" })
    {
        file.replaceWithText (text);
        processor->takeShoreFromFile (4, file);
    }
    // The refused calls must not leave a step either, or UNDO would seem to do nothing to the
    // user.
    EXPECT_EQ (steps (*processor), count);
    EXPECT_FALSE (probe (*processor).getShores ()[4].has_value());
    file.deleteFile();

    // Undo gives back the eight shores as they were.
    ASSERT_TRUE (probe (*processor).getUndoManager ().undo());
    EXPECT_FALSE (probe (*processor).getShores ()[3].has_value());
    EXPECT_TRUE (probe (*processor).getShores ()[2].has_value());
}

TEST (ProcessorEdits, RandomKeepsItsRulesOverManyRolls)
{
    auto processor = makeProcessor (false);
    // Both the processor's generator and the one that picks the groups are seeded, so a failure at
    // some roll comes back at the same roll on the next run.
    processor->setRandomSeed (2024);
    const juce::StringArray all { "GEN", "EFX", "CUT", "STEPS", "DISTORT", "BEAM", "AFTERGLOW", "PAPER",
                                  "COLOR", "EARS", "LISTEN", "SCREEN", "LFO" };
    juce::Random pick (7);

    for (int roll = 0; roll < 200; ++roll)
    {
        juce::StringArray ids;
        // Each group is ticked about half the time, so the 200 rolls cover many mixtures, and the
        // amount varies from roll to roll as well.
        for (const auto& id : all)
            if (pick.nextBool())
                ids.add (id);
        const auto before = processor->knobs();
        processor->roll (ids, pick.nextFloat());
        ASSERT_EQ (lastStep (*processor), "RANDOM  " + ids.joinIntoString (" "));
        const auto after = processor->knobs();

        for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
        {
            const auto& spec = getParamSpec (row);
            // Holds for each row, ticked or not: a roll never leaves a value outside its row's
            // range.
            ASSERT_TRUE (after[(size_t) row] >= spec.min && after[(size_t) row] <= spec.max) << row;
            // CUT, SHOW, NOTES PICK, SCREEN LOCK and the step pictures: no rule names them.
            if (row == 0 || row == 264 || row == 121 || row == 137 || (row >= 248 && row <= 263))
            {
                // Compared exactly, not nearly: a roll must not even rewrite these rows with a
                // rounded copy of their value.
                ASSERT_EQ (after[(size_t) row], before[(size_t) row]) << row;
            }
        }
        if (ids.contains ("CUT"))
        {
            // Limits on a CUT roll: the order never becomes choice 3, the step is at least 2, and
            // row 182 is at least 0.15. The 1e-6 allows for float rounding.
            ASSERT_NE ((int) after[rows::order], 3);
            ASSERT_GE (after[rows::step], 2.0f);
            ASSERT_GE (after[182], 0.15f - 1e-6f);
        }
        if (ids.contains ("EARS"))
        {
            for (int ear = 0; ear < 8; ++ear)
            {
                // The eight sensitivities lie in consecutive rows. A roll keeps each between 0.15
                // and 0.9, inside both ends.
                ASSERT_TRUE (after[(size_t) (rows::earSens + ear)] >= 0.15f - 1e-6f && after[(size_t) (rows::earSens + ear)] <= 0.9f + 1e-6f);
            }
        }
        if (ids.contains ("STEPS"))
        {
            ASSERT_EQ ((int) after[rows::stepAction], 1);
        }
        if (ids.contains ("LFO"))
        {
            for (int k = 0; k < 3; ++k)
            {
                // Each LFO takes up lfoRows rows starting at lfoOn, and its target is the fourth
                // of them. For k = 2 that is lfoOn + 2 * lfoRows + 3. The index is turned into its
                // text, so the rule is checked by name and survives a reordering of the choices.
                const auto target = getParamSpec (rows::lfoOn + k * rows::lfoRows + 3).choices[(int) after[(size_t) (rows::lfoOn + k * rows::lfoRows + 3)]];
                ASSERT_TRUE (target != "COLOR" && target != "BLOOM") << target;
            }
        }
    }

    // A roll of no group renews only the memory (its empty transaction files nothing).
    const auto knobs = processor->knobs();
    const int count = steps (*processor);
    processor->roll ({}, 0.5f);
    EXPECT_EQ (steps (*processor), count);
    EXPECT_EQ (processor->knobs(), knobs);
    // The empty roll still records the current knobs as the last rolled values, although none of
    // them changed.
    EXPECT_EQ (processor->getRandomMemory().rollValues, knobs);

    // Two rolls keep the first one's pre-roll values; after ORIGINAL showed them, the next
    // roll takes the knobs afresh.
    const auto preRoll = processor->getRandomMemory().preRoll;
    ASSERT_TRUE (preRoll.has_value());
    processor->roll ({ "GEN" }, 1.0f);
    // A second roll must not overwrite the way back, or ORIGINAL would return to the first roll's
    // result instead of the user's own knobs.
    EXPECT_EQ (processor->getRandomMemory().preRoll, preRoll);
    // Sets by hand the mark that says the pre-roll values are on show. With it set, the next roll
    // takes the current knobs as its new starting point and clears the mark.
    processor->getRandomMemory().showingPreRoll = true;
    const auto knobsNow = processor->knobs();
    processor->roll ({ "GEN" }, 1.0f);
    EXPECT_EQ (processor->getRandomMemory().preRoll, knobsNow);
    EXPECT_FALSE (processor->getRandomMemory().showingPreRoll);
    EXPECT_EQ (processor->getRandomMemory().rollValues, processor->knobs());

    // A preset load forgets the way back.
    ASSERT_TRUE (processor->getRandomMemory().preRoll.has_value());
    processor->loadFactoryPreset (3);
    EXPECT_FALSE (processor->getRandomMemory().preRoll.has_value());
}

TEST (ProcessorEdits, TheSameSeedRollsTheSameValues)
{
    auto first = makeProcessor (false);
    auto second = makeProcessor (false);
    first->setRandomSeed (99);
    second->setRandomSeed (99);
    // Five rolls in a row, so the two generators must also stay in step after the first draw.
    for (int i = 0; i < 5; ++i)
    {
        first->roll ({ "GEN", "CUT", "LFO" }, 0.7f);
        second->roll ({ "GEN", "CUT", "LFO" }, 0.7f);
    }
    EXPECT_EQ (first->knobs(), second->knobs());
    // Compares with an untouched processor. Without this, two rolls that did nothing would pass as
    // equal.
    EXPECT_NE (first->knobs(), makeProcessor (false)->knobs());
}

TEST (ProcessorEdits, ResetTellsWhatItDidAndTakesTheShoresInTheSameStep)
{
    auto processor = makeProcessor (false);
    // Two different answers: nothing was ticked, and something was ticked but had nothing to
    // reset. Neither may file a step.
    EXPECT_EQ (processor->resetFromDock ({}), "NOTHING TICKED");
    EXPECT_EQ (processor->resetFromDock ({ "SHORES" }), "NOTHING TO RESET");
    EXPECT_FALSE (probe (*processor).getUndoManager ().canUndo());

    turn (*processor, rows::speed, 3.0f);
    turn (*processor, 42, 0.9f);
    turn (*processor, rows::earSource, 2.0f);
    // Row 42 and the tempo belong to none of the groups reset below, so their values have to
    // survive.
    turn (*processor, rows::tempo, getParamSpec (rows::tempo).max);
    processor->takeShoreFromKnobs (2);

    EXPECT_EQ (processor->resetFromDock ({ "CUT", "SHORES", "EARS" }), "RESET  CUT SHORES EARS  (UNDO takes it back)");
    EXPECT_EQ (lastStep (*processor), "RESET  CUT SHORES EARS");
    EXPECT_FLOAT_EQ (processor->getRawValue (rows::speed), getParamSpec (rows::speed).def);
    EXPECT_FLOAT_EQ (processor->getRawValue (rows::earSource), getParamSpec (rows::earSource).def);
    EXPECT_NEAR (processor->getRawValue (42), 0.9f, 1e-6f);
    EXPECT_FLOAT_EQ (processor->getRawValue (rows::tempo), getParamSpec (rows::tempo).max);
    EXPECT_FALSE (probe (*processor).getShores ()[2].has_value());

    // One undo must return both the stored shore and the knobs, which shows they were reset within
    // a single transaction.
    ASSERT_TRUE (probe (*processor).getUndoManager ().undo());
    EXPECT_TRUE (probe (*processor).getShores ()[2].has_value());
    EXPECT_FLOAT_EQ (processor->getRawValue (rows::speed), 3.0f);

    // With no shore stored, SHORES drops out of the name.
    probe (*processor).getUndoManager ().redo();
    // The redo above is what empties the shores again. SHORES is still ticked but has nothing to
    // clear.
    EXPECT_EQ (processor->resetFromDock ({ "SHORES", "BEAM" }), "RESET  BEAM  (UNDO takes it back)");

    // The groups are the catalogue's modules: a group resets its own rows and no other.
    auto p = makeProcessor (false);
    for (const auto& group : { "CUT", "STEPS", "DISTORT", "BEAM", "AFTERGLOW", "PAPER", "COLOR", "EARS", "LISTEN",
                               "SCREEN", "LFO", "GEN", "EFX" })
    {
        for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
        {
            const auto& spec = getParamSpec (row);
            // Moves each row off its default: to the maximum, or to the minimum where the default
            // already is the maximum. A row left at its default could not show whether it was
            // reset. This is done anew for each group, since the group before has put its own rows
            // back.
            setRow (*p, row, spec.max != spec.def ? spec.max : spec.min);
        }
        (void) p->getParameterState().copyState();
        const auto before = p->knobs();
        ASSERT_TRUE (p->applyReset ({ group }));
        const auto after = p->knobs();
        for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
        {
            // partOf gives the module a row belongs to. Rows of the ticked group must be at their
            // default, and the others must be as they were before the reset.
            const bool ours = partOf (row) == group;
            ASSERT_FLOAT_EQ (after[(size_t) row], ours ? getParamSpec (row).def : before[(size_t) row]) << group << " row " << row;
        }
    }
}

TEST (ProcessorEdits, PoolAddsAndMovesAreNamedStepsThatUndo)
{
    auto processor = makeProcessor (false);
    juce::Array<juce::File> sixty;
    for (int i = 0; i < 60; ++i)
        sixty.add (juce::File ("/nowhere/f" + juce::String (i) + ".png"));
    // The paths need not exist: the pool keeps them as a list, and the test compares only that
    // list.
    processor->swapPool (sixty);
    probe (*processor).getUndoManager ().clearUndoHistory();

    juce::Array<juce::File> ten;
    for (int i = 0; i < 10; ++i)
        ten.add (juce::File ("/nowhere/new" + juce::String (i) + ".png"));
    // The pool holds 64 files. With 60 in it, 4 of these 10 fit, and the label counts the files
    // that went in rather than those offered.
    processor->addMedia (ten);
    EXPECT_EQ (lastStep (*processor), "POOL  + 4 FILES");
    EXPECT_EQ (probe (*processor).getPool ().getFiles().size(), 64);
    // A full pool takes nothing and files nothing, so the count stays at one step.
    processor->addMedia ({ juce::File ("/nowhere/more.png") });
    EXPECT_EQ (steps (*processor), 1);

    ASSERT_TRUE (probe (*processor).getUndoManager ().undo());
    EXPECT_EQ (probe (*processor).getPool ().getFiles(), sixty);

    // f1.png is already in the pool and is skipped, leaving one new file. A single file is named
    // in capitals in the label instead of being counted.
    processor->addMedia ({ juce::File ("/nowhere/f1.png"), juce::File ("/nowhere/late.mov") });
    EXPECT_EQ (lastStep (*processor), "POOL  + LATE.MOV");
    const int count = steps (*processor);
    processor->addMedia ({ juce::File ("/nowhere/f1.png") });
    // The pool now has 61 files, indices 0 to 60. Moving a file onto itself, to 61 or from -1
    // changes nothing and files nothing, and neither does adding a file it already has.
    processor->moveMedia (3, 3);
    processor->moveMedia (3, 61);
    processor->moveMedia (-1, 2);
    EXPECT_EQ (steps (*processor), count);

    processor->moveMedia (0, 2);
    EXPECT_EQ (lastStep (*processor), "POOL  MOVE F0.PNG");
    // The file ends up at index 2 of the finished list, with the two that followed it moved up by
    // one.
    EXPECT_EQ (probe (*processor).getPool ().getFiles()[2], juce::File ("/nowhere/f0.png"));
    ASSERT_TRUE (probe (*processor).getUndoManager ().undo());
    EXPECT_EQ (probe (*processor).getPool ().getFiles()[0], juce::File ("/nowhere/f0.png"));
}

TEST (ProcessorEdits, WordsAreRememberedInTheirFile)
{
    const auto file = OskaGlimmoraProcessor::getWordsFile();
    // Must come before the processor is made: remembered words are read back from this file, and
    // leftovers from an earlier run would join the list.
    file.deleteFile();
    auto processor = makeProcessor (false);

    processor->setWords ("hola, Hola! a mar\tfin.");
    EXPECT_EQ (probe (*processor).getWords ().text(), "hola, Hola! a mar\tfin.");
    // The remembered list is a cleaned copy: capitals, no punctuation, a repeated word once, and
    // the single letter "a" left out. The text itself stays as typed.
    EXPECT_EQ (processor->rememberedWords()->joinIntoString (" "), "HOLA MAR FIN");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // Compared byte for byte, so the line ends count: CRLF between the words and none after the
    // last.
    EXPECT_EQ (bytes.toString(), "HOLA\r\nMAR\r\nFIN");

    juce::String many;
    // The list keeps the newest 400 words. W0 to W400 are 401 words, so W0 drops out along with
    // the three from before, and the list runs from W1 to W400.
    for (int i = 0; i < 401; ++i)
        many << "W" << i << " ";
    processor->setWords (many);
    const auto remembered = *processor->rememberedWords();
    EXPECT_EQ (remembered.size(), 400);
    EXPECT_EQ (remembered[0], "W1");
    EXPECT_EQ (remembered[399], "W400");
    EXPECT_FALSE (file.loadFileAsString().contains ("HOLA"));

    // Long text and control characters: kept as typed, nothing breaks.
    const auto longText = juce::String::repeatedString ("x", 100000) + juce::String::charToString (1);
    processor->setWords (longText);
    EXPECT_EQ (probe (*processor).getWords ().text(), longText);
    // Setting words is not an undoable edit, even after three calls.
    EXPECT_FALSE (probe (*processor).getUndoManager ().canUndo());

    // The words come back with a new processor.
    auto again = makeProcessor (false);
    EXPECT_EQ (*again->rememberedWords(), *processor->rememberedWords());
}

namespace
{
// A processor with MIDI NEXT, UNDO and REDO on CCs 51, 56 and 57, a CC 21 that moves
// STRETCH, a CC 22 that moves MELT, a CC 23 that moves pad X and TIDE and QUIETO on CCs 54
// and 53; blocks of MIDI through processBlock and the 100 ms step run by hand.
struct EditRig
{
    // The listener captures this, so a rig has to stay where it was built; a moved one would leave
    // the callback pointing at the old object.
    EditRig() : processor (makeProcessor (true))
    {
        processor->prepareToPlay (48000.0, 256);
        ear = std::make_unique<DoorEar> (*processor);
        ear->onSay = [this] (const juce::String& text) { said.add (text); };
        auto& map = *processor->getMidiMap();
        // Pairs of CC number and target. Targets below kRows are rows, kRows itself is the pad's
        // X, and actions start at kActionBase.
        const std::pair<int, int> links[] { { 51, kAction + 1 }, { 56, kAction + 6 }, { 57, kAction + 7 },
                                            { 54, kAction + 4 }, { 53, kAction + 3 }, { 21, rows::stretch },
                                            { 22, rows::melt }, { 23, OskaGlimmoraProcessor::kRows } };
        for (const auto& [cc, target] : links)
            map.addLink (oska::MidiMap::USER, oska::MidiMap::CC, 1, cc, target, 0xFFF00000u);
    }

    // Sends one message at the first sample of a silent stereo block. What the processor defers to
    // its message step happens only at the next tick.
    void send (const juce::MidiMessage& message)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        processor->processBlock (buffer, midi);
    }

    void cc (int number, int value) { send (juce::MidiMessage::controllerEvent (1, number, value)); }

    // A button going down and up again, then one message step. The release matters for the next
    // press of the same button, which then starts from 0.
    juce::StringArray press (int number)
    {
        cc (number, 127);
        cc (number, 0);
        return tick();
    }

    // Clears the list first, so what comes back was said during this step and not earlier.
    juce::StringArray tick()
    {
        said.clear();
        processor->runMidi (1000);
        return said;
    }

    // What the framework's timer does now and then: the parameters into the tree.
    void frameworkFlush() { (void) processor->getParameterState().copyState(); }

    static constexpr int kAction = oska::MidiMap::kActionBase;
    std::unique_ptr<OskaGlimmoraProcessor> processor;
    // Declared after the processor, so it is destroyed before it: the listener refers to the
    // processor it was built on.
    std::unique_ptr<DoorEar> ear;
    juce::StringArray said;
};

juce::MemoryBlock stateOf (OskaGlimmoraProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
}

// A lock edit and a BY HAND edit, each open when a preset loads (from the editor, a file, a
// program change, NEXT), when UNDO or REDO comes, when a state is restored and when one is
// saved: the edit keeps what it had, as ESC would have left it, and what loads stays on the
// knobs.
TEST (ProcessorEdits, AnOpenEditEndsBeforeWhatReplacesTheKnobs)
{
    enum class Edit { lock, byHand };
    enum class Act { factory, userPreset, program, next, undo, redo, restore, save };
    const std::pair<Act, const char*> acts[] {
        { Act::factory, "a factory preset" }, { Act::userPreset, "a user preset" }, { Act::program, "a program change" },
        { Act::next, "NEXT" }, { Act::undo, "UNDO" }, { Act::redo, "REDO" }, { Act::restore, "a restore" },
        { Act::save, "a save" } };

    const auto& presets = getFactoryPresets();
    constexpr int kDerretir = 13;
    // Ties the fixed index to the preset's name. If the factory list is reordered, the test stops
    // here instead of failing later with odd values.
    ASSERT_EQ (presets[kDerretir].name, "Derretir");
    const float meltDefault = getParamSpec (rows::melt).def;

    // A user preset with STRETCH 0.6 and a state with STRETCH 0.4, both made elsewhere.
    const auto file = OskaGlimmoraProcessor::getUserPresetFolder().getChildFile ("Mine.glimmora");
    juce::MemoryBlock otherState;
    {
        auto other = makeProcessor (true);
        setRow (*other, rows::stretch, 0.6f);
        juce::String why;
        ASSERT_TRUE (other->saveUserPreset (file, why)) << why;
        // Changed after the preset is saved, so file and state carry different values (0.6 and
        // 0.4) and neither can be taken for the other.
        setRow (*other, rows::stretch, 0.4f);
        otherState = stateOf (*other);
    }

    for (const auto edit : { Edit::lock, Edit::byHand })
        for (const auto& [act, what] : acts)
        {
            SCOPED_TRACE (juce::String (edit == Edit::lock ? "lock edit, " : "BY HAND, ") + what);
            EditRig rig;
            auto& p = *rig.processor;
            auto& undo = probe (p).getUndoManager ();
            setRow (p, rows::stretch, 0.1f);
            rig.frameworkFlush();
            p.toggleFreeze();                       // a step to take back, so REDO has one
            ASSERT_TRUE (undo.undo());
            undo.clearUndoHistory();
            p.toggleFreeze();
            // Leaves the history with nothing to undo and one step to redo. The REDO case depends
            // on it.
            ASSERT_TRUE (undo.undo());

            if (edit == Edit::lock)
                p.beginLockEdit (3);
            else
                p.beginShoreEdit (1);
            setRow (p, rows::melt, 0.8f);           // the user's turn inside the edit
            rig.frameworkFlush();

            // Takes the processor as an argument because the save case checks a second one,
            // restored from the saved state.
            const auto editKept = [&] (OskaGlimmoraProcessor& q)
            {
                if (edit == Edit::lock)
                {
                    EXPECT_EQ (q.locksOn (3), 1);
                    EXPECT_FLOAT_EQ (probe (q).getLocks ().copy().steps[3][rows::melt], 0.8f);
                }
                else
                {
                    ASSERT_TRUE (probe (q).getShores ()[1].has_value());
                    EXPECT_EQ (probe (q).getShores ()[1]->name, "BY HAND");
                    EXPECT_FLOAT_EQ (probe (q).getShores ()[1]->values[rows::melt], 0.8f);
                    // STRETCH was set to 0.1 before the edit opened, so it is not a move of the
                    // edit and must not be on the shore.
                    EXPECT_TRUE (std::isnan (probe (q).getShores ()[1]->values[rows::stretch]));
                }
            };
            // The knobs as they stand once the edit is closed: STRETCH as set before it, MELT back
            // at its default because the 0.8 went into the lock or the shore.
            const auto usersKnobs = [&] (OskaGlimmoraProcessor& q)
            {
                EXPECT_NEAR (q.getRawValue (rows::stretch), 0.1f, 1e-6f);
                EXPECT_NEAR (q.getRawValue (rows::melt), meltDefault, 1e-6f);
            };
            const auto closed = [&]
            {
                EXPECT_EQ (p.getLockEditStep(), -1);
                EXPECT_EQ (p.getShoreEditPlace(), -1);
            };
            // Closing the edit files its step before the preset files its own. So one undo takes
            // back only the preset, and the step then on top is the edit's. In the other order,
            // closing would put the old knobs back over the loaded preset.
            const auto loadedThenUndone = [&] (float stretch, const juce::String& step)
            {
                closed();
                EXPECT_NEAR (p.getRawValue (rows::stretch), stretch, 1e-6f) << "what loads stays on the knobs";
                EXPECT_EQ (lastStep (p), step);
                if (edit == Edit::byHand)
                    editKept (p);
                ASSERT_TRUE (undo.undo());
                usersKnobs (p);
                editKept (p);
                EXPECT_EQ (lastStep (p), edit == Edit::lock ? "LOCK  STEP 4" : "SHORE B  BY HAND");
            };

            switch (act)
            {
                case Act::factory:
                    p.loadFactoryPreset (kDerretir);
                    EXPECT_EQ (p.getHeld().name, "Derretir");
                    loadedThenUndone (presets[kDerretir].values[rows::stretch], "PRESET  Derretir");
                    break;

                case Act::userPreset:
                    ASSERT_TRUE (p.loadUserPreset (file));
                    EXPECT_EQ (p.getHeld().name, "Mine");
                    loadedThenUndone (0.6f, "PRESET  Mine");
                    break;

                case Act::program:
                    // Program numbers count from 0 here and pick the factory preset with the same
                    // index. The preset is loaded in the tick, not in the audio block.
                    rig.send (juce::MidiMessage::programChange (1, kDerretir));
                    rig.tick();
                    loadedThenUndone (presets[kDerretir].values[rows::stretch], "PRESET  Derretir");
                    break;

                case Act::next:
                    rig.press (51);
                    EXPECT_EQ (p.getHeld().factoryIndex, 1);
                    loadedThenUndone (presets[1].values[rows::stretch], "PRESET  " + presets[1].name);
                    break;

                case Act::undo:
                    // UNDO first closes the edit, which files a step, and then takes back that
                    // same step. The message therefore names the edit, the lock or shore is gone,
                    // and the redo below brings it back.
                    EXPECT_EQ (rig.press (56), juce::StringArray (edit == Edit::lock ? "MIDI  |  UNDO  |  LOCK  STEP 4"
                                                                                     : "MIDI  |  UNDO  |  SHORE B  BY HAND"));
                    closed();
                    usersKnobs (p);
                    EXPECT_EQ (p.locksOn (3), 0);
                    EXPECT_FALSE (probe (p).getShores ()[1].has_value());
                    ASSERT_TRUE (undo.redo());
                    editKept (p);
                    usersKnobs (p);
                    break;

                case Act::redo:
                    // A step was waiting to be redone, but closing the edit files a new one, and a
                    // new action discards the redo side. QUIETO staying off below confirms that
                    // the old step did not run.
                    EXPECT_EQ (rig.press (57), juce::StringArray ("MIDI  |  NOTHING TO REDO"));
                    closed();
                    usersKnobs (p);
                    editKept (p);
                    EXPECT_LT (p.getRawValue (rows::quieto), 0.5f);
                    break;

                case Act::restore:
                    p.setStateInformation (otherState.getData(), (int) otherState.getSize());
                    closed();
                    EXPECT_NEAR (p.getRawValue (rows::stretch), 0.4f, 1e-6f);
                    // Ending the edits again must find nothing open. An edit left over from before
                    // the restore would put its remembered knobs back over the 0.4.
                    p.endEdits();
                    EXPECT_NEAR (p.getRawValue (rows::stretch), 0.4f, 1e-6f);
                    EXPECT_NEAR (p.getRawValue (rows::melt), meltDefault, 1e-6f);
                    EXPECT_EQ (p.locksOn (3), 0);
                    EXPECT_FALSE (probe (p).getShores ()[1].has_value());
                    break;

                case Act::save:
                {
                    // The saved state is written as if the edit had been closed, while the live
                    // edit stays open with MELT at 0.8. Only loading the state into a second
                    // processor shows what was saved.
                    const auto saved = stateOf (p);
                    EXPECT_EQ (edit == Edit::lock ? p.getLockEditStep() : p.getShoreEditPlace(), edit == Edit::lock ? 3 : 1)
                        << "saving leaves the edit open";
                    EXPECT_NEAR (p.getRawValue (rows::melt), 0.8f, 1e-6f);
                    auto again = makeProcessor (true);
                    again->setStateInformation (saved.getData(), (int) saved.getSize());
                    usersKnobs (*again);
                    editKept (*again);
                    break;
                }
            }
        }
}

// What MIDI and the pad move never joins the step named before it: each run of moves is a
// step of its own, named as a gesture; TIDE by MIDI is its own step; and a step without a
// name is told as "CHANGE".
TEST (ProcessorEdits, MidiAndPadMovesMakeStepsOfTheirOwn)
{
    EditRig rig;
    auto& p = *rig.processor;
    auto& undo = probe (p).getUndoManager ();
    undo.clearUndoHistory();

    EXPECT_EQ (rig.press (53), juce::StringArray ("MIDI  |  QUIETO  |  THE PICTURE STANDS STILL"));
    EXPECT_EQ (rig.press (54), juce::StringArray ("MIDI  |  TIDE ON"));
    EXPECT_EQ (lastStep (p), "TIDE  ON");
    // Goes through the processor's own undo, the one a user reaches, rather than straight to the
    // manager.
    ASSERT_TRUE (p.undo());
    EXPECT_LT (p.getRawValue (rows::vaivenTide), 0.5f);
    EXPECT_GT (p.getRawValue (rows::quieto), 0.5f) << "one UNDO takes back TIDE alone";
    undo.clearUndoHistory();
    p.toggleFreeze();
    ASSERT_EQ (lastStep (p), "QUIETO  OFF");

    // A run of CC moves, flushed by the framework's timer in two goes: one step of its own.
    auto* stretch = p.getRowParameter (rows::stretch);
    const float before = p.getRawValue (rows::stretch);
    rig.cc (21, 30);
    rig.frameworkFlush();
    rig.cc (21, 90);
    rig.frameworkFlush();
    const float after = p.getRawValue (rows::stretch);
    ASSERT_GT (std::abs (after - before), 0.01f);
    // Two value sets that differ in STRETCH alone, as before and after the run. The label must
    // match what changeLabel makes of them, and the next check spells that text out.
    ValueSet from = p.knobs(), to = p.knobs();
    from[rows::stretch] = before;
    EXPECT_EQ (lastStep (p), p.changeLabel (from, to));
    EXPECT_EQ (lastStep (p), "STRETCH  " + stretch->getText (stretch->convertTo0to1 (before), 24).trim() + " > "
                                 + stretch->getText (stretch->convertTo0to1 (after), 24).trim());
    // Another row joins the run that is still open, so the step is renamed from its old and new
    // value to a count of the rows moved.
    rig.cc (22, 100);
    rig.frameworkFlush();
    EXPECT_EQ (lastStep (p), "STRETCH + 1 MORE");
    // Two steps: "QUIETO  OFF" and the whole gesture with both rows. One undo therefore returns
    // STRETCH and MELT together.
    EXPECT_EQ (undo.getUndoDescriptions().size(), 2);

    ASSERT_TRUE (p.undo());
    EXPECT_NEAR (p.getRawValue (rows::stretch), before, 1e-6f);
    EXPECT_NEAR (p.getRawValue (rows::melt), getParamSpec (rows::melt).def, 1e-6f);
    EXPECT_LT (p.getRawValue (rows::quieto), 0.5f) << "QUIETO  OFF stays";
    EXPECT_EQ (lastStep (p), "QUIETO  OFF");

    // The pad: MIDI moves its X, the pad moves its targets: one step, the named one untouched.
    auto& pad = *p.getPadEngine();
    ASSERT_TRUE (pad.isOn());
    ASSERT_GE (pad.axisTarget (0), 0);
    const int padTarget = pad.axisTarget (0);
    auto* target = pad.getSetup().params[(size_t) padTarget];
    const float targetBefore = target->getValue();
    p.toggleFreeze();
    rig.cc (23, 120);
    // Run by hand in place of the pad's timer: the CC moves the pad's X, and this call passes the
    // move on to the target parameter.
    pad.timerCallback();
    rig.frameworkFlush();
    EXPECT_NE (target->getValue(), targetBefore);
    // Three steps: QUIETO off, QUIETO on, and the pad's gesture. The gesture undone earlier was
    // discarded when the new step was filed.
    EXPECT_EQ (undo.getUndoDescriptions().size(), 3);
    EXPECT_NE (lastStep (p), "QUIETO  ON");
    ASSERT_TRUE (p.undo());
    pad.endTouch();
    EXPECT_NEAR (target->getValue(), targetBefore, 1e-6f);
    EXPECT_EQ (lastStep (p), "QUIETO  ON");
    EXPECT_GT (p.getRawValue (rows::quieto), 0.5f);

    // A step the program named before it changes anything takes the moves already made
    // into their own step first.
    rig.cc (21, 10);
    // The CC move has not been flushed when this is called. It has to be filed first, or it would
    // be swallowed by the QUIETO step. The undo below then uncovers a step that begins with
    // STRETCH.
    p.toggleFreeze();
    EXPECT_EQ (lastStep (p), "QUIETO  OFF");
    ASSERT_TRUE (p.undo());
    EXPECT_TRUE (lastStep (p).startsWith ("STRETCH  "));

    // A lock edit takes what MIDI turns: it becomes a lock, in the edit's one step.
    undo.clearUndoHistory();
    p.beginLockEdit (6);
    // While a lock edit is open, the CC move belongs to the edit and makes no gesture step of its
    // own.
    rig.cc (22, 20);
    rig.frameworkFlush();
    p.endLockEdit();
    EXPECT_EQ (p.locksOn (6), 1);
    EXPECT_EQ (undo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (lastStep (p), "LOCK  STEP 7");

    // A step with no name is told as CHANGE, by the history and by MIDI UNDO and REDO.
    undo.beginNewTransaction();
    setRow (p, rows::glow, 0.3f);
    rig.frameworkFlush();
    EXPECT_EQ (lastStep (p), "CHANGE");
    EXPECT_EQ (rig.press (56), juce::StringArray ("MIDI  |  UNDO  |  CHANGE"));
    EXPECT_EQ (rig.press (57), juce::StringArray ("MIDI  |  REDO  |  CHANGE"));
    // A real name passes through unchanged. One that opens with the control character 0x1f counts
    // as no name and is told as "CHANGE", so the raw text never reaches the user.
    EXPECT_EQ (stepLabel ("PRESET  Barajar"), "PRESET  Barajar");
    EXPECT_EQ (stepLabel (juce::String::charToString (0x1f) + "123"), "CHANGE");
}
