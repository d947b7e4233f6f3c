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

// Reads JSON from outside the one safe way: the bytes become text the way the
// framework's parser reads them, the text is checked against the limits, and only then
// parsed by the framework's parser, the very text that was checked. False with the
// check's reason, or the parser's own message in upper case when it is no JSON.
// Any thread.
bool parseJson (const void* data, size_t size, juce::var& result, juce::String& why, const JsonLimits& limits = {});
bool parseJson (const juce::String& text, juce::var& result, juce::String& why, const JsonLimits& limits = {});

// The check alone, made on the text as parseJson gives it to the parser: true when it
// stays inside the limits; otherwise false with "TOO LARGE", "TOO DEEP", "TOO MANY
// VALUES" or "NOT READABLE JSON" (a form the parser would read beyond its text on).
// Whether the text is valid JSON is otherwise left to the parser. Any thread.
bool checkJson (const char* text, size_t size, juce::String& why, const JsonLimits& limits = {});
bool checkJson (const juce::String& text, juce::String& why, const JsonLimits& limits = {});
}
