/*
 * Checks a table of values locked per step, in which NaN marks a row that is not locked. Cells are
 * written straight into steps or read from a ValueTree by locksFromTree, and locksOn then counts
 * them. The last test passes a table through SharedLocks: replace puts it in, tryReadStep fetches
 * one step without waiting, and copy returns the whole table.
 */
#include "glimmora/state/LockTable.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace oska::glimmora;

TEST (LockTable, StartsEmptyAndCountsLocksPerStep)
{
    LockTable table;
    for (int step = 0; step < LockTable::kSteps; ++step)
        EXPECT_EQ (table.locksOn (step), 0);

    table.steps[3][42] = 0.7f;
    // Zero is a locked value like any other, so step 3 now holds two locks.
    table.steps[3][43] = 0.0f;
    table.steps[31][316] = 2.0f;
    EXPECT_EQ (table.locksOn (3), 2);
    EXPECT_EQ (table.locksOn (31), 1);
    // Steps run from 0 to 31, and an index outside them counts as no locks.
    EXPECT_EQ (table.locksOn (32), 0);
    EXPECT_EQ (table.locksOn (-1), 0);

    table.clearStep (3);
    EXPECT_EQ (table.locksOn (3), 0);
    EXPECT_EQ (table.locksOn (31), 1);
    EXPECT_EQ (emptyLocks().locksOn (31), 0);
}

TEST (LockTable, LockableRowsAtTheirEdges)
{
    // The cases sit on both sides of each boundary: 7 can be locked and 8 cannot, 62 can and 63
    // cannot. The values -1 and 317 lie just outside the catalogue's rows.
    const std::pair<int, bool> cases[] = {
        { 2, false }, { 3, true }, { 7, true }, { 8, false }, { 40, false }, { 41, true }, { 62, true },
        { 63, false }, { 94, false }, { 95, true }, { 110, true }, { 111, false }, { 121, false },
        { 122, true }, { 125, true }, { 126, false }, { 137, false }, { 138, true }, { 247, true },
        { 248, false }, { 263, false }, { 264, true }, { 267, true }, { 268, false }, { 315, false },
        { 316, true }, { 317, false }, { -1, false } };

    for (const auto& [row, lockable] : cases)
        EXPECT_EQ (isLockable (row), lockable) << "row " << row;
}

TEST (LockTable, ReadsLocksFromATreeSkippingWhatCannotBeLocked)
{
    // A void step or value leaves that property off the child altogether, which is how the cases
    // with missing properties are made.
    auto lock = [] (const juce::var& step, const char* id, const juce::var& value)
    {
        juce::ValueTree child ("LOCK");
        if (! step.isVoid())  child.setProperty ("step", step, nullptr);
        child.setProperty ("id", id, nullptr);
        if (! value.isVoid()) child.setProperty ("value", value, nullptr);
        return child;
    };

    juce::ValueTree locks ("LOCKS");
    locks.appendChild (lock (0, "stretch", 0.8), nullptr);
    locks.appendChild (lock (0, "stretch", 0.6), nullptr);       // a later child wins
    locks.appendChild (lock (5, "glow", juce::var()), nullptr);  // no value: locked at 0
    locks.appendChild (lock (32, "glow", 0.5), nullptr);         // no step 33
    locks.appendChild (lock (juce::var(), "glow", 0.5), nullptr);
    locks.appendChild (lock (1, "cutRate", 3), nullptr);         // not lockable
    locks.appendChild (lock (1, "noSuchRow", 3), nullptr);
    juce::ValueTree other ("ANYTHING");                           // any child type counts
    other.setProperty ("step", 31, nullptr).setProperty ("id", "genDimension", nullptr).setProperty ("value", 4, nullptr);
    locks.appendChild (other, nullptr);

    const auto table = locksFromTree (locks);
    EXPECT_FLOAT_EQ (table.steps[0][42], 0.6f);
    EXPECT_EQ (table.locksOn (0), 1);
    // NaN equals nothing, so this comparison also shows that the cell is locked and not merely
    // empty.
    EXPECT_EQ (table.steps[5][52], 0.0f);
    EXPECT_EQ (table.locksOn (5), 1);
    EXPECT_EQ (table.locksOn (1), 0);
    EXPECT_EQ (table.steps[31][316], 4.0f);

    int total = 0;
    for (int step = 0; step < LockTable::kSteps; ++step)
        total += table.locksOn (step);
    // One lock each on steps 0, 5 and 31. The sum over all steps also catches a refused child that
    // landed on some other step.
    EXPECT_EQ (total, 3);
}

TEST (LockTable, AudioSideOnlyTriesTheLock)
{
    SharedLocks shared;
    LockTable table;
    table.steps[2][44] = 0.25f;
    shared.replace (table);

    std::array<float, kParamCount> step {};
    // No other thread holds the lock here, so the try must succeed. The array starts at zero, so
    // the NaN found in row 45 shows that unlocked rows are written as well.
    ASSERT_TRUE (shared.tryReadStep (2, step.data()));
    EXPECT_FLOAT_EQ (step[44], 0.25f);
    EXPECT_TRUE (std::isnan (step[45]));
    // A step outside the table gives the same false as a busy lock.
    EXPECT_FALSE (shared.tryReadStep (32, step.data()));

    EXPECT_EQ (shared.copy().locksOn (2), 1);
}
