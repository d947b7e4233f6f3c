#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace oska::pad
{
// DRIVE moves the pad's dot round a shape, one turn per so many beats.
constexpr int kDriveRates = 6;
constexpr int kDriveShapes = 6;
constexpr int kDriveDrift = 5;   // the shape the engine wanders itself; drivePoint draws it as a circle

// Beats per turn of rate index 0..5 (1, 2, 4, 8, 16, 32); callers clamp the index.
double driveBeats (int rate);

// "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS"; empty outside 0..5.
juce::String driveRateName (int rate);

// "CIRCLE", "FIGURE 8", "SWEEP", "BOUNCE", "SQUARE", "DRIFT"; empty outside 0..5.
juce::String driveShapeName (int shape);

// The point of shape 0..4 at phase p (in turns), size wide, round the centre (cx, cy),
// each coordinate within 0..1. Any other shape draws the circle. A phase or a size
// that is not a finite number gives the centre.
std::array<float, 2> drivePoint (int shape, double p, float size, float cx, float cy);
}
