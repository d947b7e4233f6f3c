#pragma once

namespace oska::glimmora
{
// The sound that the block road hands the engine for one sub-block: eight mono signals,
// index 0 THE MIX and 1..7 IN 2..IN 8. A source that is absent in this sub-block is null;
// every present signal holds exactly the sub-block's length of samples.
struct Sources
{
    static constexpr int kCount = 8;

    const float* signal[kCount] = { nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr };

    const float* get (int index) const noexcept
    {
        return index >= 0 && index < kCount ? signal[index] : nullptr;
    }
};
}
