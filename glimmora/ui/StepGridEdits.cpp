// The grid's editing: page keys, clicks, CHANCE drags, double-clicks and the two
// menus. Every change opens its named step first, so that it is one undo step.

#include "glimmora/ui/StepGrid.h"

#include "glimmora/catalogue/NameLists.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/LockTable.h"
#include "glimmora/ui/HistoryPanel.h"

namespace oska::glimmora::ui
{
namespace
{
// The comparison is strict: 2 pixels are still a click, 3 begin a drag.
constexpr int kDeadZone = 3;            // pixels a press may move and still be a click
constexpr float kPixelsPerUnit = 80.0f; // a drag of this many pixels takes CHANCE from 0 to 1

// The menus' ids, grouped by meaning.
constexpr int kChanceItems = 100;        // + k: CHANCE kChances[k] %
// A place in this array is also the offset from kChanceItems. stepMenu's loop and stepMenuChosen's
// range both count four, so a change in length has to reach both.
constexpr int kChances[] = { 100, 75, 50, 25 };
constexpr int kEveryStep = 200;
// A disabled entry, which cannot be chosen, but a menu item still needs an id other than 0.
constexpr int kNoPool = 299;
constexpr int kFollowPicture = 300;      // 301 + k: pool slot k
// Pool slots end at 364, below the shapes. The shapes must end below 500, since stepMenuChosen
// tests their range before kLock and a hundred and first generator would take its id.
constexpr int kShapes = 400;             // + the generator index
constexpr int kLock = 500, kClearStep = 501, kClearEvery = 502;
// These overlap the ACTION ids 1 to 6 of the step menu, which is harmless as each menu has its own
// handler. 0 is kept free because a dismissed menu returns it.
constexpr int kCopyOneToTwo = 1, kCopyTwoToOne = 2, kFollow = 3, kLength16 = 4, kLength32 = 5;

juce::String stepText (int step)
{
    // Steps count from 0 in the code and from 1 in texts and history names.
    return "STEP " + juce::String (step + 1);
}

juce::String pageSteps (int page)
{
    return page == 0 ? "1 .. 16" : "17 .. 32";
}
}

// The value is in the row's own units, such as 3 for an ACTION, and is normalised here. Callers
// open the named step first, and must not call this for a parameter whose gesture is already open.
// A row without a parameter is passed over.
void StepGrid::setRow (int row, float value)
{
    if (auto* parameter = door.getRowParameter (row))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    }
}

//==============================================================================
void StepGrid::mouseDown (const juce::MouseEvent& e)
{
    const bool popup = e.mods.isPopupMenu();
    // Page keys act on the press itself. With pressedStep at -1, the drag and release that follow
    // do nothing.
    if (const int key = pageKeyAt (e.position); key >= 0)
    {
        pressedStep = -1;
        if (popup)
            showPageMenu (key);
        else
            pressPageKey (key);
        return;
    }

    const int step = stepAt (e.position);
    if (step < 0)
        return;

    // A new press pair begins with a single click; a double-click takes back only the
    // click steps of its own pair.
    if (e.getNumberOfClicks() <= 1)
        pairClicks.clear();

    // A plain press on the step being edited only closes the edit. Clearing pressedStep keeps the
    // release from advancing its ACTION as well. A right-click passes on to the menu, which offers
    // the same end.
    if (step == door.getLockEditStep() && ! popup)
    {
        door.endLockEdit();
        say (stepText (step) + "  |  " + juce::String (door.locksOn (step)) + " LOCKS KEPT");
        pressedStep = -1;
        repaint();
        return;
    }

    pressedStep = step;
    dragged = false;
    // The drag is measured from this value and not added up move by move, so the result depends
    // only on the distance from the press.
    startChance = door.getRawValue (rows::chanceOfStep (step));

    if (popup)
    {
        // The menu is shown asynchronously and this returns at once. The press can be forgotten
        // right after, because the menu's callback carries its own copy of the step.
        showMenu (step);
        pressedStep = -1;
    }
}

