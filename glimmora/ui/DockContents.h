#pragma once

#include "glimmora/ui/RandomDock.h"

namespace oska::glimmora::ui
{
// What the editor builds each of its two docks with: the chips in order with their
// tooltips, the quick picks, the ids ticked before the saved choice is restored, and
// the texts.
struct DockContents
{
    std::vector<RandomDock::Chip> chips;
    std::vector<RandomDock::Quick> quicks;
    juce::StringArray ticked;
    RandomDock::Words words;
};

// RANDOM: the thirteen parts a roll may vary, with its amount.
DockContents randomDockContents();

// RESET: the same thirteen and SHORES, without the amount.
DockContents resetDockContents();

// A chip's tooltip by its id; an id it does not know is its own tooltip.
juce::String partTip (const juce::String& id);
}
