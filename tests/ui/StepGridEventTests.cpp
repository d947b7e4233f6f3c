// The step grid edited by hand over a real processor: what each press, drag, double-
// click and menu choice changes and how the undo history names it.

#include "GridRig.h"
#include "WidgetMouse.h"
#include "engine/ProcessorRig.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/ui/HistoryPanel.h"

#include <gtest/gtest.h>

namespace rows = oska::glimmora::rows;
using oska::glimmora::ui::HistoryPanel;

namespace
{
struct GridOnProcessor
{
    GridOnProcessor() : rig (*processor) {}

    // A value set as a step of its own, so that it never joins the grid's steps.
    void set (int row, float value)
    {
        processor->beginStep ("SET UP");
        setRow (*processor, row, value);
        processor->flushParameters();
    }

    void lock (int step, int row, float value)
    {
        auto table = processor->copyLocks();
        table.steps[(size_t) step][(size_t) row] = value;
        processor->beginStep ("SET UP LOCKS");
        processor->swapLocks (table);
    }

    float raw (int row) const { return processor->getRawValue (row); }
    int steps() const { return history().getUndoDescriptions().size(); }
    juce::String newest() const { return HistoryPanel::labelOf (history().getUndoDescription()); }
    const juce::UndoManager& history() const { return static_cast<const oska::glimmora::EditorDoor&> (*processor).getUndoManager(); }
    bool holdsLabel (const juce::String& label) const
    {
        for (const auto& list : { history().getUndoDescriptions(), history().getRedoDescriptions() })
            for (const auto& name : list)
                if (HistoryPanel::labelOf (name) == label)
                    return true;
        return false;
    }

    std::unique_ptr<OskaGlimmoraProcessor> processor = makeProcessor (true);
    GridRig rig;
    oska::glimmora::ui::StepGrid& grid = rig.grid;
};
}

// A click advances the ACTION (HOLD after BLACK) as a step named after the new action.
TEST (StepGridEvents, AClickAdvancesTheActionAsOneNamedStep)
{
    GridOnProcessor g;
    struct Case { int step; float before; float after; const char* label; };
    const Case cases[] = {
        { 2, 5, 0, "STEP 3  HOLD" }, { 2, 0, 1, "STEP 3  CUT" }, { 15, 3, 4, "STEP 16  FLASH" },
        { 20, 4, 5, "STEP 21  BLACK" }, { 31, 5, 0, "STEP 32  HOLD" },
    };
    for (const auto& c : cases)
    {
        g.set (rows::actionOfStep (c.step), c.before);
        pressAndRelease (g.grid, { 10.0f, c.step < 16 ? 10.0f : 40.0f });   // its page's key
        const int before = g.steps();
        pressAndRelease (g.grid, g.rig.centreOf (c.step));
        EXPECT_EQ (g.raw (rows::actionOfStep (c.step)), c.after) << c.label;
        EXPECT_EQ (g.steps(), before + 1) << c.label;
        EXPECT_EQ (g.newest(), c.label);
    }
}

// A press that moves less than 3 pixels up or down is a click; from 3 on it is a CHANCE
// drag of 80 pixels per unit, one step however long, that stops at 0 and 1 and leaves the
// last value set when it comes back within 3 pixels.
TEST (StepGridEvents, ADragSetsTheChanceAndAShortPressStaysAClick)
{
    GridOnProcessor g;
    struct Case { float start; std::initializer_list<juce::Point<float>> moves; float chance; bool click; };
    const Case cases[] = {
        { 0.25f, { { 0, -2 } }, 0.25f, true },
        { 0.25f, { { 0, 2.4f } }, 0.25f, true },
        { 0.25f, { { 0, -3 } }, 0.2875f, false },
        { 0.25f, { { 0, -40 } }, 0.75f, false },
        { 0.25f, { { 0, -10 }, { 0, -40 }, { 0, -2 } }, 0.75f, false },
        { 0.5f, { { 0, -100 } }, 1.0f, false },
        { 0.5f, { { 0, 300 } }, 0.0f, false },
        { 0.25f, { { 200, 0 }, { -300, 1 } }, 0.25f, true },    // sideways, however far
    };
    const int step = 6;
    int index = 0;
    for (const auto& c : cases)
    {
        g.set (rows::chanceOfStep (step), c.start);
        g.set (rows::actionOfStep (step), 1.0f);
        const int before = g.steps();
        pressAndRelease (g.grid, g.rig.centreOf (step), c.moves);
        EXPECT_NEAR (g.raw (rows::chanceOfStep (step)), c.chance, 1e-5f) << "case " << index;
        EXPECT_EQ (g.raw (rows::actionOfStep (step)), c.click ? 2.0f : 1.0f) << "case " << index;
        EXPECT_EQ (g.steps(), before + 1) << "case " << index;
        EXPECT_EQ (g.newest(), c.click ? "STEP 7  STUTTER" : "STEP 7  CHANCE") << "case " << index;
        ++index;
    }

    // A drag that moves nothing (CHANCE already at the end it pushes to) names no step.
    g.set (rows::chanceOfStep (step), 1.0f);
    const int before = g.steps();
    pressAndRelease (g.grid, g.rig.centreOf (step), { { 0, -30 } });
    EXPECT_EQ (g.raw (rows::chanceOfStep (step)), 1.0f);
    EXPECT_EQ (g.steps(), before);

    // The drag is taken back whole.
    g.set (rows::chanceOfStep (step), 0.25f);
    pressAndRelease (g.grid, g.rig.centreOf (step), { { 0, -5 }, { 0, -20 }, { 0, -40 } });
    ASSERT_TRUE (g.processor->undo());
    EXPECT_FLOAT_EQ (g.raw (rows::chanceOfStep (step)), 0.25f);
}

