#include "glimmora/catalogue/ParamSpec.h"

namespace oska::glimmora
{
std::vector<ParamSpec> buildTable();

const ParamSpec& getParamSpec (int row)
{
    static const std::vector<ParamSpec> table = buildTable();
    return table[(size_t) juce::jlimit (0, kParamCount - 1, row)];
}

juce::NormalisableRange<float> getRange (int row)
{
    const auto& spec = getParamSpec (row);
    juce::NormalisableRange<float> range (spec.min, spec.max);
    if (spec.min < spec.centre && spec.centre < spec.max)
        range.skew = -0.6931472f / std::log ((spec.centre - spec.min) / (spec.max - spec.min));
    return range;
}

ParamSpec real (const juce::String& id, const juce::String& name, float min, float max, float def,
                const char* unit, float centre)
{
    ParamSpec spec;
    spec.id = id;
    spec.name = name;
    spec.kind = kindReal;
    spec.min = min;
    spec.max = max;
    spec.def = def;
    spec.centre = centre;
    if (unit != nullptr)
        for (auto* c = unit; *c != 0; ++c)
            spec.unit += juce::String::charToString ((juce::juce_wchar) (unsigned char) *c);
    return spec;
}

std::vector<ParamSpec> buildTable()
{
    std::vector<ParamSpec> table ((size_t) kParamCount);
    return table;
}
}
