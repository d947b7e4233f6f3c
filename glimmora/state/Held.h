#pragma once

#include <juce_core/juce_core.h>

namespace oska::glimmora
{
// The preset shown as current: its name (saved as "presetName") and its factory
// index (0 for a user preset or a saved name).
struct Held
{
    juce::String name { "INIT" };
    int factoryIndex = 0;

    bool operator== (const Held& other) const { return name == other.name && factoryIndex == other.factoryIndex; }
    bool operator!= (const Held& other) const { return ! operator== (other); }
};
}
