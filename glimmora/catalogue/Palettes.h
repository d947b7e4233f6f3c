#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <vector>

// The 60 colour palettes, the 16 colour moods that group them and the NOCHE accents.
// Colours are opaque 32-bit ARGB, so the catalogue needs no graphics module.

namespace oska::glimmora
{
// The 60 palette names in palette order (the PALETTE choices).
juce::StringArray getColorPaletteNames();

// The 16 colour moods, "ALL" first (the COLOR MOOD choices).
juce::StringArray getColorMoodNames();

// The palettes of colour mood m in ascending order; all 60 for m <= 0, none for m >= 16.
std::vector<int> palettesInMood (int m);

// The four colours of palette p (clamped to 0..59), used in this order; colour 0 is the darkest.
std::array<juce::uint32, 4> paletteColours (int p);

// The colour mood 1..15 of palette p (0..59); other numbers are clamped.
int paletteMood (int p);

// The bloom amount that goes with colour mood m (clamped to 0..15).
float moodBloom (int m);

// The accent colour of NOCHE choice i (clamped to 0..2).
juce::uint32 nightAccentColour (int i);
}
