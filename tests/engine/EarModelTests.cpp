/*
 * Checks the four small networks behind earmodel::sure, which turns 36 features into a
 * probability. The table is checked for shape and finite values, then sure is compared with a
 * second evaluation in double precision and with a case simple enough to work out from the biases.
 * The last tests cover net numbers outside the table and features at the ends of their ranges.
 */
#include "glimmora/engine/EarModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace earmodel = oska::glimmora::earmodel;

namespace
{
const float* net (int m) { return earmodel::nets + m * earmodel::kNetSize; }

// The network evaluated in double precision straight from the table's layout:
// weight of feature f into hidden unit h at 72 + 32 f + h.
double reference (int m, const float* features)
{
    // The offsets are written as numbers, not taken from the header's constants, so a shifted
    // constant shows up as a mismatch. They add up as 36 means, 36 scales, 36 x 32 = 1152 weights,
    // 32 hidden biases, 32 output weights and one output bias: 1289.
    const float* p = net (m);
    double u = p[1288];
    for (int h = 0; h < 32; ++h)
    {
        double a = p[1224 + h];
        for (int f = 0; f < 36; ++f)
            a += (double) p[72 + 32 * f + h] * (((double) features[f] - p[f]) / p[36 + f]);
        u += (double) p[1256 + h] * std::max (0.0, a);
    }
    return 1.0 / (1.0 + std::exp (-u));
}
} // namespace

TEST (EarModel, TableIsWellFormed)
{
    static_assert (earmodel::kNetSize == 1289 && earmodel::kNetCount == 4);
    for (int m = 0; m < 4; ++m)
    {
        for (int i = 0; i < earmodel::kNetSize; ++i)
            ASSERT_TRUE (std::isfinite (net (m)[i])) << m << " " << i;
        // Each feature is divided by its scale, so a zero here would give infinity or NaN.
        for (int f = 0; f < 36; ++f)
            EXPECT_GT (net (m)[earmodel::kScaleAt + f], 0.0f) << m << " " << f;
    }
    // Kick and bass hear the same detector's hits and share one normalisation.
    for (int i = 0; i < 72; ++i)
        EXPECT_EQ (net (0)[i], net (3)[i]) << i;
}

TEST (EarModel, AtTheMeansEachNetGivesTheLogisticOfItsBiases)
{
    for (int m = 0; m < 4; ++m)
    {
        SCOPED_TRACE (m);
        const float* p = net (m);
        float u = p[earmodel::kOutBiasAt];
        for (int h = 0; h < 32; ++h)
            u += p[earmodel::kOutWeightAt + h] * std::max (0.0f, p[earmodel::kBiasAt + h]);
        // Passing the means as features makes every normalised input 0, so the 1152 weights drop
        // out and just the biases and output weights remain.
        EXPECT_NEAR (earmodel::sure (m, p + earmodel::kMeanAt), 1.0f / (1.0f + std::exp (-u)), 1.0e-6f);
    }
}

TEST (EarModel, FollowsTheTableLayoutAndClampsTheNet)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<float> feature (-3.0f, 6.0f);
    for (int trial = 0; trial < 20; ++trial)
    {
        float features[36];
        for (float& f : features)
            f = feature (random);
        for (int m = 0; m < 4; ++m)
            EXPECT_NEAR (earmodel::sure (m, features), reference (m, features), 2.0e-5) << m;
        // A net number outside 0 .. 3 is held to the nearer end; used as it stands, -1 would read
        // 1289 floats before the table.
        EXPECT_EQ (earmodel::sure (-1, features), earmodel::sure (0, features));
        EXPECT_EQ (earmodel::sure (-100, features), earmodel::sure (0, features));
        EXPECT_EQ (earmodel::sure (4, features), earmodel::sure (3, features));
        EXPECT_EQ (earmodel::sure (1000, features), earmodel::sure (3, features));
    }
}

TEST (EarModel, StaysAProbabilityAtTheEdgesOfTheFeatures)
{
    // The corners of the analyser's feature ranges: a finite probability, never NaN.
    float low[36], high[36], mixed[36];
    for (int f = 0; f < 36; ++f)
    {
        // Features come in groups of six: four run from -3 to 6, the fifth from 0 to 1 and the
        // sixth from 0 to 1.5.
        low[f] = (f % 6) < 4 ? -3.0f : 0.0f;
        high[f] = (f % 6) < 4 ? 6.0f : ((f % 6) == 4 ? 1.0f : 1.5f);
        mixed[f] = f % 2 ? low[f] : high[f];
    }
    for (int m = 0; m < 4; ++m)
        for (const float* features : { low, high, mixed })
        {
            const float p = earmodel::sure (m, features);
            EXPECT_TRUE (std::isfinite (p));
            EXPECT_GE (p, 0.0f);
            EXPECT_LE (p, 1.0f);
        }
}
