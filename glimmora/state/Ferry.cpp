/*
 * Mixes up to eight value sets into one according to a position along them. The constructor fixes
 * one carry per row through carryOf. blend is static and is handed that list, so it uses no object
 * state: it picks two neighbouring shores and a fraction, then lets each row glide, switch or stay
 * at the knob.
 */
#include "glimmora/state/Ferry.h"

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"

#include <algorithm>
#include <cmath>

namespace oska::vaiven
{
Ferry::Ferry()
{
    carries.reserve ((size_t) glimmora::kParamCount);

    for (int row = 0; row < glimmora::kParamCount; ++row)
        carries.push_back (carryOf (row));

    rowCount = (int) carries.size();
}

Carry Ferry::carryOf (int row)
{
    if (oska::glimmora::vaivenNeverMoves (row))
        return Carry::keep;

    return glimmora::getParamSpec (row).kind == glimmora::kindReal ? Carry::linear : Carry::midpoint;
}

void Ferry::blend (const std::vector<Carry>& carries, const float* base,
                   const float* const* shores, int count, float position, float* out) noexcept
{
    if (base == nullptr || out == nullptr || carries.empty())
        return;

    const size_t rows = carries.size();

    // A route needs two shores; with fewer the caller's array holds fewer than two
    // entries, so reading a neighbour would run past it. The knobs stand as they are.
    if (shores == nullptr || count < 2)
    {
        std::copy (base, base + rows, out);
        return;
    }

    const int n = std::min (count, kMaxShores);
    // With 3 shores, position 0.75 gives p = 1.5, so i = 1 and t = 0.5. NaN becomes 0 first, since
    // clamp would let it through to the int conversion.
    const float p = (float) (n - 1) * (std::isnan (position) ? 0.0f : std::clamp (position, 0.0f, 1.0f));
    // At position 1, p is n - 1; stopping i at n - 2 keeps i + 1 a valid index, and t becomes 1.
    const int i = std::clamp ((int) std::floor (p), 0, n - 2);
    const float t = std::clamp (p - (float) i, 0.0f, 1.0f);

    const float* a = shores[i] != nullptr ? shores[i] : base;
    const float* b = shores[i + 1] != nullptr ? shores[i + 1] : base;
    const float* side = t < 0.5f ? a : b;

    for (size_t r = 0; r < rows; ++r)
    {
        const float knob = base[r];

        switch (carries[r])
        {
            case Carry::linear:
            {
                // A row only one shore holds glides between that value and the knob.
                const float va = std::isnan (a[r]) ? knob : a[r];
                const float vb = std::isnan (b[r]) ? knob : b[r];
                out[r] = va + (vb - va) * t;
                break;
            }
            case Carry::midpoint:
                out[r] = std::isnan (side[r]) ? knob : side[r];
                break;
            case Carry::keep:
            default:
                out[r] = knob;
                break;
        }
    }
}
}
