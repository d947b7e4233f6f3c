#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How the standalone application's window takes any shape and, once, the system's own
// title bar inside the free part of its display.
namespace oska::fit
{
// Frees the size limits of a plug-in editor that its host may resize: a fixed aspect ratio
// becomes free and the maximum size at least 16384 each way, the minimum size staying as
// it was. Anything else (not such an editor, no limits, limits already free) is left.
// True when it changed the limits.
bool freeShape (juce::Component& editor);

// Where a window whose content stood at before goes on the system's title bar, inside the
// free area with room for that title bar (32 high) above it: no larger than the area and
// pushed inside it. before is kept when the area leaves no room.
juce::Rectangle<int> onSystemTitleBar (juce::Rectangle<int> before, juce::Rectangle<int> freeArea) noexcept;
}
