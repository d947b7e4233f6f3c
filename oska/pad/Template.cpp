/*
 * Builds the two kinds of pad template, each filling just its own mode's slots and leaving the
 * other's empty, and turns slot numbers into letters.
 */
#include "oska/pad/Template.h"

namespace oska::pad
{
Template axesTemplate (const juce::String& name, const std::array<juce::String, 4>& ids)
{
    Template t;
    t.name = name;
    t.corners = false;
    t.axisIds = ids;
    return t;
}

Template cornersTemplate (const juce::String& name, const std::array<juce::String, 4>& ids,
                          const std::array<bool, 4>& pulls)
{
    Template t;
    t.name = name;
    t.corners = true;
    t.cornerIds = ids;
    t.pullDown = pulls;
    return t;
}

juce::String axisLetter (int axis)
{
    static const char* const kLetters[] = { "X", "Y", "Z", "W" };
    return axis >= 0 && axis < 4 ? juce::String (kLetters[axis]) : juce::String();
}

juce::String cornerLetter (int corner)
{
    // W leads here but comes last among the axes: slot 0 is W as a corner, X as an axis.
    static const char* const kLetters[] = { "W", "X", "Y", "Z" };
    return kLetters[juce::jlimit (0, 3, corner)];
}
}