// Presses outside every cell and key, on grids too small for any, change nothing and
// name no step; a right-click sets nothing either.
TEST (StepGridEvents, PressesOutsideTheCellsChangeNothing)
{
    GridOnProcessor g;
    const auto before = g.processor->knobs();
    const int steps = g.steps();
    for (auto size : { juce::Point<int> (392, 64), juce::Point<int> (20, 10), juce::Point<int> (30, 13) })
    {
        g.grid.setSize (size.x, size.y);
        for (auto p : { juce::Point<float> (-5, -5), { -100, 30 }, { 500, 30 }, { 100, 60 }, { 100, 1000 }, { 27, 10 },
                        { 121.5f, 20 } })
        {
            pressAndRelease (g.grid, p, { { 0, -50 } });
            g.grid.mouseDoubleClick (mouseEventAt (g.grid, p, p, {}, 2));
        }
    }
    EXPECT_EQ (g.processor->knobs(), before);
    EXPECT_EQ (g.steps(), steps);
    EXPECT_TRUE (g.rig.said.isEmpty());
}

// The page keys show their page; key 2 advises LENGTH while steps 17..32 do not play.
TEST (StepGridEvents, APageKeyShowsItsPageAndAdvisesTheLength)
{
    GridOnProcessor g;
    struct Case { float length; int key; const char* said; };
    const Case cases[] = {
        { 12, 1, "PAGE 2  |  STEPS 17 .. 32  |  LENGTH 12: TURN LENGTH OVER 16 TO PLAY THEM" },
        { 16, 1, "PAGE 2  |  STEPS 17 .. 32  |  LENGTH 16: TURN LENGTH OVER 16 TO PLAY THEM" },
        { 12, 0, "PAGE 1  |  STEPS 1 .. 16" },
        { 17, 1, "PAGE 2  |  STEPS 17 .. 32" },
        { 32, 0, "PAGE 1  |  STEPS 1 .. 16" },
    };
    for (const auto& c : cases)
    {
        g.set (rows::length, c.length);
        const int steps = g.steps();
        pressAndRelease (g.grid, { 13.0f, c.key == 0 ? 12.0f : 40.0f });
        EXPECT_EQ (g.grid.getPage(), c.key);
        EXPECT_EQ (g.rig.lastSaid(), c.said);
        g.processor->flushParameters();
        EXPECT_EQ (g.steps(), steps) << "a page key names no step";
    }
}

// A plain click on the step under a lock edit ends the edit and tells how many locks the
// step kept.
TEST (StepGridEvents, AClickOnTheLockedStepEndsItsEdit)
{
    GridOnProcessor g;
    g.grid.stepMenuChosen (4, 500);
    EXPECT_EQ (g.processor->getLockEditStep(), 4);
    EXPECT_EQ (g.rig.lastSaid(), "LOCKING STEP 5  |  TURN ANY KNOBS: THEY HOLD ON THIS STEP ONLY  |  ESC OR THE STEP AGAIN ENDS IT");

    setRow (*g.processor, rows::glow, 0.9f);
    setRow (*g.processor, rows::burn, 0.1f);
    const auto action = g.raw (rows::actionOfStep (4));
    pressAndRelease (g.grid, g.rig.centreOf (4));
    EXPECT_EQ (g.processor->getLockEditStep(), -1);
    EXPECT_EQ (g.rig.lastSaid(), "STEP 5  |  2 LOCKS KEPT");
    EXPECT_EQ (g.processor->locksOn (4), 2);
    EXPECT_EQ (g.raw (rows::actionOfStep (4)), action) << "the click only ends the edit";
    EXPECT_EQ (g.newest(), "LOCK  STEP 5");

    // The menu's item ends it too, and begins one on another step after ending this one.
    g.grid.stepMenuChosen (4, 500);
    g.grid.stepMenuChosen (9, 500);
    EXPECT_EQ (g.processor->getLockEditStep(), 9);
    g.grid.stepMenuChosen (9, 500);
    EXPECT_EQ (g.processor->getLockEditStep(), -1);
}

