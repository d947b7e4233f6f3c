#pragma once

#include "glimmora/catalogue/ParamSpec.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace oska::glimmora
{
// The three LFOs of the block road. They follow the beat position the block road
// gives them and move at most three rows of the sub-block's values; the knobs never
// move. Audio thread, except valueOf, which any thread may read.
class Lfos
{
public:
    using Values = std::array<float, kParamCount>;
    using RowParameters = std::array<juce::RangedAudioParameter*, kParamCount>;

    Lfos() noexcept;

    // Once per block: whether any LFO is switched on in the block's values.
    void prepare (const Values& block) noexcept;

    // Once per sub-block: each LFO that is on moves its target row of values away
    // from base by its depth, in the row's 0..1 host scale (offsets of LFOs sharing a
    // target add up; rows that are not real numbers round to whole values). Every
    // LFO's value is published, switched on or not, while any is on.
    void apply (const Values& base, Values& values, int beatsPerBar, const RowParameters& rowParameters) noexcept;

    // The beat position the LFOs read.
    void setBeatPosition (double beats) noexcept { beat = beats; }
    void advance (double beats) noexcept { beat += beats; }
    double beatPosition() const noexcept { return beat; }

    // The last value (-1..1) of LFO k (0..2), for the editor's scopes; 0 for others.
    float valueOf (int k) const noexcept;

private:
    double beat = 0.0;
    bool anyOn = false;
    std::array<std::atomic<float>, 3> published;
};
}
