/*
 * Makes the last pass in two variants of one body, with or without the ink turn, and finalNeedsInk
 * tells which one a frame needs.
 */
#include "glimmora/screen/Shaders.h"

namespace oska::glimmora::screen::shaders
{
namespace
{
// The screen controls and the hit reactions, drawn into the window (and the film).
const char* finalBody()
{
    // Clamping comes only at the end, so a value pushed past 1 by contrast can return through the
    // gain: 0.9 at contrast 2 is 1.3, and gain 0.5 makes it 0.65. Grain is added after the gain,
    // so a dark frame keeps its grain.
    return R"(
uniform sampler2D img;
uniform float contrast;
// BRIGHT times the strobe's gain, GRAIN's amount and the frame's shift of the grain, the
// zoom of the punch, the ink turn's cosine and sine: worked out once a frame (see
// setFinalUniforms).
uniform float gain;
uniform float grain;
uniform float grainShift;
uniform vec2 res;
uniform float zoomOut;
uniform vec2 shake;
uniform float invertAmt;
uniform float inkTurn;
uniform vec2 inkCosSin;
varying vec2 uv;

float hash2 (vec2 p)
{
    return fract (sin (dot (p, vec2 (12.9898, 78.233))) * 43758.5453);
}

void main()
{
    vec2 q = (uv - 0.5) / zoomOut + 0.5 + shake;
    vec3 c = texture2D (img, clamp (q, 0.0, 1.0)).rgb;

#if FINAL_INK
    if (inkTurn > 0.001)
    {
        float y = dot (c, vec3 (0.299, 0.587, 0.114));
        float i = dot (c, vec3 (0.596, -0.274, -0.322));
        float qq = dot (c, vec3 (0.211, -0.523, 0.312));
        float i2 = i * inkCosSin.x - qq * inkCosSin.y;
        float q2 = i * inkCosSin.y + qq * inkCosSin.x;
        c = vec3 (y + 0.956 * i2 + 0.621 * q2, y - 0.272 * i2 - 0.647 * q2, y - 1.106 * i2 + 1.703 * q2);
    }
#endif

    c = mix (c, 1.0 - c, invertAmt);
    c = (c - 0.5) * contrast + 0.5;
    c *= gain;
    float n = hash2 (floor (uv * res) + grainShift) - 0.5;
    c += n * grain;
    vec2 d = uv - 0.5;
    c *= 1.0 - 0.35 * dot (d, d);
    gl_FragColor = vec4 (clamp (c, 0.0, 1.0), 1.0);
}
)";
}
}

const char* finalFragment()
{
    // The static string owns the text behind the returned pointer; a temporary would leave it
    // dangling.
    static const juce::String withInk = juce::String ("#version 120\n#define FINAL_INK 1\n") + finalBody();
    return withInk.toRawUTF8();
}

const char* finalFragmentWithoutInk()
{
    static const juce::String plain = juce::String ("#version 120\n#define FINAL_INK 0\n") + finalBody();
    return plain.toRawUTF8();
}

// The limit must equal the shader's own inkTurn test, so that the plain program is picked only
// when the turn would be skipped.
bool finalNeedsInk (float inkTurn) noexcept
{
    return inkTurn > 0.001f;
}
}