void StepGrid::pressPageKey (int key)
{
    // A key whose page is already in sight still writes its text. With FOLLOW on during playback,
    // showFrame turns back to the playing page at the next step.
    if (page != key)
    {
        page = key;
        repaint();
    }

    auto text = "PAGE " + juce::String (key + 1) + "  |  STEPS " + pageSteps (key);
    // Page 2 can be looked at and edited while LENGTH stops short of it; the added text says why
    // its steps stay silent.
    if (const int length = lengthHeard(); key == 1 && length <= 16)
        text << "  |  LENGTH " << length << ": TURN LENGTH OVER 16 TO PLAY THEM";
    say (text);
}

void StepGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (pressedStep < 0)
        return;

    // Positive is downwards, so dragging down lowers the CHANCE.
    const int dy = juce::roundToInt (e.position.y - e.mouseDownPosition.y);
    if (std::abs (dy) < kDeadZone)
        return;

    const int row = rows::chanceOfStep (pressedStep);
    // Runs once per press, so that the whole drag shares one named step and one gesture. The step
    // is opened before the gesture. From here on the release counts as a drag's end, never as a
    // click.
    if (! dragged)
    {
        door.beginStep (stepText (pressedStep) + "  CHANCE");
        dragged = true;
        dragParameter = door.getRowParameter (row);
        if (dragParameter != nullptr)
            dragParameter->beginChangeGesture();
    }

    if (dragParameter != nullptr)
    {
        // From 0.5, 20 pixels up give 0.5 + 20 / 80 = 0.75. 60 pixels down would give -0.25 and
        // stop at 0.
        const float chance = juce::jlimit (0.0f, 1.0f, startChance - (float) dy / kPixelsPerUnit);
        dragParameter->setValueNotifyingHost (dragParameter->convertTo0to1 (chance));
    }
    repaint();
}

void StepGrid::mouseUp (const juce::MouseEvent& e)
{
    if (pressedStep < 0)
        return;

    // A press that stayed within the dead zone is a click, and only here does it change the
    // ACTION. Waiting for the release is what lets a drag leave the ACTION alone.
    if (dragged)
        endChanceGesture();
    else if (! e.mods.isPopupMenu())
        advanceAction (pressedStep);

    pressedStep = -1;
    dragged = false;
    repaint();
}

void StepGrid::endChanceGesture()
{
    // Without an open gesture this does nothing, so the destructor can call it at any time. The
    // pointer is cleared so that the same gesture is not ended twice.
    if (dragParameter == nullptr)
        return;
    dragParameter->endChangeGesture();
    dragParameter = nullptr;
    door.flushParameters();
}

void StepGrid::advanceAction (int step)
{
    // The actions go round: HOLD 0 leads to CUT 1, and BLACK 5 leads back to HOLD. The old value
    // is kept for a double-click that may follow.
    const int before = actionRaw (step);
    const int next = (before + 1) % 6;
    const auto label = stepText (step) + "  " + actionName (next);
    door.beginStep (label);
    setRow (rows::actionOfStep (step), (float) next);
    door.flushParameters();

    // The click is remembered only if the history's newest step really is this one, or a later
    // double-click would undo something else. The flush has to come before this look. The full
    // description is stored, as unlockKeepingAction compares it unshortened.
    const auto& history = door.getUndoManager();
    if (history.getNumActionsInCurrentTransaction() > 0 && HistoryPanel::labelOf (history.getUndoDescription()) == label)
        pairClicks.push_back ({ step, history.getUndoDescription(), before });
}

void StepGrid::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Both releases of the pair have already advanced the ACTION by now. On a step without locks
    // they stand as two ordinary clicks: HOLD to CUT to STUTTER.
    const int step = stepAt (e.position);
    if (step < 0 || door.locksOn (step) == 0)
        return;

    unlockKeepingAction (step);
    say (stepText (step) + "  |  LOCKS CLEARED");
    repaint();
}

