#pragma once

#include <array>
#include <utility>

// The tables RANDOM draws from, one entry picked uniformly per roll.

namespace oska::glimmora
{
// Step patterns, one character per step: '.' HOLD, 'C' CUT, 'S' STUTTER, 'R' REVERSE,
// 'F' FLASH, 'B' BLACK (any other reads as HOLD). Step i of 32 takes character i % 16.
inline constexpr std::array<const char*, 10> kCutPatterns {
    "C.......C.......",
    "C...C...C...C...",
    "C.......C..S..S.",
    "C..C..C.C..C..C.",
    "C...R...C...R...",
    "C.......F.......",
    "C.S.C.S.C.S.CSSS",
    "C...............",
    "C..B..C.C..B..C.",
    "CCCCCCCCCCCCCCCC",
};

// EFX types that sound well together: first for EFX 1, second for EFX 2.
inline constexpr std::array<std::pair<int, int>, 12> kEfxPairs {{
    std::pair<int, int> { 1, 14 },
    std::pair<int, int> { 7, 17 },
    std::pair<int, int> { 5, 4 },
    std::pair<int, int> { 12, 13 },
    std::pair<int, int> { 3, 6 },
    std::pair<int, int> { 11, 9 },
    std::pair<int, int> { 10, 15 },
    std::pair<int, int> { 2, 18 },
    std::pair<int, int> { 8, 16 },
    std::pair<int, int> { 18, 0 },
    std::pair<int, int> { 19, 20 },
    std::pair<int, int> { 20, 17 },
}};

// LISTEN BAR masks: bit e set lets ear e + 1 listen in that bar.
inline constexpr std::array<int, 8> kLeads { 3, 4, 255, 9, 6, 1, 16, 7 };
}
