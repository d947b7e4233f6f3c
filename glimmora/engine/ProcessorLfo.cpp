/*
 * Bends the block values with the LFOs and the step locks of the cut sequence. prepareLfos has to
 * run first, since applyLfos returns at once unless it found an LFO on. Offsets start from
 * blockBase and results go into blockValues, so they don't pile up from one sub-block to the next.
 */
#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include "glimmora/catalogue/LfoShapes.h"
#include "glimmora/catalogue/Rows.h"

#include <cmath>

using namespace oska::glimmora;

namespace
{
constexpr int kLfoRows[3] = { rows::lfoOn, rows::lfoOn + rows::lfoRows, rows::lfoOn + 2 * rows::lfoRows };
constexpr int kLfoSeeds[3] = { 7919, 15838, 23757 };
}

// The LFOs and the step locks act on the block values once per sub-block, the LFOs
// first, so a locked row ignores any LFO for that step. The knobs never move.

void OskaGlimmoraProcessor::prepareLfos() noexcept
{
    anyLfoOn = false;
    for (int row : kLfoRows)
        anyLfoOn = anyLfoOn || blockValues[(size_t) row] >= 0.5f;
}

void OskaGlimmoraProcessor::applyLfos() noexcept
{
    if (! anyLfoOn)
        return;

    // At most three rows move; each keeps its offset in the 0..1 host scale.
    int targets[3] = { -1, -1, -1 };
    float offsets[3] = { 0.0f, 0.0f, 0.0f };
    int moved = 0;

    for (int k = 0; k < 3; ++k)
    {
        const int r0 = kLfoRows[k];
        const int rate = juce::jlimit (0, 11, (int) blockBase[(size_t) r0 + 2]);
        const double cycle = getLfoRateBeats (rate, transport.beatsPerBar);
        const float v = lfoValue ((int) blockBase[(size_t) r0 + 1], lfoBeatPosition / cycle, kLfoSeeds[k]);
        lfoValues[(size_t) k].store (v, std::memory_order_relaxed);

        if (blockBase[(size_t) r0] < 0.5f)
            continue;

        const int target = kLfoTargets[(size_t) juce::jlimit (0, 26, (int) blockBase[(size_t) r0 + 3])].row;
        const float offset = v * 0.5f * blockBase[(size_t) r0 + 4];

        // LFOs on the same target share a slot and their offsets add up. Written separately, the
        // later one would replace the earlier, as both start from blockBase.
        int slot = 0;
        while (slot < moved && targets[slot] != target)
            ++slot;
        if (slot == moved)
            targets[moved++] = target;
        offsets[slot] += offset;
    }

    for (int i = 0; i < moved; ++i)
    {
        const int row = targets[i];
        if (offsets[i] == 0.0f)
            continue;

        auto* parameter = rowParameters[(size_t) row];
        // A knob at 0.9 in host scale with an offset of 0.25 stops at 1.0 and doesn't wrap.
        const float u = juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (blockBase[(size_t) row]) + offsets[i]);
        float value = parameter->convertFrom0to1 (u);
        if (getParamSpec (row).kind != kindReal)
            value = std::round (value);   // halves away from zero
        blockValues[(size_t) row] = value;
    }
}

void OskaGlimmoraProcessor::applyStepLocks (int startSample, double sr) noexcept
{
    if (blockBase[rows::cutOn] < 0.5f)
        return;

    const double stepBeats = getCutRateBeats ((int) blockBase[rows::step], transport.beatsPerBar);
    const double position = transport.outsidePosition
                                ? transport.position + (double) startSample * transport.tempo / 60.0 / sr
                                : engine.getSongPosition();

    // The small nudge saves exact boundaries from rounding: 0.3 / 0.1 comes out just under 3 and
    // would fall into step 2.
    const auto index = (int64_t) std::floor (position / std::max (stepBeats, 0.000001) + 1e-9);
    const int length = juce::jlimit (1, 32, (int) blockBase[rows::length]);
    // C++ keeps the sign in %, so a position before the start needs the second turn: index -1 with
    // length 16 gives step 15.
    const int step = (int) (((index % length) + length) % length);

    if (step == lockEditStep.load (std::memory_order_relaxed))
        return;

    // The audio thread must not wait as locksOn does; if the table is busy, this sub-block goes
    // without locks.
    if (! locks.tryReadStep (step, lockScratch.data()))
        return;

    for (int row = 0; row < kRows; ++row)
        if (! std::isnan (lockScratch[(size_t) row]))
            blockValues[(size_t) row] = lockScratch[(size_t) row];
}
