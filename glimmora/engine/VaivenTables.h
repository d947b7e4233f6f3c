#pragma once

namespace oska::glimmora
{
// The musical times of VAIVÉN's TIDE RATE (1/4 .. 64 BARS) and CROSSING (CUT, a jump,
// .. 16 BARS) choices, in beats; here a bar is always 4 beats, whatever the time
// signature. The index is clamped to 0..8.
double tideRateBeats (int index) noexcept;
double crossingBeats (int index) noexcept;
}
