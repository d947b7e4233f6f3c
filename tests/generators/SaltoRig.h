#pragma once

#include "GrowRig.h"

#include "glimmora/generators/Jump.h"

#include <cstddef>
#include <vector>

// What the SALTO tests share: knobs, a clock at an age, a lines output with room for the
// fullest frame (every star and the rays) and a frame run as the picture view runs it.
namespace oska::test::salto
{
using namespace oska::glimmora;
using oska::test::growrig::clockAt;
using oska::test::growrig::knobs;

struct Output
{
    std::vector<float> vertices;
    grow::Lines lines;

    Output()
    {
        vertices.reserve ((std::size_t) (grow::Jump::kMostStars + grow::Jump::kRays) * 10);
        lines.out = &vertices;
    }

    std::size_t segments() const { return vertices.size() / 10; }
    const float* segment (std::size_t s) const { return vertices.data() + s * 10; }
};

// One frame: the step, then the drawing into a freshly emptied output.
inline void frame (grow::Jump& jump, Output& out, const grow::Knobs& k, const grow::Clock& c, float dt)
{
    jump.step (k, c, dt);
    out.vertices.clear();
    jump.draw (out.lines, k);
}

// A whole life of frames at 60 a second over lifeSeconds, drawn at the last one.
inline void live (grow::Jump& jump, Output& out, const grow::Knobs& k, float toAge, float lifeSeconds = 32.0f)
{
    const float dt = 1.0f / 60.0f;
    const int frames = (int) (toAge * lifeSeconds / dt);
    for (int i = 0; i <= frames; ++i)
    {
        auto c = clockAt (frames > 0 ? toAge * (float) i / (float) frames : toAge, dt);
        frame (jump, out, k, c, i == 0 ? 0.0f : dt);
    }
}
} // namespace oska::test::salto
