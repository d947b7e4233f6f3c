// HISTORY: its rows, its clicks through the door's UNDO and REDO, its keys and its poll.

#include "GridRig.h"
#include "WidgetMouse.h"
#include "common/FakeDoor.h"
#include "common/MessagePump.h"
#include "common/PictureRig.h"
#include "engine/ProcessorRig.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/ui/HistoryPanel.h"

#include <gtest/gtest.h>

namespace rows = oska::glimmora::rows;
using oska::glimmora::ui::HistoryPanel;

namespace
{
const juce::String sep = juce::String::charToString (0x1f);

// Steps "step 1" .. "step n", step n setting GLOW to n / 100, then some of them undone.
void makeSteps (FakeDoor& door, int made, int undone)
{
    for (int n = 1; n <= made; ++n)
    {
        door.beginStep ("step " + juce::String (n));
        door.setRow (rows::glow, 0.01f * (float) n);
        door.flushParameters();
    }
    for (int k = 0; k < undone; ++k)
        ASSERT_TRUE (door.undo());
}

int redoCount (const oska::glimmora::EditorDoor& door) { return door.getUndoManager().getRedoDescriptions().size(); }
int undoCount (const oska::glimmora::EditorDoor& door) { return door.getUndoManager().getUndoDescriptions().size(); }
}

// The rows run from the furthest redo down to OPENED, the current one marked NOW; a
// click undoes or redoes to its row and says how far it went.
TEST (HistoryRows, RowsAndClicksWalkTheHistory)
{
    struct Case { int made, undone, click; std::vector<const char*> rows; const char* said; int redoAfter; float glowAfter; };
    const std::vector<const char*> threeOfFive = { "STEP 5", "STEP 4", "STEP 3", "NOW   STEP 2", "STEP 1", "OPENED" };
    const Case cases[] = {
        { 0, 0, 0, { "NOW   OPENED" }, "", 0, -1.0f },
        { 5, 3, 0, threeOfFive, "REDO  |  FORWARD 3 STEPS", 0, 0.05f },
        { 5, 3, 5, threeOfFive, "UNDO  |  BACK 2 STEPS", 5, -1.0f },
        { 5, 3, 4, threeOfFive, "UNDO  |  BACK 1 STEP", 4, 0.01f },
        { 5, 3, 2, threeOfFive, "REDO  |  FORWARD 1 STEP", 2, 0.03f },
        { 5, 3, 3, threeOfFive, "", 3, 0.02f },       // the NOW row
        { 5, 3, 6, threeOfFive, "", 3, 0.02f },       // no such row
        { 5, 3, -1, threeOfFive, "", 3, 0.02f },
    };
    for (const auto& c : cases)
    {
        FakeDoor door;
        const float glowDefault = door.getRawValue (rows::glow);
        makeSteps (door, c.made, c.undone);
        HistoryPanel panel (door);
        juce::StringArray said;
        panel.onSay = [&said] (const juce::String& text) { said.add (text); };

        ASSERT_EQ (panel.getNumRows(), (int) c.rows.size());
        const int r = c.made > 0 ? c.undone : 0;
        for (int row = 0; row < (int) c.rows.size(); ++row)
        {
            const auto shown = panel.rowAt (row);
            EXPECT_EQ (shown.text, c.rows[(size_t) row]) << row;
            EXPECT_EQ (shown.current, row == r) << row;
            EXPECT_EQ (shown.redo, row < r) << row;
            const bool opened = row == (int) c.rows.size() - 1;
            EXPECT_EQ (shown.time.isEmpty(), opened) << row;
            if (! opened)
            {
                EXPECT_TRUE (shown.time.matchesWildcard ("??:??:??", false)) << shown.time;
            }
        }

        panel.listBoxItemClicked (c.click, mouseEventAt (panel, {}, {}, kLeftButton));
        EXPECT_EQ (said.joinIntoString ("/"), c.said) << c.click;
        EXPECT_EQ (redoCount (door), c.redoAfter) << c.click;
        EXPECT_FLOAT_EQ (door.getRawValue (rows::glow), c.glowAfter < 0.0f ? glowDefault : c.glowAfter) << c.click;
        EXPECT_EQ (panel.getNumRows(), c.made + 1) << "the list follows the click";
        EXPECT_TRUE (panel.rowAt (c.redoAfter).current);
    }
}

