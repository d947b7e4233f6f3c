#include "glimmora/engine/ProcessorValueText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace oska::glimmora
{
namespace
{
// Fixed notation with exactly the given decimals; printf rounds by the exact binary value.
// A value that rounds to zero reads as zero: -0.004 is "0.00", never "-0.00".
juce::String fixed (double value, int decimals)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.*f", decimals, value);
    if (text[0] == '-' && std::strspn (text + 1, "0.") == std::strlen (text + 1))
        return juce::String (text + 1);
    return juce::String (text);
}

// Rounded to the nearest integer, a half going to the even neighbour (the default
// floating-point rounding mode).
juce::String whole (double value)
{
    return fixed (std::nearbyint (value), 0);
}

juce::String sign (double value)
{
    return value > 0.0 ? "+" : "";
}
}

juce::String valueText (const ParamSpec& spec, float floatValue)
{
    const double value = floatValue;
    const auto& unit = spec.unit;

    if (unit == "BPM")
        return fixed (value, 1) + " BPM";

    if (unit == "ms")
        return whole (value) + " ms";

    if (unit == "s")
        return fixed (value, value < 10.0 ? 2 : 1) + " s";

    if (unit == "Hz")
    {
        if (value >= 1000.0)
            return fixed (value / 1000.0, value >= 10000.0 ? 1 : 2) + " kHz";
        if (value < 10.0)
            return fixed (value, 2) + " Hz";
        return whole (value) + " Hz";
    }

    if (unit == "x")
        return "x " + fixed (value, 2);

    if (unit == "oct")
        return sign (value) + fixed (value, 2) + " oct";

    if (unit == "st")
        return sign (value) + whole (value) + " st";

    if (unit == "dB")
        return sign (value) + fixed (value, 1) + " dB";

    if (spec.max <= 2.0f)
        return whole (value * 100.0) + "%";

    return fixed (value, 2);
}
}