// A double-click on a step with locks clears them and leaves the ACTION as it was before
// the first click, with no click step left in the history while they were the newest;
// on a step without locks it is two clicks.
TEST (StepGridEvents, ADoubleClickClearsTheLocksAndLeavesTheAction)
{
    {
        GridOnProcessor g;
        g.lock (6, rows::glow, 0.3f);
        const int steps = g.steps();
        doubleClickAt (g.grid, g.rig.centreOf (6));
        EXPECT_EQ (g.processor->locksOn (6), 0);
        EXPECT_EQ (g.raw (rows::actionOfStep (6)), 0.0f);
        EXPECT_EQ (g.newest(), "UNLOCK  STEP 7");
        EXPECT_EQ (g.steps(), steps + 1);
        EXPECT_FALSE (g.holdsLabel ("STEP 7  CUT") || g.holdsLabel ("STEP 7  STUTTER"));
        EXPECT_EQ (g.rig.lastSaid(), "STEP 7  |  LOCKS CLEARED");

        ASSERT_TRUE (g.processor->undo());
        EXPECT_EQ (g.processor->locksOn (6), 1);
        EXPECT_EQ (g.raw (rows::actionOfStep (6)), 0.0f);
    }
    {
        // Another step between the clicks: the ACTION is set back inside the UNLOCK step.
        GridOnProcessor g;
        g.lock (6, rows::glow, 0.3f);
        const auto at = g.rig.centreOf (6);
        pressAndRelease (g.grid, at, {}, kLeftButton, 1);
        g.processor->toggleFreeze();
        pressAndRelease (g.grid, at, {}, kLeftButton, 2);
        g.grid.mouseDoubleClick (mouseEventAt (g.grid, at, at, {}, 2));
        EXPECT_EQ (g.processor->locksOn (6), 0);
        EXPECT_EQ (g.raw (rows::actionOfStep (6)), 0.0f);
        EXPECT_EQ (g.newest(), "UNLOCK  STEP 7");

        ASSERT_TRUE (g.processor->undo());
        EXPECT_EQ (g.processor->locksOn (6), 1);
        EXPECT_EQ (g.raw (rows::actionOfStep (6)), 2.0f) << "the UNLOCK step held the ACTION's return";
    }
    {
        // The first click of the pair ends a lock edit of the step, the second advances.
        GridOnProcessor g;
        g.grid.stepMenuChosen (6, 500);
        setRow (*g.processor, rows::glow, 0.8f);
        doubleClickAt (g.grid, g.rig.centreOf (6));
        EXPECT_EQ (g.processor->locksOn (6), 0);
        EXPECT_EQ (g.raw (rows::actionOfStep (6)), 0.0f);
        EXPECT_FALSE (g.holdsLabel ("STEP 7  CUT"));
    }
    {
        GridOnProcessor g;
        const int steps = g.steps();
        doubleClickAt (g.grid, g.rig.centreOf (6));
        EXPECT_EQ (g.raw (rows::actionOfStep (6)), 2.0f);
        EXPECT_EQ (g.steps(), steps + 2);
        EXPECT_EQ (g.newest(), "STEP 7  STUTTER");
        EXPECT_TRUE (g.rig.said.isEmpty());
    }
}

// COPY during a lock edit ends the edit first, then copies ACTION, CHANCE, PICTURE and
// the locks of 16 steps as one step that UNDO takes back whole.
TEST (StepGridEvents, CopyingAPageIsOneStepThatEndsALockEdit)
{
    GridOnProcessor g;
    for (int k = 0; k < 16; ++k)
    {
        g.set (rows::actionOfStep (k), (float) (k % 6));
        g.set (rows::chanceOfStep (k), 0.05f * (float) k);
        g.set (rows::pictureOfStep (k), (float) (k * 5));
    }
    g.lock (2, rows::glow, 0.4f);
    g.grid.stepMenuChosen (20, 500);
    setRow (*g.processor, rows::burn, 0.7f);
    g.processor->flushParameters();

    const auto before = g.processor->knobs();
    const int steps = g.steps();
    g.grid.pageMenuChosen (1);
    EXPECT_EQ (g.processor->getLockEditStep(), -1);
    EXPECT_EQ (g.newest(), "PAGE 1  TO PAGE 2");
    EXPECT_EQ (g.steps(), steps + 1);
    EXPECT_EQ (g.rig.lastSaid(), "PAGE 1 COPIED ONTO PAGE 2");
    for (int k = 0; k < 16; ++k)
        for (auto row : { rows::actionOfStep, rows::chanceOfStep, rows::pictureOfStep })
            EXPECT_FLOAT_EQ (g.raw (row (16 + k)), g.raw (row (k))) << k;
    EXPECT_EQ (g.processor->locksOn (18), 1);
    EXPECT_EQ (g.processor->locksOn (20), 0);

    ASSERT_TRUE (g.processor->undo());
    for (int k = 0; k < 16; ++k)
        for (auto row : { rows::actionOfStep, rows::chanceOfStep, rows::pictureOfStep })
            EXPECT_FLOAT_EQ (g.raw (row (16 + k)), before[(size_t) row (16 + k)]) << k;
    EXPECT_EQ (g.processor->locksOn (18), 0);
    EXPECT_EQ (g.processor->locksOn (20), 1) << "the edit's locks were kept before the copy";

    g.grid.pageMenuChosen (2);
    EXPECT_EQ (g.newest(), "PAGE 2  TO PAGE 1");
    EXPECT_EQ (g.processor->locksOn (4), 1);
    EXPECT_EQ (g.processor->locksOn (2), 0);
}

