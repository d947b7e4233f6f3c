/*
 * Moves a blend position among stored parameter sets once per block and overwrites the block's
 * values with the mix. process() normalises the block into knobs, takes over the newest shores,
 * moves either the route position or the pad point, fills blended through the ferry or blendPad(),
 * and converts the carried rows back. Route, pad point and phase live on from block to block, so
 * each call continues from where the last one stopped.
 */
#include "glimmora/engine/VaivenWalk.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/engine/VaivenTables.h"
#include "glimmora/state/Tide.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;

float clamp01 (float v) noexcept
{
    // std::clamp alone would let NaN through, and a position that took it in would keep it over
    // the following blocks. Infinity gives 0 too, not 1.
    return std::isfinite (v) ? std::clamp (v, 0.0f, 1.0f) : 0.0f;
}

// Whole-number and choice values are taken by truncation; a value that is not a
// number counts as 0.
int whole (float v) noexcept
{
    // The clamp comes before the cast because casting a float beyond the range of int is
    // undefined.
    return std::isfinite (v) ? (int) std::clamp (v, -1.0e6f, 1.0e6f) : 0;
}

int carryOf (const std::vector<oska::vaiven::Carry>& carries, int row) noexcept
{
    // A row past the end of the list counts as 0, which leaves it out of the blend.
    return row < (int) carries.size() ? (int) carries[(size_t) row] : 0;
}

std::vector<juce::NormalisableRange<float>> catalogueRanges()
{
    std::vector<juce::NormalisableRange<float>> ranges;
    ranges.reserve ((size_t) kParamCount);

    for (int row = 0; row < kParamCount; ++row)
        ranges.push_back (getRange (row));

    return ranges;
}
}

VaivenWalk::VaivenWalk() : ranges (catalogueRanges()) {}

VaivenWalk::VaivenWalk (const juce::Array<juce::AudioProcessorParameter*>& hostParameters)
    : ranges (catalogueRanges())
{
    for (int row = 0; row < kParamCount && row < hostParameters.size(); ++row)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (hostParameters[row]))
            ranges[(size_t) row] = ranged->getNormalisableRange();
}

VaivenWalk::VaivenWalk (const std::vector<juce::NormalisableRange<float>>& rowRanges)
    : ranges (catalogueRanges())
{
    for (size_t row = 0; row < ranges.size() && row < rowRanges.size(); ++row)
        ranges[row] = rowRanges[row];
}

// As the host parameters convert: the value is made legal, then normalised.
float VaivenWalk::toNormalised (int row, float value) const noexcept
{
    const auto& range = ranges[(size_t) std::clamp (row, 0, kParamCount - 1)];
    return range.convertTo0to1 (range.snapToLegalValue (value));
}

float VaivenWalk::fromNormalised (int row, float value) const noexcept
{
    const auto& range = ranges[(size_t) std::clamp (row, 0, kParamCount - 1)];
    // Snapping comes last, so a blend that falls between two steps of a row still ends on a legal
    // value.
    return range.snapToLegalValue (range.convertFrom0to1 (clamp01 (value)));
}

float VaivenWalk::tideRoutePosition (int shape, double f, int n) noexcept
{
    // At least 2 shores means at least one leg, so the divisions by legs below never divide by
    // zero.
    n = std::clamp (n, 2, 8);
    const float legs = (float) (n - 1);

    switch (shape)
    {
        case 1:   // RAMP
            return (float) f;

        case 2:   // STEP: each shore in turn for an equal share of the cycle
            // With n = 4 and f = 0.6, floor (2.4) is 2 and the result 2/3. The min matters at f =
            // 1, where the floor would give n, one past the last shore.
            return (float) std::min (std::floor (n * f), (double) (n - 1)) / legs;

        case 3:   // HOLD: there and back, resting half of each leg at a shore
        {
            // t falls from 1 to 0 and rises again over the cycle, so u climbs from 0 to legs and
            // returns. While u is within k..k + 0.5 the position rests at shore k, and the other
            // half of the leg does the travelling. With n = 3 and f = 0.2, u is 0.8, k is 0 and s
            // is 0.6.
            const float t = std::abs (2.0f * (float) f - 1.0f);
            const float u = (1.0f - t) * legs;
            // At f = 0.5 u equals legs; the cap then keeps k on the last leg with s = 1 instead of
            // starting a leg that does not exist.
            const int k = std::min ((int) std::floor (u), n - 2);
            const float s = std::clamp (2.0f * (u - (float) k - 0.5f), 0.0f, 1.0f);
            return ((float) k + oska::vaiven::smoothStep (s)) / legs;
        }

        default:  // SINE
            return (float) (0.5 - 0.5 * std::cos (kTwoPi * f));
    }
}

