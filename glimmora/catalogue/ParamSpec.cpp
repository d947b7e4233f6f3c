#include "glimmora/catalogue/ParamSpec.h"

namespace oska::glimmora
{
// Fills the 317 rows in row order; only the table's first use calls it.
std::vector<ParamSpec> buildTable();

const ParamSpec& getParamSpec (int row)
{
    // Built once under the language's thread-safe static initialisation; immutable after,
    // so the audio thread reads it without a lock.
    static const std::vector<ParamSpec> table = buildTable();
    return table[(size_t) juce::jlimit (0, kParamCount - 1, row)];
}

juce::NormalisableRange<float> getRange (int row)
{
    const auto& entry = getParamSpec (row);
    juce::NormalisableRange<float> range (entry.min, entry.max);
    if (entry.min < entry.centre && entry.centre < entry.max)
        range.skew = -0.6931472f / std::log ((entry.centre - entry.min) / (entry.max - entry.min));
    return range;
}

ParamSpec real (const juce::String& id, const juce::String& name, float min, float max, float def,
                const char* unit, float centre)
{
    ParamSpec entry;
    entry.id = id;
    entry.name = name;
    entry.kind = kindReal;
    entry.min = min;
    entry.max = max;
    entry.def = def;
    entry.centre = centre;
    if (unit != nullptr)
        for (auto* c = unit; *c != 0; ++c)
            entry.unit += juce::String::charToString ((juce::juce_wchar) (unsigned char) *c);
    return entry;
}
}
