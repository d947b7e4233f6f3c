#pragma once

#include <juce_core/juce_core.h>
#include <array>

// The LFO waves and targets, and the lengths of the musical choice rows (STEP, LFO RATE,
// STUTTER, VIDEO LOCK, PALETTE TURNS). All pure; everything but getLfoTargetNames is
// free of allocation and safe on the audio thread.

namespace oska::glimmora
{
// One LFO target: the name shown in the TARGET menu and the real row it moves.
struct LfoTarget
{
    const char* name;
    int row;
};

// Indexed by the value of an LFO TARGET row; callers clamp the index to 0..26.
inline constexpr std::array<LfoTarget, 27> kLfoTargets {{
    LfoTarget { "STRETCH", 42 },
    LfoTarget { "SLIT", 43 },
    LfoTarget { "MELT", 44 },
    LfoTarget { "TEAR", 45 },
    LfoTarget { "SCAN", 47 },
    LfoTarget { "EDGES", 48 },
    LfoTarget { "WAVE", 49 },
    LfoTarget { "GRID", 50 },
    LfoTarget { "GLOW", 52 },
    LfoTarget { "BURN", 53 },
    LfoTarget { "PAPER", 57 },
    LfoTarget { "FLUTTER", 58 },
    LfoTarget { "COLOR", 59 },
    LfoTarget { "BLOOM", 62 },
    LfoTarget { "MORPH", 3 },
    LfoTarget { "SPEED", 6 },
    LfoTarget { "BRIGHT", 122 },
    LfoTarget { "CONTRAST", 123 },
    LfoTarget { "ZOOM", 125 },
    LfoTarget { "EFX 1", 161 },
    LfoTarget { "EFX 2", 162 },
    LfoTarget { "EFX 3", 163 },
    LfoTarget { "EFX 4", 164 },
    LfoTarget { "GEN MOTION", 154 },
    LfoTarget { "GEN DENSITY", 153 },
    LfoTarget { "REACT", 173 },
    LfoTarget { "MUTATE", 177 },
}};

// Wave 0 SINE, 1 TRIANGLE, 2 SQUARE, 3 SAW, 4 RAMP, 5 RANDOM, 6 DRIFT (clamped) at a phase
// in cycles; the seed sets the random sequence of RANDOM and DRIFT. Result in -1..1.
float lfoValue (int wave, double phase, int seed) noexcept;

// The 27 target names in table order (the LFO TARGET choices).
juce::StringArray getLfoTargetNames();

// Length in beats of a STEP choice (0..10, clamped); bar choices scale with beatsPerBar.
double getCutRateBeats (int index, int beatsPerBar) noexcept;

// Length in beats of an LFO RATE choice (0..11, clamped); bar choices scale with beatsPerBar.
double getLfoRateBeats (int index, int beatsPerBar) noexcept;

// Length in beats of a STUTTER choice (0..3, clamped).
double getStutterBeats (int index) noexcept;

// Bars of a VIDEO LOCK choice (0..5, clamped); 0 is FREE.
double getVideoLockBars (int index) noexcept;

// Bars of a PALETTE TURNS choice (0..4, clamped); 0 for HOLD and EVERY CUT, which count no bars.
double paletteTurnBars (int index) noexcept;
}
