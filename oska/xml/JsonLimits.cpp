#include "oska/xml/JsonLimits.h"

#include <cstring>

namespace oska::xml
{
bool checkJson (const char* text, size_t size, juce::String& why, const JsonLimits& limits)
{
    why.clear();
    if (size > limits.maxBytes)
    {
        why = "TOO LARGE";
        return false;
    }

    int depth = 0;
    int values = 0;
    bool inValue = false;   // inside a number or a literal, which counts once

    const auto countValue = [&]
    {
        if (++values > limits.maxValues)
        {
            why = "TOO MANY VALUES";
            return false;
        }
        return true;
    };

    for (size_t i = 0; i < size; ++i)
    {
        const char c = text[i];

        if (c == '"')
        {
            inValue = false;
            if (! countValue())
                return false;
            // Skip the string; a backslash hides the next character, brackets inside count for nothing.
            for (++i; i < size && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
            continue;
        }

        if (c == '[' || c == '{')
        {
            inValue = false;
            if (++depth > limits.maxDepth)
            {
                why = "TOO DEEP";
                return false;
            }
            if (! countValue())
                return false;
        }
        else if (c == ']' || c == '}')
        {
            inValue = false;
            if (depth > 0)
                --depth;
        }
        else if (c == ',' || c == ':' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            inValue = false;
        }
        else if (! inValue)
        {
            inValue = true;
            if (! countValue())
                return false;
        }
    }
    return true;
}

bool checkJson (const juce::String& text, juce::String& why, const JsonLimits& limits)
{
    const auto* utf8 = text.toRawUTF8();
    return checkJson (utf8, std::strlen (utf8), why, limits);
}
}
