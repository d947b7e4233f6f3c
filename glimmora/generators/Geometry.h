#pragma once

#include "glimmora/generators/GrowCommon.h"

#include <cstdint>
#include <vector>

namespace oska::glimmora::grow
{
// TRAZO: a wireframe figure that begins and ends each life as a line and passes through a
// seeded chain of shapes in between (flat figures, solids, a globe, a knot, a helix, shapes of
// four dimensions), turned in four dimensions and projected, drawn in copies, joined by
// chords, marked by two nodes with pulse rings, crossed by a sweep of light.
class Geometry
{
public:
    struct V4
    {
        float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    };

    // How the copies of one shape are arranged: 0 nest, 1 ring, 2 spots, 3 stack.
    struct Texture
    {
        int kind = 0;
        float spin = 0.0f; // turn between copies, -0.3..0.3
    };

    static constexpr int kSegments = 360;
    static constexpr int kShapes = 16;

    // A new life: the shape chain (its length from detail), arrangements and samples.
    void reset (std::uint32_t newSeed, const Knobs& knobs);

    // One frame: turns, flashes and the pulse ring's phase.
    void step (const Knobs& knobs, const Clock& clock, float dt) noexcept;

    // The copies segment by segment, then the chords, then the node markers.
    void draw (const Lines& lines, const Knobs& knobs, const Clock& clock) const;

    // A shape's 720 points: 360 segments spread over its edges by length, in edge order.
    static std::vector<V4> sample (int shape);

    std::vector<int> shapes;     // this life's chain; the first and the last are the line
    std::vector<Texture> textures;
    std::vector<const std::vector<V4>*> samples; // into the samples of every shape, made once
    float turn = 0.0f;           // never reset
    float flash = 0.0f;
    float snare = 0.0f;
    float spin = 0.0f;
    float pulse = -1.0f;         // phase of the pulse rings, -1 idle; never reset
    std::uint32_t seed = 1;
};

struct Edge
{
    Geometry::V4 a, b;
};

// Where one copy of the figure sits.
struct Place
{
    float scale = 1.0f;
    float angle = 0.0f;
    float dx = 0.0f, dy = 0.0f; // figure units
    float dz = 0.0f;
    float alpha = 1.0f;
};

// n points on a circle of radius r from the angle phase on.
std::vector<Geometry::V4> polygon (int n, float r, float phase);

// Joins the points in order; closed also joins the last to the first (of three or more).
void ring (std::vector<Edge>& out, const std::vector<Geometry::V4>& v, bool closed);

// Joins every pair of points that lie length apart (within 2 %).
void edgesAt (std::vector<Edge>& out, const std::vector<Geometry::V4>& v, float length);

// The edges of a shape 0..15 (any other is the line), ordered by the direction of their
// midpoints around the centre.
std::vector<Edge> edgesOf (int shape);

// Where copy index of count sits for a placement kind.
Place placeOf (int kind, int index, int count, float spin);
} // namespace oska::glimmora::grow
