#pragma once

#include <juce_core/juce_core.h>

namespace oska::xml
{
// A decimal number at the start of a text from a file, as the C library reads it: an
// exponent of any length gives infinity rather than a signed overflow (the framework's
// own reader overflows an int on "1e4000000000"); "inf" and "nan" give NaN; no digits
// give 0. Any thread.
double decimalOf (const juce::String& text);

// The same reading, for a text that must hold a number: false where it starts with no digits,
// with "inf" or "nan", or with a number too large for a double ("1e400"); value is then left
// as it was. A number followed by other characters reads as that number. Any thread.
bool readFiniteDecimal (const juce::String& text, double& value);

// A flag from a file as the framework reads one (a text "true", "yes" or a number other
// than 0; any other value by its own truth), with the number read by decimalOf: the
// framework's own reading wraps a long run of digits into an int, so that
// "4294967296" would read as false. Any thread.
bool flagOf (const juce::var& value);
}
