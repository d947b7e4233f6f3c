#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The display fitting: which part of which display a window may take, the scale at which
// a page fits into it, and where a window stands once it is brought back inside.
namespace oska::fit
{
// The user area (what the panels, docks and menu bars leave free) of the display that
// holds the component: while it shows, the display its bounds cover most; otherwise the
// display under the mouse (or the one nearest to it), else the primary display. Empty
// with no display at all. On X11 the user area is the window manager's work area: the
// whole screen where no window manager runs. Message thread.
juce::Rectangle<int> freeArea (const juce::Component* component);

// The same rules over a list of displays, for the component's bounds on the screen while
// it shows (none while it does not) and the mouse position (none without a mouse):
// 1. The display whose total area has the largest intersection with the bounds, a later
//    display winning a tie and any display winning over none, even with nothing in common.
// 2. The display whose total area holds the mouse, else the one whose centre is nearest to
//    it, a later display winning a tie.
// 3. The primary display.
juce::Rectangle<int> freeArea (const juce::Array<juce::Displays::Display>& displays,
                               std::optional<juce::Rectangle<int>> onScreen,
                               std::optional<juce::Point<int>> mouse);

// The largest scale at which a page of the size fits into the area with room for a
// window's frame, 16 across and 64 down: the smaller of (height - 64) / pageHeight and
// (width - 16) / pageWidth. Below 0 for an area smaller than the frame.
double scaleToFit (juce::Rectangle<int> area, int pageWidth, int pageHeight) noexcept;

// The window's bounds moved, keeping its size, as far inside the area as they go: a
// window larger than the area keeps to its left and top edges. Bounds already inside
// stay as they are.
juce::Rectangle<int> keptInside (juce::Rectangle<int> window, juce::Rectangle<int> area) noexcept;
}