// The time column reads the part after the separator as a decimal number; no number, 0,
// a negative one or one too long for a clock's date shows no time. The label is what
// labelOf reads, in upper case.
TEST (HistoryRows, NamesOfEveryShapeShowTheirLabelAndTime)
{
    const auto expectedTime = juce::Time (1700000000000).formatted ("%H:%M:%S");
    struct Case { juce::String name; const char* text; bool time; };
    const Case cases[] = {
        { "PRESET  NOCHE", "PRESET  NOCHE", false },
        { sep + "1700000000000", "CHANGE", true },
        { "pool  + dawn.png" + sep + "1700000000000", "POOL  + DAWN.PNG", true },
        { "A" + sep, "A", false },
        { "A" + sep + "0", "A", false },
        { "A" + sep + "-1700000000000", "A", false },
        { "A" + sep + "soon", "A", false },
        { "A" + sep + " 1700000000000x", "A", true },
        { "A" + sep + juce::String::repeatedString ("9", 30), "A", false },
        { "A" + sep + "253402300800000", "A", false },   // after the year 9999
        { juce::String::repeatedString ("L", 10000) + sep + "1700000000000", nullptr, true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (HistoryPanel::timeOf (c.name), c.time ? expectedTime : juce::String()) << c.name.substring (0, 40);

        FakeDoor door;
        door.beginNamedStep (c.name);
        door.setRow (rows::glow, 0.9f);
        door.flushParameters();

        HistoryPanel panel (door);
        ASSERT_EQ (panel.getNumRows(), 2);
        const auto shown = panel.rowAt (0);
        EXPECT_EQ (shown.text, c.text != nullptr ? "NOW   " + juce::String (c.text)
                                                 : "NOW   " + juce::String::repeatedString ("L", 10000));
        EXPECT_EQ (shown.time, c.time ? expectedTime : juce::String());

        // The row paints whatever its name holds (in the editor's look, as the glyphs the
        // renderer keeps are known by the font's name).
        const looktest::SkinScope look (oska::glimmora::Skin::abisal);
        juce::Image image (juce::Image::ARGB, 296, 24, true);
        juce::Graphics g (image);
        panel.paintListBoxItem (0, g, 296, 24, false);
        panel.paintListBoxItem (1, g, 296, 24, false);
        panel.paintListBoxItem (7, g, 296, 24, false);
    }
}

// A click stops at the first undo or redo that fails and says only what it did.
TEST (HistoryRows, AClickStopsAtTheFirstStepThatFails)
{
    struct Stubborn : FakeDoor
    {
        bool undo (juce::String& label) override { return allowed-- > 0 && FakeDoor::undo (label); }
        bool redo (juce::String& label) override { return allowed-- > 0 && FakeDoor::redo (label); }
        int allowed = 1000;
    };
    struct Case { int undone, click, allowed; const char* said; int redoAfter; };
    const Case cases[] = {
        { 0, 5, 2, "UNDO  |  BACK 2 STEPS", 2 },
        { 0, 5, 1, "UNDO  |  BACK 1 STEP", 1 },
        { 0, 5, 0, "", 0 },
        { 4, 0, 3, "REDO  |  FORWARD 3 STEPS", 1 },
        { 4, 0, 0, "", 4 },
    };
    for (const auto& c : cases)
    {
        Stubborn door;
        makeSteps (door, 5, c.undone);
        HistoryPanel panel (door);
        juce::StringArray said;
        panel.onSay = [&said] (const juce::String& text) { said.add (text); };
        door.allowed = c.allowed;
        panel.goTo (c.click);
        EXPECT_EQ (said.joinIntoString ("/"), c.said);
        EXPECT_EQ (redoCount (door), c.redoAfter);
    }
}

TEST (HistoryKeys, EscapeAloneAndCloseAskTheOwnerToClose)
{
    FakeDoor door;
    HistoryPanel panel (door);
    int closes = 0;
    struct Case { juce::KeyPress key; bool taken; };
    const Case cases[] = {
        { juce::KeyPress (juce::KeyPress::escapeKey), true },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::commandModifier, 0), false },
        { juce::KeyPress ('a'), false },
        { juce::KeyPress (juce::KeyPress::returnKey), false },
    };

    // Without an owner listening Escape is still taken, and nothing breaks.
    EXPECT_TRUE (panel.keyPressed (cases[0].key));

    panel.onClose = [&closes] { ++closes; };
    for (const auto& c : cases)
    {
        const int before = closes;
        EXPECT_EQ (panel.keyPressed (c.key), c.taken) << c.key.getTextDescription();
        EXPECT_EQ (closes, before + (c.taken ? 1 : 0)) << c.key.getTextDescription();
    }

    // The CLOSE key.
    auto* close = dynamic_cast<juce::TextButton*> (panel.getChildComponent (1));
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getButtonText(), "CLOSE");
    EXPECT_EQ (close->getTooltip(), "Close HISTORY (ESC)");
    close->triggerClick();
    EXPECT_TRUE (oska::testing::pumpUntil ([&closes] { return closes == 2; }, 60000));
}