void StepGrid::unlockKeepingAction (int step)
{
    // The pair's own clicks on this step, the newest first. The double-click promises only
    // to clear the locks, so the ACTION goes back to what it was before the first click.
    std::vector<ClickStep> own;
    // Going backwards puts the oldest click last, so own.back() holds the ACTION from before the
    // pair. CUT clicked twice gives befores of 2, then 1, and 1 is the one to return to.
    for (auto it = pairClicks.rbegin(); it != pairClicks.rend(); ++it)
        if (it->step == step)
            own.push_back (*it);
    // Emptied whichever way is taken below, so that no later double-click can take the same clicks
    // back again.
    pairClicks.clear();

    // While the click steps are the newest in the history, they are taken back whole and
    // leave no trace there; not while a lock or BY HAND edit is open, whose end would
    // land in them.
    const auto names = door.getUndoManager().getUndoDescriptions();
    bool newest = ! own.empty() && door.getLockEditStep() < 0 && door.getShoreEditPlace() <= 0
                  && names.size() >= (int) own.size();
    // Index 0 is the next step to be undone, so both lists run newest first. Any other step on top
    // of or between the clicks makes a name differ, and then nothing is undone.
    for (size_t k = 0; newest && k < own.size(); ++k)
        newest = names[(int) k] == own[k].name;
    // An undo that fails ends the loop; the check of the ACTION further down then puts right what
    // is left.
    if (newest)
        for (size_t k = 0; k < own.size(); ++k)
            if (! door.undo())
                break;

    // The undos have to come first: after this call the newest step in the history could be the
    // clearing itself, and they would take that back instead.
    door.clearLocks (step);

    // Otherwise the ACTION is set back inside the UNLOCK step.
    if (! own.empty() && actionRaw (step) != own.back().actionBefore)
        setRow (rows::actionOfStep (step), (float) own.back().actionBefore);
    door.flushParameters();
}

//==============================================================================
juce::PopupMenu StepGrid::stepMenu (int step) const
{
    // Besides guarding the step number, the menu is only a picture of the moment it is built.
    // stepMenuChosen reads the values it needs again.
    step = juce::jlimit (0, 31, step);
    const int picture = pictureRaw (step);
    const int action = actionRaw (step);
    const float chance = door.getRawValue (rows::chanceOfStep (step));
    const int locks = door.locksOn (step);

    juce::PopupMenu menu;
    menu.addSectionHeader (stepText (step));
    // Ids are the ACTION plus 1, which keeps 0 free for a dismissed menu.
    for (int value = 0; value < 6; ++value)
        menu.addItem (value + 1, actionName (value), true, action == value);
    menu.addSeparator();
    // A tick needs less than one percent of difference: 0.745 ticks 75 %, 0.73 ticks none.
    for (int k = 0; k < 4; ++k)
        menu.addItem (kChanceItems + k, "CHANCE " + juce::String (kChances[k]) + " %", true,
                      std::abs (100.0f * chance - (float) kChances[k]) < 1.0f);
    menu.addSeparator();
    menu.addItem (kEveryStep, "THIS ACTION ON EVERY STEP");
    menu.addSeparator();

    juce::PopupMenu pictures;
    pictures.addItem (kFollowPicture, "FOLLOW (THE CUT'S ORDER)", true, picture == 0);
    // Slot k is stored as k + 1, and 65 already means the first generator, so slots past the
    // sixty-fourth have no value of their own and are not offered.
    const int slots = std::min (door.poolSize(), 64);
    for (int k = 0; k < slots; ++k)
        pictures.addItem (kFollowPicture + 1 + k, juce::String (k + 1) + "  " + door.poolSlotName (k), true,
                          picture == k + 1);
    if (slots <= 0)
        pictures.addItem (kNoPool, "THE POOL IS EMPTY", false);
    // The title goes by the stored number alone. With 12 stored and five pictures in the pool it
    // reads "PICTURE  (12)" while no entry is ticked.
    menu.addSubMenu (picture >= 1 && picture <= 64 ? "PICTURE  (" + juce::String (picture) + ")" : juce::String ("PICTURE"),
                     pictures);

    juce::PopupMenu shapes;
    const auto generators = getGeneratorNames();
    // Generator g is stored as 65 + g, and that same number is its index in the step picture names
    // read below.
    for (int g = 0; g < generators.size(); ++g)
        shapes.addItem (kShapes + g, generators[g], true, picture == 65 + g);
    const auto pictureNames = getStepPictureNames();
    menu.addSubMenu (picture >= 65 && picture < pictureNames.size() ? "SHAPE  (" + pictureNames[picture] + ")"
                                                                    : juce::String ("SHAPE"),
                     shapes);
    menu.addSeparator();

    // One id serves both texts; stepMenuChosen decides by the edit's state when the choice
    // arrives.
    menu.addItem (kLock, step == door.getLockEditStep() ? "END LOCKING THIS STEP"
                                                         : "LOCK  (TURN ANY KNOBS FOR THIS STEP ONLY)");
    menu.addItem (kClearStep, locks > 0 ? "CLEAR THIS STEP'S LOCKS  (" + juce::String (locks) + ")"
                                        : juce::String ("CLEAR THIS STEP'S LOCKS"),
                  locks > 0);
    menu.addItem (kClearEvery, "CLEAR EVERY STEP'S LOCKS");
    return menu;
}

