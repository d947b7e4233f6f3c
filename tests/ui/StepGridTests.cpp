// The step grid's geometry, labels, tick rule, hover hints and menus, over a door with
// no sound behind it.

#include "GridRig.h"
#include "WidgetMouse.h"
#include "common/FakeDoor.h"
#include "common/MenuRig.h"

#include "glimmora/catalogue/NameLists.h"
#include "glimmora/catalogue/Rows.h"

#include <gtest/gtest.h>

namespace rows = oska::glimmora::rows;
using oska::glimmora::ui::StepGrid;

namespace
{
oska::glimmora::LockTable locksOnSteps (std::initializer_list<int> steps, int count)
{
    auto table = oska::glimmora::emptyLocks();
    for (int step : steps)
        for (int k = 0; k < count; ++k)
            table.steps[(size_t) step][(size_t) (rows::glow + k)] = 0.5f;
    return table;
}
}

// At the editor's size: keys 25.5 high, columns 22.625 wide, cells 53 high; a cell takes
// presses one pixel beyond its drawn edges, and nothing in the gaps or below the cells.
TEST (StepGridGeometry, TheEditorsSizeHitsEachCellKeyAndGapAsDrawn)
{
    FakeDoor door;
    GridRig rig (door);
    const auto geo = rig.grid.geometry();
    EXPECT_FLOAT_EQ (geo.cellWidth, 22.625f);
    EXPECT_FLOAT_EQ (geo.keyHeight, 25.5f);
    EXPECT_FLOAT_EQ (geo.cellHeight, 53.0f);
    EXPECT_EQ (rig.grid.cellArea (0), juce::Rectangle<float> (31.0f, 0.0f, 20.625f, 53.0f));
    EXPECT_EQ (rig.grid.cellArea (4), juce::Rectangle<float> (123.5f, 0.0f, 18.625f, 53.0f));

    struct Case { float x, y; int step, key; };
    const Case cases[] = {
        { 29.9f, 20.0f, -1, -1 }, { 30.0f, 20.0f, 0, -1 },            // before column 0
        { 120.4f, 20.0f, 3, -1 }, { 120.5f, 20.0f, -1, -1 },          // the gap before column 4
        { 122.4f, 20.0f, -1, -1 }, { 122.5f, 20.0f, 4, -1 },
        { 210.9f, 20.0f, 7, -1 }, { 212.9f, 20.0f, -1, -1 }, { 213.0f, 20.0f, 8, -1 },   // before column 8
        { 301.4f, 20.0f, 11, -1 }, { 303.4f, 20.0f, -1, -1 }, { 303.5f, 20.0f, 12, -1 }, // before column 12
        { 391.9f, 52.9f, 15, -1 }, { 392.0f, 20.0f, -1, -1 },
        { 100.0f, 53.0f, -1, -1 }, { 100.0f, 60.0f, -1, -1 },         // the number row
        { 100.0f, -0.1f, -1, -1 },
        { 0.0f, 0.0f, -1, 0 }, { 25.9f, 25.4f, -1, 0 }, { 10.0f, 25.5f, -1, -1 },        // keys and between
        { 10.0f, 27.5f, -1, 1 }, { 10.0f, 52.9f, -1, 1 }, { 10.0f, 53.0f, -1, -1 },
        { 26.0f, 10.0f, -1, -1 }, { 28.0f, 10.0f, -1, -1 }, { -1.0f, 10.0f, -1, -1 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (rig.grid.stepAt ({ c.x, c.y }), c.step) << c.x << ", " << c.y;
        EXPECT_EQ (rig.grid.pageKeyAt ({ c.x, c.y }), c.key) << c.x << ", " << c.y;
    }

    // Page 2 in sight: the same columns are steps 17..32.
    pressAndRelease (rig.grid, { 10.0f, 40.0f });
    EXPECT_EQ (rig.grid.stepAt ({ 30.0f, 20.0f }), 16);
    EXPECT_EQ (rig.grid.stepAt ({ 391.0f, 20.0f }), 31);

    // Grids too narrow for cells, or too low for keys, hit none of them anywhere.
    struct Small { int w, h; bool keys; };
    for (auto size : { Small { 29, 64, true }, Small { 392, 12, false }, Small { 0, 0, false } })
    {
        rig.grid.setSize (size.w, size.h);
        for (auto p : { juce::Point<float> (0, 0), { 5, 5 }, { 30, 1 }, { 29, 11 }, { -3, -3 } })
        {
            EXPECT_EQ (rig.grid.stepAt (p), -1) << size.w << " x " << size.h;
            if (! size.keys)
            {
                EXPECT_EQ (rig.grid.pageKeyAt (p), -1) << size.w << " x " << size.h;
            }
        }
    }
}

TEST (StepGridLabels, ActionsAndPicturesReadAsTheCellsShowThem)
{
    const auto names = oska::glimmora::getStepPictureNames();
    struct Case { int value; const char* action; const char* letter; const char* picture; };
    const Case cases[] = {
        { -1, "", "", "" },   { 0, "HOLD", "", "" },   { 1, "CUT", "C", "P1" }, { 2, "STUTTER", "S", "P2" },
        { 3, "REVERSE", "R", "P3" }, { 4, "FLASH", "F", "P4" }, { 5, "BLACK", "B", "P5" }, { 6, "", "", "P6" },
        { 64, "", "", "P64" }, { 65, "", "", "TES" }, { 79, "", "", "EST" }, { 86, "", "", "SAL" }, { 87, "", "", "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (StepGrid::actionName (c.value), c.action) << c.value;
        EXPECT_EQ (StepGrid::actionLetter (c.value), c.letter) << c.value;
        EXPECT_EQ (StepGrid::pictureLabel (c.value, names), c.picture) << c.value;
    }
}

// What the tick hands over moves the page: the step being lock-edited keeps its page
// in sight, FOLLOW takes the playing page only while the transport plays, and a lock
// edit repaints at every tick (its outline pulses).
TEST (StepGridTick, ThePageFollowsTheLockEditThenThePlayingStep)
{
    FakeDoor door;
    GridRig rig (door);
    struct Tick { int step; bool playing; int lockEdit; int page; bool repainted; };

    const Tick withoutFollow[] = {
        { 3, true, -1, 0, true }, { 3, true, -1, 0, false }, { 20, true, -1, 0, true },
        { 20, false, -1, 0, true }, { 20, false, -1, 0, false },
        { 3, true, 20, 1, true }, { 3, true, 20, 1, true },        // a lock edit of step 20, the transport at 3
        { 4, true, -1, 1, true },
    };
    for (const auto& t : withoutFollow)
    {
        EXPECT_EQ (rig.grid.showFrame (t.step, t.playing, t.lockEdit), t.repainted) << t.step << " " << t.lockEdit;
        EXPECT_EQ (rig.grid.getPage(), t.page) << t.step << " " << t.lockEdit;
    }

    rig.grid.pageMenuChosen (3);
    ASSERT_TRUE (rig.grid.isFollowing());
    EXPECT_EQ (rig.lastSaid(), "PAGES  |  FOLLOW: THE PAGE IN SIGHT IS THE ONE PLAYING");
    const Tick withFollow[] = {
        { 16, true, -1, 1, true },    // playing from step 17
        { 3, false, -1, 1, true },    // stopped: the page stays
        { 3, true, -1, 0, true },
        { 3, true, 20, 1, true },     // the lock edit wins over FOLLOW
        { 3, true, -1, 0, true },
        { 40, true, -1, 1, true },    // a step number out of range keeps to the two pages
        { -5, true, -1, 1, true },
    };
    for (const auto& t : withFollow)
    {
        EXPECT_EQ (rig.grid.showFrame (t.step, t.playing, t.lockEdit), t.repainted) << t.step << " " << t.lockEdit;
        EXPECT_EQ (rig.grid.getPage(), t.page) << t.step << " " << t.lockEdit;
    }

    // A click on the other key shows that page until the tick that sees the next step.
    rig.grid.showFrame (3, true, -1);
    pressAndRelease (rig.grid, { 10.0f, 40.0f });
    EXPECT_EQ (rig.grid.getPage(), 1);
    rig.grid.showFrame (3, true, -1);
    EXPECT_EQ (rig.grid.getPage(), 1);
    rig.grid.showFrame (4, true, -1);
    EXPECT_EQ (rig.grid.getPage(), 0);

    rig.grid.pageMenuChosen (3);
    EXPECT_EQ (rig.lastSaid(), "PAGES  |  FOLLOW OFF");
}

// The hint goes out once per kind of area: moving within the cells or the keys, into a
// gap and back sends nothing new; leaving the grid arms it again.
TEST (StepGridHover, EachKindOfAreaIsHintedOnceUntilThePointerLeaves)
{
    FakeDoor door;
    GridRig rig (door);
    const juce::String keys = "PAGES  |  1: STEPS 1-16  |  2: STEPS 17-32  |  RIGHT-CLICK: COPY, FOLLOW, LENGTH";
    const juce::String steps = "STEPS  |  CLICK: ACTION  |  DRAG: CHANCE  |  RIGHT-CLICK: PICTURE, LOCK  |  DOUBLE-CLICK: CLEAR LOCKS";

    enum What { enter, move, leave };
    struct Step { What what; float x, y; const char* sent; };
    const Step walk[] = {
        { enter, 10, 10, "keys" }, { move, 10, 40, nullptr }, { move, 10, 26, nullptr },
        { move, 40, 20, "steps" }, { move, 160, 30, nullptr }, { move, 121.5f, 20, nullptr }, { move, 125, 20, nullptr },
        { move, 100, 60, nullptr },                                  // the number row hints nothing
        { leave, 0, 0, nullptr },
        { enter, 200, 20, "steps" }, { move, 10, 10, "keys" }, { move, 200, 20, "steps" },
    };
    for (const auto& s : walk)
    {
        const int before = rig.said.size();
        const auto e = mouseEventAt (rig.grid, { s.x, s.y }, { s.x, s.y }, {});
        if (s.what == enter)
            rig.grid.mouseEnter (e);
        else if (s.what == move)
            rig.grid.mouseMove (e);
        else
            rig.grid.mouseExit (e);

        if (s.sent == nullptr)
            EXPECT_EQ (rig.said.size(), before) << s.x << ", " << s.y;
        else
        {
            ASSERT_EQ (rig.said.size(), before + 1) << s.x << ", " << s.y;
            EXPECT_EQ (rig.lastSaid(), juce::String (s.sent) == "keys" ? keys : steps);
        }
    }

    // Without a status line nothing is sent, and nothing breaks.
    rig.grid.onSay = nullptr;
    rig.grid.hintFor ({ 10.0f, 10.0f });
}

// The step menu offers what the step holds, ticked; the pool's first 64 slots by their
// file names; and the lock items by the lock edit and the step's locks.
TEST (StepGridMenus, TheStepMenuTicksWhatTheStepHolds)
{
    FakeDoor door;
    GridRig rig (door);
    door.setRow (rows::actionOfStep (4), 2.0f);
    door.setRow (rows::chanceOfStep (4), 0.75f);
    door.setRow (rows::pictureOfStep (4), 2.0f);
    door.swapLocks (locksOnSteps ({ 4 }, 2));
    for (auto name : { "dawn.png", "Night Walk.mov", "c.jpg" })
        door.poolFiles.add (juce::File ("/pool").getChildFile (name));

    auto menu = menurig::read (rig.grid.stepMenu (4));
    EXPECT_EQ (menurig::outline (menu), juce::StringArray ({
                   "[STEP 5]", "1 HOLD", "2 CUT", "* 3 STUTTER", "4 REVERSE", "5 FLASH", "6 BLACK", "---",
                   "100 CHANCE 100 %", "* 101 CHANCE 75 %", "102 CHANCE 50 %", "103 CHANCE 25 %", "---",
                   "200 THIS ACTION ON EVERY STEP", "---", "0 PICTURE  (2) >", "0 SHAPE >", "---",
                   "500 LOCK  (TURN ANY KNOBS FOR THIS STEP ONLY)", "501 CLEAR THIS STEP'S LOCKS  (2)",
                   "502 CLEAR EVERY STEP'S LOCKS" }).joinIntoString ("\n"));
    EXPECT_EQ (menurig::outline (menu[15].sub),
               "300 FOLLOW (THE CUT'S ORDER)\n301 1  DAWN\n* 302 2  NIGHT WALK\n303 3  C");
    const auto generators = oska::glimmora::getGeneratorNames();
    ASSERT_EQ (menu[16].sub.size(), (size_t) generators.size());
    for (int g = 0; g < generators.size(); ++g)
    {
        EXPECT_EQ (menu[16].sub[(size_t) g].id, 400 + g);
        EXPECT_EQ (menu[16].sub[(size_t) g].text, generators[g]);
        EXPECT_FALSE (menu[16].sub[(size_t) g].ticked);
    }

    // A generator picture, an empty pool, no locks, the step under a lock edit.
    door.setRow (rows::pictureOfStep (4), 70.0f);
    door.poolFiles.clear();
    door.swapLocks (oska::glimmora::emptyLocks());
    door.out.lockEditStep = 4;
    menu = menurig::read (rig.grid.stepMenu (4));
    EXPECT_EQ (menu[15].text, "PICTURE");
    EXPECT_EQ (menurig::outline (menu[15].sub), "300 FOLLOW (THE CUT'S ORDER)\n299 (THE POOL IS EMPTY)");
    EXPECT_EQ (menu[16].text, "SHAPE  (" + generators[5] + ")");
    EXPECT_TRUE (menu[16].sub[5].ticked);
    EXPECT_EQ (menurig::find (menu, 500)->text, "END LOCKING THIS STEP");
    EXPECT_EQ (menurig::outline ({ *menurig::find (menu, 501) }), "501 (CLEAR THIS STEP'S LOCKS)");

    // More than 64 slots: only the first 64 are offered.
    for (int k = 0; k < 70; ++k)
        door.poolFiles.add (juce::File ("/pool/clip" + juce::String (k) + ".png"));
    menu = menurig::read (rig.grid.stepMenu (4));
    const auto& slots = menu[15].sub;
    ASSERT_EQ (slots.size(), 65u);
    EXPECT_EQ (slots.back().id, 364);
    EXPECT_EQ (slots.back().text, "64  CLIP63");
}

TEST (StepGridMenus, ThePageMenuTicksFollowAndTheLength)
{
    FakeDoor door;
    GridRig rig (door);
    struct Case { int page; float length; bool follow; const char* outline; };
    const Case cases[] = {
        { 0, 16, false, "[PAGE 1  (STEPS 1 .. 16)]\n1 COPY PAGE 1 ONTO PAGE 2\n2 COPY PAGE 2 ONTO PAGE 1\n---\n"
                        "3 FOLLOW THE PLAYING PAGE\n---\n* 4 LENGTH 16  (PAGE 1 ONLY)\n5 LENGTH 32  (BOTH PAGES)" },
        { 1, 32, true, "[PAGE 2  (STEPS 17 .. 32)]\n1 COPY PAGE 1 ONTO PAGE 2\n2 COPY PAGE 2 ONTO PAGE 1\n---\n"
                       "* 3 FOLLOW THE PLAYING PAGE\n---\n4 LENGTH 16  (PAGE 1 ONLY)\n* 5 LENGTH 32  (BOTH PAGES)" },
        { 1, 12, false, "[PAGE 2  (STEPS 17 .. 32)]\n1 COPY PAGE 1 ONTO PAGE 2\n2 COPY PAGE 2 ONTO PAGE 1\n---\n"
                        "3 FOLLOW THE PLAYING PAGE\n---\n4 LENGTH 16  (PAGE 1 ONLY)\n5 LENGTH 32  (BOTH PAGES)" },
    };
    for (const auto& c : cases)
    {
        door.setRow (rows::length, c.length);
        if (rig.grid.isFollowing() != c.follow)
            rig.grid.pageMenuChosen (3);
        EXPECT_EQ (menurig::outline (menurig::read (rig.grid.pageMenu (c.page))), c.outline);
    }
}
