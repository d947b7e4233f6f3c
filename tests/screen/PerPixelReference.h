/*
 * Holds two complete GLSL 1.20 fragment programs as string literals, one for the look of a picture
 * and one for the last colour and motion pass. The defines at the head of each string fix which
 * branches are compiled, and the uniforms choose the amounts at run time. Both read the varying
 * uv, so they must be linked with a vertex program that writes it. The functions keep no state,
 * and the pointers they return stay valid for the whole run.
 */
#pragma once

// The look and final programs as they were before the values that depend on the frame
// alone moved out of them: every value worked out per pixel, the scan lines by their
// sine and the flower by its angle. The programs of today must draw what these drew.
namespace screentest
{
// Grades the picture by its luma, then lays on edges, scan lines, wave, grid, paper, afterglow,
// flash and black in that order. Black comes last, so at 1 it hides even a full flash. The
// gradient splits luma into three spans: 0.5 becomes 1.5, halfway between c1 and c2. Scan lines
// follow the sine at pixel centres: with res.y the drawn height, uv.y * res.y is k + 0.5, so rows
// alternate between 1 and 0, and at scanAmt 1 a dark row keeps 0.45 of its light.
inline const char* perPixelLook()
{
    // The version must precede the defines. LOOK_PAPER 4 matches none of the fixed shapes, so
    // pattern picks one at run time: square below 0.5, flower below 1.5, diamond from there on; it
    // also compiles in the test that skips the paper at papelAmt 0. The program has its own ramp
    // because GLSL leaves smoothstep undefined when its first edge is not the lower one: ramp
    // (0.004, 0.0, 0.002) gives t = 0.5 and returns 0.5.
    return "#version 120\n#define LOOK_EDGES 1\n#define LOOK_WAVE 1\n#define LOOK_GRID 1\n#define LOOK_GLOW 1\n"
           "#define LOOK_PAPER 4\n"
           R"(
uniform sampler2D src;
uniform sampler2D prev;
uniform sampler2D waveTex;
uniform vec2 texel;
uniform vec2 res;
uniform float scanAmt;
uniform float edgesAmt;
uniform float waveAmt;
uniform float gridAmt;
uniform float glowAmt;
uniform float burnAmt;
uniform float flashLevel;
uniform float black;
uniform float colorAmt;
uniform vec3 accent;
uniform vec3 c0;
uniform vec3 c1;
uniform vec3 c2;
uniform vec3 c3;
uniform float bloomLevel;
uniform float papelAmt;
uniform float pattern;
uniform float paperAmt;
uniform float flutterLevel;
uniform float time;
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

float hole (vec2 p)
{
    vec2 t = p * vec2 (8.0, 4.5);
    t.x += 0.5 * mod (floor (t.y), 2.0);
    float column = floor (t.x);
    t.y += flutterLevel * 0.35 * sin (time * 3.1 + column * 1.7);
    t.x += flutterLevel * 0.08 * sin (time * 2.3 + floor (t.y) * 2.1);
    vec2 c = fract (t) - 0.5;
    float size = mix (0.62, 0.2, paperAmt);
    size = mix (size, 0.75, 0.8 * flashLevel);
    float d;
#if LOOK_PAPER == 1
    d = max (abs (c.x), abs (c.y)) - 0.78 * size;
#elif LOOK_PAPER == 2
    d = length (c) - size * (0.62 + 0.28 * cos (5.0 * atan (c.y, c.x)));
#elif LOOK_PAPER == 3
    d = abs (c.x) + abs (c.y) - size;
#else
    if (pattern < 0.5)
        d = max (abs (c.x), abs (c.y)) - 0.78 * size;
    else if (pattern < 1.5)
        d = length (c) - size * (0.62 + 0.28 * cos (5.0 * atan (c.y, c.x)));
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
    vec3 colored = gradient (lc) + c2 * bloomLevel * smoothstep (0.35, 1.0, lc) * 0.7;
    vec3 base = mix (night, colored, colorAmt);
    vec3 ink = mix (accent, mix (c3, c2, 0.4), colorAmt);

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
    base *= 1.0 - 0.92 * edgesAmt;
    base += ink * edge * edgesAmt * 1.25;
#endif

    float row = 0.5 + 0.5 * sin (uv.y * res.y * 3.14159);
    base *= 1.0 - scanAmt * 0.55 * (1.0 - row);

#if LOOK_WAVE
    float w = (texture2D (waveTex, vec2 (uv.x, 0.5)).r - 0.5) * 2.0;
    float dist = abs (uv.y - (0.5 + 0.32 * w));
    base += ink * waveAmt * (1.2 * ramp (0.004, 0.0, dist) + 0.25 * ramp (0.04, 0.0, dist));
#endif

#if LOOK_GRID
    vec2 g = abs (fract (uv * vec2 (16.0, 9.0)) - 0.5);
    float gridLine = smoothstep (0.485, 0.5, max (g.x, g.y));
    float tick = ramp (0.0015, 0.0, abs (uv.x - beat));
    base += ink * gridAmt * (0.35 * gridLine + 0.6 * tick);
#endif

#if LOOK_PAPER == 4
    if (papelAmt > 0.0)
#endif
#if LOOK_PAPER
    {
        float h = hole (uv);
        vec3 sheet = mix (vec3 (0.02), 0.9 * c2, colorAmt) + 0.12 * base;
        base = mix (base, mix (sheet, base, h), papelAmt);
    }
#endif

#if LOOK_GLOW
    vec2 burnUv = (uv - 0.5) * (1.0 - 0.025 * burnAmt) + 0.5;
    vec3 last = texture2D (prev, burnUv).rgb;
    base = max (base, last * glowAmt);
#else
    base = max (base, vec3 (0.0));
#endif

    base = mix (base, mix (vec3 (1.0), ink, 0.25), clamp (flashLevel, 0.0, 1.0));

    base *= 1.0 - black;
    gl_FragColor = vec4 (base, 1.0);
}
)";
}

