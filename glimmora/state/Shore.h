#pragma once

#include "glimmora/catalogue/ParamSpec.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace oska::glimmora
{
// A stored shore of VAIVÉN: a name and one value per row in the row's own units
// (NaN where the shore holds none and the row is left to the knobs).
struct Shore
{
    juce::String name;
    std::array<float, kParamCount> values {};
};

// Whether the shore holds a value in every row a shore taken from the knobs, a preset
// or a file holds: a whole shore. One made BY HAND or cut down to one part usually is not.
bool isWhole (const Shore& shore) noexcept;

// How many of the rows VAIVÉN may move the shore holds a value for.
int heldCount (const Shore& shore) noexcept;

// The eight shore places A..H; place 0, shore A, stands for the live knobs and
// stays empty.
constexpr int kShorePlaces = 8;
using ShoreSet = std::array<std::optional<Shore>, kShorePlaces>;
}
