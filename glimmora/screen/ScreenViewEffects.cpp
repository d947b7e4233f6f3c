#include "glimmora/screen/ScreenView.h"

#include <cmath>

namespace oska::glimmora
{
namespace
{
constexpr int kEfxOn = 156, kType = 157, kAmount = 161, kShape = 165, kFollow = 169;
}

juce::uint32 ScreenView::effectPass (const Frame& frame, juce::uint32 picture, double dt)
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
    return effects.run (context, quad, *copyProgram, frame, heardRow (kEfxOn) >= 0.5f, slots, picture,
                        cutBuffer.getTextureID(), clocks.clockPrecise, dt);
}
}
