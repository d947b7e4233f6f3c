/*
 * Connects the view's settings to the effect chain: the rows are read afresh into slot settings on
 * every call, a cheap test tells whether the chain would change anything, and effectPass runs it
 * and returns the texture to go on with.
 */
#include "glimmora/screen/ScreenView.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora
{
namespace
{
// Each setting has one row per slot, in sequence: slot 2 reads rows 159, 163, 167 and 171.
constexpr int kEfxOn = 156, kType = 157, kAmount = 161, kShape = 165, kFollow = 169;
}

std::array<screen::EffectSlot, screen::kEffectSlots> ScreenView::effectSlots() const noexcept
{
    std::array<screen::EffectSlot, screen::kEffectSlots> slots;
    for (int i = 0; i < screen::kEffectSlots; ++i)
    {
        auto& slot = slots[(size_t) i];
        slot.type = (int) std::trunc (heardRow (kType + i));
        slot.amount = heardRow (kAmount + i);
        slot.shape = heardRow (kShape + i);
        slot.follow = (int) std::trunc (heardRow (kFollow + i));
    }
    return slots;
}

bool ScreenView::effectsPassThrough() const noexcept
{
    // Same threshold as in effectPass, so both agree on when the chain is off.
    if (heardRow (kEfxOn) < 0.5f)
        return true;
    const auto slots = effectSlots();
    return std::none_of (slots.begin(), slots.end(), [] (const screen::EffectSlot& slot) { return slot.runs(); });
}

juce::uint32 ScreenView::effectPass (const Frame& frame, juce::uint32 picture, double dt)
{
    const auto result = effects.run (context, quad, *copyProgram, frame, heardRow (kEfxOn) >= 0.5f, effectSlots(), picture,
                                     cutBuffer.getTextureID(), clocks.clockPrecise, dt);
    // A part made on first use (ESTELA's copies) may fail while the picture runs.
    if (effects.fault().isNotEmpty())
        publishFault (effects.fault());
    return result;
}
}