// Samples around the centre, so punch 1 divides the offset by 1.35 and enlarges the picture; the
// clamp repeats the border where shake leads outside. Inversion comes before contrast, and
// contrast before brightness, so the grey pivot of 0.5 is not moved by bright. At strobe 1 the
// light is multiplied by 0.15 for the first half of each fifteenth of a second and by 1.85 for the
// second half. In a corner dot (d, d) is 0.5, which leaves 0.825 of the light.
inline const char* perPixelFinal()
{
    // FINAL_INK 1 compiles in the colour turn, which rotates the two chroma parts by inkTurn
    // radians and keeps the luma. At 0.001 or less it is skipped, so the rounded matrices do not
    // touch an unturned picture.
    return "#version 120\n#define FINAL_INK 1\n"
           R"(
uniform sampler2D img;
uniform float bright;
uniform float contrast;
uniform float grain;
uniform float time;
uniform vec2 res;
uniform float punch;
uniform vec2 shake;
uniform float invertAmt;
uniform float inkTurn;
uniform float strobe;
varying vec2 uv;

float hash2 (vec2 p)
{
    return fract (sin (dot (p, vec2 (12.9898, 78.233))) * 43758.5453);
}

void main()
{
    vec2 q = (uv - 0.5) / (1.0 + 0.35 * punch) + 0.5 + shake;
    vec3 c = texture2D (img, clamp (q, 0.0, 1.0)).rgb;

#if FINAL_INK
    if (inkTurn > 0.001)
    {
        float y = dot (c, vec3 (0.299, 0.587, 0.114));
        float i = dot (c, vec3 (0.596, -0.274, -0.322));
        float qq = dot (c, vec3 (0.211, -0.523, 0.312));
        float i2 = i * cos (inkTurn) - qq * sin (inkTurn);
        float q2 = i * sin (inkTurn) + qq * cos (inkTurn);
        c = vec3 (y + 0.956 * i2 + 0.621 * q2, y - 0.272 * i2 - 0.647 * q2, y - 1.106 * i2 + 1.703 * q2);
    }
#endif

    c = mix (c, 1.0 - c, invertAmt);
    c = (c - 0.5) * contrast + 0.5;
    c *= bright;
    c *= 1.0 + strobe * (2.0 * step (0.5, fract (time * 15.0)) - 1.0) * 0.85;
    float n = hash2 (floor (uv * res) + fract (time * 7.0) * 91.0) - 0.5;
    c += n * grain * 0.22;
    vec2 d = uv - 0.5;
    c *= 1.0 - 0.35 * dot (d, d);
    gl_FragColor = vec4 (clamp (c, 0.0, 1.0), 1.0);
}
)";
}
}
