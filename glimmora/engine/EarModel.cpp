/*
 * Runs one network forward over a hit's features: normalise, one rectified hidden layer, then a
 * logistic squash, using just the constant table and the stack.
 */
#include "glimmora/engine/EarModel.h"

#include <cmath>

namespace oska::glimmora::earmodel
{

float sure (int net, const float* features)
{
    const int m = net < 0 ? 0 : (net > kNetCount - 1 ? kNetCount - 1 : net);
    const float* p = nets + m * kNetSize;
    const float* mean = p + kMeanAt;
    const float* scale = p + kScaleAt;
    const float* w = p + kWeightAt;
    const float* b = p + kBiasAt;
    const float* v = p + kOutWeightAt;

    float z[kInputs];
    for (int f = 0; f < kInputs; ++f)
        z[f] = (features[f] - mean[f]) / scale[f];

    float u = p[kOutBiasAt];
    for (int h = 0; h < kHidden; ++h)
    {
        float a = b[h];
        // Weights lie input by input: input 2 to unit 5 is w[32 * 2 + 5], which is w[69].
        for (int f = 0; f < kInputs; ++f)
            a += w[kHidden * f + h] * z[f];
        u += v[h] * (a > 0.0f ? a : 0.0f);
    }
    return 1.0f / (1.0f + std::exp (-u));
}

} // namespace oska::glimmora::earmodel
