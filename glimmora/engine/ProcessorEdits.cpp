/*
 * Carries out the edits that go beyond a single knob: step locks, shores, rolls, resets, the media
 * pool and the remembered words. Apart from the words, a change builds a complete new state, opens
 * a named undo step and then applies the state inside it. Lock and shore edits borrow the knobs:
 * beginning one takes a snapshot, turning the knobs is the edit, and ending one stores the rows
 * that moved and puts those knobs back. The end call opens no step of its own, so its result lands
 * in the step that is open at that moment.
 */
#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/DocumentEdits.h"
#include "glimmora/state/FactoryPresets.h"
#include "glimmora/state/StepNames.h"
#include "glimmora/state/ResetGroups.h"
#include "oska/folders/FileReplacer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace oska::glimmora;

namespace
{
// A knob counts as turned when it differs from its snapshot by more than this, so float noise
// doesn't become a lock or a shore entry.
constexpr float kMoved = 1e-5f;

// Place 1 gives B and place 7 gives H. A would be place 0, which putShores keeps empty, so callers
// let through 1 to 7.
juce::String shoreLetter (int place)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + place));
}

// A whole lock table before and after; the table is large, so both sides are shared.
struct LockSwap : juce::UndoableAction
{
    // Holds a reference, so the locks must outlive the undo history. The undo manager runs
    // perform() as soon as it takes the action, which makes the first change too.
    LockSwap (SharedLocks& l, std::shared_ptr<LockTable> b, std::shared_ptr<LockTable> a)
        : locks (l), before (std::move (b)), after (std::move (a)) {}

    bool perform() override { locks.replace (*after); return true; }
    bool undo() override { locks.replace (*before); return true; }
    // The undo manager adds up these units to decide when old steps are dropped. This is a weight,
    // not a size in bytes.
    int getSizeInUnits() override { return 2 * kParamCount; }

    SharedLocks& locks;
    std::shared_ptr<LockTable> before, after;
};

struct ShoresSwap : juce::UndoableAction
{
    using Set = OskaGlimmoraProcessor::ShoreSet;
    ShoresSwap (OskaGlimmoraProcessor& p, Set b, Set a) : processor (p), before (std::move (b)), after (std::move (a)) {}

    bool perform() override { processor.putShores (after); return true; }
    bool undo() override { processor.putShores (before); return true; }

    OskaGlimmoraProcessor& processor;
    Set before, after;
};

struct PoolSwap : juce::UndoableAction
{
    PoolSwap (Pool& p, juce::Array<juce::File> b, juce::Array<juce::File> a)
        : pool (p), before (std::move (b)), after (std::move (a)) {}

    bool perform() override { pool.setFiles (after); return true; }
    bool undo() override { pool.setFiles (before); return true; }

    Pool& pool;
    juce::Array<juce::File> before, after;
};
}

//==============================================================================
// Step locks.

int OskaGlimmoraProcessor::locksOn (int step) const
{
    if (step < 0 || step >= LockTable::kSteps)
        return 0;
    float values[kParamCount];
    // The message thread may wait here: the audio thread holds this lock only briefly.
    while (! locks.tryReadStep (step, values)) {}
    int count = 0;
    for (float v : values)
        count += std::isnan (v) ? 0 : 1;
    return count;
}

// Joins whatever undo step is open, so one must be opened first: clearLocks does so just before,
// endLockEdit relies on the one from beginLockEdit.
void OskaGlimmoraProcessor::swapLocks (const LockTable& table)
{
    auto before = std::make_shared<LockTable> (locks.copy());
    auto after = std::make_shared<LockTable> (table);
    undoManager.perform (new LockSwap (locks, std::move (before), std::move (after)));
}

// Lays the step's locks onto the knobs. With a knob at 0.3 and a lock at 0.8, the snapshot keeps
// 0.3 and the knob goes to 0.8; that difference makes the lock count as moved, so it survives an
// edit that doesn't touch it.
void OskaGlimmoraProcessor::beginLockEdit (int step)
{
    if (step < 0 || step >= LockTable::kSteps)
        return;
    // One edit at a time: the snapshot of this one must be the knobs the user had.
    endEdits();

    beginStep ("LOCK  STEP " + juce::String (step + 1));
    lockSnapshot = knobs();
    // From here applyStepLocks passes over this step, so the knobs are heard in place of its
    // stored locks.
    lockEditStep.store (step);

    const auto table = locks.copy();
    for (int row = 0; row < kRows; ++row)
        if (const float v = table.steps[(size_t) step][(size_t) row]; ! std::isnan (v))
            setRow (row, v);
}

bool OskaGlimmoraProcessor::movedInLockEdit (int row, const ValueSet& now) const
{
    return isLockable (row) && std::abs (now[(size_t) row] - lockSnapshot[(size_t) row]) > kMoved;
}

