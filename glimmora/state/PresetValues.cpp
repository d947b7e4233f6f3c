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
        values[(size_t) row] = (float) juce::jlimit ((double) spec.min, (double) spec.max, value);
    }

    return values;
}

void keepPerformer (ValueSet& values, const ValueSet& current, bool keepGenerator) noexcept
{
    constexpr int kScreenLock = 137;

    const auto keep = [&] (int first, int last)
    {
        for (int row = first; row <= last; ++row)
            values[(size_t) row] = current[(size_t) row];
    };

    keep (40, 40);   // QUIETO
    keep (121, 121); // NOTES PICK
    keep (173, 173); // REACT
    keep (264, 264); // SHOW
    keep (63, 94);   // the ears' source, band, channel and note
    keep (126, 137); // VAIVÉN, tide, crossing, tempo, pad, SCREEN LOCK

    if (current[(size_t) kScreenLock] >= 0.5f)
        keep (122, 125); // BRIGHT, CONTRAST, GRAIN, ZOOM

    if (keepGenerator)
        keep (174, 175); // SOURCE, GENERATOR
}
}
