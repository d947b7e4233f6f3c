#include "glimmora/catalogue/RowModules.h"
#include "glimmora/catalogue/ParamSpec.h"

#include <cmath>

namespace oska::glimmora
{
namespace
{
struct RowSpan
{
    int first, last;
    const char* module;
};

// Spans in row order; rows between them (121, 126..137, 178, 179, 267) belong to no module.
constexpr RowSpan kModuleSpans[] = {
    { 0, 7, "CUT" },
    { 8, 39, "STEPS" },
    { 40, 40, "CUT" },
    { 41, 45, "DISTORT" },
    { 46, 50, "BEAM" },
    { 51, 54, "AFTERGLOW" },
    { 55, 58, "PAPER" },
    { 59, 62, "COLOR" },
    { 63, 110, "EARS" },
    { 111, 120, "LISTEN" },
    { 122, 125, "SCREEN" },
    { 138, 152, "LFO" },
    { 153, 155, "GEN" },
    { 156, 172, "EFX" },
    { 173, 173, "SCREEN" },
    { 174, 176, "GEN" },
    { 177, 177, "CUT" },
    { 180, 180, "GEN" },
    { 181, 182, "CUT" },
    { 183, 183, "COLOR" },
    { 184, 247, "EARS" },
    { 248, 263, "STEPS" },
    { 264, 266, "CUT" },
    { 268, 315, "STEPS" },
    { 316, 316, "GEN" },
};
}

juce::String partOf (int row)
{
    for (const auto& span : kModuleSpans)
        if (row >= span.first && row <= span.last)
            return span.module;
    return {};
}

bool isGenParam (int row) noexcept
{
    switch (row)
    {
        case 153: case 154: case 155: case 174: case 175: case 176: case 180: case 316:
            return true;
        default:
            return false;
    }
}

float nudge (float value, int row, float amount, juce::Random& random)
{
    const auto& entry = getParamSpec (row);
    const float skew = getRange (row).skew;

    value = juce::jlimit (entry.min, entry.max, value);
    float p = juce::jlimit (0.0f, 1.0f, (value - entry.min) / (entry.max - entry.min));
    if (skew != 1.0f)
        p = std::pow (p, skew);

    const float u = random.nextFloat();
    float q = juce::jlimit (0.0f, 1.0f, p + (0.88f * amount + 0.12f) * (2.0f * u - 1.0f));
    if (skew != 1.0f && q > 0.0f)
        q = std::exp (std::log (q) / skew);

    float result = entry.min + (entry.max - entry.min) * q;
    if (entry.kind != kindReal)
        result = std::round (result);
    return juce::jlimit (entry.min, entry.max, result);
}
}
