#pragma once

#include "glimmora/catalogue/ParamSpec.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace oska::glimmora
{
// One value per catalogue row, in the row's own units.
using ValueSet = std::array<float, kParamCount>;

// A factory preset: its name (mixed case, with accents), its category (upper case),
// its value set, and whether loading it also takes its SOURCE and GENERATOR.
struct Preset
{
    juce::String name;
    juce::String category;
    ValueSet values {};
    bool ownGenerator = false;
};

// A preset under construction: values start at every row's catalogue default.
// Rows are named by their catalogue id.
class Builder
{
public:
    // name is UTF-8, category plain ASCII.
    Builder (const char* name, const char* category);

    // Sets one row by id; an id that names no row is a fault in the table and asserts.
    Builder& set (const char* id, float value);
    // Steps 1..32 from a pattern of step letters ("." HOLD, "C" CUT, "S" STUTTER,
    // "R" REVERSE, "F" FLASH, "B" BLACK, anything else HOLD); steps past the end HOLD.
    Builder& steps (const char* pattern);
    Builder& ownGenerator (bool own = true);

    const Preset& get() const noexcept { return preset; }

private:
    Preset preset;
};

// The 68 factory presets in factory order, preset 0 being "INIT"; built once on the
// first call from any thread, the same table afterwards.
const std::vector<Preset>& getFactoryPresets();

// Builds the table anew (getFactoryPresets keeps the one it built first).
std::vector<Preset> build();
}
