/*
 * Writes the shader text for the effect chain: a fragment and a vertex program for one numbered
 * effect, and a separate program for the trail. The two effect programs must be built with the
 * same type, because types 5 and 18 pass hashes from the vertex to the fragment stage through
 * varyings declared on both sides. Both clamp the type alike, so they still match for a number out
 * of range. In the fragment program the present pixel is read first, one effect block replaces it,
 * and the result is clamped and written opaque.
 */
#include "glimmora/screen/ShaderEffects.h"

namespace oska::glimmora::screen::shaders
{
// Twenty effects in one source, one of them compiled in by FX: a software rasteriser runs
// every branch of a run-time choice, so each effect is a program of its own.
juce::String effectFragment (int type)
{
    // The number is written in as FX, and that define also chooses which extra uniforms exist; 0
    // builds effect 1 and 25 builds effect 20. Effects 1, 14 and 17 read hist, and 15 and 16 read
    // the other picture, so those must be bound for them. The factor drive runs from 0.35 at
    // follow 0 to 1.65 at follow 1, so effects scaled by it still act when follow is zero.
    return "#version 120\n#define FX " + juce::String (juce::jlimit (1, 20, type)) + "\n" + R"(
uniform sampler2D src;
uniform sampler2D hist;
uniform sampler2D other;
// The same two pictures read with nearest filtering, for the reads at texel centres.
uniform sampler2D srcAt;
uniform sampler2D otherAt;
uniform float amt;
uniform float shape;
uniform float follow;
uniform float time;
uniform float seed;
uniform vec2 res;
varying vec2 uv;
// What depends on the slot's settings and the clock alone is worked out once per frame:
// on the processor, or (the hashes of the seed, whose sine must be the rasteriser's own)
// in the vertex stage, where it runs four times instead of once per pixel.
#if FX == 4
uniform vec2 splitOffset;
#elif FX == 5
varying float rollHash;
#elif FX == 7
uniform vec2 foldNormal;
uniform vec3 foldOffsets;
#elif FX == 11
uniform vec2 swirlTurn;
#elif FX == 17
uniform vec3 feedbackTurn;
#elif FX == 18
varying vec4 faultHashes;
#elif FX == 19
uniform vec2 rainScale[2];
uniform float rainPour;
#elif FX == 20
uniform vec3 haloTint;
uniform vec2 haloGain;
uniform vec3 fogClock;
uniform vec3 fogAmounts;
#endif

const vec2 ASP = vec2 (1.7778, 1.0);

float h1 (float n) { return fract (sin (n) * 43758.5453); }
float h2 (vec2 q) { return fract (sin (dot (q, vec2 (127.1, 311.7))) * 43758.5453); }
float noise (vec2 p)
{
    vec2 i = floor (p);
    vec2 f = fract (p);
    f = f * f * (3.0 - 2.0 * f);
    return mix (mix (h2 (i), h2 (i + vec2 (1.0, 0.0)), f.x),
                mix (h2 (i + vec2 (0.0, 1.0)), h2 (i + vec2 (1.0, 1.0)), f.x), f.y);
}
// Smoothstep that also falls when its first edge is the larger.
float ss (float e0, float e1, float x)
{
    float t = clamp ((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}
// Every picture here clamps to its edge, which reads a point beyond it exactly as the
// point on it would be read: no clamp of the coordinates is needed.
vec3 S (vec2 q) { return texture2D (src, q).rgb; }
vec3 O (vec2 q) { return texture2D (other, q).rgb; }
float L (vec3 c) { return dot (c, vec3 (0.299, 0.587, 0.114)); }
vec2 centred (vec2 q) { return (q - 0.5) * ASP; }
vec2 back (vec2 q) { return q / ASP + 0.5; }
vec2 rot (vec2 q, float an) { float c = cos (an), s = sin (an); return vec2 (q.x * c - q.y * s, q.x * s + q.y * c); }

void main()
{
    vec3 c = texture2D (srcAt, uv).rgb;
    vec3 o = c;
    float a = amt;
    float drive = 0.35 + 1.3 * follow;

#if FX == 1
    {
        vec2 n = vec2 (80.0, 45.0) * mix (2.0, 0.35, shape);
        vec2 blk = floor (uv * n);
        vec2 mv = vec2 (h2 (blk + 3.1 + seed) - 0.5, h2 (blk + 7.7 + seed) - 0.5) * 0.01 * drive;
        vec3 old = texture2D (hist, uv - mv).rgb;
        float keep = step (h2 (blk + 1.3 * seed), 0.97 * a);
        vec3 moshed = old + (c - S (uv - mv)) * 0.25;
        o = mix (c, mix (moshed, c, 0.02), keep);
    }
#elif FX == 2
    {
        // Once the streak reaches the edge every further point reads the same edge
        // texel and changes nothing, and a pixel too dark to streak reads nothing: the
        // loop ends there, which the rasteriser can skip for a whole block of pixels.
        vec2 dir = shape < 0.5 ? vec2 (0.0, -1.0) : vec2 (-1.0, 0.0);
        float len = (0.03 + 0.22 * a) * (0.5 + follow);
        float thr = 1.0 - 0.75 * a;
        float best = L (c);
        bool lit = best > 0.85 * thr;
        for (int i = 1; i <= 27; ++i)
        {
            vec2 q = uv + dir * len * float (i) / 28.0;
            if (! lit)
                break;
            vec3 s = S (q);
            if (L (s) > thr && L (s) > best)
            {
                best = L (s);
                o = s;
            }
            if (min (q.x, q.y) <= 0.0)
                break;
        }
    }
#elif FX == 3
    {
        float n = mix (90.0, 10.0, shape);
        vec2 id = floor (uv * n * ASP);
        vec2 cell = (id + 0.5) / (n * ASP);
        if (h2 (id + seed) < a * 0.55 * drive)
        {
            float k = h2 (id + 9.0 + seed);
            if (k < 0.4)
                o = S (cell);
            else if (k < 0.75)
                o = S (uv + vec2 (h2 (id + 1.7) - 0.5, h2 (id + 4.1) - 0.5) * 0.25);
            else
            {
                vec2 f = fract (uv * n * ASP);
                o = S (cell) * (0.8 + 0.25 * cos (6.283 * f.x * floor (1.0 + 4.0 * k)) * cos (6.283 * f.y));
            }
        }
    }
#elif FX == 4
    {
        o = vec3 (S (uv + splitOffset).r, c.g, S (uv - splitOffset).b);
    }
#elif FX == 5
    {
        float yb = fract (time * (0.05 + 0.4 * shape));
        float band = ss (0.07, 0.0, abs (uv.y - yb));
        float jitter = h1 (floor (uv.y * res.y * 0.5) + floor (30.0 * time)) - 0.5;
        float xs = 0.005 * a * jitter + 0.06 * a * drive * band;
        float roll = follow * a * 0.08 * step (0.5, rollHash);
        vec2 q = vec2 (uv.x + xs, fract (uv.y + roll));
        o = vec3 (S (q + vec2 (0.004 * a, 0.0)).r, S (q).g, S (q - vec2 (0.004 * a, 0.0)).b);
        o += band * (h1 (900.0 * uv.x + 61.0 * time) - 0.4) * 0.35 * a;
    }
#elif FX == 6
    {
        float n = mix (360.0, 30.0, shape * clamp (a * drive, 0.0, 1.0));
        vec2 cells = floor (uv * n * ASP);
        vec3 s = S ((cells + 0.5) / (n * ASP));
        float levels = floor (mix (10.0, 2.0, clamp (0.8 * a * drive, 0.0, 1.0)));
        float x2 = mod (cells.x, 2.0), y2 = mod (cells.y, 2.0);
        float bay = (2.0 * x2 + 3.0 * y2 - 4.0 * x2 * y2) / 4.0;
        o = floor (s * levels + bay) / levels;
    }
#elif FX == 7
    {
        vec2 q = centred (uv);
        vec2 n = foldNormal;
        float off = foldOffsets.x;
        float d = dot (q, n) - off;
        if (d < 0.0)
            q = q - 2.0 * d * n;
        if (a > 0.5)
        {
            vec2 m = vec2 (-n.y, n.x);
            float d2 = dot (q, m) - foldOffsets.y;
            if (d2 < 0.0)
                q = q - 2.0 * d2 * m;
        }
        o = S (back (q)) * (1.0 - 0.35 * a * ss (0.004, 0.0, abs (d)));
    }
#elif FX == 8
    {
        float n = floor (mix (2.0, 8.0, shape));
        float row = floor (uv.y * n);
        float sh = (h1 (row + seed) - 0.5) * a * drive * 0.5;
        vec2 q = fract (vec2 (uv.x * n + sh * n, uv.y * n));
        vec3 t = S (q);
        if (min (min (q.x, 1.0 - q.x), min (q.y, 1.0 - q.y)) <= 0.004)
            t = vec3 (0.0);
        o = mix (c, t, ss (0.0, 0.25, a));
    }
#elif FX == 9
    {
        vec2 q = centred (uv);
        float r = length (q);
        float th = atan (q.y, q.x);
        vec2 pu = vec2 (th / 6.283 + 0.5 + 0.03 * time * shape, 1.3 * r + 0.04 * follow);
        o = mix (c, S (fract (pu)), a);
    }
#elif FX == 10
    {
        float fr = mix (1.5, 9.0, shape);
        vec2 d = vec2 (noise (uv * fr + 0.3 * time), noise (uv * fr + 17.0 - 0.27 * time)) - 0.5;
        o = S (uv + d * a * 0.14 * drive);
    }
#elif FX == 11
    {
        vec2 q = centred (uv);
        float r = length (q);
        float an = swirlTurn.x * (1.0 - ss (0.0, 0.25 + 0.7 * shape, r)) * swirlTurn.y;
        o = S (back (rot (q, an)));
    }
#elif FX == 12
    {
        vec2 q = centred (uv);
        float k = (shape - 0.5) * 2.0 * a * drive;
        q = q * (1.0 - 0.6 * k * exp (-5.0 * dot (q, q)));
        o = S (back (q));
    }
#elif FX == 13
    {
        vec2 q = centred (uv);
        float r = length (q) + 0.0001;
        float off = sin (r * mix (18.0, 110.0, shape) - 5.0 * time) * 0.008 * a * drive;
        o = S (back (q + q / r * off));
    }
#elif FX == 14
    {
        float n = floor (mix (6.0, 64.0, shape));
        float id = floor (uv.x * n);
        float frozen = step (h1 (1.7 * id + seed), a * (0.6 + 0.4 * follow));
        o = mix (c, texture2D (hist, uv).rgb, frozen);
    }
#elif FX == 15
    {
        // Two texels either way and the pixel itself are texel centres.
        vec2 t = 2.0 / res;
        vec2 g = vec2 (L (texture2D (otherAt, uv + vec2 (t.x, 0.0)).rgb) - L (texture2D (otherAt, uv - vec2 (t.x, 0.0)).rgb),
                       L (texture2D (otherAt, uv + vec2 (0.0, t.y)).rgb) - L (texture2D (otherAt, uv - vec2 (0.0, t.y)).rgb));
        float reach = (0.03 + 0.25 * shape) * drive;
        vec3 pulled = S (uv + g * reach);
        float k = clamp (1.4 * a * L (texture2D (otherAt, uv).rgb) - 0.3 * (1.0 - a), 0.0, 1.0);
        o = mix (pulled, O (uv - 0.5 * g * reach), 0.8 * k);
    }
#elif FX == 16
    {
        float n = floor (mix (4.0, 48.0, shape));
        float id = floor (uv.y * n);
        float slide = (h1 (id + seed) - 0.5) * 0.1 * drive;
        vec3 s = mod (id, 2.0) < 0.5 ? S (uv + vec2 (slide, 0.0)) : O (uv - vec2 (slide, 0.0));
        o = mix (c, s, a);
    }
#elif FX == 17
    {
        float z = feedbackTurn.z;
        vec2 p = centred (uv);
        vec2 q = back (vec2 (p.x * feedbackTurn.x - p.y * feedbackTurn.y, p.x * feedbackTurn.y + p.y * feedbackTurn.x) * z);
        o = mix (c, texture2D (hist, q).rgb, 0.3 + 0.6 * a);
    }
#elif FX == 18
    {
        float now = follow * a;
        float y0 = faultHashes.x;
        float height = 0.03 + 0.12 * faultHashes.y;
        float inBand = (uv.y >= y0 && uv.y <= y0 + height) ? 1.0 : 0.0;
        float shift = (faultHashes.z - 0.5) * 0.12 * now * inBand;
        vec2 q = uv + vec2 (shift, 0.0);
        float split = 0.004 + 0.01 * now;
        o = vec3 (S (q + vec2 (split, 0.0)).r, S (q).g, S (q - vec2 (split, 0.0)).b);
        o = mix (S (q), o, clamp (1.5 * now + 0.3 * shape, 0.0, 1.0));
        if (now > 0.55 && faultHashes.w < 0.25)
            o = 1.0 - o;
    }
#elif FX == 19
    {
        vec2 off = vec2 (0.0);
        float clear = 0.0, shine = 0.0;
        float pour = rainPour;
        for (int layer = 0; layer < 2; ++layer)
        {
            float fl = float (layer);
            vec2 g = uv * ASP * rainScale[layer];
            float col = floor (g.x);
            float speed = 0.05 + 0.12 * h1 (3.7 * col + 11.0 * fl);
            g.y += time * speed * (1.0 + 0.5 * fl) + h1 (1.3 * col + fl);
            vec2 id = floor (g);
            vec2 f = fract (g) - 0.5;
            float r = h2 (id + 17.0 * fl);
            if (r <= pour)
            {
                float dx = (h2 (id + 5.3) - 0.5) * 0.5 + 0.06 * sin (4.0 * g.y + 9.0 * r);
                float dy = (fract (13.7 * r) - 0.5) * 0.5;
                vec2 d = (f - vec2 (dx, dy)) * vec2 (1.0, 2.2);
                float drop = ss (0.16, 0.10, length (d));
                float beads = ss (0.05, 0.02, length (vec2 (abs (f.x - dx), fract (6.0 * f.y) - 0.5) * vec2 (1.0, 0.35)))
                            * step (dy, f.y) * ss (0.5, dy, f.y);
                off += -0.10 * d * drop + vec2 (0.0, 0.004) * beads;
                clear = max (clear, max (drop, 0.8 * beads));
                shine = max (shine, drop * ss (0.0, -0.08, d.y) * ss (0.08, 0.0, abs (d.x)));
            }
        }
        // Eight directions, squeezed to the picture's aspect, at the mist's radius.
        vec3 mist = vec3 (0.0);
        float rr = 0.004 + 0.006 * a;
#define MIST(x, y) mist += S (uv + rr * vec2 (x, y));
        MIST (0.5625, 0.0)
        MIST (0.39790589, 0.70682520)
        MIST (0.00044790, 0.99999970)
        MIST (-0.39727217, 0.70795089)
        MIST (-0.56249928, 0.00159255)
        MIST (-0.39853853, -0.70569777)
        MIST (-0.00134378, -0.99999714)
        MIST (0.39663759, -0.70907456)
        mist = mist / 8.0 * 0.82 + 0.05;
        o = mix (mix (c, mist, a), S (uv + off), clear) + 0.25 * shine;
    }
#else
    {
        // Twelve directions around the pixel, squeezed to the picture's aspect, written out:
        // a loop of angles costs a sine and a cosine per direction and pixel here.
        vec3 halo = vec3 (0.0);
#define HALO(x, y) halo += 0.6 * max (S (uv + 0.012 * vec2 (x, y)) - 0.45, 0.0) + 0.4 * max (S (uv + 0.035 * vec2 (x, y)) - 0.45, 0.0);
        HALO (0.5625, 0.0)
        HALO (0.48713896, 0.50000107)
        HALO (0.28124884, 0.86602664)
        HALO (-0.00000204, 1.0)
        HALO (-0.28125235, 0.86602300)
        HALO (-0.48714101, 0.49999467)
        HALO (-0.5625, -0.00000724)
        HALO (-0.48713693, -0.50000721)
        HALO (-0.28124529, -0.86603022)
        HALO (0.00000618, -1.0)
        HALO (0.28125599, -0.86601925)
        HALO (0.48714301, -0.49998862)
        halo /= 12.0;
        o = c + halo * haloTint * haloGain.x * haloGain.y;
        float f1 = 0.6 * noise (vec2 (3.0 * uv.x + fogClock.x, 7.0 * uv.y)) + 0.4 * noise (vec2 (7.0 * uv.x - fogClock.y, 15.0 * uv.y));
        float low = ss (0.85, 0.15, uv.y);
        o = mix (o, vec3 (0.42, 0.44, 0.46) * (0.6 + 0.4 * f1), clamp (fogAmounts.x * low * f1 + fogAmounts.y, 0.0, 0.85));
        o += (h2 (uv * res + fogClock.z) - 0.5) * 0.12 * a;
        o = o * (1.0 - fogAmounts.z * dot (uv - 0.5, uv - 0.5));
    }
#endif
    gl_FragColor = vec4 (clamp (o, 0.0, 1.0), 1.0);
}
)";
}

// The full-frame quad, with the hashes of the seed that TRACKING and FAULT take.
juce::String effectVertex (int type)
{
    // A hash of a uniform is the same at all corners, so interpolation hands every pixel that same
    // value. The uniform seed is declared in both stages and is one value in the linked program,
    // so it is set once. The h1 here repeats the fragment stage's formula; the two have to stay
    // alike for equal seeds to give equal hashes. Other types pass on only the position and uv.
    return "#version 120\n#define FX " + juce::String (juce::jlimit (1, 20, type)) + "\n" + R"(
attribute vec2 position;
uniform float seed;
varying vec2 uv;
#if FX == 5
varying float rollHash;
#elif FX == 18
varying vec4 faultHashes;
#endif
float h1 (float n) { return fract (sin (n) * 43758.5453); }
void main()
{
    uv = position * 0.5 + 0.5;
#if FX == 5
    rollHash = h1 (seed);
#elif FX == 18
    faultHashes = vec4 (h1 (1.37 * seed), h1 (2.1 * seed), h1 (3.3 * seed), h1 (5.1 * seed));
#endif
    gl_Position = vec4 (position, 0.0, 1.0);
}
)";
}

// The trail: each held copy shows where it is brighter than the present, fainter with age.
const char* estelaFragment()
{
    // Takes the maximum channel by channel, so the order of the copies does not matter and no
    // pixel gets darker than the present. With the present at 0.3, a copy of 0.8 weighted 0.5
    // gives 0.4 and shows, while weighted 0.3 it gives 0.24 and does not. All ten samplers are
    // read each time, so a copy that holds nothing yet needs weight 0.
    return R"(#version 120
uniform sampler2D src;
uniform sampler2D e0;
uniform sampler2D e1;
uniform sampler2D e2;
uniform sampler2D e3;
uniform sampler2D e4;
uniform sampler2D e5;
uniform sampler2D e6;
uniform sampler2D e7;
uniform sampler2D e8;
uniform sampler2D e9;
uniform float w[10];
varying vec2 uv;
void main()
{
    vec3 o = texture2D (src, uv).rgb;
    o = max (o, w[0] * texture2D (e0, uv).rgb);
    o = max (o, w[1] * texture2D (e1, uv).rgb);
    o = max (o, w[2] * texture2D (e2, uv).rgb);
    o = max (o, w[3] * texture2D (e3, uv).rgb);
    o = max (o, w[4] * texture2D (e4, uv).rgb);
    o = max (o, w[5] * texture2D (e5, uv).rgb);
    o = max (o, w[6] * texture2D (e6, uv).rgb);
    o = max (o, w[7] * texture2D (e7, uv).rgb);
    o = max (o, w[8] * texture2D (e8, uv).rgb);
    o = max (o, w[9] * texture2D (e9, uv).rgb);
    gl_FragColor = vec4 (o, 1.0);
}
)";
}
}
