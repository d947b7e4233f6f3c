#include "ProcessorRig.h"

#include "glimmora/catalogue/RowModules.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/FactoryPresets.h"
#include "glimmora/state/HistoryPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace oska::glimmora;
using oska::glimmora::ui::HistoryPanel;

namespace
{
juce::String lastStep (OskaGlimmoraProcessor& processor)
{
    return HistoryPanel::label (processor.getUndoManager().getUndoDescription());
}

int steps (OskaGlimmoraProcessor& processor)
{
    return processor.getUndoManager().getUndoDescriptions().size();
}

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
    processor->getUndoManager().clearUndoHistory();

    processor->beginLockEdit (5);
    EXPECT_EQ (processor->getLockEditStep(), 5);
    turn (*processor, 42, 0.8f);                  // lockable: becomes a lock
    turn (*processor, 43, getParamSpec (43).def + 5e-6f); // within 1e-5: no lock
    turn (*processor, rows::stepChance + 5, 0.5f); // not lockable: keeps its value, no lock
    processor->endLockEdit();

    EXPECT_EQ (processor->getLockEditStep(), -1);
    EXPECT_EQ (lastStep (*processor), "LOCK  STEP 6");
    EXPECT_EQ (steps (*processor), 1);
    EXPECT_EQ (processor->locksOn (5), 1);
    EXPECT_FLOAT_EQ (processor->getLocks().copy().steps[5][42], 0.8f);
    EXPECT_NEAR (processor->getRawValue (42), 0.2f, 1e-6f);
    EXPECT_NEAR (processor->getRawValue (rows::stepChance + 5), 0.5f, 1e-6f);

    // Opening the step shows its lock on the knob; ending with it untouched keeps it.
    processor->beginLockEdit (5);
    EXPECT_NEAR (processor->getRawValue (42), 0.8f, 1e-6f);
    processor->endLockEdit();
    EXPECT_EQ (processor->locksOn (5), 1);
    EXPECT_NEAR (processor->getRawValue (42), 0.2f, 1e-6f);

    // Undo of the first edit takes the lock away.
    ASSERT_TRUE (processor->getUndoManager().undo());
    ASSERT_TRUE (processor->getUndoManager().undo());
    EXPECT_EQ (processor->locksOn (5), 0);
    EXPECT_NEAR (processor->getRawValue (rows::stepChance + 5), getParamSpec (rows::stepChance + 5).def, 1e-6f);

    // Ends without a begin, steps out of range: nothing.
    processor->endLockEdit();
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
    processor->clearLocks (-1);
    EXPECT_EQ (lastStep (*processor), "UNLOCK  EVERY STEP");
    EXPECT_EQ (steps (*processor), 1);

    auto table = emptyLocks();
    table.steps[2][42] = 0.1f;
    table.steps[3][42] = 0.1f;
    processor->getLocks().replace (table);
    processor->clearLocks (2);
    EXPECT_EQ (lastStep (*processor), "UNLOCK  STEP 3");
    EXPECT_EQ (processor->locksOn (2), 0);
    EXPECT_EQ (processor->locksOn (3), 1);
    ASSERT_TRUE (processor->getUndoManager().undo());
    EXPECT_EQ (processor->locksOn (2), 1);
}

TEST (ProcessorEdits, LocksFromTreeSkipsWhatCannotBeLocked)
{
    juce::ValueTree tree ("LOCKS");
    const auto add = [&tree] (const juce::var& step, const juce::String& id, const juce::var& value)
    {
        juce::ValueTree lock ("ANY");
        lock.setProperty ("step", step, nullptr);
        lock.setProperty ("id", id, nullptr);
        if (! value.isVoid())
            lock.setProperty ("value", value, nullptr);
        tree.appendChild (lock, nullptr);
    };
    add (32, getParamSpec (42).id, 0.5);
    add (1, "noSuchRow", 0.5);
    add (1, getParamSpec (rows::step).id, 3);
    add (1, getParamSpec (42).id, {});
    add (2, getParamSpec (42).id, 1e30);
    const auto table = OskaGlimmoraProcessor::locksFromTree (tree);
    EXPECT_EQ (table.locksOn (1), 1);
    EXPECT_FLOAT_EQ (table.steps[1][42], 0.0f);
    EXPECT_FLOAT_EQ (table.steps[2][42], getParamSpec (42).max);
    int total = 0;
    for (int s = 0; s < 32; ++s)
        total += table.locksOn (s);
    EXPECT_EQ (total, 2);
}

