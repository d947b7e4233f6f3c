#pragma once

#include <cstdint>

namespace oska::glimmora::dice
{
// The engine's one linear congruential generator. The ears' chance draws and the REPLACE
// reaction step the same state, so a performance replays the same choices from the same start.
constexpr uint32_t kFirstState = 12345u;

inline uint32_t step (uint32_t s) noexcept
{
    return s * 1664525u + 1013904223u;
}

// Steps the state and returns a draw in [0, 1) with 16-bit resolution.
inline float draw (uint32_t& s) noexcept
{
    s = step (s);
    return (float) ((s >> 8) & 0xFFFFu) / 65536.0f;
}

// Constants that keep the hashed choices apart from each other.
constexpr uint64_t kMorphWay = 0x6D483F5B5A43EE9Dull;
constexpr uint64_t kRandomOrder = 0xB6BC7F62DA154727ull;
constexpr uint64_t kStepChance = 0x8D8D7BD1B0D918A5ull;
constexpr uint64_t kChaosOffset = 0xF2EF546853DCDF31ull;
constexpr uint64_t kChaosJump = 0x53136867DE07D385ull;
constexpr uint64_t kChaosPlace = 0xEB262D49D28D7D57ull;

// A stateless hash of a counter to [0, 1): the same step index or cut count always gives the
// same choice, so a host loop or a return to bar 1 replays the same cuts.
inline float mix (uint64_t x, uint64_t k) noexcept
{
    uint64_t z = (x * 0x9E3779B97F4A7C15ull) ^ k;
    z ^= z >> 31;
    z *= 0x94D049BB133111EBull;
    return (float) (z >> 40) * (1.0f / 16777216.0f);
}

inline float mix (int64_t x, uint64_t k) noexcept
{
    return mix ((uint64_t) x, k);
}
}
