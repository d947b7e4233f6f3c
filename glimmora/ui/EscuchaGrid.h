#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace oska::glimmora::ui
{
// LISTEN under the ears: eight cells under each ear, one per bar of the pattern, lit
// while that ear leads the picture in that bar. A click of any button puts the ear in
// or out of the bar as one named undo step. While LISTEN is on, the bars past the
// pattern's length are faint and the bar playing now is outlined. The masks are
// parameters: the grid paints what the sound uses and edits the knobs' own values.
class EscuchaGrid : public juce::Component,
                    public juce::SettableTooltipClient
{
public:
    struct Cell
    {
        int ear = 0, bar = 0;
    };

    explicit EscuchaGrid (EditorDoor& door);
    ~EscuchaGrid() override;

    // Ear e's column in the grid (its x and width are used; the cells span the grid's
    // height). Unset, the grid has no cells.
    std::function<juce::Rectangle<float> (int)> earColumn;

    // The tick's write: the bar counter of the newest frame; repaints when it changed.
    void setBar (int barCounter);
    int getBar() const noexcept { return bar; }

    // The bar within a pattern of `bars` bars (at least 1) that a bar counter falls in.
    static int barInPattern (int barCounter, int bars) noexcept;

    // The cell of an ear and bar, and the cell a point falls in (each grown by half a
    // pixel, so that a click on a cell's edge still counts).
    juce::Rectangle<float> cellOf (int ear, int barInRow) const;
    std::optional<Cell> cellAt (juce::Point<float> p) const;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    EditorDoor& door;
    int bar = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EscuchaGrid)
};
}
