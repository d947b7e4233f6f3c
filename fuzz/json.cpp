// Any bytes through the one JSON reader: the size and depth check, then (when it passes)
// the framework's JSON parser on the very text checked, which must then never run out
// of stack or time, nor read beyond its text.
#include "oska/xml/JsonLimits.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::String why;
    juce::var result;
    oska::xml::parseJson (data, size, result, why);
    return 0;
}