// Rows that vaivenNeverMoves names stay out, so turning one during a shore edit neither enters the
// shore nor gets put back at the end.
bool OskaGlimmoraProcessor::movedInShoreEdit (int row, const ValueSet& now) const
{
    return ! vaivenNeverMoves (row) && std::abs (now[(size_t) row] - shoreSnapshot[(size_t) row]) > kMoved;
}

// The table as it would stand if the open edit ended with these values. Nothing is changed here;
// with no edit open it's a plain copy.
LockTable OskaGlimmoraProcessor::locksAfterEdits (const ValueSet& now) const
{
    auto table = locks.copy();
    const int step = lockEditStep.load();
    if (step < 0 || step >= LockTable::kSteps)
        return table;

    // The step is rebuilt from nothing, so a knob turned back to its snapshot value loses its
    // lock.
    table.clearStep (step);
    for (int row = 0; row < kRows; ++row)
        if (movedInLockEdit (row, now))
            table.steps[(size_t) step][(size_t) row] = now[(size_t) row];
    return table;
}

// Unlike a lock step, a stored shore is kept and just its moved rows are overwritten. With no edit
// open the set comes back unchanged.
OskaGlimmoraProcessor::ShoreSet OskaGlimmoraProcessor::shoresAfterEdits (const ValueSet& now) const
{
    auto set = copyShores();
    const int place = shoreEditPlace.load();
    if (place <= 0 || place >= Shores::kCount)
        return set;

    Shores::Shore edited;
    edited.name = "BY HAND";
    edited.values.fill (std::numeric_limits<float>::quiet_NaN());
    if (set[(size_t) place].has_value())
        edited = *set[(size_t) place];

    int counted = 0;
    for (int row = 0; row < kRows; ++row)
        if (movedInShoreEdit (row, now))
        {
            edited.values[(size_t) row] = now[(size_t) row];
            ++counted;
        }

    // Without this test, opening and closing an empty place would leave a BY HAND shore that holds
    // nothing.
    if (counted > 0)
        set[(size_t) place] = edited;
    return set;
}

ValueSet OskaGlimmoraProcessor::knobsAfterEdits() const
{
    auto values = knobs();
    // Both passes judge this untouched copy, so a row put back by the first is still compared by
    // what its knob really showed.
    const auto now = values;
    if (const int step = lockEditStep.load(); step >= 0 && step < LockTable::kSteps)
        for (int row = 0; row < kRows; ++row)
            if (movedInLockEdit (row, now))
                values[(size_t) row] = lockSnapshot[(size_t) row];
    if (const int place = shoreEditPlace.load(); place > 0 && place < Shores::kCount)
        for (int row = 0; row < kRows; ++row)
            if (movedInShoreEdit (row, now))
                values[(size_t) row] = shoreSnapshot[(size_t) row];
    return values;
}

void OskaGlimmoraProcessor::endLockEdit()
{
    const int step = lockEditStep.load();
    if (step < 0 || step >= LockTable::kSteps)
        return;

    const auto now = knobs();
    // Worked out while lockEditStep still holds the step, because locksAfterEdits reads it, and
    // from values taken before the knobs go back.
    const auto table = locksAfterEdits (now);

    for (int row = 0; row < kRows; ++row)
        if (movedInLockEdit (row, now))
            setRow (row, lockSnapshot[(size_t) row]);

    swapLocks (table);
    // Released after the new table is in, so applyStepLocks can't play this step with its old
    // locks in between.
    lockEditStep.store (-1);
    flushParameters();
}

// A negative step clears the whole table, one past the end is ignored. Labels count from 1, so
// index 4 reads as step 5.
void OskaGlimmoraProcessor::clearLocks (int step)
{
    if (step >= LockTable::kSteps)
        return;
    auto table = locks.copy();
    juce::String label;
    if (step < 0)
    {
        table = emptyLocks();
        label = "UNLOCK  EVERY STEP";
    }
    else
    {
        table.clearStep (step);
        label = "UNLOCK  STEP " + juce::String (step + 1);
    }
    beginStep (label);
    swapLocks (table);
}

//==============================================================================
// Shores.

bool OskaGlimmoraProcessor::vaivenNeverMoves (int row) noexcept
{
    // The qualified name reaches the free function; without it this member would call itself
    // without end.
    return oska::glimmora::vaivenNeverMoves (row);
}

bool OskaGlimmoraProcessor::takenShoreLeavesEmpty (int row) noexcept
{
    return oska::glimmora::takenShoreLeavesEmpty (row);
}

OskaGlimmoraProcessor::ShoreSet OskaGlimmoraProcessor::copyShores() const
{
    ShoreSet set;
    for (size_t place = 0; place < set.size(); ++place)
        set[place] = shores[place];
    return set;
}

