#pragma once

#include <algorithm>

namespace oska::glimmora::enginetime
{
// Lengths of the musical choice rows the engine clocks by: STEP in beats, STUTTER in beats,
// VIDEO LOCK in bars. Each clamps its index first.
// TODO(lead): forward to the catalogue's getCutRateBeats, getStutterBeats and
// getVideoLockBars as soon as it has them, and drop these tables.
inline double stepBeats (int index, int beatsPerBar) noexcept
{
    static constexpr double kBeats[] = { 1.0 / 8, 1.0 / 6, 1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 1.0, 2.0 };
    static constexpr double kBars[] = { 1.0, 2.0, 4.0 };
    const int i = std::clamp (index, 0, 10);
    return i < 8 ? kBeats[i] : kBars[i - 8] * (double) beatsPerBar;
}

inline double stutterBeats (int index) noexcept
{
    static constexpr double kBeats[] = { 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2 };
    return kBeats[std::clamp (index, 0, 3)];
}

inline int videoLockBars (int index) noexcept
{
    static constexpr int kBars[] = { 0, 1, 2, 4, 8, 16 };
    return kBars[std::clamp (index, 0, 5)];
}
}
