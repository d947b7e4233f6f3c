#include "glimmora/screen/GeneratorLayer.h"
#include "glimmora/screen/GlowCells.h"
#include "glimmora/screen/LineFields.h"

#include "common/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace oska::glimmora;
using namespace oska::glimmora::screen;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST (DriveOf, TakesOnlyTheListeningEarsAndTheStrongestReactions)
{
    Frame frame;
    frame.flash = 0.3f;
    frame.earLevel[0] = 0.9f; // not listening: no part of the level or the hit
    frame.earHitLevel[0] = 1.0f;
    auto d = driveOf (frame);
    EXPECT_FLOAT_EQ (d.level, 0.0f);
    EXPECT_FLOAT_EQ (d.hit, 0.3f);

    frame.earListening[2] = frame.earListening[5] = true;
    frame.earLevel[2] = 0.4f;
    frame.earLevel[5] = 0.6f;
    frame.earHitLevel[5] = 0.8f;
    frame.melt = 0.1f;
    frame.bloom = 0.7f;
    frame.stretch = 0.2f;
    frame.tear = 0.45f;
    frame.paper = 0.25f;
    d = driveOf (frame);
    EXPECT_FLOAT_EQ (d.level, 0.75f);
    EXPECT_FLOAT_EQ (d.hit, 0.8f);
    EXPECT_FLOAT_EQ (d.swell, 0.7f);
    EXPECT_FLOAT_EQ (d.snare, 0.45f);
    EXPECT_FLOAT_EQ (d.hats, 0.25f);

    frame.earLevel[2] = frame.earLevel[5] = 1.0f;
    EXPECT_FLOAT_EQ (driveOf (frame).level, 1.0f);
}

