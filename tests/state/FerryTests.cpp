#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/state/Ferry.h"
#include "glimmora/catalogue/Rows.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using oska::vaiven::Carry;
using oska::vaiven::Ferry;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}

TEST (Ferry, NeverMovesExactlyTheListedRows)
{
    const std::pair<int, bool> cases[] = {
        { -1, false }, { 0, false }, { 39, false }, { 40, true }, { 41, false }, { 62, false },
        { 63, true }, { 94, true }, { 95, false }, { 120, false }, { 121, true }, { 122, false },
        { 125, false }, { 126, true }, { 137, true }, { 138, false }, { 316, false }, { 317, false } };

    for (const auto& [row, expected] : cases)
        EXPECT_EQ (oska::glimmora::vaivenNeverMoves (row), expected) << "row " << row;
}

TEST (Ferry, CarriesKeepLinearAndMidpointByRowKind)
{
    const Ferry ferry;
    const auto& carries = ferry.getCarries();
    ASSERT_EQ (carries.size(), (size_t) oska::glimmora::kParamCount);
    EXPECT_EQ (ferry.getRowCount(), oska::glimmora::kParamCount);

    int keep = 0, linear = 0, midpoint = 0;
    for (int row = 0; row < oska::glimmora::kParamCount; ++row)
    {
        const auto c = carries[(size_t) row];
        keep += c == Carry::keep;
        linear += c == Carry::linear;
        midpoint += c == Carry::midpoint;

        if (oska::glimmora::vaivenNeverMoves (row))
        {
            EXPECT_EQ (c, Carry::keep) << row;
        }
    }

    EXPECT_EQ (keep, 46);
    EXPECT_EQ (linear, 129);
    EXPECT_EQ (midpoint, 142);
    EXPECT_EQ (carries[42], Carry::linear);      // STRETCH, real
    EXPECT_EQ (carries[2], Carry::midpoint);     // LENGTH, whole
    EXPECT_EQ (carries[127], Carry::keep);       // VAIVÉN POSITION, real but never moves
}

// Three rows, one of each carry: linear, midpoint, keep.
struct BlendRig
{
    std::vector<Carry> carries { Carry::linear, Carry::midpoint, Carry::keep };
    std::array<float, 3> knobs { 0.5f, 0.0f, 0.3f };
    std::array<float, 3> shoreB { 1.0f, 1.0f, 0.9f };
    std::array<float, 3> shoreC { kNaN, kNaN, kNaN };
    std::array<float, 3> out { -9.0f, -9.0f, -9.0f };

    void run (const float* const* shores, int count, float position)
    {
        out.fill (-9.0f);
        Ferry::blend (carries, knobs.data(), shores, count, position, out.data());
    }
};

TEST (Ferry, BlendAlongTwoShoresAtStartMiddleAndEnd)
{
    BlendRig rig;
    const float* shores[8] = { nullptr, rig.shoreB.data() };   // A is the knobs

    struct Case { float position; float linear; float midpoint; };
    const Case cases[] = { { 0.0f, 0.5f, 0.0f }, { 0.25f, 0.625f, 0.0f }, { 0.5f, 0.75f, 1.0f },
                           { 1.0f, 1.0f, 1.0f }, { -3.0f, 0.5f, 0.0f }, { 7.0f, 1.0f, 1.0f } };

    for (const auto& c : cases)
    {
        rig.run (shores, 2, c.position);
        EXPECT_FLOAT_EQ (rig.out[0], c.linear) << "position " << c.position;
        EXPECT_FLOAT_EQ (rig.out[1], c.midpoint) << "position " << c.position;   // at exactly 0.5 the later shore
        EXPECT_FLOAT_EQ (rig.out[2], 0.3f) << "keep follows the knob";
    }
}

TEST (Ferry, NaNSidesAndEmptyPlacesStandForTheKnobs)
{
    BlendRig rig;

    // B sets nothing: the whole route is the knobs.
    const float* nanShore[2] = { rig.shoreC.data(), rig.shoreB.data() };
    for (float position : { 0.0f, 0.5f, 1.0f })
    {
        rig.run (nanShore, 2, position);
        EXPECT_FLOAT_EQ (rig.out[0], 0.5f + (1.0f - 0.5f) * position);
    }

    // A route of three: A knobs, B empty place (null), C the shore.
    const float* route[3] = { nullptr, nullptr, rig.shoreB.data() };
    rig.run (route, 3, 0.5f);   // exactly on the empty place B
    EXPECT_FLOAT_EQ (rig.out[0], 0.5f);
    rig.run (route, 3, 0.75f);
    EXPECT_FLOAT_EQ (rig.out[0], 0.75f);
    rig.run (route, 3, 1.0f);
    EXPECT_FLOAT_EQ (rig.out[0], 1.0f);
    EXPECT_FLOAT_EQ (rig.out[1], 1.0f);
}

TEST (Ferry, CountAboveEightActsAsEight)
{
    BlendRig rig;
    std::array<std::array<float, 3>, 9> values {};
    const float* shores[9] = {};
    for (int k = 0; k < 9; ++k)
    {
        values[(size_t) k].fill ((float) k / 10.0f);
        shores[k] = values[(size_t) k].data();
    }

    rig.run (shores, 20, 1.0f);   // the last of eight, never the ninth
    EXPECT_FLOAT_EQ (rig.out[0], 0.7f);
    EXPECT_FLOAT_EQ (rig.out[1], 0.7f);
}

// A route with fewer than two shores has nothing to blend between: the caller's array
// then holds fewer than two entries and must not be read past its end.
TEST (Ferry, FewerThanTwoShoresLeaveTheKnobs)
{
    BlendRig rig;

    const float* one[1] = { rig.shoreB.data() };
    for (int count : { 1, 0, -5 })
        for (float position : { 0.0f, 0.5f, 1.0f })
        {
            rig.run (one, count, position);
            EXPECT_EQ (rig.out, rig.knobs) << "count " << count << " position " << position;
        }

    rig.run (nullptr, 4, 0.5f);
    EXPECT_EQ (rig.out, rig.knobs);

    // With no carries nothing is written.
    std::vector<Carry> none;
    std::array<float, 3> untouched { -1.0f, -1.0f, -1.0f };
    const float* two[2] = { nullptr, rig.shoreB.data() };
    Ferry::blend (none, rig.knobs.data(), two, 2, 0.5f, untouched.data());
    EXPECT_EQ (untouched[0], -1.0f);
}
