#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The PROJECT key's display menu and the texts of projection. Message thread.
namespace oska::glimmora::actions
{
// A display as the menu lists it: its whole area in desktop units and whether it is the
// main one.
struct DisplayInfo
{
    juce::Rectangle<int> area;
    bool main = false;
};

// The framework's displays in their order.
juce::Array<DisplayInfo> currentDisplays();

// The display projection goes to: the chosen one while it is there, else the first that
// is not the main one, else the first.
int projectorDisplayFor (int chosen, const juce::Array<DisplayInfo>& displays);

// "PROJECT ON", one item per display (id index + 1, the one projection goes to ticked),
// and with at most one display the disabled hint (id 90).
juce::PopupMenu displayMenu (const juce::Array<DisplayInfo>& displays, int chosen);

// What the status line says once the window opened on display index d.
juce::String projectingText (bool presenting, int d);
// A display chosen while nothing is projected (id = index + 1).
juce::String displayChosenText (int id);
}