// New changes, undo and redo all come through here. The set must be complete, because an empty
// entry removes the shore stored at that place.
void OskaGlimmoraProcessor::putShores (const ShoreSet& set)
{
    for (size_t place = 0; place < set.size(); ++place)
        shores[place] = place == 0 ? std::nullopt : set[place];
    putShores();
}

// Without a new transaction the name goes unused and the swap joins the open step. That is how
// endShoreEdit stays within the step beginShoreEdit named.
void OskaGlimmoraProcessor::changeShores (const ShoreSet& set, const juce::String& name, bool newTransaction)
{
    if (newTransaction)
        beginStep (name);
    undoManager.perform (new ShoresSwap (*this, copyShores(), set));
}

namespace
{
// Values come by copy because some rows are blanked first. The result replaces all the place held,
// unlike an edit by hand. The place is used as an index, so callers check it beforehand.
void takeShore (OskaGlimmoraProcessor& processor, int place, ValueSet values, const juce::String& name,
                const juce::String& label)
{
    for (int row = 0; row < kParamCount; ++row)
        if (OskaGlimmoraProcessor::takenShoreLeavesEmpty (row))
            values[(size_t) row] = std::numeric_limits<float>::quiet_NaN();

    auto set = processor.copyShores();
    set[(size_t) place] = Shores::Shore { name, values };
    processor.changeShores (set, label, true);
}
}

void OskaGlimmoraProcessor::takeShoreFromKnobs (int place)
{
    if (place < 1 || place > 7)
        return;
    takeShore (*this, place, knobs(), held.name,
               "SHORE " + shoreLetter (place) + "  " + held.name + " (THE KNOBS)");
}

void OskaGlimmoraProcessor::takeShoreFromFactory (int place, int index)
{
    const auto& presets = getFactoryPresets();
    // The unsigned cast turns a negative index into a huge number, so -1 fails the same comparison
    // as an index past the end.
    if (place < 1 || place > 7 || (unsigned) index >= (unsigned) presets.size())
        return;
    const auto& preset = presets[(size_t) index];
    takeShore (*this, place, preset.values, preset.name, "SHORE " + shoreLetter (place) + "  " + preset.name);
}

bool OskaGlimmoraProcessor::takeShoreFromFile (int place, const juce::File& file)
{
    if (place < 1 || place > 7)
        return false;
    const auto values = filePresetValues (file);
    if (! values.has_value())
        return false;
    const auto name = file.getFileNameWithoutExtension();
    takeShore (*this, place, *values, name, "SHORE " + shoreLetter (place) + "  " + name);
    return true;
}

juce::String OskaGlimmoraProcessor::beginShoreEdit (int place)
{
    if (place < 1 || place > 7)
        return {};
    // Both come before the new step and snapshot: ending an edit puts the moved knobs back, so the
    // snapshot reads the user's own settings, not borrowed ones.
    endLockEdit();
    endShoreEdit();

    beginStep ("SHORE " + shoreLetter (place) + "  BY HAND");
    shoreSnapshot = knobs();
    shoreEditPlace.store (place);

    // A whole shore leaves the knobs where they are; one that holds only some knobs
    // puts them on, to be heard and turned.
    if (const auto& shore = shores[(size_t) place]; shore.has_value())
    {
        if (! isWhole (*shore))
            for (int row = 0; row < kRows; ++row)
                if (! vaivenNeverMoves (row) && ! std::isnan (shore->values[(size_t) row]))
                    setRow (row, shore->values[(size_t) row]);
    }

    return "SHORE " + shoreLetter (place)
           + " BY HAND  |  TURN ANY KNOBS: THEY RIDE ON THIS SHORE ONLY  |  CLICK THE SHORE AGAIN OR ESC ENDS IT";
}

void OskaGlimmoraProcessor::endShoreEdit()
{
    const int place = shoreEditPlace.load();
    if (place <= 0 || place >= Shores::kCount)
    {
        shoreEditPlace.store (-1);
        return;
    }

    const auto now = knobs();
    const auto set = shoresAfterEdits (now);
    // Cleared after shoresAfterEdits, which needs the place to know which shore to change.
    shoreEditPlace.store (-1);

    int counted = 0;
    for (int row = 0; row < kRows; ++row)
        if (movedInShoreEdit (row, now))
        {
            setRow (row, shoreSnapshot[(size_t) row]);
            ++counted;
        }

    if (counted == 0)
        return;

    changeShores (set, {}, false);
    flushParameters();
}

//==============================================================================
// RANDOM and RESET.

void OskaGlimmoraProcessor::roll (const juce::StringArray& ids, float amount)
{
    const auto current = knobs();
    const state::RandomMemory::HeldPreset before { held.name, held.factoryIndex };
    randomMemory.beforeRoll (current, before);

    // With no ids the values stay as they were, yet they are still applied and a step is still
    // opened.
    auto working = current;
    if (! ids.isEmpty())
        state::rollGroups (working, ids, amount, random);

    beginStep ("RANDOM  " + ids.joinIntoString (" "));
    applyValues (working);
    randomMemory.afterRoll (working, { held.name, held.factoryIndex });
}

