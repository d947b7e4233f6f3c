// Any bytes through the JSON size and depth check, then (when it passes) the framework's
// JSON parser, which must then never run out of stack or time.
#include "oska/xml/JsonLimits.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::String why;
    if (! oska::xml::checkJson (reinterpret_cast<const char*> (data), size, why))
        return 0;

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
    juce::var result;
    juce::JSON::parse (text, result);
    return 0;
}
