/*
 * Builds the fragment program that composes one frame. composeWay turns a control value into a
 * morph number, and composeFragment puts that number and two switches as defines in front of one
 * shared body, so the preprocessor leaves one path through main. Each pixel's coordinate is first
 * bent by warp, then read from picture A, or from A and B through the chosen morph, then mixed
 * with the generator layer and the negative. With the slit on, the same pass also writes a second
 * picture, and slitMix has to supply the slit function before the body uses it.
 */
#include "glimmora/screen/Shaders.h"

#include <cmath>

namespace oska::glimmora::screen::shaders
{
// The picture of the moment: picture A through its camera, the morph from B in one of
// eight ways, STRETCH, MELT, TEAR, the MUTATE framing, ZOOM and the generator layer.
namespace
{
// The text has no version line and reads MORPH_WAY, GEN_LAYER and SLIT, so it compiles only behind
// the lines composeFragment writes. It is a string literal, so the pointer stays valid for the
// whole run.
const char* composeBody()
{
    // warp maps a screen point back to the point to read, so it divides by zoom: at zoom 2 the
    // right edge, 1.0, reads 0.75. Zoom, mutScale and a camera's z must not be zero. Turns are
    // made with x widened by 1.7778 and narrowed again, or they would shear the picture. TEAR
    // moves only bands whose hash is at least 0.62, by -0.456 to +0.456 at full amount. The
    // generator layer goes through the same warp, but takes the MUTATE framing only when genMutate
    // is above 0.5.
    return R"(
uniform sampler2D texA;
uniform sampler2D texB;
uniform sampler2D texG;
uniform vec2 scaleA;
uniform vec2 scaleB;
uniform float hasA;
uniform float hasB;
uniform float genMode;
uniform float morph;
uniform float morphWay;
uniform float morphSeed;
uniform float stretchAmt;
uniform float meltAmt;
uniform float tearAmt;
uniform float tearSeed;
uniform float time;
uniform float zoom;
uniform vec2 mutScale;
// cos and sin of MUTATE's turn and of the cameras' turns, worked out once a frame.
uniform vec2 mutTurn;
uniform vec2 mutShift;
uniform float mutSplit;
uniform float mutNegative;
uniform float genMutate;
uniform vec4 driftA;
uniform vec4 driftB;
uniform vec2 turnA;
uniform vec2 turnB;
// sin (k pi) of the morph's mix k, once a frame.
uniform float morphPulse;
varying vec2 uv;

float hash (float n) { return fract (sin (n) * 43758.5453); }
float lum (vec3 c) { return dot (c, vec3 (0.3333, 0.3333, 0.3333)); }

vec2 turn (vec2 c, float t)
{
    return vec2 (cos (t) * c.x - sin (t) * c.y, sin (t) * c.x + cos (t) * c.y);
}

vec2 warp (vec2 p, float mut)
{
    vec2 c = (p - 0.5) / zoom;
    if (mut > 0.5)
    {
        c.x *= 1.7778;
        c = vec2 (mutTurn.x * c.x - mutTurn.y * c.y, mutTurn.y * c.x + mutTurn.x * c.y);
        c.x /= 1.7778;
        c = c / mutScale + mutShift;
        if (c.y > 0.0) c.x += mutSplit; else c.x -= mutSplit;
    }
    float r = length (c * vec2 (1.7778, 1.0));
    c *= 1.0 - stretchAmt * 0.9 * (1.0 - smoothstep (0.0, 0.9, r));
    c.y *= 1.0 - stretchAmt * 0.5;
    c.y += meltAmt * 0.24 * sin (c.x * 9.0 + time * 1.3) * (0.5 + 0.5 * sin (c.x * 23.0 - time * 0.7));
    c.x += meltAmt * 0.08 * sin (c.y * 13.0 + time * 0.9);
    float rows = 18.0 + 60.0 * hash (tearSeed * 0.7);
    float band = floor ((c.y + 0.5) * rows);
    float h = hash (band * 1.37 + tearSeed);
    c.x += tearAmt * step (0.62, h) * (h - 0.81) * 2.4;
    return c + 0.5;
}

vec3 cover (sampler2D tex, vec2 scale, vec4 camera, vec2 cs, vec2 p)
{
    vec2 c = p - 0.5;
    c.x *= 1.7778;
    c = vec2 (cs.x * c.x - cs.y * c.y, cs.y * c.x + cs.x * c.y);
    c.x /= 1.7778;
    c = c / camera.z + camera.xy;
    vec2 q = c * scale + 0.5;
    q = abs (q);
    q = 1.0 - abs (1.0 - mod (q, 2.0));
    return texture2D (tex, q).rgb;
}

vec3 A (vec2 q) { return hasA > 0.5 ? cover (texA, scaleA, driftA, turnA, q) : vec3 (0.0); }
vec3 B (vec2 q) { return cover (texB, scaleB, driftB, turnB, q); }

float hs (vec2 v) { return fract (sin (dot (v, vec2 (127.1, 311.7)) + morphSeed * 1.618) * 43758.5453); }
float hm (float n) { return hash (n + morphSeed * 0.7131); }

float vnoise (vec2 v)
{
    vec2 i = floor (v);
    vec2 f = fract (v);
    f = f * f * (3.0 - 2.0 * f);
    float a = hs (i);
    float b = hs (i + vec2 (1.0, 0.0));
    float c = hs (i + vec2 (0.0, 1.0));
    float d = hs (i + vec2 (1.0, 1.0));
    return mix (mix (a, b, f.x), mix (c, d, f.x), f.y);
}

vec3 flowWay (vec2 p, float k)
{
    float e = 0.004;
    vec2 ga = vec2 (lum (A (p + vec2 (e, 0.0))) - lum (A (p - vec2 (e, 0.0))),
                    lum (A (p + vec2 (0.0, e))) - lum (A (p - vec2 (0.0, e))));
    vec2 gb = vec2 (lum (B (p + vec2 (e, 0.0))) - lum (B (p - vec2 (e, 0.0))),
                    lum (B (p + vec2 (0.0, e))) - lum (B (p - vec2 (0.0, e))));
    vec3 aw = A (p - gb * (1.0 - k) * 3.0);
    vec3 bw = B (p + ga * k * 3.0);
    return mix (bw, aw, clamp (1.6 * k - 0.3 + (lum (aw) - 0.5) * 0.6, 0.0, 1.0));
}

vec3 shatterWay (vec2 p, float k)
{
    vec2 g = (p - 0.5) * vec2 (1.7778, 1.0) * (4.0 + 7.0 * hm (3.1)) + 0.5;
    vec2 cell = floor (g);
    vec2 f = fract (g);
    float best = 9.0;
    float second = 9.0;
    vec2 id = cell;
    for (int j = -1; j <= 1; ++j)
    {
        for (int i = -1; i <= 1; ++i)
        {
            vec2 o = vec2 (float (i), float (j));
            vec2 point = o + vec2 (hs (cell + o), hs (cell + o + 17.0));
            float d = length (point - f);
            if (d < best)
            {
                second = best;
                best = d;
                id = cell + o;
            }
            else if (d < second)
            {
                second = d;
            }
        }
    }
    float when = hs (id + 5.0) * 0.6;
    float sh = smoothstep (when, when + 0.3, k);
    vec2 dir = vec2 (hs (id + 9.0), hs (id + 13.0)) - 0.5;
    vec3 old = B (p + dir * sh * 0.35);
    vec3 nw = A (p - dir * (1.0 - sh) * 0.12);
    float crack = (1.0 - smoothstep (0.0, 0.035, second - best)) * morphPulse;
    return mix (old, nw, step (0.5, sh)) + crack * 0.55;
}

vec3 meltWay (vec2 p, float k)
{
    float cols = 30.0 + 90.0 * hm (1.0);
    float d = hash (floor (p.x * cols) * 1.37 + morphSeed) * 0.3;
    float drop = pow (smoothstep (d, d + 0.7, k), 1.4);
    float edge = 1.0 - drop;
    vec3 o = B (p + vec2 (0.0, drop));
    vec3 n = A (p - vec2 (0.0, edge));
    float t = smoothstep (edge - 0.008, edge + 0.008, p.y);
    float x = (p.y - edge) * 90.0;
    float lip = exp (-(x * x)) * morphPulse;
    return mix (o, n, t) + lip * 0.4;
}

vec3 swirlWay (vec2 p, float k)
{
    vec2 c = (p - 0.5) * vec2 (1.7778, 1.0);
    float r = length (c);
    float tw = morphPulse * (4.0 + 5.0 * hm (2.0)) * (hm (4.0) < 0.5 ? 1.0 : -1.0)
             * (1.0 - smoothstep (0.0, 1.0, r));
    c = turn (c, tw);
    vec2 q = c / vec2 (1.7778, 1.0) + 0.5;
    vec3 n = A (q);
    return mix (B (q), n, smoothstep (0.3, 0.7, k + (lum (n) - 0.5) * 0.35));
}

vec3 blocksWay (vec2 p, float k)
{
    float n = floor (6.0 + 26.0 * hm (5.0));
    vec2 g = floor (p * vec2 (n, floor (n * 0.5625) + 1.0));
    float when = hs (g) * 0.8;
    float flick = step (abs (k - when - 0.04), 0.06);
    vec2 off = (vec2 (hs (g + 3.0), hs (g + 9.0)) - 0.5) * 0.25 * flick;
    return mix (B (p + off), A (p + off), step (when + 0.05, k)) * (1.0 + 0.5 * flick);
}

vec3 rippleWay (vec2 p, float k)
{
    vec2 centre = vec2 (0.2 + 0.6 * hm (6.0), 0.2 + 0.6 * hm (7.0));
    vec2 c = (p - centre) * vec2 (1.7778, 1.0);
    float r = length (c);
    float R = 2.2 * k;
    float x = (r - R) * 9.0;
    float front = exp (-(x * x));
    vec2 dir = c / (r + 0.0001);
    dir.x /= 1.7778;
    float wake = sin ((r - R) * 70.0) * 0.012 * smoothstep (0.0, 0.25, R - r) * exp (-(R - r) * 4.0);
    vec2 q = p + dir * (0.06 * front + wake);
    return mix (B (q), A (q), smoothstep (R + 0.02, R - 0.02, r)) + front * 0.25 * morphPulse;
}

vec3 slicesWay (vec2 p, float k)
{
    bool vertical = hm (8.0) < 0.5;
    float n = floor (5.0 + 19.0 * hm (9.0));
    float a = vertical ? p.x : p.y;
    float b = vertical ? p.y : p.x;
    float i = floor (a * n);
    float d = hs (vec2 (i, 1.0)) * 0.45;
    float sl = smoothstep (d, d + 0.55, k);
    float bn;
    float bo;
    float t;
    if (mod (i, 2.0) < 1.0)
    {
        bn = b - (1.0 - sl);
        bo = b + sl;
        t = step (1.0 - sl, b);
    }
    else
    {
        bn = b + (1.0 - sl);
        bo = b - sl;
        t = step (b, sl);
    }
    vec2 qn = vertical ? vec2 (p.x, bn) : vec2 (bn, p.y);
    vec2 qo = vertical ? vec2 (p.x, bo) : vec2 (bo, p.y);
    return mix (B (qo), A (qn), t);
}

vec3 burnWay (vec2 p, float k)
{
    vec2 f = (p - 0.5) * vec2 (1.7778, 1.0) * 3.0 + vec2 (hm (10.0), hm (11.0)) * 9.0;
    float smoke = 0.5 * vnoise (f) + 0.3 * vnoise (2.1 * f + 3.7) + 0.2 * vnoise (4.3 * f + 7.1);
    float v = 0.35 * lum (B (p)) + 0.65 * smoke;
    float thr = 1.3 * k - 0.15;
    float x = (thr - v) * 45.0;
    float ember = exp (-(x * x)) * (1.0 - smoothstep (0.85, 1.0, k));
    return mix (B (p), A (p), smoothstep (v - 0.012, v + 0.012, thr)) + vec3 (1.0, 0.62, 0.3) * ember * 0.9;
}

// One program per morph way (MORPH_WAY 1..8, 0 for a frame without B), each with and
// without the generator layer: a software rasteriser runs every branch of a shader, so
// each case is compiled on its own.
vec3 morphed (vec2 p, float k)
{
#if MORPH_WAY <= 1
    return flowWay (p, k);
#elif MORPH_WAY == 2
    return shatterWay (p, k);
#elif MORPH_WAY == 3
    return meltWay (p, k);
#elif MORPH_WAY == 4
    return swirlWay (p, k);
#elif MORPH_WAY == 5
    return blocksWay (p, k);
#elif MORPH_WAY == 6
    return rippleWay (p, k);
#elif MORPH_WAY == 7
    return slicesWay (p, k);
#else
    return burnWay (p, k);
#endif
}

#if SLIT
// A colour as the slit would read it from the 8-bit compose buffer: the rasteriser stores
// 256 times c scaled by 255/256, rounded to the nearest step (halves to the even one), and
// reads a step back as 256ths scaled by 256/255. Both written as it does them, the bytes
// are those of the two passes.
vec3 stored (vec3 c)
{
    vec3 x = clamp (c, 0.0, 1.0) * 0.99609375 * 256.0;
    vec3 r = floor (x);
    vec3 f = x - r;
    r += step (0.5, f) * (1.0 - step (f, vec3 (0.5)) * (1.0 - mod (r, 2.0)));
    return r * 0.00390625 * 1.0039215686;
}
#endif

void main()
{
    vec2 p = warp (uv, 1.0);
    vec3 col;
#if MORPH_WAY == 0
    col = A (p);
#else
    // A way's program is drawn only while there is a picture B.
    col = clamp (morphed (p, clamp (morph, 0.0, 1.0)), 0.0, 1.0);
#endif
#if GEN_LAYER
    if (genMode > 0.5)
    {
        vec3 g = texture2D (texG, clamp (warp (uv, genMutate), 0.0, 1.0)).rgb;
        col = genMode < 1.5 ? g : clamp (col * (0.16 + 1.9 * g) + 0.28 * g, 0.0, 1.0);
    }
#endif
    col = mix (col, 1.0 - col, mutNegative);
#if SLIT
    // The slit drawn here mixes the composite as its buffer keeps it, 8 bits a channel,
    // so that both pictures hold the bytes of a compose pass and a slit pass after it.
    gl_FragData[0] = vec4 (col, 1.0);
    gl_FragData[1] = vec4 (slit (stored (col), uv), 1.0);
#else
    gl_FragColor = vec4 (col, 1.0);
#endif
}
)";
}
}

