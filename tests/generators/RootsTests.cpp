/*
 * Grows root trees from fixed seeds and checks the result against the rules of their growth, from
 * the soil points and starting roots to the final withdrawal. A tree is reset with a seed and
 * knobs and then stepped with a clock whose age drives it, and the tests read its public nodes,
 * soil, weights and pulses directly. Nodes refer to their parents by index into one list, with -1
 * for a root. The tests that look at the drawing step first and then draw, since the drawing
 * depends on the last age stepped.
 */
#include "generators/GrowModelsRig.h"

#include "glimmora/generators/Roots.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace oska::test::growmodels;
using oska::glimmora::grow::Roots;
namespace grow = oska::glimmora::grow;

namespace
{
constexpr float kPi = 3.14159265358979f;

// A whole life at 60 frames a second over 20 seconds with a hit every half second.
void growALife (Roots& roots, const grow::Knobs& k, float untilAge = 1.0f)
{
    const int frames = (int) (1200.0f * untilAge);
    for (int f = 0; f <= frames; ++f)
    {
        auto clock = clockAt ((float) f / 1200.0f, f == 0 ? 0.0f : 1.0f / 60.0f);
        clock.hitOnset = f % 30 == 0;
        clock.drive.hit = clock.hitOnset ? 1.0f : 0.0f;
        roots.step (k, clock, clock.dt);
    }
}

// Only for a grown node: a root's parent of -1 would become a huge index here.
float lengthOf (const Roots& roots, const Roots::Node& n)
{
    const auto& p = roots.nodes[(size_t) n.parent];
    return std::hypot (n.x - p.x, n.y - p.y);
}
} // namespace

TEST (Roots, SoilAndRootsComeFromTheSeed)
{
    // Seeds are tallied by where their roots start, to prove at the end that all three placements
    // were met. A seed counts twice, once for each density.
    int centred = 0, bottom = 0, inside = 0;
    for (std::uint32_t seed = 1; seed <= 120; ++seed)
    {
        SCOPED_TRACE (seed);
        for (float density : { 0.0f, 1.0f })
        {
            Roots roots;
            roots.reset (seed, knobs (density));
            const size_t wanted = density > 0.5f ? 2000 : 500;
            // Slightly fewer points than wanted are accepted, but more than nine tenths: above
            // 1800 of 2000, or above 450 of 500.
            ASSERT_LE (roots.soilX.size(), wanted);
            EXPECT_GT (roots.soilX.size(), wanted * 9 / 10);
            ASSERT_EQ (roots.soilFree.size(), roots.soilX.size());
            for (size_t p = 0; p < roots.soilX.size(); ++p)
            {
                ASSERT_GE (roots.soilX[p], 30.0f);
                ASSERT_LE (roots.soilX[p], 1250.0f);
                ASSERT_GE (roots.soilY[p], 24.0f);
                ASSERT_LE (roots.soilY[p], 696.0f);
            }

            // A low first draw gives one root at the centre; else one to three (four only on a
            // second draw of exactly 1), along the bottom edge or inside the picture.
            const float draw = grow::hash01 (seed, 0, grow::kHashK1, 2809764523u);
            if (draw < 0.5f)
            {
                ASSERT_EQ (roots.nodes.size(), 1u);
                EXPECT_EQ (roots.nodes[0].x, 640.0f);
                EXPECT_EQ (roots.nodes[0].y, 360.0f);
                centred += 1;
            }
            else
            {
                ASSERT_GE (roots.nodes.size(), 1u);
                ASSERT_LE (roots.nodes.size(), 4u);
                for (const auto& root : roots.nodes)
                {
                    EXPECT_EQ (root.parent, -1);
                    if (draw < 0.75f)
                    {
                        EXPECT_EQ (root.y, 694.0f);
                        EXPECT_GE (root.x, 0.3f * 1280.0f);
                        EXPECT_LE (root.x, 0.7f * 1280.0f);
                    }
                    else
                    {
                        EXPECT_GE (root.y, 0.15f * 720.0f);
                        EXPECT_LE (root.y, 0.85f * 720.0f);
                    }
                }
                (draw < 0.75f ? bottom : inside) += 1;
            }
            // Before any growth each root is its own only tip, so every weight is 1.
            EXPECT_EQ (roots.weight, std::vector<int> (roots.nodes.size(), 1));
        }
    }
    EXPECT_GT (centred, 0);
    EXPECT_GT (bottom, 0);
    EXPECT_GT (inside, 0);
}

