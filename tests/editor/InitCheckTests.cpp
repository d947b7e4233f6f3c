/*
 * Tests the check that applies INIT, then UNDO, and prints a verdict line for each thing it looked
 * at. The printer is tried alone first; then a whole run is driven tick by tick against a fake
 * door, with a RunEnd that counts how often the run asks to quit. Both tests capture the printed
 * output in an inner block and compare it afterwards.
 */
#include "glimmora/editor/InitCheck.h"

#include "glimmora/catalogue/Rows.h"

#include "CheckRig.h"
#include "common/FakeDoor.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;
using namespace oska::glimmora::checks;

// Each line says PASS or FAIL; one failure is enough to fail the check.
TEST (InitCheck, TheLinePrinter)
{
    // ok is carried from line to line: a PASS leaves it as it was and a FAIL clears it, so the
    // third line's PASS must not turn it true again.
    bool ok = true, okAfterOne = false;
    juce::StringArray lines;
    {
        CapturedOutput output;
        printCheck (ok, true, "before: 1 pictures in");
        okAfterOne = ok;
        printCheck (ok, false, "INIT: no pictures");
        printCheck (ok, true, "UNDO: the DRIVE is back");
        // Copied out while the capture still exists; the assertions wait until its block has
        // ended.
        lines = output.lines();
    }
    EXPECT_TRUE (okAfterOne);
    EXPECT_FALSE (ok);
    EXPECT_EQ (lines,
               juce::StringArray ({ "  PASS  before: 1 pictures in", "  FAIL  INIT: no pictures", "  PASS  UNDO: the DRIVE is back" }));
}

// The schedule over a door with no pad engine and an INIT that does nothing: the picture
// is added at tick 10 (a missing file counts as an entry), the lines come at ticks 90,
// 160 and 190, and the run ends at 190.
TEST (InitCheck, TheScheduleAndItsLines)
{
    FakeDoor door;
    const auto missing = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("no such picture.png");
    int quits = 0;
    RunEnd runEnd ([&] { ++quits; return true; });
    InitCheck check (missing.getFullPathName());
    int endedAt = 0;
    bool addedAtItsTick = false, silentBefore = false;
    juce::StringArray lines;
    {
        CapturedOutput output;
        // Stops at the first tick that reports the end. The five spare ticks let a late end show
        // up as a wrong endedAt, and a run that never ends leaves it at 0 instead of looping
        // forever.
        for (int tick = 1; tick <= InitCheck::kAfterUndoTick + 5 && endedAt == 0; ++tick)
        {
            if (check.tick (door, runEnd))
                endedAt = tick;
            // Read after the tick has run, so the picture must be in the pool by the end of that
            // same tick.
            if (tick == InitCheck::kSetUpTick)
                addedAtItsTick = door.getPoolFiles() == juce::Array<juce::File> ({ missing });
            if (tick == InitCheck::kInitTick - 1)
                silentBefore = output.text().isEmpty();
        }
        lines = output.lines();
    }
    EXPECT_TRUE (addedAtItsTick);
    EXPECT_TRUE (silentBefore);
    EXPECT_EQ (endedAt, InitCheck::kAfterUndoTick);
    EXPECT_EQ (quits, 1);
    EXPECT_TRUE (door.asked.contains ("loadFactoryPreset 0"));
    EXPECT_FALSE (check.passes());

    const auto colour = juce::String ((double) door.getRawValue (rows::color));
    // With an INIT that changes nothing, the picture stays: "no pictures" fails, while "pictures
    // are back (1)" passes without anything having been restored. The DRIVE is off throughout, so
    // it passes after INIT and fails after UNDO. COLOR never moves, hence the same number on both
    // sides.
    const juce::StringArray expected { "  FAIL  before: the pad DRIVEs COLOR (" + colour + " -> " + colour + ")",
                                       "  PASS  before: 1 pictures in",
                                       "  PASS  INIT: COLOR stays at 0 for a second (" + colour + " .. " + colour + ")",
                                       "  PASS  INIT: the pad's DRIVE is off",
                                       "  FAIL  INIT: no pictures",
                                       "  PASS  UNDO: the pictures are back (1)",
                                       "  FAIL  UNDO: the DRIVE is back",
                                       "INIT CHECK FAIL" };
    EXPECT_EQ (lines, expected);
}