// The panel polls the history: a change made elsewhere shows within a poll or two, the
// NOW row in sight however long the list; nothing is refreshed while nothing changed.
TEST (HistoryPoll, AChangeElsewhereShowsWithTheNowRowInSight)
{
    FakeDoor door;
    makeSteps (door, 60, 50);
    HistoryPanel panel (door);
    panel.setSize (320, 400);
    EXPECT_FALSE (panel.reload());

    auto* list = dynamic_cast<juce::ListBox*> (panel.getChildComponent (0));
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->getBounds(), juce::Rectangle<int> (12, 40, 296, 316));
    const auto nowRowInSight = [&] (int row)
    {
        const auto at = list->getRowPosition (row, true);
        return at.getY() >= 0 && at.getBottom() <= list->getHeight();
    };
    EXPECT_TRUE (panel.rowAt (50).current);
    EXPECT_TRUE (nowRowInSight (50));

    // A new step elsewhere drops the redo side: the NOW row is row 0 again.
    door.beginStep ("ELSEWHERE");
    door.setRow (rows::burn, 0.7f);
    door.flushParameters();
    EXPECT_TRUE (oska::testing::pumpUntil ([&] { return panel.getNumRows() == 12; }, 60000));
    EXPECT_EQ (panel.rowAt (0).text, "NOW   ELSEWHERE");
    EXPECT_TRUE (nowRowInSight (0));

    // Far back again: the view follows the NOW row down.
    for (int k = 0; k < 11; ++k)
        ASSERT_TRUE (door.undo());
    EXPECT_TRUE (panel.reload());
    EXPECT_TRUE (panel.rowAt (11).current);
    EXPECT_TRUE (nowRowInSight (11));
    EXPECT_FALSE (panel.reload());
}

// Over the real processor, HISTORY walks the grid's own steps both ways.
TEST (HistoryOnProcessor, RowZeroAndOpenedWalkTheGridsSteps)
{
    auto processor = makeProcessor (true);
    GridRig rig (*processor);
    float before[5], after[5];
    for (int step = 0; step < 5; ++step)
    {
        before[step] = processor->getRawValue (rows::actionOfStep (step));
        pressAndRelease (rig.grid, rig.centreOf (step));
        after[step] = processor->getRawValue (rows::actionOfStep (step));
    }
    const int steps = undoCount (*processor);

    HistoryPanel panel (*processor);
    juce::StringArray said;
    panel.onSay = [&said] (const juce::String& text) { said.add (text); };
    EXPECT_EQ (panel.rowAt (0).text, "NOW   STEP 5  " + oska::glimmora::ui::StepGrid::actionName ((int) after[4]));

    panel.goTo (panel.getNumRows() - 1);
    EXPECT_EQ (said.joinIntoString ("/"), "UNDO  |  BACK " + juce::String (steps) + " STEPS");
    for (int step = 0; step < 5; ++step)
        EXPECT_EQ (processor->getRawValue (rows::actionOfStep (step)), before[step]);
    EXPECT_EQ (panel.rowAt (panel.getNumRows() - 1).text, "NOW   OPENED");

    said.clear();
    panel.goTo (0);
    EXPECT_EQ (said.joinIntoString ("/"), "REDO  |  FORWARD " + juce::String (steps) + " STEPS");
    for (int step = 0; step < 5; ++step)
        EXPECT_EQ (processor->getRawValue (rows::actionOfStep (step)), after[step]);
}