TEST (Roots, GrowthKeepsItsRules)
{
    // The two details lie on either side of the 0.62 threshold, so both the coarse and the fine
    // settings are grown.
    for (float detail : { 0.3f, 0.9f })
        for (std::uint32_t seed : { 3u, 1000u, 77777u })
        {
            SCOPED_TRACE (testing::Message() << "detail " << detail << " seed " << seed);
            Roots roots;
            const auto k = knobs (1.0f, 0.5f, detail);
            roots.reset (seed, k);
            growALife (roots, k);
            const auto& set = Roots::settingsOf (roots.fine);
            ASSERT_EQ (roots.fine, detail > 0.62f);
            ASSERT_GT (roots.nodes.size(), 500u);
            EXPECT_LE (roots.steps, 150);
            // Growth ends in one of two ways: the tree reports that it is done, or the 150 steps
            // are used up.
            EXPECT_TRUE (roots.done || roots.steps == 150);

            const size_t n = roots.nodes.size();
            // Children are counted in this first pass over the nodes, because the weight check
            // below needs the finished counts to tell which nodes are tips.
            std::vector<int> kids (n, 0);
            int tips = 0, rootWeights = 0;
            for (size_t i = 0; i < n; ++i)
            {
                const auto& node = roots.nodes[i];
                if (node.parent < 0)
                {
                    EXPECT_EQ (node.depth, 0);
                    continue;
                }
                ASSERT_LT ((size_t) node.parent, i); // a parent comes before its children
                EXPECT_EQ (node.depth, roots.nodes[(size_t) node.parent].depth + 1);
                kids[(size_t) node.parent] += 1;
                // The clock ran on to age 1, yet no node may carry a later birth than 0.8.
                EXPECT_LE (node.born, 0.8f + 1e-6f);

                // Every ordinary step is one step long, inside the picture, apart from the
                // nodes before it, and in fine growth along one of eight directions.
                ASSERT_NEAR (lengthOf (roots, node), set.step, 0.01f);
                EXPECT_GE (node.x, 2.0f);
                EXPECT_LE (node.x, 1278.0f);
                EXPECT_GE (node.y, 2.0f);
                EXPECT_LE (node.y, 718.0f);
                // Compares with all earlier nodes, those of other trees and the node's own parent
                // included, so the spacing can't be larger than a step.
                for (size_t j = 0; j < i; ++j)
                    ASSERT_GE (std::hypot (node.x - roots.nodes[j].x, node.y - roots.nodes[j].y), set.spacing - 1e-3f) << i << " near " << j;
                if (roots.fine)
                {
                    const auto& p = roots.nodes[(size_t) node.parent];
                    // The angle in eighths of a turn: a step to the right gives 0, one straight up
                    // the picture gives -2 and a diagonal one down to the right gives 1, so a fine
                    // step must land on a whole number.
                    const float turns = std::atan2 (node.y - p.y, node.x - p.x) / (kPi / 4.0f);
                    EXPECT_NEAR (turns, std::round (turns), 1e-3f);
                }
            }

            // Weights count the tips beyond each node.
            ASSERT_EQ (roots.weight.size(), n);
            for (size_t i = n; i-- > 0;)
            {
                if (kids[i] == 0)
                {
                    EXPECT_EQ (roots.weight[i], 1);
                    tips += 1;
                }
                if (roots.nodes[i].parent < 0)
                    rootWeights += roots.weight[i];
            }
            // Each tip belongs to one root. A root with two childless children weighs 2 against
            // two tips, and a root that never grew counts 1 on both sides.
            EXPECT_EQ (rootWeights, tips);
            // Starts at 1 because maxDepth is expected to be at least 1, even for a tree of roots
            // alone, whose depth is 0.
            int deepest = 1;
            for (const auto& node : roots.nodes)
                deepest = std::max (deepest, node.depth);
            EXPECT_EQ (roots.maxDepth, deepest);

            // A point is taken exactly when a grown node came within the kill distance.
            for (size_t p = 0; p < roots.soilX.size(); ++p)
            {
                // Roots themselves take no soil, so nodes without a parent are left out. With no
                // grown node in reach the distance stays large and the point has to be free.
                float nearest = 1e9f;
                for (const auto& node : roots.nodes)
                    if (node.parent >= 0)
                        nearest = std::min (nearest, std::hypot (roots.soilX[p] - node.x, roots.soilY[p] - node.y));
                if (roots.soilFree[p] != 0)
                    ASSERT_GE (nearest, set.kill - 1e-3f) << "point " << p;
                else
                    ASSERT_LT (nearest, set.kill + 1e-3f) << "point " << p;
            }
        }
}

TEST (Roots, ATinyTreeJumpsTowardsFarSoil)
{
    // This seed's root finds no soil within reach: it jumps three steps towards the nearest.
    Roots roots;
    // Detail 1 selects the fine settings, which is why the reach below is read with true; density
    // 0 makes the soil sparse enough for such a gap.
    const auto k = knobs (0.0f, 0.5f, 1.0f);
    roots.reset (2763, k);
    ASSERT_EQ (roots.nodes.size(), 1u);
    // Valid only until the tree grows, as adding nodes may move the list; the checks after growth
    // index it afresh.
    const auto& root = roots.nodes[0];
    float far = 1e9f;
    for (size_t p = 0; p < roots.soilX.size(); ++p)
        far = std::min (far, std::hypot (roots.soilX[p] - root.x, roots.soilY[p] - root.y));
    ASSERT_GE (far, Roots::settingsOf (true).reach);

    growALife (roots, k, 0.3f);
    ASSERT_GT (roots.nodes.size(), 2u);
    EXPECT_EQ (roots.nodes[1].parent, 0);
    // Three fine steps of 7 pixels make the jump of 21.
    EXPECT_NEAR (lengthOf (roots, roots.nodes[1]), 21.0f, 1e-3f);
    EXPECT_NEAR (lengthOf (roots, roots.nodes[2]), 7.0f, 1e-3f) << "ordinary growth follows";
}