void StepGrid::stepMenuChosen (int step, int result)
{
    // A dismissed menu ends here, with no flush and no repaint.
    if (result <= 0)
        return;
    step = juce::jlimit (0, 31, step);
    const int generators = getGeneratorNames().size();

    if (result >= 1 && result <= 6)
    {
        door.beginStep (stepText (step) + "  " + actionName (result - 1));
        setRow (rows::actionOfStep (step), (float) (result - 1));
    }
    else if (result >= kChanceItems && result < kChanceItems + 4)
    {
        // Id 102 picks kChances[2], so 50 %, written to the row as 0.5.
        const int percent = kChances[result - kChanceItems];
        door.beginStep (stepText (step) + "  CHANCE " + juce::String (percent) + " %");
        setRow (rows::chanceOfStep (step), (float) percent / 100.0f);
    }
    else if (result == kEveryStep)
    {
        // Read once before the loop, which also writes this very step. The single beginStep
        // gathers all 32 writes into one undo step, and the clamp ensures that the step gets a
        // name.
        const int action = juce::jlimit (0, 5, actionRaw (step));
        door.beginStep ("EVERY STEP  " + actionName (action));
        for (int s = 0; s < 32; ++s)
            setRow (rows::actionOfStep (s), (float) action);
    }
    else if ((result >= kFollowPicture && result <= kFollowPicture + 64)
             || (result >= kShapes && result < kShapes + generators))
    {
        // The step is named after the picture's entry, never after the file it shows now.
        const int picture = result >= kShapes ? result - kShapes + 65 : result - kFollowPicture;
        // Id 300 gives 0, FOLLOW; 305 gives 5, the fifth pool slot; 403 gives 68, the fourth
        // generator. The number is both the index of the name and the value stored.
        door.beginStep (stepText (step) + "  " + getStepPictureNames()[picture]);
        setRow (rows::pictureOfStep (step), (float) picture);
    }
    else if (result == kLock)
    {
        // This entry is a toggle. Choosing it on another step while an edit is open begins one on
        // the chosen step.
        if (step == door.getLockEditStep())
            door.endLockEdit();
        else
        {
            door.beginLockEdit (step);
            say ("LOCKING " + stepText (step) + "  |  TURN ANY KNOBS: THEY HOLD ON THIS STEP ONLY  |  ESC OR THE STEP AGAIN ENDS IT");
        }
    }
    else if (result == kClearStep)
        door.clearLocks (step);
    else if (result == kClearEvery)
        door.clearLocks (-1);

    // One flush after the branches, so that it comes after the last row written, also when there
    // were 32.
    door.flushParameters();
    repaint();
}

