/*
 * Moves parameter rows by up to three LFOs at the current beat. prepare must run on a block's
 * values before apply, which returns early when it found no LFO on. apply first gathers the
 * offsets per target row, then writes each moved row once. The beat changes only through
 * setBeatPosition and advance, so the caller has to move it between sub-blocks.
 */
#include "glimmora/engine/Lfos.h"

#include "glimmora/catalogue/LfoShapes.h"
#include "glimmora/catalogue/Rows.h"

#include <cmath>

namespace oska::glimmora
{
namespace
{
constexpr int kLfoRows[3] = { rows::lfoOn, rows::lfoOn + rows::lfoRows, rows::lfoOn + 2 * rows::lfoRows };
constexpr int kLfoSeeds[3] = { 7919, 15838, 23757 };
}

Lfos::Lfos() noexcept
{
    for (auto& value : published)
        value.store (0.0f, std::memory_order_relaxed);
}

float Lfos::valueOf (int k) const noexcept
{
    return k >= 0 && k < 3 ? published[(size_t) k].load (std::memory_order_relaxed) : 0.0f;
}

void Lfos::prepare (const Values& block) noexcept
{
    anyOn = false;
    for (int row : kLfoRows)
        anyOn = anyOn || block[(size_t) row] >= 0.5f;
}

void Lfos::apply (const Values& blockBase, Values& blockValues, int beatsPerBar,
                  const RowParameters& rowParameters) noexcept
{
    if (! anyOn)
        return;

    // At most three rows move; each keeps its offset in the 0..1 host scale.
    int targets[3] = { -1, -1, -1 };
    float offsets[3] = { 0.0f, 0.0f, 0.0f };
    int moved = 0;

    for (int k = 0; k < 3; ++k)
    {
        const int r0 = kLfoRows[k];
        const int rate = juce::jlimit (0, 11, (int) blockBase[(size_t) r0 + 2]);
        const double cycle = getLfoRateBeats (rate, beatsPerBar);
        // beat / cycle counts LFO cycles, whole ones included. The value is published before the
        // on/off test, so an LFO that is off still shows its motion while another is on.
        const float v = lfoValue ((int) blockBase[(size_t) r0 + 1], beat / cycle, kLfoSeeds[k]);
        published[(size_t) k].store (v, std::memory_order_relaxed);

        if (blockBase[(size_t) r0] < 0.5f)
            continue;

        const int target = kLfoTargets[(size_t) juce::jlimit (0, 26, (int) blockBase[(size_t) r0 + 3])].row;
        // Full depth reaches half the host scale either way: v = 0.5 at depth 1 moves the row by
        // 0.25.
        const float offset = v * 0.5f * blockBase[(size_t) r0 + 4];

        int slot = 0;
        // Looks for a slot that already has this row. Two LFOs on one target thus add up, say 0.25
        // and -0.1 to 0.15, where separate writes would let the second replace the first.
        while (slot < moved && targets[slot] != target)
            ++slot;
        if (slot == moved)
            targets[moved++] = target;
        offsets[slot] += offset;
    }

    for (int i = 0; i < moved; ++i)
    {
        const int row = targets[i];
        // An unmoved row keeps its exact value instead of going through the conversion to 0..1 and
        // back.
        if (offsets[i] == 0.0f)
            continue;

        auto* parameter = rowParameters[(size_t) row];
        // Starts from the base, not from blockValues, so offsets do not pile up from one sub-block
        // to the next. The sum stops at the ends of the scale: 0.9 + 0.3 gives 1.
        const float u = juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (blockBase[(size_t) row]) + offsets[i]);
        float value = parameter->convertFrom0to1 (u);
        if (getParamSpec (row).kind != kindReal)
            value = std::round (value);   // halves away from zero
        blockValues[(size_t) row] = value;
    }
}
}
