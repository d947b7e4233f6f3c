/*
 * Checks the 4D line shapes of Geometry from the bottom up: the edge list of each shape, the 360
 * segments sampled along those edges, the place of each copy, the chain of shapes a seed picks,
 * and last the drawn output. Tests that step or draw call reset first, because the chain of shapes
 * and samples is built from the seed there. The drawing tests then step with a clock and draw with
 * that same clock, and judge the result by counting segments or comparing vertices.
 */
#include "generators/GrowModelsRig.h"

#include "glimmora/generators/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace oska::test::growmodels;
using oska::glimmora::grow::Geometry;
namespace grow = oska::glimmora::grow;

namespace
{
// Measures in all four coordinates, so two points that differ only in w still count as apart.
float length4 (const Geometry::V4& a, const Geometry::V4& b)
{
    return std::sqrt ((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z) + (a.w - b.w) * (a.w - b.w));
}

// A drawing at an age of a life of 32 s, stepped once without time.
Output drawnAt (Geometry& g, float age, float density)
{
    // The step has dt 0, so the drawing depends on the age asked for and not on time run up before
    // it.
    auto clock = clockAt (age, 0.0f);
    clock.lifeSeconds = 32.0f;
    g.step (knobs (density), clock, 0.0f);
    Output out;
    g.draw (out.lines, knobs (density), clock);
    return out;
}
} // namespace

TEST (Geometry, EachShapeHasItsEdgesInOrderOfDirection)
{
    // Indexed by shape number, 0 to 15. The loop also asks for -1, 16 and 17, which must give a
    // single edge instead of reading past the shapes.
    const size_t counts[16] = { 1, 2, 3, 8, 6, 72, 240, 6, 12, 12, 30, 312, 300, 299, 32, 24 };
    for (int shape = -1; shape <= 17; ++shape)
    {
        SCOPED_TRACE (shape);
        const auto edges = grow::edgesOf (shape);
        ASSERT_EQ (edges.size(), shape >= 0 && shape < 16 ? counts[shape] : 1u);
        float before = -10.0f;
        for (const auto& e : edges)
        {
            // The sum of both ends points from the origin towards the middle of the edge. An edge
            // centred on the origin sums to zero, and the small nudge in x then gives it direction
            // 0. The start value of -10 lies below -pi, so the first edge passes whatever its
            // direction.
            const float direction = std::atan2 (e.a.y + e.b.y, e.a.x + e.b.x + 0.0001f);
            ASSERT_GE (direction, before);
            before = direction;
        }
    }
}

TEST (Geometry, EverySampleIsThreeHundredSixtySegmentsAlongTheEdges)
{
    // Shared corners are computed as floats, so points are matched within a tolerance instead of
    // exactly.
    auto same = [] (const Geometry::V4& a, const Geometry::V4& b) { return length4 (a, b) < 1e-4f; };
    for (int shape = 0; shape < 16; ++shape)
    {
        SCOPED_TRACE (shape);
        const auto points = Geometry::sample (shape);
        ASSERT_EQ (points.size(), 720u);

        // The segments walk the edges in order, each edge they reach cut into equal pieces
        // from its one end to the other (a short edge among many may get none).
        const auto edges = grow::edgesOf (shape);
        size_t e = 0, pieces = 0;
        float covered = 0.0f, total = 0.0f;
        for (const auto& edge : edges)
            total += length4 (edge.a, edge.b);
        for (size_t k = 0; k < 360; ++k)
        {
            const auto& p0 = points[2 * k];
            const auto& p1 = points[2 * k + 1];
            // A segment continues the current edge only if it starts where the last one ended and
            // that point is not yet the edge's far end. For an edge cut in three, segments two and
            // three come through here, and the one after them takes the other branch.
            if (pieces > 0 && same (p0, points[2 * k - 1]) && ! same (points[2 * k - 1], edges[e].b))
            {
                pieces += 1;
            }
            else
            {
                if (pieces > 0)
                {
                    ASSERT_TRUE (same (points[2 * k - 1], edges[e].b)) << "edge " << e << " left unfinished";
                    e += 1;
                }
                // The search only moves forward, which is what proves the order: a segment on an
                // earlier edge would run e off the end. Edges passed over here are those that got
                // no segment.
                while (e < edges.size() && ! same (p0, edges[e].a))
                    e += 1;
                ASSERT_LT (e, edges.size()) << "segment " << k << " starts on no later edge";
                pieces = 1;
            }
            const float piece = length4 (p0, p1);
            ASSERT_GT (piece, 0.0f);
            covered += piece;
        }
        // The loop checks that an edge is finished only when the next one starts, so the last edge
        // reached needs its own check.
        EXPECT_TRUE (same (points[719], edges[e].b));
        // Edges without a segment may cost up to 5 percent of the length. The upper bound shows
        // that no stretch is walked twice, with a little room for rounding.
        EXPECT_GT (covered, 0.95f * total);
        EXPECT_LE (covered, total * 1.0001f);
    }

    // Shape 0 is a single edge of length 2, so each of its 360 equal pieces is 2 / 360 = 1 / 180
    // long.
    const auto line = Geometry::sample (0);
    for (size_t k = 0; k < 360; ++k)
        ASSERT_NEAR (length4 (line[2 * k], line[2 * k + 1]), 1.0f / 180.0f, 1e-5f);
}

