#pragma once

namespace oska::vaiven
{
// s s (3 - 2 s): a glide that leaves and arrives at rest.
float smoothStep (float s) noexcept;

// Where TIDE puts the pad point at wave fraction f (0 <= f < 1) around the centre
// (cx, cy), before clamping to the square: shape 1 RAMP a figure of eight, 2 STEP
// corner to corner, 3 HOLD around the corners resting half of each quarter, any other
// shape SINE, a circle. The corners run W (0, 0), X (1, 0), Z (1, 1), Y (0, 1). The
// sound walks this curve and the VAIVÉN strip draws it, so both ask here.
void tidePadPoint (int shape, double f, float cx, float cy, float& x, float& y) noexcept;
}
