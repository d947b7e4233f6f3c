#include "oska/xml/Decimal.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace oska::xml
{
double decimalOf (const juce::String& text)
{
    std::string t = text.trimStart().toStdString();
    const size_t signs = (! t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    const auto word = juce::String (t.substr (signs, 3)).toLowerCase();
    if (word == "inf" || word == "nan")
        return std::numeric_limits<double>::quiet_NaN();

    // Only the characters of a decimal number, so strtod never reads hexadecimal.
    size_t n = 0;
    while (n < t.size() && std::strchr ("+-0123456789.eE", t[n]) != nullptr)
        ++n;
    t.resize (n);
    return std::strtod (t.c_str(), nullptr);
}

bool flagOf (const juce::var& value)
{
    if (! value.isString())
        return (bool) value;
    const auto text = value.toString().trim();
    const double number = decimalOf (text);
    return text.equalsIgnoreCase ("true") || text.equalsIgnoreCase ("yes") || (! std::isnan (number) && number != 0.0);
}
}