double VaivenWalk::advanceTide (double blockBeats, double tideBeats, const Transport& transport) noexcept
{
    const double cycle = std::max (tideBeats, 0.25);

    if (transport.outsidePosition && transport.playing)
        phase = transport.position / cycle;           // locked to the song
    else
        phase += blockBeats / cycle;                  // free-running

    // floor also brings positions before the song's start into range: -0.25 becomes 0.75.
    phase -= std::floor (phase);   // only the fraction matters; keeps the phase precise
    return phase;
}

void VaivenWalk::process (float* block, int numSamples, double sampleRate, const Transport& transport,
                          const std::vector<oska::vaiven::Carry>& carries, const ShoreExchange& shores) noexcept
{
    const float targetPosition = clamp01 (block[rows::vaivenPosition]);
    const float targetX = clamp01 (block[rows::vaivenPadX]);
    const float targetY = clamp01 (block[rows::vaivenPadY]);

    // Written as a negated comparison so that NaN counts as off.
    if (! (block[rows::vaivenOn] >= 0.5f))
    {
        // Off: the positions follow the knobs, so switching on starts where they stand.
        route = targetPosition;
        padPointX = targetX;
        padPointY = targetY;
        appliedRoute.store (route, std::memory_order_relaxed);
        appliedX.store (padPointX, std::memory_order_relaxed);
        appliedY.store (padPointY, std::memory_order_relaxed);
        return;
    }

    for (int row = 0; row < kParamCount; ++row)
        knobs[(size_t) row] = toNormalised (row, block[row]);

    shores.tryCopyTo (shoreCopy);   // busy: keep the previous copy for this block

    // Choices 0..6 stand for routes of 2..8 shores.
    const int n = std::clamp (whole (block[rows::vaivenRoute]), 0, 6) + 2;

    double tempo = transport.tempo > 0.0 ? transport.tempo : 120.0;
    tempo = std::clamp (tempo, 20.0, 999.0);
    // For example, 480 samples at 48000 Hz and 120 BPM last 0.01 s, which is 0.02 beats.
    const double blockBeats = sampleRate > 0.0 ? (double) numSamples / sampleRate * tempo / 60.0 : 0.0;

    const bool tide = block[rows::vaivenTide] >= 0.5f;
    const int shape = whole (block[rows::vaivenTideShape]);
    const int crossing = std::clamp (whole (block[rows::vaivenCrossing]), 0, 8);
    // The phase moves only while the tide is on, so a tide switched off and on again resumes from
    // where it stopped, unless it is locked to the song.
    const double f = tide ? advanceTide (blockBeats, tideRateBeats (whole (block[rows::vaivenTideRate])), transport) : 0.0;

    if (! (block[rows::vaivenPad] >= 0.5f))
    {
        if (! tide)
        {
            if (crossing == 0)
            {
                route = targetPosition;
            }
            else
            {
                // Crossing from one shore to the next takes the CROSSING time.
                const float step = (float) (blockBeats / crossingBeats (crossing) / (double) (n - 1));
                // With 0.02 beats per block, a CROSSING of 4 beats and n = 3, step is 0.0025. A
                // remainder no longer than one step lands exactly on the target, so the route
                // never swings around it.
                const float d = targetPosition - route;
                route = std::abs (d) <= step ? targetPosition : route + (d > 0.0f ? step : -step);
            }
        }
        else
        {
            route = tideRoutePosition (shape, f, n);
        }

        appliedRoute.store (route, std::memory_order_relaxed);

        const float* shorePointers[AudioShores::kPlaces] = {};
        // The copy may still hold values of a place that has since been emptied, so the present
        // flag decides and not the values.
        for (size_t place = 1; place < (size_t) AudioShores::kPlaces; ++place)
            shorePointers[place] = shoreCopy.present[place] ? shoreCopy.values[place].data() : nullptr;

        oska::vaiven::Ferry::blend (carries, knobs.data(), shorePointers, n, route, blended.data());
    }
    else
    {
        if (! tide)
        {
            if (crossing == 0)
            {
                padPointX = targetX;
                padPointY = targetY;
            }
            else
            {
                // One side of the square per CROSSING time, in a straight line.
                const float step = (float) (blockBeats / crossingBeats (crossing));
                const float dx = targetX - padPointX, dy = targetY - padPointY;
                const float length = std::sqrt (dx * dx + dy * dy);

                // This also catches a length of 0, which would otherwise divide zero by zero
                // below.
                if (step >= length)
                {
                    padPointX = targetX;
                    padPointY = targetY;
                }
                else
                {
                    padPointX += dx * step / length;
                    padPointY += dy * step / length;
                }
            }
        }
        else
        {
            // Holds the centre at least 0.3 away from each edge of the square; the clamps after
            // the call catch whatever still reaches outside.
            const float cx = std::clamp (targetX, 0.3f, 0.7f);
            const float cy = std::clamp (targetY, 0.3f, 0.7f);
            float x = 0.0f, y = 0.0f;
            oska::vaiven::tidePadPoint (shape, f, cx, cy, x, y);
            padPointX = clamp01 (x);
            padPointY = clamp01 (y);
        }

        appliedX.store (padPointX, std::memory_order_relaxed);
        appliedY.store (padPointY, std::memory_order_relaxed);
        blendPad (carries);
    }

    // Rows with carry 0 are skipped rather than written back, because the trip through the 0..1
    // scale and the snapping could change them.
    for (int row = 0; row < kParamCount; ++row)
        if (carryOf (carries, row) != 0)
            block[row] = fromNormalised (row, blended[(size_t) row]);
}

