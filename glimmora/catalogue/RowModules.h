#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Per-row helpers: the module (editor panel) a row belongs to, the generator rows,
// and the single random step RANDOM applies to a row.

namespace oska::glimmora
{
// "CUT", "STEPS", "DISTORT", "BEAM", "AFTERGLOW", "PAPER", "COLOR", "EARS", "LISTEN",
// "SCREEN", "LFO", "GEN" or "EFX"; empty for rows of no module and rows outside 0..316.
// These names are RESET's and RANDOM's group ids too.
juce::String partOf (int row);

// The rows of a module in row order: every row whose partOf is that name. The empty
// name gives the catalogue rows of no module; a name that is no module's gives none.
std::vector<int> rowsOf (const juce::String& module);

// True exactly for DENSITY, MOTION, DETAIL, SOURCE, GENERATOR, CYCLE, GROW and DIMENSION.
bool isGenParam (int row) noexcept;

// Moves a value of row (clamped to 0..316) by a random step in the row's skewed travel,
// at most 0.12 of it at amount 0 and up to all of it at amount 1; whole, switch and choice
// rows come back rounded to whole numbers. Draws exactly one float from random.
float nudge (float value, int row, float amount, juce::Random& random);
}