TEST (Geometry, PlacesOfTheCopies)
{
    // Spots: the centre first, then outward; more copies than spots keep the last.
    const auto centre = grow::placeOf (2, 0, 14, 0.2f);
    EXPECT_EQ (centre.dx, 0.0f);
    EXPECT_EQ (centre.dy, 0.0f);
    float out = 0.0f;
    for (int i = 1; i < 169; ++i)
    {
        const auto p = grow::placeOf (2, i, 14, 0.2f);
        const float r = std::hypot (p.dx, p.dy);
        // Spots at the same distance can differ by rounding, hence the small slack. Each one must
        // still be off the centre, which belongs to copy 0 alone.
        ASSERT_GE (r, out - 1e-5f);
        ASSERT_GT (r, 0.0f);
        out = r;
    }
    const auto beyond = grow::placeOf (2, 500, 14, 0.0f), lastSpot = grow::placeOf (2, 168, 14, 0.0f);
    EXPECT_EQ (beyond.dx, lastSpot.dx);
    EXPECT_EQ (beyond.dy, lastSpot.dy);

    // Ring: copy 0 at the centre at half size; the others evenly round it, also for few copies.
    for (int count : { 1, 2, 5 })
    {
        // A count of 1 has only the centre copy, and the loop below does not run. With 5 copies,
        // four share the circle at steps of 2 pi / 4, starting at the angle passed in, here 0.1.
        const auto first = grow::placeOf (1, 0, count, 0.1f);
        EXPECT_EQ (first.scale, 0.5f);
        EXPECT_EQ (first.dx, 0.0f);
        for (int i = 1; i < count; ++i)
        {
            const auto p = grow::placeOf (1, i, count, 0.1f);
            EXPECT_NEAR (std::hypot (p.dx, p.dy), 0.78f, 1e-5f);
            EXPECT_NEAR (p.angle - 0.1f, (float) (i - 1) * 2.0f * 3.14159265f / (float) std::max (count - 1, 1), 1e-5f);
        }
    }

    // Nest shrinks to no less than 0.08; stack goes back in depth and dims.
    EXPECT_FLOAT_EQ (grow::placeOf (0, 30, 14, 0.0f).scale, 0.08f);
    const auto deep = grow::placeOf (3, 4, 14, 0.1f);
    EXPECT_FLOAT_EQ (deep.dz, -2.2f);
    EXPECT_FLOAT_EQ (deep.alpha, std::pow (0.86f, 4.0f));
}

TEST (Geometry, DetailSetsTheLengthOfTheShapeChain)
{
    struct Case
    {
        float detail;
        size_t entries;
    };
    // The values sit on both sides of each threshold: below 0.25 the chain has 6 entries, from
    // 0.25 it has 7 and from 0.75 it has 8.
    const Case cases[] = { { 0.0f, 6 }, { 0.24f, 6 }, { 0.25f, 7 }, { 0.74f, 7 }, { 0.75f, 8 }, { 1.0f, 8 } };
    // One pool for each pick between the two lines at the ends, so the longest chain of 8 uses all
    // six and a chain of 6 only the first four.
    const auto& poolOf = [] (size_t pick) -> std::vector<int> {
        const std::vector<int> pools[6] = { { 1, 2, 3 }, { 4, 5, 6, 3, 2 }, { 7, 8, 9 }, { 10, 11, 12, 13 }, { 14, 15, 12, 10 }, { 14, 6, 11, 15, 13 } };
        return pools[pick];
    };
    for (const auto& c : cases)
        for (std::uint32_t seed = 1; seed <= 200; ++seed)
        {
            SCOPED_TRACE (testing::Message() << "detail " << c.detail << " seed " << seed);
            Geometry g;
            g.reset (seed * 747796405u, knobs (0.5f, 0.5f, c.detail));
            ASSERT_EQ (g.shapes.size(), c.entries);
            ASSERT_EQ (g.shapes.front(), 0);
            ASSERT_EQ (g.shapes.back(), 0);
            for (size_t j = 1; j + 1 < g.shapes.size(); ++j)
            {
                // Held in a local so that begin and end belong to the same vector; poolOf returns
                // a new one at each call.
                const auto pool = poolOf (j - 1);
                ASSERT_NE (std::find (pool.begin(), pool.end(), g.shapes[j]), pool.end());
                ASSERT_NE (g.shapes[j], g.shapes[j - 1]) << "a pick never repeats the shape before it";
            }
            ASSERT_EQ (g.textures.size(), c.entries);
            EXPECT_EQ (g.textures.front().kind, 0);
            EXPECT_EQ (g.textures.back().kind, 0);
            ASSERT_EQ (g.samples.size(), c.entries);
            for (const auto* s : g.samples)
                ASSERT_EQ (s->size(), 720u);
        }
}

