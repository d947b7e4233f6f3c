#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include "glimmora/catalogue/LfoShapes.h"
#include "glimmora/catalogue/Rows.h"

#include <cmath>

using namespace oska::glimmora;

// The step locks act on the sub-block's values after the LFOs, so a locked row
// ignores any LFO for that step. The knobs never move.

void OskaGlimmoraProcessor::applyStepLocks (int startSample, double sr) noexcept
{
    if (blockBase[rows::cutOn] < 0.5f)
        return;

    const double stepBeats = getCutRateBeats ((int) blockBase[rows::step], transport.beatsPerBar);
    const double position = transport.outsidePosition
                                ? transport.position + (double) startSample * transport.tempo / 60.0 / sr
                                : engine.getSongPosition();

    const auto index = (int64_t) std::floor (position / std::max (stepBeats, 0.000001) + 1e-9);
    const int length = juce::jlimit (1, 32, (int) blockBase[rows::length]);
    const int step = (int) (((index % length) + length) % length);

    if (step == lockEditStep.load (std::memory_order_relaxed))
        return;

    if (! locks.tryReadStep (step, lockScratch.data()))
        return;

    for (int row = 0; row < kRows; ++row)
        if (! std::isnan (lockScratch[(size_t) row]))
            blockValues[(size_t) row] = lockScratch[(size_t) row];
}
