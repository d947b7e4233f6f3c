#pragma once

#include "glimmora/catalogue/ParamSpec.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace oska::glimmora
{
// The parameter values as the sound last moved them: the block values of each
// block's last sub-block (after the MIDI map, VAIVÉN, the LFOs and the step locks),
// with the 32-bit millisecond counter at the end of that block. The audio thread
// stores them without ordering; readers on any thread take them while they are
// less than 400 ms old and the raw parameter otherwise, so the views follow the
// knobs again when the sound stops. A reader may see a mix of two neighbouring
// blocks, which the views accept.
class HeardValues
{
public:
    static constexpr uint32_t kFreshMs = 400;

    // Every value at its row's default, the stamp 0 (nothing heard yet).
    HeardValues();

    // Audio thread, at the end of a block: the block values (kParamCount floats, row
    // units) with relaxed stores in row order, then the stamp.
    void store (const float* blockValues, uint32_t nowMs) noexcept;

    // prepareToPlay: every value replaced (atomic exchanges); the stamp stays.
    void reset (const float* values) noexcept;

    // Whether values stamped at the stamp are still fresh at nowMs; computed in
    // unsigned 32-bit arithmetic, so it holds across the counter's wrap.
    bool isFresh (uint32_t nowMs) const noexcept;

    // The value as heard of a row (0..316) at nowMs, or rawValue when no block has
    // ended within the last 400 ms (and for a row outside the catalogue).
    float heard (int row, uint32_t nowMs, float rawValue) const noexcept;

    // Reads the 32-bit millisecond counter itself.
    float heard (int row, float rawValue) const noexcept;

    float value (int row) const noexcept;
    uint32_t stamp() const noexcept { return stampMs.load (std::memory_order_relaxed); }

private:
    std::array<std::atomic<float>, kParamCount> values;
    std::atomic<uint32_t> stampMs { 0 };
    // Set by the first store: a stamp of 0 alone would count as fresh in the first
    // 400 ms of the counter's cycle, before any block has run.
    std::atomic<bool> anyStored { false };
};
}
