#include "glimmora/engine/Shores.h"

#include "glimmora/catalogue/Rows.h"

#include <cmath>
#include <limits>

namespace oska::glimmora
{
void Shores::put (const std::array<juce::RangedAudioParameter*, kParamCount>& rowParameters)
{
    // All seven stored shores go over in one hand-over, so the audio thread never
    // blends from a set that is half old and half new.
    std::array<std::array<float, kParamCount>, kCount> values01 {};
    std::array<const float*, kCount> places {};

    for (size_t place = 1; place < kCount; ++place)
    {
        const auto& shore = stored[place];
        if (! shore.has_value())
            continue;

        auto& converted = values01[place];
        for (size_t row = 0; row < (size_t) kParamCount; ++row)
        {
            const float value = shore->values[row];
            converted[row] = std::isnan (value) ? value : rowParameters[row]->convertTo0to1 (value);
        }
        places[place] = converted.data();
    }

    handOver.putAll (places);

    for (size_t place = 1; place < kCount; ++place)
    {
        const auto& shore = stored[place];
        published.publish ((int) place, shore.has_value(),
                           shore.has_value() ? shore->values[(size_t) rows::generator]
                                             : std::numeric_limits<float>::quiet_NaN());
    }
}
}
