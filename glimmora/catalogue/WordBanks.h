#pragma once

#include <juce_core/juce_core.h>

// The word banks of the DESCIFRE text generator and the choice of a word mood from the sound.

namespace oska::glimmora
{
// One short phrase from the bank of word mood 0..7 (clamped), chosen by the seed:
// a noun, a qualifier, or two of them joined ("SOMBRA QUIETA", "PAZ · QUE LLEGA").
juce::String moodPhrase (int mood, unsigned seed);

// A word mood 0..7 for the sound's tilt and drive (frame values), varied by the seed.
int moodFromSound (float tilt, float drive, unsigned seed) noexcept;
}