// The four corners A, B, C, D mixed by the pad point: A is the knobs, B..D the audio
// shores where present (else the knobs too).
void VaivenWalk::blendPad (const std::vector<oska::vaiven::Carry>& carries) noexcept
{
    const float x = padPointX, y = padPointY;
    // The weights add up to 1. At x = 0.25, y = 0.5 they are 0.375, 0.125, 0.375 and 0.125.
    const float weights[4] = { (1.0f - x) * (1.0f - y), x * (1.0f - y), (1.0f - x) * y, x * y };

    int leading = 0;
    // The strict comparison gives a tie to the earlier corner: in a tie of A and C, A leads.
    for (int k = 1; k < 4; ++k)
        if (weights[k] > weights[leading])
            leading = k;

    const float* corners[4] = { nullptr, nullptr, nullptr, nullptr };
    for (int k = 1; k < 4; ++k)
        if (shoreCopy.present[(size_t) k])
            corners[k] = shoreCopy.values[(size_t) k].data();

    for (int row = 0; row < kParamCount; ++row)
    {
        const float knob = knobs[(size_t) row];
        auto cornerValue = [&] (int k)
        {
            if (corners[k] == nullptr)
                return knob;

            // One NaN in the weighted sum would make the whole row NaN, so a row the shore does
            // not hold takes the knob.
            const float v = corners[k][row];
            return std::isnan (v) ? knob : v;
        };

        switch (carryOf (carries, row))
        {
            case 1:
            {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += weights[k] * cornerValue (k);
                blended[(size_t) row] = sum;
                break;
            }

            case 2:
                // Taken whole, without mixing, so the row jumps when another corner takes the
                // lead.
                blended[(size_t) row] = cornerValue (leading);
                break;

            default:
                blended[(size_t) row] = knob;
                break;
        }
    }
}
}