TEST (GeneratorLayer, ModeFollowsSourcePoolAndStepPicture)
{
    struct Case { float source; int pool; int frameGenerator; int mode; };
    const Case cases[] = {
        { 0.0f, 0, -1, 1 },  // YOURS with an empty pool still shows the generator
        { 0.0f, 1, -1, 0 },  // one picture switches the layer off
        { 0.0f, 3, 11, 1 },  // a step picture that is a generator
        { 1.0f, 3, -1, 1 }, { 2.0f, 3, -1, 2 }, { 2.9f, 0, -1, 2 },
        { 7.0f, 3, -1, 2 }, { -3.0f, 3, -1, 0 }, { kNaN, 3, -1, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (genModeOf (c.source, c.pool, c.frameGenerator), c.mode)
            << "source " << c.source << " pool " << c.pool << " step generator " << c.frameGenerator;
}

TEST (GeneratorLayer, GeneratorChoiceByKnobCycleAndStep)
{
    LayerInput in;
    in.generator = 2.0f;
    EXPECT_EQ (layerGeneratorOf (in), 2);

    in.frameGenerator = 11; // a step picture overrides GENERATOR and CYCLE
    in.cycle = 1.0f;
    in.cuts = 5;
    in.nextGens = 3;        // NEXT GEN counts on from it
    EXPECT_EQ (layerGeneratorOf (in), 14);

    in.frameGenerator = -1;
    in.nextGens = 0;
    in.poolSize = 2;        // CYCLE with GROW OFF: one on at every cut
    EXPECT_EQ (layerGeneratorOf (in), 7);
    in.poolSize = 0;        // with an empty pool at every bar
    in.bar = 30;
    EXPECT_EQ (layerGeneratorOf (in), 32 % 22);
    in.grow = 5.0f;         // GROW on: one on at every life
    in.growLife = (std::int64_t (7) << 32) + 41;
    EXPECT_EQ (layerGeneratorOf (in), 43 % 22);
}

TEST (GeneratorLayer, AnyGeneratorValueDrawsAValidGenerator)
{
    const float values[] = { kNaN, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                             -1.0f, -23.5f, 22.0f, 1.0e30f, -1.0e30f, 21.99f };
    for (float v : values)
    {
        LayerInput in;
        in.generator = v;
        in.nextGens = std::numeric_limits<std::int32_t>::min();
        const int g = layerGeneratorOf (in);
        EXPECT_GE (g, 0) << v;
        EXPECT_LT (g, kGenerators) << v;
    }
    LayerInput in;
    in.generator = kNaN;
    EXPECT_EQ (layerGeneratorOf (in), 0);
    in.generator = -1.0f;
    EXPECT_EQ (layerGeneratorOf (in), 21);
    in.generator = 23.7f;
    EXPECT_EQ (layerGeneratorOf (in), 1);
}

TEST (GeneratorLayer, CrossParsingDropsTheAccentsAndWantsExactlyTwoNames)
{
    struct Case { const char* text; int a; int b; };
    const Case cases[] = {
        { "sun,glitch", 11, 12 },
        { "SUN,GLITCH", 11, 12 },
        { "  test card , Sun ", 0, 11 },
        { "MOIR,GRID", 1, 2 },
        { "MOIRE,GRID", -1, -1 },
        { "raz,huso", 17, 19 },
        { "SUN", -1, -1 },
        { "SUN,GRID,LASER", -1, -1 },
        { "SUN,NOTHING", -1, -1 },
        { "", -1, -1 },
        { ",", -1, -1 },
        { "SUN,", -1, -1 },
        { " , GRID", -1, -1 },
    };
    for (const auto& c : cases)
    {
        const auto got = parseCross (c.text);
        EXPECT_EQ (got[0], c.a) << '"' << c.text << '"';
        EXPECT_EQ (got[1], c.b) << '"' << c.text << '"';
    }
}

TEST (GeneratorLayer, CrossingEndsDrawOneGeneratorAndTheMiddleBoth)
{
    LayerInput in;
    in.generator = 2.0f; // GRID on the knob, VAIVÉN crossing GRID into SUN
    in.crossAsked = true;
    in.crossA = 2;
    in.crossB = 11;
    struct Case { float k; int first; bool crossing; };
    const Case cases[] = { { 0.001f, 2, false }, { 0.002f, 2, false }, { 0.5f, 2, true },
                           { 0.998f, 11, false }, { 0.999f, 11, false }, { kNaN, 2, false } };
    for (const auto& c : cases)
    {
        in.crossK = c.k;
        const auto plan = planLayer (in);
        EXPECT_EQ (plan.first, c.first) << c.k;
        EXPECT_EQ (plan.crossing, c.crossing) << c.k;
        if (c.crossing)
        {
            EXPECT_EQ (plan.second, 11);
            EXPECT_FLOAT_EQ (plan.k, c.k);
        }
    }

    in.crossK = 0.5f;
    in.crossB = 2; // the same generator twice: no crossing
    EXPECT_FALSE (planLayer (in).crossing);
    in.crossB = 24; // also when it only comes round to the same one
    EXPECT_FALSE (planLayer (in).crossing);
    EXPECT_EQ (planLayer (in).first, 2);
    {
        LayerInput twice;
        twice.generator = 5.0f;
        twice.envCross = { 11, 11 }; // GLIMMORA_CROSS=SUN,SUN
        twice.clock = 5.0f;
        EXPECT_FALSE (planLayer (twice).crossing);
        EXPECT_EQ (planLayer (twice).first, 5);
    }

    in.crossB = 11;
    in.cycle = 1.0f; // CYCLE asks for no VAIVÉN crossing ...
    EXPECT_FALSE (asksCrossing (in));
    EXPECT_FALSE (planLayer (in).crossing);
    in.envCross = { 11, 12 }; // ... but the environment's still crosses
    in.clock = 5.0f;
    const auto plan = planLayer (in);
    EXPECT_TRUE (plan.crossing);
    EXPECT_EQ (plan.first, 11);
    EXPECT_EQ (plan.second, 12);
    EXPECT_NEAR (plan.k, envCrossMix (5.0f), 1.0e-6f);

    in.clock = 0.0f; // the environment's crossing starts with its first generator alone
    EXPECT_FALSE (planLayer (in).crossing);
    EXPECT_EQ (planLayer (in).first, 11);
    EXPECT_NEAR (envCrossMix (3.14159265f / 0.314f), 1.0f, 1.0e-5f);
    EXPECT_NEAR (envCrossMix (2.0f * 3.14159265f / 0.314f), 0.0f, 1.0e-5f);
}

TEST (GeneratorLayer, SlotsKeepThreeGeneratorsAndTheFourthTakesTheOldest)
{
    SlotChooser slots;
    bool taken = false;
    EXPECT_EQ (slots.slotFor (3, &taken), 0);
    EXPECT_TRUE (taken);
    EXPECT_EQ (slots.slotFor (15, &taken), 1);
    EXPECT_EQ (slots.slotFor (7, &taken), 2);
    EXPECT_EQ (slots.slotFor (3, &taken), 0); // back to the first: found, stamped anew
    EXPECT_FALSE (taken);
    EXPECT_EQ (slots.slotFor (20, &taken), 1); // the fourth takes the one used longest ago
    EXPECT_TRUE (taken);
    EXPECT_EQ (slots.slotFor (7, &taken), 2);  // and the one between still has its slot
    EXPECT_FALSE (taken);
    EXPECT_EQ (slots.generators[0], 3);
    EXPECT_EQ (slots.generators[1], 20);

    // In a crossing a's slot is stamped first, so b never takes it.
    SlotChooser fresh;
    const int a = fresh.slotFor (1);
    const int b = fresh.slotFor (2);
    EXPECT_NE (a, b);
}

TEST (LineFields, NoiseStaysInRangeAndIsSmooth)
{
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 4000; ++i)
    {
        const float x = (float) i * 0.137f - 200.0f, y = (float) i * 0.071f, z = (float) (i % 13) * 0.37f;
        const float v = vfbm (x, y, z);
        lowest = std::min (lowest, v);
        highest = std::max (highest, v);
        EXPECT_NEAR (vfbm (x + 1.0e-4f, y, z), v, 0.01f);
    }
    EXPECT_GE (lowest, 0.0f);
    EXPECT_LE (highest, 1.0f);
    EXPECT_GT (highest - lowest, 0.4f) << "the noise barely moves";
    EXPECT_FLOAT_EQ (vfbm (kNaN, 1.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ (vfbm (3.0f, 4.0f, 5.0f), vfbm (3.0f, 4.0f, 5.0f));
}

// Segments (ten floats) whose colour is of a kind: grey, red ghost or cyan ghost.
struct Segments
{
    int grey = 0, red = 0, cyan = 0;
};

Segments countOf (const std::vector<float>& v)
{
    Segments s;
    for (size_t i = 0; i + 10 <= v.size(); i += 10)
    {
        const float r = v[i + 2], g = v[i + 3], b = v[i + 4];
        if (g == 0.0f && b == 0.0f)
            ++s.red;
        else if (r == 0.0f)
            ++s.cyan;
        else
            ++s.grey;
    }
    return s;
}

TEST (LineFields, StrandsFibresAndTheirShove)
{
    std::vector<float> out;
    FieldInput in;
    in.density = 0.0f;
    in.detail = 0.0f; // 14 steps a fibre
    strandsLines (out, in);
    // Every ear silent: each strand int(10 x 0.25) + 6 = 8 fibres.
    EXPECT_EQ (countOf (out).grey, 16 * 8 * 14);
    EXPECT_EQ (countOf (out).red, 0);

    in.drive.snare = 0.02f; // shove 1.4: nothing moves
    std::vector<float> still;
    strandsLines (still, in);
    EXPECT_EQ (still, out);

    in.drive.snare = 0.1f; // shove 7: the torn band jumps right with two ghosts
    std::vector<float> torn;
    strandsLines (torn, in);
    const auto counts = countOf (torn);
    ASSERT_GT (counts.red, 0) << "no fibre crosses the torn band";
    EXPECT_EQ (counts.red, counts.cyan);
    EXPECT_EQ (counts.grey, 16 * 8 * 14);
    // Each shoved segment: grey at +7 px, red at +10 px, cyan at +4 px of the unshoved one.
    size_t o = 0, t = 0;
    int checked = 0;
    while (o < out.size())
    {
        const bool shoved = t + 20 < torn.size() && torn[t + 13] == 0.0f && torn[t + 14] == 0.0f;
        if (shoved)
        {
            const float px = 2.0f / 1280.0f;
            EXPECT_NEAR (torn[t] - out[o], 7.0f * px, 1.0e-4f);
            EXPECT_NEAR (torn[t + 10] - out[o], 10.0f * px, 1.0e-4f);
            EXPECT_NEAR (torn[t + 20] - out[o], 4.0f * px, 1.0e-4f);
            ++checked;
            t += 30;
        }
        else
        {
            EXPECT_FLOAT_EQ (torn[t], out[o]);
            t += 10;
        }
        o += 10;
    }
    EXPECT_EQ (checked, counts.red);

    // The slot seed counts as a whole number.
    in.seed = 2.5f;
    strandsLines (out, in);
    in.seed = 2.9f;
    strandsLines (still, in);
    EXPECT_EQ (out, still);
    in.seed = 3.0f;
    strandsLines (still, in);
    EXPECT_NE (out, still);
}

TEST (LineFields, LedgesRowsArchesAndHorizon)
{
    std::vector<float> out;
    FieldInput in;
    in.detail = 0.0f; // 22 columns, 22 segments a row
    const auto segments = [&] { return (int) out.size() / 10; };
    ledgesLines (out, in);
    EXPECT_EQ (segments(), 2 * 10 * 22 + 1) << "10 rows a wall and the horizon";
    // The horizon: the whole width at y = 288 + 1.9 x 396 / 2.95 x 0.42.
    const float* h = out.data() + out.size() - 10;
    EXPECT_FLOAT_EQ (h[0], -1.0f);
    EXPECT_FLOAT_EQ (h[5], 1.0f);
    EXPECT_NEAR ((1.0f - h[1]) * 360.0f, 395.12f, 0.05f);

    in.density = 1.0f;
    ledgesLines (out, in);
    EXPECT_EQ (segments(), 2 * 36 * 22 + 1);

    in.drive.hit = 0.02f; // no arches at 0.02 or below
    ledgesLines (out, in);
    EXPECT_EQ (segments(), 2 * 36 * 22 + 1);
    in.drive.hit = 0.5f;
    ledgesLines (out, in);
    EXPECT_EQ (segments(), 2 * 36 * 22 + 6 * 5 * 34 + 1);

    std::vector<float> other;
    in.seed = 2.5f;
    ledgesLines (out, in);
    in.seed = 2.9f;
    ledgesLines (other, in);
    EXPECT_EQ (out, other);
}

TEST (LineFields, BadKnobsAndDriveStayFiniteAndBounded)
{
    const float bad[] = { kNaN, std::numeric_limits<float>::infinity(), -5.0f, 1.0e9f };
    std::vector<float> out;
    for (float v : bad)
    {
        FieldInput in;
        in.density = in.motion = in.detail = in.lifeEnvelope = in.clock = in.seed = v;
        in.drive = { v, v, v, v, v };
        for (auto& e : in.earLevel)
            e = v;
        for (auto* field : { &strandsLines, &ledgesLines })
        {
            field (out, in);
            EXPECT_LE (out.size(), kMostFieldFloats) << v;
            for (float f : out)
                ASSERT_TRUE (std::isfinite (f)) << v;
        }
    }
}

TEST (LineFields, AFrameAllocatesNothingOnceTheVerticesAndCellsHaveRoom)
{
    if (! oska::test::CountAllocations::available())
        GTEST_SKIP() << "allocation counter not available";
    std::vector<float> out;
    out.reserve (kMostFieldFloats);
    FieldInput in;
    in.density = in.detail = in.motion = 1.0f;
    in.drive = { 1.0f, 1.0f, 0.5f, 1.0f, 1.0f };
    for (auto& e : in.earLevel)
        e = 1.0f;
    // The glow's cells of the busiest frames too, and the layer's choices.
    GlowCells cells;
    LayerInput layer;
    layer.poolSize = 0;
    SlotChooser slots;
    oska::test::CountAllocations count;
    for (int frame = 0; frame < 30; ++frame)
    {
        in.clock = (float) frame / 60.0f;
        in.tearSeed = frame * 7919;
        strandsLines (out, in);
        cells.cover (out);
        ledgesLines (out, in);
        cells.cover (out);
        layer.generator = (float) (frame % 13);
        layer.clock = in.clock;
        slots.slotFor (planLayer (layer).first);
    }
    EXPECT_EQ (count.count(), 0);
    EXPECT_FALSE (cells.triangles().empty());
}
}
