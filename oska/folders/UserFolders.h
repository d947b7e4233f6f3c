#pragma once

#include <juce_core/juce_core.h>

// The user's folders the product family writes to, mapped once onto the
// platform: "Music" and "Movies" are the user's music and movies folders,
// "Library" and "Library/Application Support" the user's application data
// folder (~/.config on Linux).
namespace oska::folders
{
juce::File music();
juce::File movies();
juce::File pictures();
juce::File library();
juce::File applicationSupport();
}
