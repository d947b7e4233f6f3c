#pragma once

#include <array>

namespace oska::glimmora
{
// The musical times of VAIVÉN's TIDE RATE and CROSSING choices, in beats. Here a bar
// is always 4 beats, whatever the time signature.
const std::array<double, 9>& getTideRateBeats();   // 1/4 .. 64 BARS
const std::array<double, 9>& getCrossingBeats();   // CUT (0, a jump) .. 16 BARS

// The beats of a choice index, the index clamped to 0..8.
double tideRateBeats (int index) noexcept;
double crossingBeats (int index) noexcept;
}
