/*
 * Turns preset XML into a full value set, and puts the performer's own rows back into such a set.
 * presetValues starts from the defaults, so rows the XML doesn't mention still have a value.
 * keepPerformer overwrites the set in place, so it must run after the set is filled.
 */
#include "glimmora/state/PresetValues.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/StateElements.h"

#include <cmath>
#include <limits>

namespace oska::glimmora::state
{
const juce::Identifier& rootType()
{
    static const juce::Identifier kType ("OSKA_GLIMMORA");
    return kType;
}

std::optional<ValueSet> presetValues (const juce::XmlElement& root)
{
    // Compared as written: the framework's own comparison ignores letter case, and a
    // lower-case root is no preset this product wrote.
    if (root.getTagName() != rootType().toString())
        return std::nullopt;

    ValueSet values {};
    for (int row = 0; row < kParamCount; ++row)
        values[(size_t) row] = getParamSpec (row).def;

    for (const auto* child : root.getChildIterator())
    {
        if (! child->hasAttribute ("id") || ! child->hasAttribute ("value"))
            continue;

        const int row = rowOfCatalogueId (child->getStringAttribute ("id"));
        if (row < 0)
            continue;

        const double value = readNumber (child->getStringAttribute ("value"), std::numeric_limits<double>::quiet_NaN());
        if (std::isnan (value))
            continue;

        const auto& spec = getParamSpec (row);
        // Limited as a double before narrowing, so the float always lies within the row's range.
        values[(size_t) row] = (float) juce::jlimit ((double) spec.min, (double) spec.max, value);
    }

    return values;
}

void keepPerformer (ValueSet& values, const ValueSet& current, bool keepGenerator) noexcept
{
    const auto keep = [&] (RowSpan span)
    {
        // Spans include their last row, hence <=.
        for (int row = span.first; row <= span.last; ++row)
            values[(size_t) row] = current[(size_t) row];
    };

    keep (rows::quieto);
    keep (rows::notesPick);
    keep (rows::react);
    keep (rows::show);
    keep (spans::earRouting);
    keep (spans::vaivenAndPad);

    // Read from the current values, so the incoming set's own mixLock has no say.
    if (current[(size_t) rows::mixLock] >= 0.5f)   // SCREEN LOCK
        keep (spans::theScreen);

    // Keeps every row from genSource to generator, so the two must stay neighbours in this order.
    if (keepGenerator)
        keep ({ rows::genSource, rows::generator });
}
}
