// Any bytes as a saved state: nothing crashes, and whatever a restore takes in stays
// within the ranges the audio thread relies on (knobs, locks, shores, SYNC).
#include "ProcessorHarness.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzProcessor();
    processor.setStateInformation (data, (int) size);
    checkKnobs (processor);

    const auto table = processor.getLocks().copy();
    for (const auto& step : table.steps)
        for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
        {
            const float v = step[(size_t) row];
            const auto& spec = oska::glimmora::getParamSpec (row);
            if (! std::isnan (v) && (v < spec.min || v > spec.max))
                std::abort();
        }

    for (const auto& shore : processor.getShores())
        if (shore.has_value())
            for (float v : shore->values)
                if (std::isinf (v))
                    std::abort();

    const int nudge = processor.getSync().nudge();
    const int start = processor.getSync().start();
    if (nudge < -80 || nudge > 80 || start < 0 || start > 2 || processor.getHeld().factoryIndex < 0
        || processor.getHeld().factoryIndex >= processor.getNumPrograms())
        std::abort();
    return 0;
}
