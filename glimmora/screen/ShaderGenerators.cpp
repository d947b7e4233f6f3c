/*
 * Supplies GLSL 1.20 source text, either built as a string for one formula or handed out as a
 * pointer that stays valid while the program runs. The generator source carries all the formula
 * functions, and the FORMULA define decides which one main calls before it clamps the result and
 * writes it as grey. The line programs colour geometry, the glow program adds a ring of weighted
 * texel reads to a picture, and the cross program bends two pictures along each other's brightness
 * slopes. The ring's weights are worked out in C++ while the source is built, so the shader holds
 * them as constants.
 */
#include "glimmora/screen/Shaders.h"

#include <cmath>
#include <utility>

namespace oska::glimmora::screen::shaders
{
// A number outside the range goes to the nearest formula: -3 builds program 0 and 40 builds
// program 10. A new formula needs its own #elif in main as well as a larger kFormulas, since a
// number without a branch falls to glitchGen. The five octave weights 0.5 to 0.03125 sum to
// 0.96875, which is where rest starts in fbmShade, so a change of octaves or weights must change
// rest too. With lo at 0.52 and a first octave of 0.04, the sum can reach 0.50875 at most, so that
// loop ends after one noise read.
juce::String generatorFragment (int formula)
{
    // One program per formula: a chain of branches on gen would run every formula on
    // a rasteriser that executes both sides of each branch.
    const int f = juce::jlimit (0, kFormulas - 1, formula);
    // The #version line has to precede the code, and FORMULA has to be defined before the #if that
    // tests it, so both go in front of the fixed text. There uv runs from 0 to 1, while p is
    // centred and measured in picture heights: x from about -0.889 to 0.889 and y from -0.5 to
    // 0.5, which keeps circles round on a 16:9 target. PX is one row of a 720-row picture in those
    // units, so line widths are given as multiples of it. hair is 1 on the line, 0.5 at half of w
    // and 0 from w outwards.
    return "#version 120\n#define FORMULA " + juce::String (f) + "\n" + R"(
uniform sampler2D waveTex;
uniform float gen, seed, stepSeed, time, density, motion, detail;
uniform float hit, swell, snare, hats, level;
varying vec2 uv;

const float PX = 1.0 / 720.0;

float h1 (float n) { return fract (sin (n) * 43758.5453); }
float h2 (vec2 q) { return fract (sin (dot (q, vec2 (127.1, 311.7))) * 43758.5453); }

// Hermite between e0 and e1 that also falls when e0 > e1 (GLSL leaves that case open).
float sstep (float e0, float e1, float x)
{
    float t = clamp ((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Value noise at q between the hashes of its cell's four corners.
float blend (vec2 q, float l00, float l10, float l01, float l11)
{
    vec2 f = fract (q);
    f = f * f * (3.0 - 2.0 * f);
    return mix (mix (l00, l10, f.x), mix (l01, l11, f.x), f.y);
}

float noise (vec2 q)
{
    vec2 i = floor (q);
    return blend (q, h2 (i), h2 (i + vec2 (1.0, 0.0)), h2 (i + vec2 (0.0, 1.0)), h2 (i + vec2 (1.0, 1.0)));
}

float fbm (vec2 q)
{
    float s = 0.0, a = 0.5;
    for (int i = 0; i < 5; ++i)
    {
        s += a * noise (q);
        q = q * 2.03 + vec2 (17.1, 9.2);
        a *= 0.5;
    }
    return s;
}

// fbm at q, q + (0.01, 0) and q + (0, 0.01) together. The nudged points keep q's other
// coordinate and stay within one lattice step of q, so at each octave their cells are q's
// or the next one over: the three share eight corner hashes instead of twelve.
vec3 fbm3 (vec2 q)
{
    vec2 qx = q + vec2 (0.01, 0.0);
    vec2 qy = q + vec2 (0.0, 0.01);
    vec3 s = vec3 (0.0);
    float a = 0.5;
    for (int i = 0; i < 5; ++i)
    {
        vec2 c = floor (q);
        float l00 = h2 (c), l10 = h2 (c + vec2 (1.0, 0.0)), l01 = h2 (c + vec2 (0.0, 1.0)), l11 = h2 (c + vec2 (1.0, 1.0));
        float l20 = h2 (c + vec2 (2.0, 0.0)), l21 = h2 (c + vec2 (2.0, 1.0));
        float l02 = h2 (c + vec2 (0.0, 2.0)), l12 = h2 (c + vec2 (1.0, 2.0));
        bool nextX = floor (qx.x) > c.x;
        bool nextY = floor (qy.y) > c.y;
        s.x += a * blend (q, l00, l10, l01, l11);
        s.y += a * blend (qx, nextX ? l10 : l00, nextX ? l20 : l10, nextX ? l11 : l01, nextX ? l21 : l11);
        s.z += a * blend (qy, nextY ? l01 : l00, nextY ? l11 : l10, nextY ? l02 : l01, nextY ? l12 : l11);
        q = q * 2.03 + vec2 (17.1, 9.2);
        qx = qx * 2.03 + vec2 (17.1, 9.2);
        qy = qy * 2.03 + vec2 (17.1, 9.2);
        a *= 0.5;
    }
    return s;
}

float hair (float d, float w) { return sstep (w, 0.0, abs (d)); }
float wave (float x) { return texture2D (waveTex, vec2 (clamp (x, 0.0, 1.0), 0.5)).r * 2.0 - 1.0; }

float testCard (vec2 p)
{
    float band = floor (uv.y * 12.0);
    float shift = (h1 (band * 7.13 + stepSeed) - 0.5) * hit * 0.3;
    float qx = uv.x + shift;
    float v;
    if (uv.y > 0.76)
    {
        float n = floor (mix (6.0, 16.0, density));
        float c = floor (fract (qx) * n);
        v = c / (n - 1.0);
        if (h1 (c * 3.7 + stepSeed) < snare * 0.7)
            v = 1.0 - v;
    }
    else if (uv.y < 0.17)
    {
        float n = floor (mix (16.0, 72.0, density));
        float c = floor (fract (qx + time * 0.02) * n);
        v = step (0.5, h1 (c + stepSeed * 13.0 + seed));
        v *= step (0.03, fract (uv.y * 3.0)) * 0.85;
    }
    else
    {
        float f = mix (30.0, 160.0, detail);
        float dx = qx - 0.5;
        v = 0.32 * step (0.5, 0.5 + 0.5 * sin (dx * f * (1.0 + 3.0 * abs (dx)) + time * motion * 3.0));
        v *= step (abs (p.y), 0.2 + swell * 0.05);
        v = max (v, 0.9 * hair (p.y + wave (uv.x) * 0.12 * (0.3 + level), 1.5 * PX));
    }
    float r = length (p);
    float R = 0.31 + swell * 0.03;
    v = mix (v, 0.0, 0.6 * step (abs (r - R), 4.0 * PX));
    v = max (v, hair (r - R, 1.6 * PX));
    if (r <= R)
    {
        v = max (v, hair (p.x, 1.2 * PX));
        v = max (v, hair (p.y, 1.2 * PX));
    }
    return v;
}

// The two gratings' directions, the rings' centre and the mix between them depend on the
// uniforms alone: they come worked out once a frame (moireDirections d1 and d2, moireRings
// the centre's x and the mix).
uniform vec4 moireDirections;
uniform vec2 moireRings;

float moire (vec2 p)
{
    float f = mix (60.0, 260.0, density);
    float g1 = 0.5 + 0.5 * cos (dot (p, moireDirections.xy) * f);
    float g2 = 0.5 + 0.5 * cos (dot (p, moireDirections.zw) * f * (1.0 + 0.02 * swell));
    float g3 = 0.5 + 0.5 * cos (length (p - vec2 (moireRings.x, 0.0)) * f * 0.9);
    float m = g1 * mix (g2, g3, moireRings.y);
    return sstep (0.35, 0.65, m);
}

float gridGen (vec2 p)
{
    float n = floor (mix (4.0, 28.0, density));
    float kind = floor (h1 (stepSeed * 1.71 + seed) * 5.0);
    vec2 g = p * n;
    if (kind > 0.5 && kind < 1.5)
        g.x += 0.5 * mod (floor (g.y), 2.0);
    else if (kind > 1.5 && kind < 2.5)
        g = vec2 (g.x + g.y, g.x - g.y) * 0.7071;
    vec2 id = floor (g);
    vec2 f = fract (g) - 0.5;
    float w = PX * n * 1.3;
    float lines = max (step (0.5 - w, abs (f.x)), step (0.5 - w, abs (f.y)));
    if (kind > 2.5 && kind < 3.5)
        lines = sstep (0.07 + 0.12 * detail, 0.04 + 0.12 * detail, length (f));
    else if (kind > 3.5)
        lines = max (lines, step (abs (max (abs (f.x), abs (f.y)) - 0.25 * (1.0 + 0.6 * detail)), w));
    float cell = step (1.0 - 0.05 - 0.45 * hit, h2 (id + vec2 (stepSeed, seed)));
    return max (0.85 * lines, 0.95 * cell);
}

float code()
{
    float rows = floor (mix (3.0, 14.0, density));
    float r = floor (uv.y * rows);
    float ry = fract (uv.y * rows);
    float kind = h1 (r * 3.1 + seed);
    float speed = (h1 (r * 5.3 + seed) - 0.5) * (0.05 + 0.4 * motion) * (1.0 + 3.0 * hats);
    float cx = uv.x + time * speed;
    float v;
    if (kind < 0.4)
        v = step (0.5, h1 (floor (cx * mix (60.0, 260.0, detail)) + r * 91.0));
    else if (kind < 0.75)
    {
        vec2 cell = vec2 (cx * mix (40.0, 140.0, detail), ry * 4.0);
        vec2 id = floor (cell);
        vec2 f = fract (cell) - 0.5;
        v = step (0.5, h2 (id + vec2 (r, floor (time * motion * 4.0) + stepSeed))) * step (max (abs (f.x), abs (f.y)), 0.3);
    }
    else
        v = 0.7 * hair (ry - 0.5, 0.02) + step (0.93, fract (cx * mix (20.0, 90.0, detail))) * step (abs (ry - 0.5), 0.22);
    float gap = step (0.1, ry) * step (ry, 0.9);
    v *= gap;
    return max (0.9 * v, hit * step (0.88, h1 (r + stepSeed)) * gap);
}

float sineGen (vec2 p)
{
    float n = floor (mix (1.0, 24.0, density));
    float v = 0.0;
    // Read once: the same for every line, and a read costs more than a line.
    float w = wave (uv.x);
    // Only the lines that can pass within a hair of this pixel: a line strays from its
    // rest height by at most its swing and the wave's lift, and the rest lights nothing.
    float reach = abs (0.015 + 0.07 * swell) + abs (w * 0.16 * (0.4 + level)) + 2.0 * PX;
    float first = max (0.0, floor (((p.y - reach) / 0.85 + 0.5) * n - 0.5));
    for (int k = 0; k < 24; ++k)
    {
        float i = first + float (k);
        float y0 = ((i + 0.5) / n - 0.5) * 0.85;
        if (i >= n || y0 > p.y + reach)
            break;
        float y = y0 + (0.015 + 0.07 * swell) * sin (p.x * mix (2.0, 40.0, detail) * (1.0 + 0.07 * i)
                                                     + time * (0.2 + 2.0 * motion) * (1.0 + 0.13 * i) + hit * i * 0.7)
                + w * 0.16 * (1.0 - 1.6 * abs (y0)) * (0.4 + level);
        v = max (v, hair (p.y - y, 1.6 * PX) * (0.55 + 0.45 * step (0.5, h1 (i + seed))));
    }
    return v;
}

// Each beam's origin, direction and brightness depend on the uniforms alone: they come
// worked out once a frame.
uniform vec4 beams[16];
uniform float beamCount;

float laser (vec2 p)
{
    float v = 0.0;
    for (int k = 0; k < 16; ++k)
    {
        if (float (k) >= beamCount)
            break;
        vec4 b = beams[k];
        vec2 q = p - vec2 (b.x, -0.55);
        float t = dot (q, b.yz);
        float dist = length (q - b.yz * t);
        float beam = step (0.0, t) * (sstep (PX * (1.2 + detail), 0.0, dist) + 0.18 * exp (-90.0 * dist));
        v += beam * b.w;
    }
    return min (v, 1.2);
}

float machine()
{
    vec2 q = uv * vec2 (1.7778, 1.0);
    float scale = 2.0, leaf = 0.0;
    vec2 f = vec2 (0.0);
    for (int k = 0; k < 6; ++k)
    {
        float i = float (k);
        scale = pow (2.0, i + 1.0);
        vec2 id = floor (q * scale);
        f = fract (q * scale);
        leaf = h2 (id + vec2 (13.1 * i + seed, 0.37 * stepSeed));
        if (leaf > mix (0.85, 0.35, density))
            break;
    }
    float k = h1 (91.0 * leaf);
    float w = PX * scale * 1.4;
    float edge = step (min (min (f.x, 1.0 - f.x), min (f.y, 1.0 - f.y)), w);
    float v = 0.0;
    if (k < 0.3)
        v = edge;
    else if (k < 0.48)
        v = 0.9 * step (0.5, h1 (7.0 * k + floor (time * (0.5 + 3.0 * motion)))) + 0.3 * edge;
    else if (k < 0.72)
        v = 0.7 * step (0.8, fract ((f.x + f.y) * mix (4.0, 20.0, detail) + 1.5 * time * motion)) + 0.5 * edge;
    else if (k < 0.82)
        v = 0.8 * hair (f.y - 0.5, 0.5 * w);
    if (h1 (31.0 * k + stepSeed) < 0.5 * snare)
        v = 1.0 - 0.8 * v;
    return v * (0.85 + 0.3 * hit);
}

float terrain (vec2 p)
{
    float zoom = mix (1.5, 4.0, detail);
    vec2 q = p * zoom + vec2 (3.0 * seed, 0.06 * time * motion);
    vec3 heights = fbm3 (q);
    float h0 = heights.x;
    float h = h0 * (0.8 + 0.6 * swell);
    float n = mix (8.0, 28.0, density);
    float c = fract (h * n);
    float hx = heights.y;
    float hy = heights.z;
    float g = length (vec2 (hx - h0, hy - h0)) / 0.01 * zoom * n * (0.8 + 0.6 * swell) + 0.001;
    float lines = sstep (1.3, 0.0, min (c, 1.0 - c) / g / PX);
    float lit = abs (floor (h * n) - floor (fract (0.25 * time) * n)) <= 0.5 ? hit : 0.0;
    float v = lines * (0.45 + 0.55 * h) + 0.8 * lit * lines;
    vec2 s = uv * vec2 (64.0, 36.0) + vec2 (2.0 * sin (0.3 * time), time * (0.5 + 2.0 * motion));
    vec2 sid = floor (s);
    vec2 sf = fract (s) - 0.5;
    float flake = step (0.93, h2 (sid + seed))
                * sstep (0.12, 0.0, length (sf + vec2 (h2 (sid + 3.0) - 0.5, h2 (sid + 5.0) - 0.5) * 0.6));
    return max (v, 0.8 * flake);
}

// fbm for a shade that is black below lo and white from 0.755: the octaves stop once the
// ones left (each adds at most its weight) can no longer lift the sum to lo, or once the sum
// is already white; the loop ends when a whole block of pixels is done.
float fbmShade (vec2 q, float lo)
{
    float s = 0.0, a = 0.5, rest = 0.96875;
    for (int i = 0; i < 5; ++i)
    {
        s += a * noise (q);
        rest -= a;
        if (s + rest < lo - 0.001 || s >= 0.755)
            break;
        q = q * 2.03 + vec2 (17.1, 9.2);
        a *= 0.5;
    }
    return s;
}

float body (vec2 p)
{
    vec2 q = p * vec2 (1.0, 1.0 + 0.8 * swell) * mix (1.4, 4.0, detail);
    float t = time * (0.05 + 0.4 * motion);
    vec2 w = vec2 (fbm (q + vec2 (t, seed)), fbm (q + vec2 (2.0 * seed, -t))) - 0.5;
    float lo = mix (0.52, 0.36, density);
    float f = fbmShade (q + w * (1.5 + 1.5 * hit) + vec2 (0.0, 0.5 * t), lo);
    return 0.75 * sstep (lo, 0.68, f) + 0.5 * sstep (0.6, 0.9, f) + 0.4 * hair (f - 0.6, 0.004);
}

// fbm, left at 0 where it is not needed: the loop ends at once for a block of pixels that
// needs none of it (a branch alone would still run on this rasteriser).
float fbmWhere (vec2 q, bool needed)
{
    float s = 0.0, a = 0.5;
    for (int i = 0; i < 5; ++i)
    {
        if (! needed)
            break;
        s += a * noise (q);
        q = q * 2.03 + vec2 (17.1, 9.2);
        a *= 0.5;
    }
    return s;
}

float sun (vec2 p)
{
    float horizon = -0.08;
    float R = 0.26 + 0.04 * density;
    vec2 c = vec2 (0.0, horizon - 0.02 + 0.1 * swell + 0.02 * sin (0.2 * time * motion));
    float above = step (horizon, p.y);
    float disc = step (length (p - c), R) * above;
    float t = clamp ((c.y + R - p.y) / R, 0.0, 1.0);
    float stripes = step (fract (p.y * mix (14.0, 34.0, detail) - 0.4 * time * motion), 1.0 - 0.75 * t * t);
    float v = disc * stripes * (0.35 + 0.65 * (1.0 - t)) * (0.85 + 0.4 * hit);
    float side = abs (2.0 * uv.x - 1.0);
    // The mountains reach at most 0.32 * 1.2 above the horizon (fbm stays below 1); below the
    // horizon and above their reach and its hair the ridge changes nothing.
    bool nearRange = p.y >= horizon - PX && p.y <= horizon + 0.39;
    float ridge = horizon + 0.32 * pow (max (fbmWhere (vec2 (6.0 * uv.x, seed + 9.0), nearRange), 0.0), 1.4) * (0.3 + 0.9 * side);
    float inRange = above * step (p.y, ridge);
    float hatch = step (fract (360.0 * p.y), 0.25) * (0.16 + 0.3 * (1.0 - (ridge - p.y) / 0.4));
    v = mix (v, hatch, inRange);
    v = max (v, 0.6 * hair (p.y - ridge, 1.2 * PX) * above);
    v *= above;
    v = max (v, 0.7 * hair (p.y - horizon, 1.2 * PX));
    v = max (v, (0.10 + 0.10 * swell) * sstep (0.6, horizon, p.y) * above * (1.0 - inRange) * (1.0 - disc));
    return v;
}

float glitchGen()
{
    float tq = floor (time * (2.0 + 22.0 * motion)) + 7.0 * stepSeed + 3.0 * seed + 11.0 * floor (4.0 * hit);
    float rows = floor (mix (6.0, 40.0, density));
    float r = floor (uv.y * rows);
    float ry = fract (uv.y * rows);
    float kind = h1 (1.7 * r + 0.37 * tq);
    float gx = uv.x + (h1 (r + tq) - 0.5) * 0.3 * (0.3 + swell);
    float v = 0.0;
    if (kind < 0.3)
    {
        float n = mix (32.0, 512.0, detail);
        v = step (0.5, h1 (floor (gx * n) + 97.0 * r + tq)) * (0.4 + 0.6 * h1 (floor (0.25 * gx * n) + r));
    }
    else if (kind < 0.55)
    {
        float n = mix (8.0, 48.0, detail);
        vec2 id = vec2 (floor (gx * n), r);
        float m = floor (4.0 * h2 (id + 3.3));
        v = h2 (id + tq) * (0.75 + 0.25 * cos (fract (gx * n) * 3.14159 * m) * cos (ry * 3.14159 * (3.0 - m)));
    }
    else if (kind < 0.7)
    {
        float sx = h1 (r + 0.1 * tq);
        v = sstep (0.0, 0.02, gx - sx) * (0.5 + 0.5 * h1 (3.0 * r + tq)) * step (ry, 0.6 + 0.4 * h1 (r));
    }
    else if (kind < 0.8)
        v = floor (fract (gx) * 8.0) / 7.0;
    v = max (v, step (1.0 - 0.08 * hats - 0.004, h2 (floor (uv * vec2 (320.0, 180.0)) + tq)));
    if (h1 (5.1 * r + tq) < 0.35 * hit)
        v = 1.0 - v;
    return v;
}

void main()
{
    vec2 p = (uv - 0.5) * vec2 (1.7778, 1.0);
#if FORMULA == 0
    float v = testCard (p);
#elif FORMULA == 1
    float v = moire (p);
#elif FORMULA == 2
    float v = gridGen (p);
#elif FORMULA == 3
    float v = code();
#elif FORMULA == 4
    float v = sineGen (p);
#elif FORMULA == 5
    float v = laser (p);
#elif FORMULA == 6
    float v = machine();
#elif FORMULA == 7
    float v = terrain (p);
#elif FORMULA == 8
    float v = body (p);
#elif FORMULA == 9
    float v = sun (p);
#else
    float v = glitchGen();
#endif
    v = clamp (v, 0.0, 1.0);
    gl_FragColor = vec4 (v, v, v, 1.0);
}
)";
}

// Position goes through with z 0 and w 1, so (0, 0) is the middle of the target, (-1, -1) its
// bottom left corner, and whatever lies beyond 1 is clipped. No aspect correction happens here:
// the caller has to scale x itself if shapes are to stay in proportion.
const char* linesVertex()
{
    // The drawing code has to feed the attributes under the names position and colour, and tint
    // must keep the same name and type in linesFragment, or the two shaders will not link.
    return R"(#version 120
attribute vec2 position;
attribute vec3 colour;
varying vec3 tint;
void main()
{
    tint = colour;
    gl_Position = vec4 (position, 0.0, 1.0);
}
)";
}

// tint arrives interpolated between the two ends of a line, so halfway from black to full red it
// is 0.5 red. The shader does no blending itself: crossing lines add up only if the draw call's
// blend state adds them.
const char* linesFragment()
{
    return R"(#version 120
varying vec3 tint;
void main()
{
    gl_FragColor = vec4 (tint, 1.0);
}
)";
}

namespace
{
// The glow's ring: twelve directions 0.5236 rad apart (as cos and sin of those angles come
// out on the rasteriser), a read two and a read five pixels out along each, weighed 0.6 and
// 0.4, all of it 0.07 strong. Each read between texels is the blend of the four texels
// around it, so the ring is one fixed set of texels with fixed weights.
juce::String glowRing()
{
    // The tiny errors in the table reach the floor further down. The fourth direction has x =
    // -3.62e-06, so at two texels out x is -7.24e-06, which falls in column -1 with a fraction of
    // 0.99999276. Nearly all the weight therefore still lands on column 0, and the sliver left in
    // column -1 is dropped when the taps are written.
    static const double kDirections[12][2] = {
        { 1.0, 0.0 }, { 0.866024792, 0.500001073 }, { 0.499997884, 0.86602664 }, { -3.61999014e-06, 1.0 },
        { -0.500004172, 0.866023004 }, { -0.866028428, 0.499994695 }, { -1.0, -7.23998028e-06 },
        { -0.866021276, -0.500007212 }, { -0.499991655, -0.866030216 }, { 1.09791799e-05, -1.0 },
        { 0.500010669, -0.866019249 }, { 0.866032004, -0.499988616 } };
    // kMid is the index of the pixel itself, with six texels on either side. The farthest read is
    // five out, so its lower corner lies between -5 and 5 and its upper one reaches 6, giving
    // indices 1 to 12. The upper neighbour is written even when its weight is zero, so a reach of
    // 6 would touch index 13, past the end: kSpan and kMid have to grow with the reach.
    constexpr int kSpan = 13, kMid = 6;
    // Indexed row first, then column, and zeroed because the loops below add to it: neighbouring
    // reads can share a texel. The whole table sums to 12 * 0.07 = 0.84, so a flat area of 0.5
    // comes out of the glow at about 0.92.
    double weights[kSpan][kSpan] = {};
    // The two shares sum to 1, so each direction brings 0.07 in all: 0.042 from the read at two
    // texels and 0.028 from the one at five.
    for (const auto& d : kDirections)
        for (const auto& [reach, share] : { std::pair { 2.0, 0.6 }, std::pair { 5.0, 0.4 } })
        {
            // Offset of the read from the pixel, in texels: the second direction at reach 2 gives
            // about (1.732, 1.000002).
            const double x = reach * d[0], y = reach * d[1];
            // floor, not a cast, because offsets can be negative: -1.732 has to give column -2 and
            // fraction 0.268. Cutting towards zero would give column -1 and fraction -0.732, and
            // so a negative weight.
            const double x0 = std::floor (x), y0 = std::floor (y), fx = x - x0, fy = y - y0;
            // Splits the read over the four texels around it, with factors that sum to 1. For
            // (1.732, 1.000002) at share 0.6, texel (1, 1) gets 0.268 * 0.042 = 0.0113 and texel
            // (2, 1) gets 0.732 * 0.042 = 0.0307, while row 2 gets next to nothing.
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    weights[(int) y0 + j + kMid][(int) x0 + i + kMid]
                        += 0.07 * share * (i == 0 ? 1.0 - fx : fx) * (j == 0 ? 1.0 - fy : fy);
        }
    // Texels a blend touches by less than a millionth add nothing an 8-bit picture shows.
    juce::String taps;
    // Writes one line of GLSL for each texel kept, turning indices back into signed offsets: row
    // 6, column 8 becomes a read at (2.0, 0.0) with a weight of about 0.042. Nine decimals leave
    // even a weight near the 1.0e-5 limit about four significant digits.
    for (int y = 0; y < kSpan; ++y)
        for (int x = 0; x < kSpan; ++x)
            if (weights[y][x] > 1.0e-5)
                taps << "    g += " << juce::String (weights[y][x], 9) << " * texture2D (img, uv + vec2 (" << (x - kMid) << ".0, "
                     << (y - kMid) << ".0) * texel).rgb;\n";
    // The result is no shader by itself: it relies on g, img, uv and texel being declared before
    // the place where glowFragment pastes it in.
    return taps;
}
}

// The source is put together at the first call and reused afterwards. texel has to be one over the
// size of the picture, and the target has to match that picture pixel for pixel: the first pixel's
// gl_FragCoord of 0.5 times 1/1280 is then the centre of the first texel, and the whole-number
// offsets keep the other reads on centres. The sum is cut at 1, so bright areas saturate.
const char* glowFragment()
{
    // Every read lands on a texel's centre, so a picture read without filtering gives the
    // same glow with a quarter of the work a filtered read between texels costs.
    static const juce::String source = juce::String (R"(#version 120
uniform sampler2D img;
uniform vec2 texel;

void main()
{
    // From the pixel's own centre, so that a pass over a part of the picture samples
    // exactly where the whole frame's pass does.
    vec2 uv = gl_FragCoord.xy * texel;
    vec3 c = texture2D (img, uv).rgb;
    vec3 g = vec3 (0.0);
)") + glowRing() + R"(    gl_FragColor = vec4 (min (c + g, vec3 (1.0)), 1.0);
}
)";
    // The pointer leads into the string's own storage, which is why source is static: a plain
    // local would be destroyed on return and leave it dangling.
    return source.toRawUTF8();
}

// Each picture is shifted along the other one's brightness slope, taken as differences between
// reads 0.006 of the picture to either side. A's shift grows with k and B's shrinks with it, so A
// has no such shift at k = 0 and B none at k = 1. The caller has to send mid and turn worked out
// from the same k: at both ends mid is 0 and turn is (1, 0), which removes the swirl, the grain
// and the added light. A pixel costs ten texture reads.
const char* crossFragment()
{
    // The mix t favours whichever picture is brighter at the pixel. At k = 0.5 the first two terms
    // give 0.5, so a B brighter than A by 0.4 lifts t to 0.78, and the grain, one value for each
    // cell of a 320 by 180 grid, moves it by at most 0.125 either way. The light added on top
    // peaks at 0.35 of the brighter picture, where mid is 1 and t is 0.5. A and B clamp their
    // coordinates because the shifts can carry a read past the picture's edge.
    return R"(#version 120
uniform sampler2D ta, tb;
// mid = 4 k (1 - k), and turn the cos and sin of the swirl's angle mid * 0.35 * sin (0.3 time):
// the same for every pixel, worked out once a frame.
uniform float k, mid;
uniform vec2 turn;
varying vec2 uv;

float lum (vec3 c) { return dot (c, vec3 (0.3333)); }
float h2 (vec2 q) { return fract (sin (dot (q, vec2 (127.1, 311.7))) * 43758.5453); }
vec3 A (vec2 q) { return texture2D (ta, clamp (q, 0.0, 1.0)).rgb; }
vec3 B (vec2 q) { return texture2D (tb, clamp (q, 0.0, 1.0)).rgb; }

void main()
{
    const float e = 0.006;
    vec2 ga = vec2 (lum (A (uv + vec2 (e, 0.0))) - lum (A (uv - vec2 (e, 0.0))),
                    lum (A (uv + vec2 (0.0, e))) - lum (A (uv - vec2 (0.0, e))));
    vec2 gb = vec2 (lum (B (uv + vec2 (e, 0.0))) - lum (B (uv - vec2 (e, 0.0))),
                    lum (B (uv + vec2 (0.0, e))) - lum (B (uv - vec2 (0.0, e))));
    vec2 c = uv - 0.5;
    vec2 sw = vec2 (c.x * turn.x - c.y * turn.y, c.x * turn.y + c.y * turn.x) + 0.5;
    vec2 base = mix (uv, sw, 0.5);
    vec3 aw = A (base + gb * k * 4.0);
    vec3 bw = B (base - ga * (1.0 - k) * 4.0);
    float t = clamp (1.7 * k - 0.35 + 0.7 * (lum (bw) - lum (aw))
                     + 0.25 * mid * (h2 (floor (uv * vec2 (320.0, 180.0))) - 0.5), 0.0, 1.0);
    vec3 col = mix (aw, bw, t) + max (aw, bw) * mid * 0.35 * t * (1.0 - t) * 4.0;
    gl_FragColor = vec4 (clamp (col, 0.0, 1.0), 1.0);
}
)";
}
}
