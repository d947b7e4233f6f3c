#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The editor's modules as its panels, their lights and the tints of the controls number
// them, and the accent each module gives its controls.
namespace oska::glimmora::modules
{
constexpr int picture = 0;
constexpr int cut = 1;
constexpr int distort = 2;
constexpr int beam = 3;
constexpr int afterglow = 4;
constexpr int paper = 5;
constexpr int color = 6;
constexpr int ears = 7;
constexpr int listen = 8;
constexpr int vaiven = 9;      // no row is VAIVÉN's: only its panel takes the accent
constexpr int lfo = 10;
constexpr int generator = 11;
constexpr int efx = 12;
constexpr int count = 13;
}

namespace oska::glimmora
{
// The accent of each module by its number (opaque ARGB). EARS and LISTEN share one.
inline constexpr std::array<juce::uint32, modules::count> kModuleTints {
    0xFFD8ECF2,   // PICTURE
    0xFFE0473C,   // CUT
    0xFFE0528C,   // DISTORT
    0xFF5FC4A2,   // BEAM
    0xFFEAA040,   // AFTERGLOW
    0xFFD9A091,   // PAPER
    0xFF6F9AD8,   // COLOR
    0xFF8FD3C0,   // EARS
    0xFF8FD3C0,   // LISTEN
    0xFFD2B77A,   // VAIVÉN
    0xFF7FA7E6,   // LFO
    0xFFA98BF0,   // GENERATOR
    0xFF3CCBD9,   // EFX
};

// The module whose panel a catalogue row's control stands in, 0..12 (never VAIVÉN).
// The catalogue's modules where the panels agree with them; where they don't, the
// panel's: SHOW, SCRUB, CHAOS and the step pictures stand in PICTURE, NOTES PICK in
// LISTEN, MOOD with the GENERATOR, and THE SCREEN, MEMORY, COLOR MOOD and the VAIVÉN
// and PAD rows (TEMPO and SCREEN LOCK with them) in PICTURE. Every negative number
// counts as CUT (a step's row), every number past the catalogue as PICTURE.
int moduleOf (int row);
}
