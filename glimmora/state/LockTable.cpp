/*
 * Keeps row values per step, with NaN marking "no lock", fills them from a saved tree and passes
 * them between two threads. locksFromTree checks step, row and value before it writes. SharedLocks
 * guards its table with one spin lock: copy and replace wait for it, while tryReadStep gives up at
 * once.
 */
#include "glimmora/state/LockTable.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/StateElements.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace oska::glimmora
{
namespace
{
constexpr float kNoLock = std::numeric_limits<float>::quiet_NaN();
}

void LockTable::clear() noexcept
{
    for (auto& step : steps)
        step.fill (kNoLock);
}

void LockTable::clearStep (int step) noexcept
{
    if (step >= 0 && step < kSteps)
        steps[(size_t) step].fill (kNoLock);
}

int LockTable::locksOn (int step) const noexcept
{
    if (step < 0 || step >= kSteps)
        return 0;

    const auto& values = steps[(size_t) step];
    // A lock at 0 counts as well; only NaN means none.
    return (int) std::count_if (values.begin(), values.end(), [] (float v) { return ! std::isnan (v); });
}

LockTable emptyLocks() noexcept
{
    // The braces run the default constructor, which calls clear(), so the values are NaN and not
    // 0.
    return {};
}

LockTable locksFromTree (const juce::ValueTree& tree)
{
    LockTable table;

    for (const auto& child : tree)
    {
        const int step = state::readWhole (child.getProperty ("step"), -1, -1, LockTable::kSteps);
        if (step < 0 || step >= LockTable::kSteps)
            continue;

        const int row = rowOfCatalogueId (child.getProperty ("id").toString());
        if (row < 0 || ! isLockable (row))
            continue;

        // A file may hold any number here; the step reads it as a row value, so it is
        // kept within the row's range, and one that is not finite locks nothing.
        const double value = state::readNumber (child.getProperty ("value"), child.hasProperty ("value")
                                                                                  ? std::numeric_limits<double>::quiet_NaN()
                                                                                  : 0.0);
        // Storing NaN would erase a lock that an earlier child set for the same step and row.
        if (std::isnan (value))
            continue;

        const auto& spec = getParamSpec (row);
        // Limited while still a double, as a huge number might not fit in a float.
        table.steps[(size_t) step][(size_t) row] = (float) juce::jlimit ((double) spec.min, (double) spec.max, value);
    }

    return table;
}

LockTable SharedLocks::copy() const
{
    const juce::SpinLock::ScopedLockType hold (lock);
    return table;
}

void SharedLocks::replace (const LockTable& newTable)
{
    {
        const juce::SpinLock::ScopedLockType hold (lock);
        table = newTable;
    }
    // Counted outside the lock because only the message thread touches it.
    ++changes;
}

bool SharedLocks::tryReadStep (int step, float* out) const noexcept
{
    if (step < 0 || step >= LockTable::kSteps || out == nullptr)
        return false;

    const juce::SpinLock::ScopedTryLockType attempt (lock);
    if (! attempt.isLocked())
        return false;

    const auto& values = table.steps[(size_t) step];
    std::copy (values.begin(), values.end(), out);
    return true;
}
}
