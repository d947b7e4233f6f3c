/*
 * Provides the slit mix as a GLSL function for pasting into other programs, and a complete
 * fragment shader built around it.
 */
#include "glimmora/screen/Shaders.h"

namespace oska::glimmora::screen::shaders
{
const char* slitMix()
{
    // At slitAmt 1 the history's share is 0.25 at the top and 0.97 at the bottom.
    return R"(
uniform sampler2D hist;
uniform float slitAmt;
// The picture smeared into its own past, more towards the bottom.
vec3 slit (vec3 c, vec2 at)
{
    vec3 h = texture2D (hist, at).rgb;
    float k = clamp (slitAmt * (0.25 + 0.72 * (1.0 - at.y)), 0.0, 0.97);
    return mix (c, h, k);
}
)";
}

const char* slitFragment()
{
    static const juce::String source = juce::String ("#version 120\nuniform sampler2D comp;\nvarying vec2 uv;\n") + slitMix() + R"(
void main()
{
    gl_FragColor = vec4 (slit (texture2D (comp, uv).rgb, uv), 1.0);
}
)";
    return source.toRawUTF8();
}
}
