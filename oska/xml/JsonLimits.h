#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace oska::xml
{
// What one JSON document from outside may hold before JUCE's JSON parser sees it:
// that parser recurses once per nesting level and has no limits of its own.
struct JsonLimits
{
    size_t maxBytes = 4 * 1024 * 1024;
    int maxDepth = 64;             // the outermost array or object is depth 1
    int maxValues = 200000;        // strings, numbers, literals, arrays and objects
};

// Scans the text once without building anything: true when it stays inside the
// limits; otherwise false with "TOO LARGE", "TOO DEEP" or "TOO MANY VALUES". Whether
// the text is valid JSON is left to the parser that runs after it. Any thread.
bool checkJson (const char* text, size_t size, juce::String& why, const JsonLimits& limits = {});
bool checkJson (const juce::String& text, juce::String& why, const JsonLimits& limits = {});
}
