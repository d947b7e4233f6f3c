#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace oska::pad
{
// A ready-made pad setup: the mode, the parameter each axis or corner moves (by
// parameter ID, empty for none) and which corners pull their target down to 0.
// A plain value type.
struct Template
{
    juce::String name;                      // upper case
    bool corners = false;                   // CORNERS mode; false is AXES mode
    std::array<juce::String, 4> axisIds;    // moved by axis X, Y, Z, W
    std::array<juce::String, 4> cornerIds;  // corners 0 top left .. 3 bottom right
    std::array<bool, 4> pullDown {};        // corner i pulls towards 0
};

// An AXES template: the four IDs move X, Y, Z, W; no corners.
Template axesTemplate (const juce::String& name, const std::array<juce::String, 4>& ids);

// A CORNERS template: corner i moves ids[i], towards 0 when pulls[i]; no axes.
Template cornersTemplate (const juce::String& name, const std::array<juce::String, 4>& ids,
                          const std::array<bool, 4>& pulls);

// The axis letters by axis index: "X", "Y", "Z", "W".
juce::String axisLetter (int axis);

// The corner letters by corner index, in reading order: 0 "W" top left, 1 "X" top
// right, 2 "Y" bottom left, 3 "Z" bottom right. An index outside 0..3 is taken as the
// nearest corner.
juce::String cornerLetter (int corner);
}