TEST (ProcessorEdits, ByHandMakesAShoreOfTheMovedKnobsOnly)
{
    auto processor = makeProcessor (false);
    turn (*processor, 42, 0.2f);
    processor->getUndoManager().clearUndoHistory();

    const auto status = processor->beginShoreEdit (3);
    EXPECT_EQ (status, "SHORE D BY HAND  |  TURN ANY KNOBS: THEY RIDE ON THIS SHORE ONLY  |  CLICK THE SHORE AGAIN OR ESC ENDS IT");
    turn (*processor, 42, 0.7f);
    turn (*processor, rows::quieto, 1.0f); // never moved by VAIVÉN: no row
    processor->endShoreEdit();

    EXPECT_EQ (lastStep (*processor), "SHORE D  BY HAND");
    ASSERT_TRUE (processor->getShores()[3].has_value());
    const auto& shore = *processor->getShores()[3];
    EXPECT_EQ (shore.name, "BY HAND");
    for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
        EXPECT_EQ (std::isnan (shore.values[(size_t) row]), row != 42) << row;
    EXPECT_FLOAT_EQ (shore.values[42], 0.7f);
    EXPECT_NEAR (processor->getRawValue (42), 0.2f, 1e-6f);
    EXPECT_EQ (processor->getShoreEditPlace(), -1);

    // No move: no shore step.
    const int before = steps (*processor);
    processor->beginShoreEdit (4);
    processor->endShoreEdit();
    EXPECT_FALSE (processor->getShores()[4].has_value());
    EXPECT_EQ (processor->getUndoManager().getNumActionsInCurrentTransaction(), 0);
    (void) before;

    ASSERT_TRUE (processor->getUndoManager().undo());
    EXPECT_FALSE (processor->getShores()[3].has_value());
    EXPECT_EQ (processor->beginShoreEdit (0), "");
    EXPECT_EQ (processor->beginShoreEdit (8), "");
}

TEST (ProcessorEdits, ShoreTakersFillOnePlaceAsOneStep)
{
    auto processor = makeProcessor (false);
    processor->setHeld ({ "Mine", 0 });
    turn (*processor, 42, 0.6f);

    const int version = processor->getShores().exchange().version();
    processor->takeShoreFromKnobs (1);
    EXPECT_EQ (lastStep (*processor), "SHORE B  Mine (THE KNOBS)");
    EXPECT_EQ (processor->getShores().exchange().version(), version + 1);
    ASSERT_TRUE (processor->getShores()[1].has_value());
    EXPECT_EQ (processor->getShores()[1]->name, "Mine");
    EXPECT_FLOAT_EQ (processor->getShores()[1]->values[42], 0.6f);
    for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
    {
        if (OskaGlimmoraProcessor::takenShoreLeavesEmpty (row))
        {
            EXPECT_TRUE (std::isnan (processor->getShores()[1]->values[(size_t) row])) << row;
        }
    }
    EXPECT_FALSE (std::isnan (processor->getShores()[1]->values[rows::generator]));

    const auto& preset = getFactoryPresets()[5];
    processor->takeShoreFromFactory (2, 5);
    EXPECT_EQ (lastStep (*processor), "SHORE C  " + preset.name);
    EXPECT_FLOAT_EQ (processor->getShores()[2]->values[42], preset.values[42]);

    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Lejano.glimmora");
    file.replaceWithText ("<OSKA_GLIMMORA><PARAM id=\"" + getParamSpec (42).id + "\" value=\"inf\"/><PARAM id=\""
                          + getParamSpec (rows::speed).id + "\" value=\"1e30\"/></OSKA_GLIMMORA>");
    processor->takeShoreFromFile (3, file);
    EXPECT_EQ (lastStep (*processor), "SHORE D  Lejano");
    EXPECT_FLOAT_EQ (processor->getShores()[3]->values[rows::speed], getParamSpec (rows::speed).max);
    EXPECT_FLOAT_EQ (processor->getShores()[3]->values[42], getParamSpec (42).def);

    // Nothing for a bad place, a bad index, a broken, empty or foreign file.
    const int count = steps (*processor);
    processor->takeShoreFromKnobs (0);
    processor->takeShoreFromKnobs (8);
    processor->takeShoreFromFactory (4, 68);
    processor->takeShoreFromFactory (4, -1);
    for (const char* text : { "<OSKA_GLIMMORA", "", "<MIDI_MAP/>" })
    {
        file.replaceWithText (text);
        processor->takeShoreFromFile (4, file);
    }
    EXPECT_EQ (steps (*processor), count);
    EXPECT_FALSE (processor->getShores()[4].has_value());
    file.deleteFile();

    // Undo gives back the eight shores as they were.
    ASSERT_TRUE (processor->getUndoManager().undo());
    EXPECT_FALSE (processor->getShores()[3].has_value());
    EXPECT_TRUE (processor->getShores()[2].has_value());
}