juce::PopupMenu StepGrid::pageMenu (int which) const
{
    which = juce::jlimit (0, 1, which);
    const int length = lengthHeard();

    juce::PopupMenu menu;
    menu.addSectionHeader ("PAGE " + juce::String (which + 1) + "  (STEPS " + pageSteps (which) + ")");
    // Both directions are offered on either key; only the header depends on which was pressed.
    menu.addItem (kCopyOneToTwo, "COPY PAGE 1 ONTO PAGE 2");
    menu.addItem (kCopyTwoToOne, "COPY PAGE 2 ONTO PAGE 1");
    menu.addSeparator();
    menu.addItem (kFollow, "FOLLOW THE PLAYING PAGE", true, follow);
    menu.addSeparator();
    // Ticks need an exact match, so a LENGTH of 24 ticks neither entry.
    menu.addItem (kLength16, "LENGTH 16  (PAGE 1 ONLY)", true, length == 16);
    menu.addItem (kLength32, "LENGTH 32  (BOTH PAGES)", true, length == 32);
    return menu;
}

void StepGrid::pageMenuChosen (int result)
{
    if (result == kCopyOneToTwo)
        copyPage (0, 1);
    else if (result == kCopyTwoToOne)
        copyPage (1, 0);
    else if (result == kFollow)
    {
        // FOLLOW is a member of the grid and no parameter, so it opens no undo step.
        follow = ! follow;
        say (follow ? "PAGES  |  FOLLOW: THE PAGE IN SIGHT IS THE ONE PLAYING" : "PAGES  |  FOLLOW OFF");
    }
    else if (result == kLength16 || result == kLength32)
    {
        const int length = result == kLength16 ? 16 : 32;
        door.beginStep ("LENGTH " + juce::String (length));
        setRow (rows::length, (float) length);
        door.flushParameters();
    }
    repaint();
}

void StepGrid::copyPage (int from, int to)
{
    // The copy's step must not hold the lock edit's end, and the edit must not take
    // the copied knobs as its locks.
    if (door.getLockEditStep() >= 0)
        door.endLockEdit();

    door.beginStep ("PAGE " + juce::String (from + 1) + "  TO PAGE " + juce::String (to + 1));
    // The locks are changed in a copy while the rows are written directly; the table goes in as a
    // whole once the loop is done.
    auto table = door.copyLocks();
    for (int k = 0; k < 16; ++k)
    {
        // From page 1 to page 2, k = 3 copies step index 3 to 19. The source page is only read,
        // and LENGTH is left as it is, so a filled page 2 may still lie beyond it.
        const int source = 16 * from + k, target = 16 * to + k;
        setRow (rows::actionOfStep (target), door.getRawValue (rows::actionOfStep (source)));
        setRow (rows::chanceOfStep (target), door.getRawValue (rows::chanceOfStep (source)));
        setRow (rows::pictureOfStep (target), door.getRawValue (rows::pictureOfStep (source)));
        // The target's locks are replaced, not merged: a source step without locks leaves its
        // target without any.
        table.steps[(size_t) target] = table.steps[(size_t) source];
    }
    door.swapLocks (table);
    door.flushParameters();
    say ("PAGE " + juce::String (from + 1) + " COPIED ONTO PAGE " + juce::String (to + 1));
}

//==============================================================================
std::function<void (int)> StepGrid::stepMenuResult (int step)
{
    // The menu can outlast the grid, so the callback holds a SafePointer, which turns null when
    // the component is deleted. A bare this would dangle.
    return [grid = juce::Component::SafePointer<StepGrid> (this), step] (int result)
    {
        if (auto* g = grid.getComponent())
            g->stepMenuChosen (step, result);
    };
}

std::function<void (int)> StepGrid::pageMenuResult()
{
    return [grid = juce::Component::SafePointer<StepGrid> (this)] (int result)
    {
        if (auto* g = grid.getComponent())
            g->pageMenuChosen (result);
    };
}

void StepGrid::showMenu (int step)
{
    // Returns before anything is chosen. Whatever has to follow the choice belongs in
    // stepMenuChosen.
    stepMenu (step).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), stepMenuResult (step));
}

void StepGrid::showPageMenu (int which)
{
    pageMenu (which).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), pageMenuResult());
}
}
