#pragma once

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <cstdint>

namespace oska::glimmora
{
// The step locks: one value set per step (index 0..31 for steps 1..32), each a value
// per catalogue row in the row's own units, NaN where the step holds no lock. A
// plain value type, copied whole for undo.
struct LockTable
{
    static constexpr int kSteps = 32;
    using Step = std::array<float, kParamCount>;

    LockTable() noexcept { clear(); }

    // Every value back to NaN.
    void clear() noexcept;
    // One step back to NaN; a step outside 0..31 is ignored.
    void clearStep (int step) noexcept;
    // The number of rows the step locks; 0 for a step outside 0..31.
    int locksOn (int step) const noexcept;

    std::array<Step, kSteps> steps;
};

// A table with every value NaN.
LockTable emptyLocks() noexcept;

// The locks held in the children of a LOCKS tree ("step", "id", "value" on each
// child, whatever its type): steps outside 0..31, unknown ids and rows that cannot
// be locked are skipped; a missing value locks at 0, a value that is not a finite number
// locks nothing and the others are kept within the row's range; a later child for the
// same step and row wins.
LockTable locksFromTree (const juce::ValueTree& tree);

// The table shared between the message thread and the audio thread. The message
// thread enters the spin lock for whole-table copies and replacements; the audio
// thread only tries it and skips the sub-block when it is busy.
class SharedLocks
{
public:
    SharedLocks() = default;

    // Message thread: a copy of the whole table, taken under the lock.
    LockTable copy() const;
    // Message thread: replaces the whole table under the lock.
    void replace (const LockTable& table);
    // Message thread: how many times the table was replaced, for the editor to notice.
    std::uint32_t changeCount() const noexcept { return changes; }

    // Audio thread: tries the lock once; when it gets it, copies the 317 values of
    // one step into out and returns true. False when busy or the step is outside
    // 0..31 (out is then untouched). Never waits, never allocates.
    bool tryReadStep (int step, float* out) const noexcept;

private:
    LockTable table;
    mutable juce::SpinLock lock;
    std::uint32_t changes = 0;

    JUCE_DECLARE_NON_COPYABLE (SharedLocks)
};
}