// Returns 1 to 8 for every input, never 0. The program without picture B has to be asked for by
// passing 0 to composeFragment directly.
int composeWay (float morphWay) noexcept
{
    // Rounds to the nearest whole number with halves going up: 2.4 gives 2 and 2.5 gives 3.
    const float w = std::floor (morphWay + 0.5f);
    // The negated test also catches NaN, for which every comparison is false. Written as w < 1 it
    // would let NaN through to the cast below, whose result is undefined.
    if (! (w >= 1.0f))
        return 1;
    // The upper bound is tested before the cast, so infinity or a huge value gives 8 and is never
    // converted to int.
    return w >= 8.0f ? 8 : (int) w;
}

// Nine ways and two switches make 36 different sources. With slit on, the program writes
// gl_FragData 0 and 1, so it needs a target with two colour attachments; otherwise it writes a
// single colour.
juce::String composeFragment (int way, bool layer, bool slit)
{
    // The version line has to come first in GLSL, and the defines before the body that tests them.
    // A way outside the range is clamped, so 12 compiles as 8 and -1 as 0, the program that shows
    // A alone.
    return "#version 120\n#define MORPH_WAY " + juce::String (juce::jlimit (0, 8, way)) + "\n#define GEN_LAYER "
         + juce::String (layer ? 1 : 0) + "\n#define SLIT " + juce::String (slit ? 1 : 0) + "\n"
         + (slit ? slitMix() : "") + composeBody();
}
}
