/*
 * Works out a rotation's cosine and sine, and a half sine peaking at k 0.5.
 */
#include "glimmora/screen/ComposeConstants.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::screen
{
std::array<float, 2> turnOf (float angle) noexcept
{
    return { std::cos (angle), std::sin (angle) };
}

float morphPulse (float k) noexcept
{
    return std::sin (std::clamp (k, 0.0f, 1.0f) * 3.14159f);
}
}