// Each menu choice is one step named after what it set; a picture after its entry,
// never after the file.
TEST (StepGridEvents, MenuChoicesNameTheirSteps)
{
    GridOnProcessor g;
    g.set (rows::actionOfStep (3), 2.0f);
    struct Case { int step; int result; int row; float value; const char* label; };
    const Case cases[] = {
        { 3, 200, rows::actionOfStep (31), 2, "EVERY STEP  STUTTER" },
        { 8, 303, rows::pictureOfStep (8), 3, "STEP 9  PICTURE 3" },
        { 8, 414, rows::pictureOfStep (8), 79, "STEP 9  ESTALLIDO" },
        { 8, 300, rows::pictureOfStep (8), 0, "STEP 9  FOLLOW" },
        { 8, 364, rows::pictureOfStep (8), 64, "STEP 9  PICTURE 64" },
        { 20, 4, rows::actionOfStep (20), 3, "STEP 21  REVERSE" },
        { 20, 102, rows::chanceOfStep (20), 0.5f, "STEP 21  CHANCE 50 %" },
        { 40, 6, rows::actionOfStep (31), 5, "STEP 32  BLACK" },   // a step number out of range is the nearest
    };
    for (const auto& c : cases)
    {
        const int before = g.steps();
        g.grid.stepMenuChosen (c.step, c.result);
        EXPECT_FLOAT_EQ (g.raw (c.row), c.value) << c.label;
        EXPECT_EQ (g.steps(), before + 1) << c.label;
        EXPECT_EQ (g.newest(), c.label);
    }
    for (int s = 0; s < 31; ++s)
        EXPECT_EQ (g.raw (rows::actionOfStep (s)), s == 20 ? 3.0f : 2.0f) << s;

    // Dismissed, disabled or unknown results change nothing.
    const auto knobs = g.processor->knobs();
    const int steps = g.steps();
    for (int result : { 0, -1, 7, 99, 104, 299, 365, 422, 503, 100000 })
        g.grid.stepMenuChosen (5, result);
    EXPECT_EQ (g.processor->knobs(), knobs);
    EXPECT_EQ (g.steps(), steps);

    g.grid.pageMenuChosen (4);
    EXPECT_EQ (g.raw (rows::length), 16.0f);
    g.grid.pageMenuChosen (5);
    EXPECT_EQ (g.raw (rows::length), 32.0f);
    EXPECT_EQ (g.newest(), "LENGTH 32");

    g.lock (5, rows::glow, 0.2f);
    g.lock (9, rows::glow, 0.2f);
    g.grid.stepMenuChosen (5, 501);
    EXPECT_EQ (g.newest(), "UNLOCK  STEP 6");
    EXPECT_EQ (g.processor->locksOn (9), 1);
    g.grid.stepMenuChosen (5, 502);
    EXPECT_EQ (g.newest(), "UNLOCK  EVERY STEP");
    EXPECT_EQ (g.processor->locksOn (9), 0);
}

// A menu answered after the grid has gone does nothing.
TEST (StepGridEvents, AMenuAnsweredAfterTheGridIsGoneDoesNothing)
{
    auto processor = makeProcessor (true);
    auto grid = std::make_unique<oska::glimmora::ui::StepGrid> (*processor);
    auto stepAnswer = grid->stepMenuResult (2);
    auto pageAnswer = grid->pageMenuResult();

    stepAnswer (6);
    EXPECT_EQ (processor->getRawValue (rows::actionOfStep (2)), 5.0f) << "answered while the grid lives";

    grid.reset();
    const auto knobs = processor->knobs();
    stepAnswer (2);
    pageAnswer (5);
    pageAnswer (2);
    EXPECT_EQ (processor->knobs(), knobs);
}
