#pragma once

namespace oska::glimmora::earmodel
{

// Four small fixed networks that tell what kind of drum a hit is, each 36
// inputs, 32 rectified hidden units and one logistic output, trained offline
// on the analyser's own features (tools/train-ear-model) and compiled in.
constexpr int kNetCount = 4;     // 0 kick, 1 snare, 2 hats, 3 bass
constexpr int kInputs = 36;
constexpr int kHidden = 32;

// Offsets of one network's parts within its block of the table.
constexpr int kMeanAt = 0;                            // 36 means
constexpr int kScaleAt = kMeanAt + kInputs;           // 36 scales
constexpr int kWeightAt = kScaleAt + kInputs;         // 36 x 32, feature-major
constexpr int kBiasAt = kWeightAt + kInputs * kHidden; // 32 hidden biases
constexpr int kOutWeightAt = kBiasAt + kHidden;       // 32 output weights
constexpr int kOutBiasAt = kOutWeightAt + kHidden;    // 1 output bias
constexpr int kNetSize = kOutBiasAt + 1;              // 1289

static_assert (kNetSize == 1289, "one network is 1289 floats");

// The four networks one after the other: kick, snare, hats, bass. Nets 0 and
// 3 share one normalisation, since both hear the hits of the low detector.
extern const float nets[kNetCount * kNetSize];

// Probability, 0..1, that the 36 features describe a hit of the net's class;
// net is clamped to 0..3. Pure, allocation-free, safe on the audio thread.
float sure (int net, const float* features);

} // namespace oska::glimmora::earmodel
