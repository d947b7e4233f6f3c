/*
 * Maps a phase counted in turns to a dot position on the pad, and turns rate and shape indices
 * into beats and labels. The functions share no changing state, so equal inputs give equal results
 * and the caller keeps the phase. A shape is first drawn in local coordinates from -1 to 1, then
 * scaled by half the size, moved to the centre and limited to the pad.
 */
#include "oska/pad/Drive.h"

#include <cmath>

namespace oska::pad
{
namespace
{
struct Corners
{
    std::array<double, 4> x;
    std::array<double, 4> y;
};

// SQUARE's corners, clockwise on screen from the top left (y = 1 is the top).
const Corners& squareCorners()
{
    static const Corners kCorners { { -1.0, 1.0, 1.0, -1.0 }, { 1.0, 1.0, -1.0, -1.0 } };
    return kCorners;
}

// A triangle wave from -1 up to 1 and back, one period per unit of t.
double triangle (double t)
{
    const double f = t - std::floor (t);
    return f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f;
}

// A sum that is not finite, such as one from a NaN centre, lands in the middle of the pad instead
// of reaching a parameter.
double unitOrHalf (double v)
{
    return std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : 0.5;
}
}

double driveBeats (int rate)
{
    static const double kBeats[kDriveRates] = { 1.0, 2.0, 4.0, 8.0, 16.0, 32.0 };
    return kBeats[juce::jlimit (0, kDriveRates - 1, rate)];
}

juce::String driveRateName (int rate)
{
    static const char* const kNames[kDriveRates] = { "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS" };
    return rate >= 0 && rate < kDriveRates ? juce::String (kNames[rate]) : juce::String();
}

juce::String driveShapeName (int shape)
{
    static const char* const kNames[kDriveShapes] = { "CIRCLE", "FIGURE 8", "SWEEP", "BOUNCE", "SQUARE", "DRIFT" };
    return shape >= 0 && shape < kDriveShapes ? juce::String (kNames[shape]) : juce::String();
}

std::array<float, 2> drivePoint (int shape, double p, float size, float cx, float cy)
{
    double lx = 0.0, ly = 0.0;

    if (std::isfinite (p) && std::isfinite (size))
    {
        const double a = juce::MathConstants<double>::twoPi * p;

        switch (shape)
        {
            case 1:   // FIGURE 8
                lx = std::sin (a);
                ly = 0.5 * std::sin (2.0 * a);
                break;

            case 2:   // SWEEP
                lx = std::sin (a);
                break;

            case 3:   // BOUNCE
                lx = triangle (p);
                // At p = 0 this is triangle (0.25) = 0, so the dot starts halfway up the left
                // edge. With 1.5 vertical periods per turn the path closes only after two turns.
                ly = triangle (1.5 * p + 0.25);
                break;

            case 4:   // SQUARE: an eased glide in the first fifth of each quarter, then rest
            {
                const double q = 4.0 * p;
                const double n = std::floor (q);
                // For p = 0.275, q is 1.1 and n is 1, so s = 0.5 and e = 0.5: the dot is halfway
                // from corner 0 to corner 1, at (0, 1).
                const double s = juce::jlimit (0.0, 1.0, (q - n) / 0.2);
                const double e = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * s);
                double wrapped = std::fmod (n, 4.0);
                // fmod keeps the sign, so a phase before zero needs lifting: p = -0.25 gives n =
                // -1, which becomes corner 3.
                if (wrapped < 0.0)
                    wrapped += 4.0;
                const int cur = juce::jlimit (0, 3, (int) wrapped);
                const int prev = (cur + 3) % 4;
                const auto& c = squareCorners();
                lx = c.x[(size_t) prev] + e * (c.x[(size_t) cur] - c.x[(size_t) prev]);
                ly = c.y[(size_t) prev] + e * (c.y[(size_t) cur] - c.y[(size_t) prev]);
                break;
            }

            default:  // CIRCLE, counter-clockwise on screen from the right
                lx = std::cos (a);
                ly = std::sin (a);
                break;
        }
    }

    // The size is a full width: size 0.7 round a centre of 0.5 reaches from 0.15 to 0.85.
    const double half = std::isfinite (size) ? (double) size * 0.5 : 0.0;
    return { (float) unitOrHalf ((double) cx + half * lx), (float) unitOrHalf ((double) cy + half * ly) };
}
}
