/*
 * Tells which rows of a shore hold a number. Each function leaves out its own rows: isWhole those
 * a taken shore leaves empty, heldCount those VAIVÉN never moves.
 */
#include "glimmora/state/Shore.h"

#include "glimmora/catalogue/Rows.h"

#include <cmath>

namespace oska::glimmora
{
bool isWhole (const Shore& shore) noexcept
{
    for (int row = 0; row < kParamCount; ++row)
        if (! takenShoreLeavesEmpty (row) && std::isnan (shore.values[(size_t) row]))
            return false;
    return true;
}

int heldCount (const Shore& shore) noexcept
{
    int count = 0;
    for (int row = 0; row < kParamCount; ++row)
        if (! vaivenNeverMoves (row) && ! std::isnan (shore.values[(size_t) row]))
            ++count;
    return count;
}
}
