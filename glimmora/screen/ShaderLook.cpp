/*
 * Builds the look pass from one GLSL body whose optional parts stand behind LOOK_ defines.
 * lookVariant packs a frame's amounts into a number, lookFragment (int) unpacks that number into
 * the defines, and lookSource puts them in front of the body; the version without an argument
 * turns every part on and picks the paper pattern at run time. The packing and the unpacking have
 * to agree on the layout: edges, wave, grid and glow in bits 0 to 3, paper from bit 4 up.
 */
#include "glimmora/screen/Shaders.h"

namespace oska::glimmora::screen::shaders
{
namespace
{
// BEAM (scan lines, edges, waveform, grid), AFTERGLOW, PAPER, COLOR and BLACK. A
// software rasteriser runs every branch of a shader, so the parts an amount of zero
// turns off are compiled out of the view's variants; with a zero amount each part adds
// exactly nothing, so a variant draws the same bytes as the program with every part.
const char* lookBody()
{
    // The order of the steps in main shapes the picture: paper covers the lines, waveform and grid
    // drawn before it, the afterglow then takes the brighter of that and the last picture, and
    // flash and lit act on the trail too. Without LOOK_GLOW the max with zero stays, because the
    // afterglow at amount zero would also cut negative values to 0.
    return R"(
uniform sampler2D src;
uniform sampler2D prev;
uniform sampler2D waveTex;
uniform vec2 texel;
// What the amounts give, worked out once a frame (see setLookUniforms).
uniform float scanDepth;
uniform float edgeKeep;
uniform vec3 edgeInk;
uniform vec3 waveInk;
uniform vec3 gridInk;
uniform float glowAmt;
uniform float burnScale;
uniform vec3 flashTint;
uniform float flashMix;
uniform float lit;
uniform float colorAmt;
uniform vec3 c0;
uniform vec3 c1;
uniform vec3 c2;
uniform vec3 c3;
uniform vec3 bloomTint;
uniform float papelAmt;
uniform float pattern;
uniform float holeSize;
uniform vec3 sheetTint;
uniform vec2 flutterRise;
uniform vec2 flutterSway;
uniform float beat;
varying vec2 uv;

float luma (vec3 c) { return dot (c, vec3 (0.299, 0.587, 0.114)); }
float L (vec2 p) { return luma (texture2D (src, p).rgb); }

vec3 gradient (float l)
{
    l = clamp (l, 0.0, 1.0) * 3.0;
    if (l < 1.0) return mix (c0, c1, l);
    if (l < 2.0) return mix (c1, c2, l - 1.0);
    return mix (c2, c3, l - 2.0);
}

// The flower's radius: cos (5 a) of the angle a is a polynomial of the cosine x / r.
// At the centre any cosine gives a point well inside the hole.
float petals (vec2 c, float r)
{
    float x = c.x / max (r, 1.0e-6);
    float xx = x * x;
    return 0.62 + 0.28 * (x * (5.0 + xx * (16.0 * xx - 20.0)));
}

float hole (vec2 p)
{
    vec2 t = p * vec2 (8.0, 4.5);
    t.x += 0.5 * mod (floor (t.y), 2.0);
    float column = floor (t.x);
    t.y += flutterRise.x * sin (flutterRise.y + column * 1.7);
    t.x += flutterSway.x * sin (flutterSway.y + floor (t.y) * 2.1);
    vec2 c = fract (t) - 0.5;
    float size = holeSize;
    float d;
#if LOOK_PAPER == 1
    d = max (abs (c.x), abs (c.y)) - 0.78 * size;
#elif LOOK_PAPER == 2
    float r = length (c);
    d = r - size * petals (c, r);
#elif LOOK_PAPER == 3
    d = abs (c.x) + abs (c.y) - size;
#else
    float r = length (c);
    if (pattern < 0.5)
        d = max (abs (c.x), abs (c.y)) - 0.78 * size;
    else if (pattern < 1.5)
        d = r - size * petals (c, r);
    else
        d = abs (c.x) + abs (c.y) - size;
#endif
    return 1.0 - smoothstep (-0.01, 0.01, d);
}

// smoothstep with its edges reversed, written out: 1 at b and beyond, 0 at a and beyond.
float ramp (float a, float b, float x)
{
    float t = clamp ((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

void main()
{
    vec3 col = texture2D (src, uv).rgb;
    float l = luma (col);

    float lc = clamp ((l - 0.5) * 1.15 + 0.5, 0.0, 1.0);
    vec3 night = vec3 (lc);
    vec3 colored = gradient (lc) + bloomTint * smoothstep (0.35, 1.0, lc) * 0.7;
    vec3 base = mix (night, colored, colorAmt);

#if LOOK_EDGES
    vec2 o = texel;
    float tl = L (uv + vec2 (-o.x, o.y));
    float t = L (uv + vec2 (0.0, o.y));
    float tr = L (uv + o);
    float ml = L (uv - vec2 (o.x, 0.0));
    float mr = L (uv + vec2 (o.x, 0.0));
    float bl = L (uv - o);
    float b = L (uv - vec2 (0.0, o.y));
    float br = L (uv + vec2 (o.x, -o.y));
    float gx = (tr + 2.0 * mr + br) - (tl + 2.0 * ml + bl);
    float gy = (tl + 2.0 * t + tr) - (bl + 2.0 * b + br);
    float edge = smoothstep (0.10, 0.45, length (vec2 (gx, gy)));
    base *= edgeKeep;
    base += edgeInk * edge;
#endif

    // The pass always fills 1280 x 720, so the scan line's sine is +1 on the even rows
    // and -1 on the odd ones: the odd rows are the dark ones.
    base *= 1.0 - scanDepth * step (0.5, fract (gl_FragCoord.y * 0.5));

#if LOOK_WAVE
    float w = (texture2D (waveTex, vec2 (uv.x, 0.5)).r - 0.5) * 2.0;
    float dist = abs (uv.y - (0.5 + 0.32 * w));
    base += waveInk * (1.2 * ramp (0.004, 0.0, dist) + 0.25 * ramp (0.04, 0.0, dist));
#endif

#if LOOK_GRID
    vec2 g = abs (fract (uv * vec2 (16.0, 9.0)) - 0.5);
    float gridLine = smoothstep (0.485, 0.5, max (g.x, g.y));
    float tick = ramp (0.0015, 0.0, abs (uv.x - beat));
    base += gridInk * (0.35 * gridLine + 0.6 * tick);
#endif

#if LOOK_PAPER == 4
    if (papelAmt > 0.0)
#endif
#if LOOK_PAPER
    {
        float h = hole (uv);
        vec3 sheet = sheetTint + 0.12 * base;
        base = mix (base, mix (sheet, base, h), papelAmt);
    }
#endif

#if LOOK_GLOW
    vec2 burnUv = (uv - 0.5) * burnScale + 0.5;
    vec3 last = texture2D (prev, burnUv).rgb;
    base = max (base, last * glowAmt);
#else
    base = max (base, vec3 (0.0));
#endif

    base = mix (base, flashTint, flashMix);

    base *= lit;
    gl_FragColor = vec4 (base, 1.0);
}
)";
}

// The first four arguments are 0 or 1. paper is 0 for none, 1 to 3 for one fixed pattern, or 4 to
// choose by the uniform pattern while drawing.
juce::String lookSource (int edges, int wave, int grid, int glow, int paper)
{
    return "#version 120\n#define LOOK_EDGES " + juce::String (edges) + "\n#define LOOK_WAVE " + juce::String (wave)
         + "\n#define LOOK_GRID " + juce::String (grid) + "\n#define LOOK_GLOW " + juce::String (glow)
         + "\n#define LOOK_PAPER " + juce::String (paper) + "\n" + lookBody();
}
}

// The text is built once and kept in a static, so the pointer outlives the call.
const char* lookFragment()
{
    static const juce::String everything = lookSource (1, 1, 1, 1, 4);
    return everything.toRawUTF8();
}

// Only exactly zero drops edges, wave, grid or glow. Edges 0.2, glow 0.5 and paper 0.3 with
// pattern 1 give 1 + 8 + 32 = 41.
int lookVariant (float edgesAmt, float waveAmt, float gridAmt, float glowAmt, float papelAmt, float pattern) noexcept
{
    // The limits 0.5 and 1.5 are those hole uses at run time, so both ways pick the same pattern.
    // Written as a negation, the test also sends a NaN amount to no paper.
    const int paper = ! (papelAmt > 0.0f) ? 0 : pattern < 0.5f ? 1 : pattern < 1.5f ? 2 : 3;
    // The largest result is 15 + (3 << 4) = 63, the last index below kLookVariants.
    return (edgesAmt != 0.0f ? 1 : 0) | (waveAmt != 0.0f ? 2 : 0) | (gridAmt != 0.0f ? 4 : 0)
         | (glowAmt != 0.0f ? 8 : 0) | (paper << 4);
}

juce::String lookFragment (int variant)
{
    // Keeps paper within 0 to 3 after the shift.
    variant = juce::jlimit (0, kLookVariants - 1, variant);
    // 41 unpacks to edges 1, wave 0, grid 0, glow 1 and paper 2.
    return lookSource (variant & 1, (variant >> 1) & 1, (variant >> 2) & 1, (variant >> 3) & 1, variant >> 4);
}
}