TEST (Roots, StepsFollowTheAgeWithinEachFramesBudget)
{
    struct Case
    {
        float age;
        bool hit;
        int steps;
    };
    // One frame after a reset, by age and hit: the share of 150 steps the age has reached,
    // at most 4 a frame, 7 on a hit.
    const Case cases[] = {
        { 0.0f, true, 0 },
        { 0.006f, false, 1 },
        { 0.02f, false, 3 },
        { 0.5f, false, 4 },
        { 0.5f, true, 7 },
        { 1.0f, false, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "age " << c.age << (c.hit ? " hit" : ""));
        Roots roots;
        roots.reset (1000, knobs (1.0f));
        // A newborn frame without time comes first, as in a real life. The expected counts are
        // totals over both calls, so this one must add nothing.
        roots.step (knobs (1.0f), clockAt (0.0f, 0.0f), 0.0f);
        auto clock = clockAt (c.age);
        clock.hitOnset = c.hit;
        roots.step (knobs (1.0f), clock, clock.dt);
        EXPECT_EQ (roots.steps, c.steps);
    }
}

TEST (Roots, PulsesKeepTheNewestEight)
{
    Roots roots;
    roots.reset (5, knobs (0.5f));
    // Six frames with a hit and a snare make twelve pulses, four more than are kept.
    for (int f = 0; f < 6; ++f)
    {
        auto clock = clockAt (0.3f, 0.001f);
        clock.hitOnset = clock.snareOnset = true;
        clock.drive.hit = 0.5f;
        roots.step (knobs (0.5f, 0.0f), clock, clock.dt);
        EXPECT_LE (roots.pulses.size(), 8u);
    }
    ASSERT_EQ (roots.pulses.size(), 8u);
    // The last four frames, each a hit's pulse and then the snare's.
    for (size_t i = 0; i < 8; ++i)
    {
        // Births are in seconds of the tree's own time, which has reached 0.003 at the third
        // frame. The integer division pairs the pulses: 0 and 1 at 0.003, up to 6 and 7 at 0.006.
        EXPECT_NEAR (roots.pulses[i].born, 0.001f * (float) (3 + i / 2), 1e-6f);
        EXPECT_FLOAT_EQ (roots.pulses[i].strength, i % 2 == 0 ? 0.8f : 0.35f);
    }

    // A pulse whose front has run 20 generations past the deepest goes: at 50 generations a
    // second, 4 s carry every front past a tree of at most 57 steps.
    auto quiet = clockAt (0.3f, 0.1f);
    // 200 generations pass in these frames against the 77 that the deepest front needs. The clock
    // has no onsets, so no new pulse takes the place of an old one.
    for (int f = 0; f < 40; ++f)
        roots.step (knobs (0.5f, 0.0f), quiet, quiet.dt);
    EXPECT_TRUE (roots.pulses.empty());
}

TEST (Roots, TheTreeWithdrawsToItsRootsAtTheEnd)
{
    Roots roots;
    const auto k = knobs (1.0f, 0.5f, 0.3f);
    roots.reset (4242, k);
    growALife (roots, k, 0.85f);
    auto drawnAt = [&] (float age) {
        // Moves the age without passing time, so the drawings differ by age and not by elapsed
        // seconds.
        roots.step (k, clockAt (age, 0.0f), 0.0f);
        Output out;
        roots.draw (out.lines, k);
        return out.segments();
    };
    // The order matters, as all three calls step the same tree; they run from left to right.
    const size_t grown = drawnAt (0.85f), going = drawnAt (0.95f), gone = drawnAt (1.0f);
    EXPECT_GT (grown, 1000u);
    EXPECT_LT (going, grown);
    EXPECT_GT (going, 0u);

    size_t rootCount = 0;
    // The nodes are still in the list at age 1. Withdrawing changes what is drawn, not the tree,
    // so the roots can be counted afterwards.
    for (const auto& node : roots.nodes)
        rootCount += node.parent < 0 ? 1 : 0;
    EXPECT_EQ (gone, 16 * rootCount); // only the roots' circles are left
}

TEST (Roots, SameSeedSameDrawing)
{
    // Each run uses a fresh tree, and the vertices are compared exactly, without tolerance. The
    // drawn frame is number 600, itself a hit frame, so the hit's part in the drawing has to
    // repeat as well.
    auto run = [] (std::uint32_t seed) {
        Roots roots;
        const auto k = knobs (0.7f, 0.6f, 0.8f);
        roots.reset (seed, k);
        growALife (roots, k, 0.5f);
        Output out;
        roots.draw (out.lines, k);
        return out.vertices;
    };
    EXPECT_EQ (run (9), run (9));
    EXPECT_NE (run (9), run (10));
}
