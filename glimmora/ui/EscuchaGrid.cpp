/*
 * Draws and edits a grid of 8 ears by 8 bars, where each bar's row holds a bit mask with one bit
 * per ear. The columns come from the earColumn callback; until it is set, nothing is drawn or
 * clickable. cellOf gives the geometry that both painting and hit testing use. A click flips a bit
 * in the raw row value through the host parameter, while paint shows the values as heard, so the
 * two can differ.
 */
#include "glimmora/ui/EscuchaGrid.h"

#include "glimmora/catalogue/NameLists.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/look/Skin.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::ui
{
namespace
{
    const char* const kTooltip = "LISTEN: under each ear, its 8 bars. Lit = in that bar the picture follows this ear "
                                 "(kick and snare, then the hats, then everything). Only with LISTEN on; off, every "
                                 "ear leads";

    constexpr int kEars = 8;
    constexpr int kBars = 8;

    // A whole-number row's value, truncated toward zero.
    int whole (float value) noexcept
    {
        // Clamped before the cast because converting a float outside int's range is undefined; NaN
        // and infinity read as 0.
        return std::isfinite (value) ? (int) std::clamp (value, -1.0e6f, 1.0e6f) : 0;
    }
}

EscuchaGrid::EscuchaGrid (EditorDoor& d) : door (d)
{
    setTooltip (kTooltip);
}

EscuchaGrid::~EscuchaGrid() = default;

void EscuchaGrid::setBar (int barCounter)
{
    if (barCounter == bar)
        return;
    bar = barCounter;
    repaint();
}

int EscuchaGrid::barInPattern (int barCounter, int bars) noexcept
{
    // LISTEN BARS as heard may read 0 (an unset value with a fresh stamp).
    const int n = std::max (bars, 1);
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again. Counter -1 with 4 bars gives -1, then 3, the last bar.
    return ((barCounter % n) + n) % n;
}

juce::Rectangle<float> EscuchaGrid::cellOf (int ear, int barInRow) const
{
    const auto column = earColumn ? earColumn (ear) : juce::Rectangle<float>();
    const float c = column.getWidth() / (float) kBars;
    // One pixel is left free as the gap to the next cell: a column 80 wide has eighths of 10 and
    // cells of 9.
    return { column.getX() + (float) barInRow * c, 0.0f, c - 1.0f, (float) getHeight() };
}

std::optional<EscuchaGrid::Cell> EscuchaGrid::cellAt (juce::Point<float> p) const
{
    if (! earColumn)
        return std::nullopt;
    const float h = (float) getHeight();
    for (int e = 0; e < kEars; ++e)
        for (int b = 0; b < kBars; ++b)
        {
            // The cell grown by half a pixel on every side: its eighth of the column, shifted.
            const auto cell = cellOf (e, b);
            // Growing the cells closes the gaps between them. With eighths of 10 from x = 0, the
            // first cell takes -0.5 up to 9.5 and the second starts at 9.5; the open right edge
            // keeps a point from matching both.
            const float left = cell.getX() - 0.5f;
            if (p.x >= left && p.x < left + cell.getWidth() + 1.0f && p.y >= -0.5f && p.y < h + 0.5f)
                return Cell { e, b };
        }
    return std::nullopt;
}

void EscuchaGrid::mouseDown (const juce::MouseEvent& event)
{
    // Every button and modifier toggles: the grid has no menu.
    const auto cell = cellAt (event.position);
    if (! cell.has_value())
        return;

    const int row = rows::listenBar + cell->bar;
    auto* parameter = door.getRowParameter (row);
    if (parameter == nullptr)
        return;

    const int bit = 1 << cell->ear;
    // XOR flips this ear's bit and leaves the others alone. Mask 5 with ear index 2 (bit 4)
    // becomes 1, so the step name below, read from the new mask, says OUT.
    const int mask = std::clamp (whole (door.getRawValue (row)), 0, 255) ^ bit;
    door.beginStep ("LISTEN BAR " + juce::String (cell->bar + 1) + "  " + getEarName (cell->ear)
                    + ((mask & bit) != 0 ? "  IN" : "  OUT"));
    // The gesture calls bracket the change so that the host records the click as one complete
    // edit.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) mask));
    parameter->endChangeGesture();
    repaint();
}

void EscuchaGrid::paint (juce::Graphics& g)
{
    if (! earColumn)
        return;

    const auto& p = getPalette (currentSkin());
    const bool on = door.getRawValue (rows::listenOn) >= 0.5f;
    const int n = std::max (whole (door.heard (rows::listenBars)), 1);
    const int cur = barInPattern (bar, n);
    const float h = (float) getHeight();

    // Read once per paint, so all ears in a bar are drawn from the same mask.
    int masks[kBars];
    for (int b = 0; b < kBars; ++b)
        masks[b] = whole (door.heard (rows::listenBar + b));

    for (int e = 0; e < kEars; ++e)
        for (int b = 0; b < kBars; ++b)
        {
            const auto cell = cellOf (e, b);
            // Skips columns too narrow to leave anything after the one-pixel gap.
            if (cell.getWidth() <= 0.0f)
                continue;

            g.setColour (p.well);
            g.fillRect (cell);

            if ((masks[b] & (1 << e)) != 0)
            {
                // The cell's width plus its gap. Taking 4 from it leaves 1.5 pixels of well on
                // each side: an eighth of 10 gives a cell of 9 and a fill of 6.
                const float eighth = cell.getWidth() + 1.0f;
                // Bars beyond the pattern's length keep their marks but are drawn faint, as all
                // are while LISTEN is off.
                g.setColour (p.accent.withAlpha ((juce::uint8) (on && b < n ? 0xD9 : 0x38)));
                g.fillRect (juce::Rectangle<float> (cell.getX() + 1.5f, 1.5f, std::max (eighth - 4.0f, 0.0f),
                                                    std::max (h - 3.0f, 0.0f)));
            }

            if (on && b == cur)
            {
                g.setColour (p.ink.withAlpha ((juce::uint8) 0xCC));
                g.drawRect (cell, 1.0f);
            }
        }
}
}
