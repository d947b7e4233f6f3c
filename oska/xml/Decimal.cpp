/*
 * Reads numbers and flags from text by one path: decimalPrefix cuts the text down to decimal
 * characters, then strtod converts that piece. decimalOf and readFiniteDecimal differ in how they
 * report failure. flagOf relies on decimalOf for its numbers.
 */
#include "oska/xml/Decimal.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace oska::xml
{
namespace
{
// The characters of the decimal number at the start of the text (after blanks), so that
// strtod never reads hexadecimal; false where the text starts with "inf" or "nan".
bool decimalPrefix (const juce::String& text, std::string& number)
{
    number = text.trimStart().toStdString();
    const size_t signs = (! number.empty() && (number[0] == '+' || number[0] == '-')) ? 1 : 0;
    const auto word = juce::String (number.substr (signs, 3)).toLowerCase();
    if (word == "inf" || word == "nan")
        return false;

    // "0x10" is cut at the x to "0", so strtod gives 0 rather than 16.
    size_t n = 0;
    while (n < number.size() && std::strchr ("+-0123456789.eE", number[n]) != nullptr)
        ++n;
    number.resize (n);
    return true;
}
}

double decimalOf (const juce::String& text)
{
    std::string number;
    if (! decimalPrefix (text, number))
        return std::numeric_limits<double>::quiet_NaN();
    return std::strtod (number.c_str(), nullptr);
}

bool readFiniteDecimal (const juce::String& text, double& value)
{
    std::string number;
    if (! decimalPrefix (text, number))
        return false;
    char* end = nullptr;
    const double read = std::strtod (number.c_str(), &end);
    // end stays at the start when strtod converts nothing, as for "" or "+-".
    if (end == number.c_str() || ! std::isfinite (read))
        return false;
    value = read;
    return true;
}

bool flagOf (const juce::var& value)
{
    if (! value.isString())
        return (bool) value;
    const auto text = value.toString().trim();
    const double number = decimalOf (text);
    // NaN compares unequal to 0, so without the isnan test "nan" would count as true.
    return text.equalsIgnoreCase ("true") || text.equalsIgnoreCase ("yes") || (! std::isnan (number) && number != 0.0);
}
}