TEST (ProcessorEdits, RandomKeepsItsRulesOverManyRolls)
{
    auto processor = makeProcessor (false);
    processor->setRandomSeed (2024);
    const juce::StringArray all { "GEN", "EFX", "CUT", "STEPS", "DISTORT", "BEAM", "AFTERGLOW", "PAPER",
                                  "COLOR", "EARS", "LISTEN", "SCREEN", "LFO" };
    juce::Random pick (7);

    for (int roll = 0; roll < 200; ++roll)
    {
        juce::StringArray ids;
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
            ASSERT_TRUE (after[(size_t) row] >= spec.min && after[(size_t) row] <= spec.max) << row;
            // CUT, SHOW, NOTES PICK, SCREEN LOCK and the step pictures: no rule names them.
            if (row == 0 || row == 264 || row == 121 || row == 137 || (row >= 248 && row <= 263))
            {
                ASSERT_EQ (after[(size_t) row], before[(size_t) row]) << row;
            }
        }
        if (ids.contains ("CUT"))
        {
            ASSERT_NE ((int) after[rows::order], 3);
            ASSERT_GE (after[rows::step], 2.0f);
            ASSERT_GE (after[182], 0.15f - 1e-6f);
        }
        if (ids.contains ("EARS"))
        {
            for (int ear = 0; ear < 8; ++ear)
            {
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
    EXPECT_EQ (processor->getRandomMemory().rollValues, knobs);

    // Two rolls keep the first one's pre-roll values; after ORIGINAL showed them, the next
    // roll takes the knobs afresh.
    const auto preRoll = processor->getRandomMemory().preRoll;
    ASSERT_TRUE (preRoll.has_value());
    processor->roll ({ "GEN" }, 1.0f);
    EXPECT_EQ (processor->getRandomMemory().preRoll, preRoll);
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
    for (int i = 0; i < 5; ++i)
    {
        first->roll ({ "GEN", "CUT", "LFO" }, 0.7f);
        second->roll ({ "GEN", "CUT", "LFO" }, 0.7f);
    }
    EXPECT_EQ (first->knobs(), second->knobs());
    EXPECT_NE (first->knobs(), makeProcessor (false)->knobs());
}

TEST (ProcessorEdits, ResetTellsWhatItDidAndTakesTheShoresInTheSameStep)
{
    auto processor = makeProcessor (false);
    EXPECT_EQ (processor->resetFromDock ({}), "NOTHING TICKED");
    EXPECT_EQ (processor->resetFromDock ({ "SHORES" }), "NOTHING TO RESET");
    EXPECT_FALSE (processor->getUndoManager().canUndo());

    turn (*processor, rows::speed, 3.0f);
    turn (*processor, 42, 0.9f);
    turn (*processor, rows::earSource, 2.0f);
    turn (*processor, rows::tempo, getParamSpec (rows::tempo).max);
    processor->takeShoreFromKnobs (2);

    EXPECT_EQ (processor->resetFromDock ({ "CUT", "SHORES", "EARS" }), "RESET  CUT SHORES EARS  (UNDO takes it back)");
    EXPECT_EQ (lastStep (*processor), "RESET  CUT SHORES EARS");
    EXPECT_FLOAT_EQ (processor->getRawValue (rows::speed), getParamSpec (rows::speed).def);
    EXPECT_FLOAT_EQ (processor->getRawValue (rows::earSource), getParamSpec (rows::earSource).def);
    EXPECT_NEAR (processor->getRawValue (42), 0.9f, 1e-6f);
    EXPECT_FLOAT_EQ (processor->getRawValue (rows::tempo), getParamSpec (rows::tempo).max);
    EXPECT_FALSE (processor->getShores()[2].has_value());

    ASSERT_TRUE (processor->getUndoManager().undo());
    EXPECT_TRUE (processor->getShores()[2].has_value());
    EXPECT_FLOAT_EQ (processor->getRawValue (rows::speed), 3.0f);

    // With no shore stored, SHORES drops out of the name.
    processor->getUndoManager().redo();
    EXPECT_EQ (processor->resetFromDock ({ "SHORES", "BEAM" }), "RESET  BEAM  (UNDO takes it back)");

    // The groups are the catalogue's modules: a group resets its own rows and no other.
    auto p = makeProcessor (false);
    for (const auto& group : { "CUT", "STEPS", "DISTORT", "BEAM", "AFTERGLOW", "PAPER", "COLOR", "EARS", "LISTEN",
                               "SCREEN", "LFO", "GEN", "EFX" })
    {
        for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
        {
            const auto& spec = getParamSpec (row);
            setRow (*p, row, spec.max != spec.def ? spec.max : spec.min);
        }
        (void) p->getParameterState().copyState();
        const auto before = p->knobs();
        ASSERT_TRUE (p->applyReset ({ group }));
        const auto after = p->knobs();
        for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
        {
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
    processor->swapPool (sixty);
    processor->getUndoManager().clearUndoHistory();

    juce::Array<juce::File> ten;
    for (int i = 0; i < 10; ++i)
        ten.add (juce::File ("/nowhere/new" + juce::String (i) + ".png"));
    processor->addMedia (ten);
    EXPECT_EQ (lastStep (*processor), "POOL  + 4 FILES");
    EXPECT_EQ (processor->getPool().getFiles().size(), 64);
    processor->addMedia ({ juce::File ("/nowhere/more.png") });
    EXPECT_EQ (steps (*processor), 1);

    ASSERT_TRUE (processor->getUndoManager().undo());
    EXPECT_EQ (processor->getPool().getFiles(), sixty);

    processor->addMedia ({ juce::File ("/nowhere/f1.png"), juce::File ("/nowhere/late.mov") });
    EXPECT_EQ (lastStep (*processor), "POOL  + LATE.MOV");
    const int count = steps (*processor);
    processor->addMedia ({ juce::File ("/nowhere/f1.png") });
    processor->moveMedia (3, 3);
    processor->moveMedia (3, 61);
    processor->moveMedia (-1, 2);
    EXPECT_EQ (steps (*processor), count);

    processor->moveMedia (0, 2);
    EXPECT_EQ (lastStep (*processor), "POOL  MOVE F0.PNG");
    EXPECT_EQ (processor->getPool().getFiles()[2], juce::File ("/nowhere/f0.png"));
    ASSERT_TRUE (processor->getUndoManager().undo());
    EXPECT_EQ (processor->getPool().getFiles()[0], juce::File ("/nowhere/f0.png"));
}

TEST (ProcessorEdits, WordsAreRememberedInTheirFile)
{
    const auto file = OskaGlimmoraProcessor::getWordsFile();
    file.deleteFile();
    auto processor = makeProcessor (false);

    processor->setWords ("hola, Hola! a mar\tfin.");
    EXPECT_EQ (processor->getWords().text(), "hola, Hola! a mar\tfin.");
    EXPECT_EQ (processor->rememberedWords()->joinIntoString (" "), "HOLA MAR FIN");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), "HOLA\r\nMAR\r\nFIN");

    juce::String many;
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
    EXPECT_EQ (processor->getWords().text(), longText);
    EXPECT_FALSE (processor->getUndoManager().canUndo());

    // The words come back with a new processor.
    auto again = makeProcessor (false);
    EXPECT_EQ (*again->rememberedWords(), *processor->rememberedWords());
}
