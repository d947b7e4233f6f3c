#pragma once

#include <juce_core/juce_core.h>

namespace oska::xml
{
// A decimal number at the start of a text from a file, as the C library reads it: an
// exponent of any length gives infinity rather than a signed overflow (the framework's
// own reader overflows an int on "1e4000000000"); "inf" and "nan" give NaN; no digits
// give 0. Any thread.
double decimalOf (const juce::String& text);
}
