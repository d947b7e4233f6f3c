#pragma once

#include "GrowRig.h"

#include "glimmora/generators/GrowCommon.h"

#include <cmath>
#include <cstddef>
#include <vector>

// What the tests of the ESTALLIDO, HUSO, TRAZO and RAÍZ models share: a clock at a given age,
// a lines output with room enough, and reading its segments back in canvas pixels.
namespace oska::test::growmodels
{
using namespace oska::glimmora;
using oska::test::growrig::clockAt;
using oska::test::growrig::knobs;

// A lines output over its own vertex buffer, with room for the largest drawing so that a
// frame never has to grow it.
struct Output
{
    std::vector<float> vertices;
    grow::Lines lines;

    Output()
    {
        vertices.reserve (36000 * 10 + 20000 * 10);
        lines.out = &vertices;
    }

    void clear() { vertices.clear(); }
    size_t segments() const { return vertices.size() / 10; }

    struct Segment
    {
        float x0, y0, r0, g0, b0, x1, y1, r1, g1, b1;
    };

    // Segment s in canvas pixels (y down) with its two colours.
    Segment segment (size_t s) const
    {
        const float* v = vertices.data() + s * 10;
        return { (v[0] + 1.0f) * 640.0f, (1.0f - v[1]) * 360.0f, v[2], v[3], v[4],
                 (v[5] + 1.0f) * 640.0f, (1.0f - v[6]) * 360.0f, v[7], v[8], v[9] };
    }

    bool allFinite() const
    {
        for (float v : vertices)
            if (! std::isfinite (v))
                return false;
        return true;
    }
};
} // namespace oska::test::growmodels
