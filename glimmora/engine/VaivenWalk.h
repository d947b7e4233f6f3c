#pragma once

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/engine/ShoreExchange.h"
#include "glimmora/engine/Transport.h"
#include "glimmora/state/Ferry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

namespace oska::glimmora
{
// VAIVÉN on the audio thread: once per block, before anything else uses the block
// values, walks the route position (by hand towards the VAIVÉN POSITION knob at the
// CROSSING speed, or by the tide's wave) or the pad point (towards PAD X / PAD Y,
// or around the tide's corners, circle or figure of eight), takes over the shores
// the message thread published, blends the knobs with the shores, and writes the
// blend back into the block values of every row VAIVÉN carries.
//
// Values cross the host normalisation both ways: the block values are in row
// units, the knobs and the shores blend in each row's 0..1 host scale. The ranges
// are taken once at construction, from the host parameters (the processor's) or
// from the catalogue.
//
// Everything runs on the audio thread and allocates nothing there; only the
// applied route position and pad point are read by other threads (the views'
// generator crossing), as relaxed atomics.
class VaivenWalk
{
public:
    // Ranges from the catalogue (getRange of each row).
    VaivenWalk();

    // Ranges from the processor's host parameters: parameter r is catalogue row r;
    // a missing or unranged parameter takes the catalogue's range.
    explicit VaivenWalk (const juce::Array<juce::AudioProcessorParameter*>& hostParameters);

    // Ranges given row by row (kParamCount of them; missing rows take the catalogue's).
    explicit VaivenWalk (const std::vector<juce::NormalisableRange<float>>& rowRanges);

    // Audio thread, once per block, after the transport. blockValues: kParamCount
    // floats in row units, changed in place when VAIVÉN is on. carries: one per
    // catalogue row (the ferry's); rows beyond them are kept.
    void process (float* blockValues, int numSamples, double sampleRate, const Transport& transport,
                  const std::vector<oska::vaiven::Carry>& carries, const ShoreExchange& shores) noexcept;

    // Read by any thread: where the last block stood.
    float appliedRoutePosition() const noexcept { return appliedRoute.load (std::memory_order_relaxed); }
    float appliedPadX() const noexcept { return appliedX.load (std::memory_order_relaxed); }
    float appliedPadY() const noexcept { return appliedY.load (std::memory_order_relaxed); }

    // Audio thread (and tests).
    float routePosition() const noexcept { return route; }
    float padX() const noexcept { return padPointX; }
    float padY() const noexcept { return padPointY; }
    const AudioShores& audioShores() const noexcept { return shoreCopy; }

    // The tide's position on a route of n shores at wave fraction f (shape 0 SINE,
    // 1 RAMP, 2 STEP, 3 HOLD; any other shape is SINE).
    static float tideRoutePosition (int shape, double f, int n) noexcept;

private:
    // A row's value into its host parameter's 0..1 scale and back, as the parameter converts.
    float toNormalised (int row, float value) const noexcept;
    float fromNormalised (int row, float value) const noexcept;

    double advanceTide (double blockBeats, double tideBeats, const Transport& transport) noexcept;
    void blendPad (const std::vector<oska::vaiven::Carry>& carries) noexcept;

    std::vector<juce::NormalisableRange<float>> ranges;
    std::array<float, kParamCount> knobs {};
    std::array<float, kParamCount> blended {};
    AudioShores shoreCopy;

    float route = 0.0f;
    float padPointX = 0.0f, padPointY = 0.0f;
    double phase = 0.0;

    std::atomic<float> appliedRoute { 0.0f };
    std::atomic<float> appliedX { 0.0f };
    std::atomic<float> appliedY { 0.0f };
};
}
