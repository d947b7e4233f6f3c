/*
 * Compares two value sets row by row and words the difference as one label; changeLabel takes its
 * rows from changedRows and shortens value texts with labelText.
 */
#include "glimmora/state/ChangeLabel.h"

#include "glimmora/catalogue/ParamSpec.h"

#include <cmath>

namespace oska::glimmora::state
{
namespace
{
constexpr int kMostTextLength = 24;
}

juce::Array<int> changedRows (const ValueSet& before, const ValueSet& after)
{
    juce::Array<int> rows;
    for (int row = 0; row < kParamCount; ++row)
        if (std::abs (before[(size_t) row] - after[(size_t) row]) > kChangeTolerance)
            rows.add (row);
    return rows;
}

juce::String labelText (const juce::String& text)
{
    // The cut comes before the trim, so leading spaces count towards the 24 characters.
    return text.substring (0, kMostTextLength).trim();
}

juce::String changeLabel (const ValueSet& before, const ValueSet& after,
                          const std::function<juce::String (int row, float value)>& textOf)
{
    const auto rows = changedRows (before, after);
    if (rows.isEmpty())
        return "CHANGE";

    const int first = rows.getFirst();
    const auto name = getParamSpec (first).name.toUpperCase();
    if (rows.size() > 1)
        return name + " + " + juce::String (rows.size() - 1) + " MORE";

    // An empty textOf yields empty texts, leaving just the name and the arrow.
    const auto text = [&] (float value) { return textOf ? labelText (textOf (first, value)) : juce::String(); };
    return name + "  " + text (before[(size_t) first]) + " > " + text (after[(size_t) first]);
}
}
