#include "glimmora/ui/EscuchaGrid.h"

#include "common/FakeDoor.h"
#include "common/PictureRig.h"
#include "engine/ProcessorRig.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/ui/HistoryPanel.h"
#include "ui/RepaintCounter.h"
#include "ui/WidgetMouse.h"

#include <gtest/gtest.h>

#include <climits>

using oska::glimmora::ui::EscuchaGrid;
namespace rows = oska::glimmora::rows;

namespace
{
// The editor's columns under the EARS module: 107 pixels apart, 97 wide, in a grid of 846 x 16.
void placeAsTheEditorDoes (EscuchaGrid& grid)
{
    grid.setBounds (38, 846, 846, 16);
    grid.earColumn = [] (int ear) { return juce::Rectangle<float> (107.0f * (float) ear, 0.0f, 97.0f, 16.0f); };
}
}

// Each cell takes its eighth of the column, grown by half a pixel; the 10 pixels
// between two ears belong to no cell.
TEST (EscuchaGrid, HitTestFindsTheCellOfEachEarAndBar)
{
    FakeDoor door;
    EscuchaGrid grid (door);
    placeAsTheEditorDoes (grid);

    struct Case { float x, y; int ear, bar; };   // ear -1: no cell
    const Case cases[] = {
        { 0, 0, 0, 0 }, { -0.5f, 8, 0, 0 }, { -0.6f, 8, -1, 0 },
        { 11.6f, 8, 0, 0 }, { 11.7f, 8, 0, 1 },                 // bar 2 starts at 12.125 - 0.5
        { 96.4f, 8, 0, 7 }, { 96.5f, 8, -1, 0 }, { 101, 8, -1, 0 }, { 106.4f, 8, -1, 0 },
        { 106.5f, 8, 1, 0 }, { 107 + 2 * 12.125f + 3, 8, 1, 2 },
        { 840, 8, 7, 7 }, { 845.5f, 8, -1, 0 },
        { 5, -0.5f, 0, 0 }, { 5, -0.6f, -1, 0 }, { 5, 16.4f, 0, 0 }, { 5, 16.5f, -1, 0 },
    };
    for (const auto& c : cases)
    {
        const auto cell = grid.cellAt ({ c.x, c.y });
        EXPECT_EQ (cell.has_value() ? cell->ear : -1, c.ear) << c.x << ", " << c.y;
        if (cell.has_value() && c.ear >= 0)
        {
            EXPECT_EQ (cell->bar, c.bar) << c.x << ", " << c.y;
        }
    }

    // Columns of no width, or none given, have no cells and paint none.
    looktest::SkinScope scope (oska::glimmora::Skin::abisal);
    grid.earColumn = [] (int ear) { return juce::Rectangle<float> (10.0f * (float) ear, 0.0f, 0.0f, 16.0f); };
    EXPECT_FALSE (grid.cellAt ({ 10, 8 }).has_value());
    EXPECT_EQ (looktest::pixel (looktest::renderComponent (grid, juce::Colours::black), 10, 8), juce::Colours::black);
    grid.earColumn = nullptr;
    EXPECT_FALSE (grid.cellAt ({ 10, 8 }).has_value());
    EXPECT_EQ (looktest::pixel (looktest::renderComponent (grid, juce::Colours::black), 10, 8), juce::Colours::black);
    grid.mouseDown (pressAt (grid, { 10, 8 }));
    EXPECT_EQ (door.getUndoManager().getNumActionsInCurrentTransaction() + door.getUndoManager().getUndoDescriptions().size(), 0);
}

TEST (EscuchaGrid, TheBarPlayingFallsInsideThePattern)
{
    struct Case { int counter, bars, bar; };
    const Case cases[] = {
        { 5, 4, 1 }, { -1, 4, 3 }, { 0, 4, 0 }, { 3, 4, 3 }, { 8, 8, 0 },
        { INT_MIN, 4, 0 }, { INT_MAX, 4, 3 }, { INT_MIN, 7, 5 }, { INT_MAX, 8, 7 },
        { 5, 0, 0 }, { -3, -2, 0 }, { 9, 1, 0 },                  // LISTEN BARS as heard may read 0
    };
    for (const auto& c : cases)
        EXPECT_EQ (EscuchaGrid::barInPattern (c.counter, c.bars), c.bar) << c.counter << " in " << c.bars;
}

