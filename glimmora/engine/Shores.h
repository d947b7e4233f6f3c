#pragma once

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/engine/GeneratorCrossing.h"
#include "glimmora/engine/ShoreExchange.h"
#include "glimmora/state/Shore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>

namespace oska::glimmora
{
// The stored shores of VAIVÉN and their way over to the audio thread and the picture
// side. The message thread edits them and then puts them; the audio thread reads the
// exchange, the render threads the generators.
class Shores
{
public:
    static constexpr int kCount = kShorePlaces;

    using Shore = oska::glimmora::Shore;

    // The stored shore of a place; index 0, shore A, stands for the live knobs and
    // stays empty.
    std::optional<Shore>& operator[] (size_t place) noexcept { return stored[place]; }
    const std::optional<Shore>& operator[] (size_t place) const noexcept { return stored[place]; }
    auto begin() noexcept { return stored.begin(); }
    auto end() noexcept { return stored.end(); }
    auto begin() const noexcept { return stored.begin(); }
    auto end() const noexcept { return stored.end(); }

    // Message thread: hands the shores B..H to the audio thread in one go, each value
    // in its row's 0..1 host scale by the row's parameter, and publishes each one's
    // generator for the picture side.
    void put (const std::array<juce::RangedAudioParameter*, kParamCount>& rowParameters);

    const ShoreExchange& exchange() const noexcept { return handOver; }
    const ShoreGenerators& generators() const noexcept { return published; }

private:
    std::array<std::optional<Shore>, kCount> stored;
    ShoreExchange handOver;
    // Every entry starts at -1 (no shore stored yet), so an empty shore never reads
    // as generator 0.
    ShoreGenerators published;
};
}
