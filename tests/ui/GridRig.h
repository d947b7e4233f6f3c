#pragma once

#include "glimmora/ui/StepGrid.h"

// A step grid at the editor's size with its status texts kept, over any door.
struct GridRig
{
    explicit GridRig (oska::glimmora::EditorDoor& door) : grid (door)
    {
        grid.setSize (392, 64);
        grid.onSay = [this] (const juce::String& text) { said.add (text); };
    }

    // The middle of a step's cell on the page in sight.
    juce::Point<float> centreOf (int step) const { return grid.cellArea (step % 16).getCentre(); }
    juce::String lastSaid() const { return said.isEmpty() ? juce::String() : said[said.size() - 1]; }

    oska::glimmora::ui::StepGrid grid;
    juce::StringArray said;
};
