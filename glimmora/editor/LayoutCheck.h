#pragma once

#include "glimmora/editor/CheckForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace oska::glimmora
{
class EditorDoor;
}

// GLIMMORA_LAYOUT_CHECK: every page of the content laid out as the user would see it,
// and each control that leaves the page or covers another reported.
namespace oska::glimmora::checks
{
// One control where the layout put it, under the name the report gives it.
struct Placed
{
    juce::String label;
    juce::Rectangle<int> bounds;
};

// The problems of one page, in the order found: each control that leaves the page
// (x or y below 0, right or bottom edge past its width or height) as an OUTSIDE line,
// then each pair, the earlier first, that covers at least 2 x 2 of each other as an
// OVERLAP line. page is what the lines call it ("PAGE 3 PAD").
juce::StringArray findLayoutProblems (const juce::String& page, const std::vector<Placed>& placed,
                                      juce::Point<int> pageSize);

// The report: "PASS" or "FAIL", two blanks, the count and " problems", then the problems.
juce::StringArray layoutReport (const juce::StringArray& problems);

// What a report calls a control: "[" text "]" for a button with a text; a tooltip up to
// its first ":" (at most 30 characters); "<" shown text ">" for a combo box; else its
// type's name (at most 30 characters).
juce::String componentLabel (const juce::Component& c);

// The content's direct children that the user sees, in child order: visible, at least
// 1 x 1 and not the one left out (the page's picture).
std::vector<Placed> placedChildren (const juce::Component& content, const juce::Component* leftOut);

class LayoutCheck
{
public:
    static constexpr int kCheckTick = 30;

    // path: where the report goes; empty leaves the mode off.
    explicit LayoutCheck (const juce::String& path);

    bool isOn() const noexcept { return on; }
    int ticks() const noexcept { return layoutTicks; }

    // One tick. At its tick: PAD off over pages 0 to 6, then PAD on over page 3, each
    // shown (showPage lays it out) and collected; the report written and the run ended.
    // True when the mode ended its check this tick.
    bool tick (EditorDoor& door, const juce::Component& content, const juce::Component* pictureView,
               const std::function<void (int page)>& showPage, RunEnd& runEnd);

    // The problems of one page as the content shows it now.
    static juce::StringArray problemsOf (const juce::String& page, const juce::Component& content,
                                         const juce::Component* pictureView);

private:
    juce::File report;
    bool on;
    int layoutTicks = 0;
};
}
