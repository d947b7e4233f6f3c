#pragma once

#include "glimmora/generators/GrowCommon.h"

// What every grow generator's tests build their frames from: knobs, and a clock at an age.
namespace oska::test::growrig
{
inline glimmora::grow::Knobs knobs (float density, float motion = 0.5f, float detail = 0.5f)
{
    glimmora::grow::Knobs k;
    k.density = density;
    k.motion = motion;
    k.detail = detail;
    return k;
}

inline glimmora::grow::Clock clockAt (float age, float dt = 1.0f / 60.0f)
{
    glimmora::grow::Clock c;
    c.age = age;
    c.dt = dt;
    return c;
}
} // namespace oska::test::growrig
