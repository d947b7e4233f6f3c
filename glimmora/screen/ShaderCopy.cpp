/*
 * Supplies a vertex stage that turns quad corners from -1..1 into texture coordinates from 0..1,
 * and a fragment stage that copies a picture as opaque.
 */
#include "glimmora/screen/Shaders.h"

namespace oska::glimmora::screen::shaders
{
const char* fullFrameVertex()
{
    return R"(#version 120
attribute vec2 position;
varying vec2 uv;
void main()
{
    uv = position * 0.5 + 0.5;
    gl_Position = vec4 (position, 0.0, 1.0);
}
)";
}

const char* copyFragment()
{
    return R"(#version 120
uniform sampler2D img;
varying vec2 uv;
void main()
{
    gl_FragColor = vec4 (texture2D (img, uv).rgb, 1.0);
}
)";
}
}
