#pragma once

namespace oska::vaiven
{
// Rows that VAIVÉN never moves: QUIETO (40), the ears' routing (63-94), NOTES PICK
// (121) and the VAIVÉN and PAD rows (126-137). They always keep the knob's value,
// whatever the shores hold. False for every other value, rows outside 0..316 too.
bool neverMoves (int row) noexcept;
}
