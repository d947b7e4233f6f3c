#include "glimmora/screen/Shaders.h"

namespace oska::glimmora::screen::shaders
{
// The picture smeared into its own past, more towards the bottom.
const char* slitFragment()
{
    return R"(#version 120
uniform sampler2D comp;
uniform sampler2D hist;
uniform float slitAmt;
varying vec2 uv;
void main()
{
    vec3 c = texture2D (comp, uv).rgb;
    vec3 h = texture2D (hist, uv).rgb;
    float k = clamp (slitAmt * (0.25 + 0.72 * (1.0 - uv.y)), 0.0, 0.97);
    gl_FragColor = vec4 (mix (c, h, k), 1.0);
}
)";
}
}
