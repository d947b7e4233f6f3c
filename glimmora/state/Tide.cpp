/*
 * Computes points of the TIDE curves from a wave fraction alone, with no stored state. Shapes 2
 * and 3 follow the square's corners and ignore the centre.
 */
#include "glimmora/state/Tide.h"

#include <algorithm>
#include <cmath>

namespace oska::vaiven
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;
}

float smoothStep (float s) noexcept
{
    return s * s * (3.0f - 2.0f * s);
}

void tidePadPoint (int shape, double f, float cx, float cy, float& x, float& y) noexcept
{
    static constexpr float kCorners[4][2] = { { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f } };

    switch (shape)
    {
        case 3:   // HOLD: around the square, resting at each corner for half of each quarter
        {
            const float q = 4.0f * (float) f;
            // The clamp keeps k at 3 when f just below 1 rounds up to 1.0f and q becomes 4.
            const int k = std::clamp ((int) std::floor (q), 0, 3);
            // Negative in the first half of a quarter, hence clamped to 0, the rest. At f =
            // 0.1875, q is 0.75 and s is 0.5, halfway from the first corner to the second.
            const float s = smoothStep (std::clamp (2.0f * (q - (float) k - 0.5f), 0.0f, 1.0f));
            const auto* a = kCorners[k];
            const auto* b = kCorners[(k + 1) % 4];
            x = a[0] + (b[0] - a[0]) * s;
            y = a[1] + (b[1] - a[1]) * s;
            return;
        }

        case 2:   // STEP: corner to corner
        {
            const int k = std::clamp ((int) std::floor (4.0 * f), 0, 3);
            x = kCorners[k][0];
            y = kCorners[k][1];
            return;
        }

        case 1:   // RAMP: a figure of eight
            x = cx + 0.3f * (float) std::sin (kTwoPi * f);
            // Twice the frequency of x, so the curve passes through the centre at f = 0 and again
            // at 0.5.
            y = cy + 0.18f * (float) std::sin (2.0 * kTwoPi * f);
            return;

        default:  // SINE: a circle
            x = cx + 0.3f * (float) std::cos (kTwoPi * f);
            y = cy + 0.3f * (float) std::sin (kTwoPi * f);
            return;
    }
}
}