namespace
{
struct ResetShoresSwap : juce::UndoableAction
{
    ResetShoresSwap (OskaGlimmoraProcessor& p, OskaGlimmoraProcessor::ShoreSet b) : processor (p), before (std::move (b)) {}

    bool perform() override { processor.putShores (OskaGlimmoraProcessor::ShoreSet {}); return true; }
    bool undo() override { processor.putShores (before); return true; }

    OskaGlimmoraProcessor& processor;
    OskaGlimmoraProcessor::ShoreSet before;
};
}

// Works on a copy of the knobs, so returning false for lack of groups leaves them as they were and
// opens no step.
bool OskaGlimmoraProcessor::applyReset (const juce::StringArray& ids)
{
    auto working = knobs();
    state::resetGroups (working, ids);

    const auto stored = copyShores();
    const bool anyShore = std::any_of (stored.begin(), stored.end(), [] (const auto& s) { return s.has_value(); });
    const auto groups = state::groupsReset (ids, anyShore);
    if (groups.isEmpty())
        return false;

    beginStep ("RESET  " + groups.joinIntoString (" "));
    applyValues (working);
    // Joins the step opened above, so one undo brings back knobs and shores together.
    if (anyShore && ids.contains ("SHORES"))
        undoManager.perform (new ResetShoresSwap (*this, stored));
    return true;
}

juce::String OskaGlimmoraProcessor::resetFromDock (const juce::StringArray& ids)
{
    if (ids.isEmpty())
        return "NOTHING TICKED";
    // Read before the reset: afterwards the shores may be gone and the message would no longer
    // name them.
    const auto stored = copyShores();
    const bool anyShore = std::any_of (stored.begin(), stored.end(), [] (const auto& s) { return s.has_value(); });
    const auto groups = state::groupsReset (ids, anyShore);
    if (! applyReset (ids))
        return "NOTHING TO RESET";
    return "RESET  " + groups.joinIntoString (" ") + "  (UNDO takes it back)";
}

//==============================================================================
// Pool and words.

void OskaGlimmoraProcessor::swapPool (const juce::Array<juce::File>& files)
{
    undoManager.perform (new PoolSwap (pool, pool.getFiles(), files));
}

int OskaGlimmoraProcessor::addMedia (const juce::Array<juce::File>& files)
{
    const auto before = pool.getFiles();
    const auto added = state::addToPool (before, files);
    if (added.label.isEmpty())
        return 0;
    beginStep (added.label);
    swapPool (added.files);
    return added.files.size() - before.size();
}

bool OskaGlimmoraProcessor::moveMedia (int from, int to)
{
    const auto moved = state::moveInPool (pool.getFiles(), from, to);
    if (moved.label.isEmpty())
        return false;
    beginStep (moved.label);
    swapPool (moved.files);
    return true;
}

void OskaGlimmoraProcessor::setWords (const juce::String& text)
{
    juce::String why;
    if (! keepWords (text, why))
        say ("WORDS  |  " + why);
}

bool OskaGlimmoraProcessor::keepWords (const juce::String& text, juce::String& why)
{
    why.clear();
    const auto remembered = wordStore.setAndRemember (text);

    // A words file that can't be written stays as it was; the words in memory are set
    // all the same.
    const auto file = getWordsFile();
    juce::String reason;
    if (oska::folders::replaceFile (file, state::wordsFileText (remembered), reason))
        return true;
    why = oska::folders::notWrittenText (file, reason);
    return false;
}

// Memory is cleared first, so a false result means the words are forgotten for now but their file
// still stands.
bool OskaGlimmoraProcessor::forgetWords (juce::String& why)
{
    why.clear();
    wordStore.forget();

    // The words come back from the file at the next start unless it goes. One that can't
    // be deleted is emptied where it stands: its folder may refuse a new file beside it
    // and still let it be cut short, and there is nothing in it left to keep.
    const auto file = getWordsFile();
    // exists() follows links, so a link whose target is gone would look absent; the second test
    // still finds it.
    const auto gone = [&file] { return ! file.exists() && ! file.isSymbolicLink(); };
    if (gone() || (file.deleteFile() && gone()))
        return true;
    if (file.existsAsFile())
    {
        juce::FileOutputStream out (file);
        // JUCE opens an existing file at its end and truncates at the current position, so without
        // the move to 0 nothing would be cut.
        if (out.openedOk() && out.setPosition (0) && out.truncate().wasOk())
        {
            out.flush();
            if (file.getSize() == 0)
                return true;
        }
    }
    why = "IT CAN'T BE DELETED OR EMPTIED";
    return false;
}
