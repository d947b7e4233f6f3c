/*
 * Checks a row number against two single rows and two inclusive ranges.
 */
#include "glimmora/state/VaivenRows.h"

namespace oska::vaiven
{
bool neverMoves (int row) noexcept
{
    return row == 40
        || (row >= 63 && row <= 94)
        || row == 121
        || (row >= 126 && row <= 137);
}
}