TEST (Geometry, CopiesMultiplyWithDensityInTheMiddleOfTheLife)
{
    struct Case
    {
        float age, density;
        size_t copies;
    };
    const Case cases[] = {
        { 0.0f, 1.0f, 1 }, { 0.05f, 1.0f, 1 }, { 0.8f, 0.0f, 3 }, { 0.8f, 1.0f, 14 }, { 0.4f, 1.0f, 8 }, { 0.98f, 1.0f, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "age " << c.age << " density " << c.density);
        Geometry g;
        g.reset (99, knobs (c.density));
        const auto out = drawnAt (g, c.age, c.density);
        if (c.age == 0.0f)
        {
            // Born: only the line's scattered dashes, no chords, no markers yet.
            EXPECT_EQ (out.segments(), 360u);
            continue;
        }
        // 360 segments a copy, then at most 360 chords and two markers of up to 54 segments.
        EXPECT_EQ (out.segments() / 360 - (c.age > 0.1f ? 1 : 0), c.copies);
    }
}

TEST (Geometry, PulseRingsStartAfterFourUnitsAndRestartOnHits)
{
    Geometry g;
    g.reset (3, knobs (0.5f));
    auto clock = clockAt (0.1f, 0.1f); // 3.2 s into a life of 32 s: before the rings
    clock.lifeSeconds = 32.0f;
    clock.hitOnset = true;
    g.step (knobs (0.5f), clock, 0.1f);
    EXPECT_EQ (g.pulse, -1.0f);

    clock.age = 0.2f; // 6.4 s
    clock.hitOnset = false;
    g.step (knobs (0.5f), clock, 0.1f);
    // The ring starts at 0 and moves on within the same step, by half of dt, so its first value is
    // 0.05. Ten more steps add 0.5.
    EXPECT_FLOAT_EQ (g.pulse, 0.05f);
    for (int f = 0; f < 10; ++f)
        g.step (knobs (0.5f), clock, 0.1f);
    EXPECT_NEAR (g.pulse, 0.55f, 1e-5f);
    clock.hitOnset = true;
    g.step (knobs (0.5f), clock, 0.1f);
    EXPECT_FLOAT_EQ (g.pulse, 0.05f);
    clock.hitOnset = false;
    for (int f = 0; f < 20; ++f)
        g.step (knobs (0.5f), clock, 0.1f);
    // Twenty steps of 0.1 s are one full pass at 0.5 a second, so the pulse is back where it was.
    EXPECT_NEAR (g.pulse, 0.05f, 1e-4f) << "every 2 s again";

    // A ring still running when the next life begins goes idle once it passes 1.
    g.reset (4, knobs (0.5f));
    clock.age = 0.0f;
    // The age stays at 0, before the time when rings may start, so after passing 1 nothing starts
    // the pulse again.
    for (int f = 0; f < 20; ++f)
        g.step (knobs (0.5f), clock, 0.1f);
    EXPECT_EQ (g.pulse, -1.0f);
}

TEST (Geometry, SameSeedSameDrawing)
{
    auto run = [] (std::uint32_t seed) {
        Geometry g;
        g.reset (seed, knobs (0.8f, 0.5f, 0.6f));
        Output out;
        for (int f = 0; f < 40; ++f)
        {
            auto clock = clockAt (0.02f * (float) f, f == 0 ? 0.0f : 1.0f / 30.0f);
            clock.lifeSeconds = 16.0f;
            clock.hitOnset = f % 6 == 0;
            clock.snareOnset = f % 10 == 3;
            clock.drive.hit = 0.7f;
            clock.drive.hats = 0.4f;
            g.step (knobs (0.8f, 0.5f, 0.6f), clock, clock.dt);
            // Only the last frame is compared, but it depends on the state that all 40 frames and
            // their onsets built up.
            out.clear();
            g.draw (out.lines, knobs (0.8f, 0.5f, 0.6f), clock);
        }
        return out.vertices;
    };
    EXPECT_EQ (run (8), run (8));
    EXPECT_NE (run (8), run (9));
}
