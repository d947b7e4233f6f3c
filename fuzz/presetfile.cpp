// Any bytes as a user preset file: no crash, and a value set, when there is one, holds
// only finite values within each row's range.
#include "ProcessorHarness.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    (void) fuzzProcessor();
    static const auto file = juce::File::createTempFile (".glimmora");
    file.replaceWithData (data, size);

    const auto values = OskaGlimmoraProcessor::filePresetValues (file);
    if (values.has_value())
        for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
        {
            const float v = (*values)[(size_t) row];
            const auto& spec = oska::glimmora::getParamSpec (row);
            if (! std::isfinite (v) || v < spec.min || v > spec.max)
                std::abort();
        }
    return 0;
}