// A click flips the ear's bit of the knob's own mask as one named step; every button
// does, and a right-click opens nothing.
TEST (EscuchaGrid, AClickPutsTheEarInOrOutOfTheBar)
{
    auto processor = makeProcessor (true);
    EscuchaGrid grid (*processor);
    placeAsTheEditorDoes (grid);
    const auto& history = probe (*processor).getUndoManager ();
    const auto lastStep = [&]
    {
        processor->flushParameters();
        return oska::glimmora::ui::HistoryPanel::labelOf (history.getUndoDescription());
    };
    const int row = rows::listenBar + 2;
    ASSERT_EQ (processor->getRawValue (row), 255.0f);
    const juce::Point<float> snareBar3 (107 + 2 * 12.125f + 6, 8);

    grid.mouseDown (pressAt (grid, snareBar3));
    EXPECT_EQ (processor->getRawValue (row), 253.0f);
    EXPECT_EQ (lastStep(), "LISTEN BAR 3  SNARE  OUT");

    grid.mouseDown (pressAt (grid, snareBar3, kRightButton));
    EXPECT_EQ (processor->getRawValue (row), 255.0f);
    EXPECT_EQ (lastStep(), "LISTEN BAR 3  SNARE  IN");
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());

    const auto ctrlClick = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    setRow (*processor, rows::listenBar + 7, 0.0f);
    grid.mouseDown (pressAt (grid, { 107 * 7 + 7 * 12.125f + 6, 8 }, ctrlClick));
    EXPECT_EQ (processor->getRawValue (rows::listenBar + 7), 128.0f);
    EXPECT_EQ (lastStep(), "LISTEN BAR 8  MIDI B  IN");

    // A click between two ears changes nothing.
    const int steps = history.getUndoDescriptions().size();
    grid.mouseDown (pressAt (grid, { 100, 8 }));
    processor->flushParameters();
    EXPECT_EQ (history.getUndoDescriptions().size(), steps);

    ASSERT_TRUE (static_cast<oska::glimmora::EditorDoor&> (*processor).undo());
    EXPECT_EQ (processor->getRawValue (rows::listenBar + 7), 0.0f);
}

namespace
{
juce::Colour cellCentre (const juce::Image& image, const EscuchaGrid& grid, int ear, int bar)
{
    const auto centre = grid.cellOf (ear, bar).getCentre().toInt();
    return image.getPixelAt (centre.x, centre.y);
}
}

// LISTEN off: every lit cell faint, no outline. On with LISTEN BARS 4: bars 1..4
// strong, the rest faint, the playing bar outlined; an ear out of a bar stays dark.
// The cells show the masks as heard, which may differ from the knobs.
TEST (EscuchaGrid, PaintsTheMasksAsHeardAndThePlayingBar)
{
    FakeDoor door;
    EscuchaGrid grid (door);
    placeAsTheEditorDoes (grid);
    grid.setTopLeftPosition (0, 0);
    for (int row = 0; row < oska::glimmora::kParamCount; ++row)
        door.heardValues[(size_t) row] = door.getRawValue (row);
    door.heardSet = true;
    door.heardValues[(size_t) rows::listenBar + 1] = 255 - 2;   // SNARE out of bar 2, as heard only

    // The tick's write of the bar counter repaints only a change.
    {
        auto& repaints = RepaintCounter::on (grid);
        for (const auto& [counter, count] : { std::pair (5, 1), std::pair (5, 0), std::pair (INT_MIN, 1), std::pair (5, 1) })
        {
            grid.setBar (counter);
            EXPECT_EQ (repaints.take(), count) << counter;
        }
        grid.setCachedComponentImage (nullptr);
    }

    for (const auto& [skin, name] : looktest::kSkins)
    {
        looktest::SkinScope scope (skin);
        const auto& p = oska::glimmora::getPalette (skin);
        for (const bool on : { false, true })
        {
            door.getRowParameter (rows::listenOn)->setValueNotifyingHost (on ? 1.0f : 0.0f);
            const auto image = looktest::renderComponent (grid, p.window);
            looktest::keep (image, juce::String ("listen-") + (on ? "on-" : "off-") + name);

            const auto strong = cellCentre (image, grid, 0, 0), faint = cellCentre (image, grid, 0, 5);
            EXPECT_EQ (cellCentre (image, grid, 1, 1), p.well) << name;
            if (on)
            {
                EXPECT_NE (strong, faint) << name;
                EXPECT_EQ (cellCentre (image, grid, 3, 3), strong) << name;
                EXPECT_EQ (cellCentre (image, grid, 3, 4), faint) << name;
            }
            else
                EXPECT_EQ (strong, faint) << name;

            // The outline of bar 2 (counter 5 in 4 bars) on its top edge, only while on.
            const auto edge = grid.cellOf (4, 1).getTopLeft().translated (4.0f, 0.0f).toInt();
            const auto other = grid.cellOf (4, 2).getTopLeft().translated (4.0f, 0.0f).toInt();
            EXPECT_EQ (image.getPixelAt (edge.x, edge.y) != image.getPixelAt (other.x, other.y), on) << name;

            if (skin == oska::glimmora::Skin::abisal)
            {
                EXPECT_TRUE (looktest::matchesReference (image, juce::String ("listen-") + (on ? "on-" : "off-") + name));
            }
        }
    }

    // LISTEN BARS heard as 0 counts as one bar: only bar 1 is strong and outlined.
    door.heardValues[(size_t) rows::listenBars] = 0.0f;
    looktest::SkinScope scope (oska::glimmora::Skin::oska);
    const auto image = looktest::renderComponent (grid, juce::Colours::black);
    EXPECT_NE (cellCentre (image, grid, 0, 0), cellCentre (image, grid, 0, 1));
    EXPECT_EQ (cellCentre (image, grid, 0, 1), cellCentre (image, grid, 0, 7));
}
