/*
 * Builds GLSL fragment programs that march a ray per pixel through the distance field of a folded
 * cube, one program per fold count. catedralFragment() puts a version line and a FOLDS define
 * before the shared body and returns the text for the count asked for. In the body, main() turns
 * the camera, steps along the ray by de(), which runs fold() FOLDS times, then shades the hit and
 * adds the glow gathered on the way.
 */
#include "glimmora/generators/CatedralShader.h"

#include <algorithm>
#include <array>
#include <string>

namespace oska::glimmora::grow
{
namespace
{
// Everything after the line that names the fold count. The folds run in a loop of a fixed
// length per program: the software renderer runs every branch of a fragment program for
// every pixel, so a loop left early by a test on a uniform costs as much as all six folds,
// while one program per count costs only the folds the frame has.
const char* catedralBody() noexcept
{
    // main() must set turnA and turnB before the first de(), because fold() reads them. Fold i
    // weighs clamp (folds - i, 0, 1): folds = 2.5 gives 1, 1 and 0.5, so it needs FOLDS of at
    // least 3. s gathers the scale of the folds, and dividing by it brings the box distance back
    // to the ray's units; with push = 3 a half-weighted fold doubles s. The hit test after the
    // march is looser than the one that ends it, so a ray that runs out of steps close to a
    // surface is still shaded.
    return R"(
uniform float folds;
uniform float twist;
uniform float push;
uniform float dist;
uniform float yaw;
uniform float pitch;
uniform float fade;
uniform float hats;
uniform float time;
varying vec2 uv;

// The two turns of every fold, the same for every pixel: worked out once per pixel rather
// than once per fold of every march step. They, the camera's turns and the folds' weights
// stay worked out here rather than sent worked out as uniforms: the software renderer runs
// this once for a block of pixels, and so sent they measured no faster (the weights read in
// the march slower), while the renderer's sine of a large yaw is not the processor's to the
// last bit, which the march carries to whole pixels at the edges of the folds.
vec2 turnA;
vec2 turnB;

vec2 rot (vec2 v, vec2 cs)
{
    return vec2 (cs.x * v.x + cs.y * v.y, -cs.y * v.x + cs.x * v.y);
}

float ss (float a, float b, float x)
{
    float c = clamp ((x - a) / (b - a), 0.0, 1.0);
    return c * c * (3.0 - 2.0 * c);
}

// One fold of the cube, before it is weighed in.
vec3 fold (vec3 p, float grow)
{
    vec3 q = abs (p);
    // Sorted so that x >= y >= z, in the order of the three swaps.
    q.xy = vec2 (max (q.x, q.y), min (q.x, q.y));
    q.xz = vec2 (max (q.x, q.z), min (q.x, q.z));
    q.yz = vec2 (max (q.y, q.z), min (q.y, q.z));
    q.xy = rot (q.xy, turnA);
    q.yz = rot (q.yz, turnB);
    q = vec3 (q.x * push - grow, q.y * push - grow, q.z * push);
    if (q.z > 0.5 * grow)
        q.z -= grow;
    return q;
}

float de (vec3 p)
{
    float s = 1.0;
    float grow = push - 1.0;
#if FOLDS > 0
    for (int i = 0; i < FOLDS; ++i)
    {
        float w = clamp (folds - float (i), 0.0, 1.0);
        vec3 q = fold (p, grow);
        p = p + (q - p) * w;
        s = s * (1.0 + grow * w);
    }
#endif
    vec3 d = abs (p) - 1.0;
    return (min (max (d.x, max (d.y, d.z)), 0.0) + length (max (d, 0.0))) / s;
}

void main()
{
    turnA = vec2 (cos (0.31 * twist), sin (0.31 * twist));
    turnB = vec2 (cos (0.17 * twist), sin (0.17 * twist));
    vec2 cp = vec2 (cos (pitch), sin (pitch));
    vec2 cy = vec2 (cos (yaw), sin (yaw));

    vec2 sp = (uv - 0.5) * vec2 (1.7778, 1.0) * 2.0;
    vec3 ro = vec3 (0.0, 0.0, dist);
    vec3 rd = normalize (vec3 (sp.x, sp.y, -1.7));
    ro.yz = rot (ro.yz, cp);
    rd.yz = rot (rd.yz, cp);
    ro.xz = rot (ro.xz, cy);
    rd.xz = rot (rd.xz, cy);

    float t = 0.0;
    float glow = 0.0;
    float d = 1.0;
    float steps = 0.0;
    for (int i = 0; i < 72; ++i)
    {
        d = de (ro + rd * t);
        glow += 0.010 / (1.0 + 900.0 * d * d);
        if (d < 0.0006 * (1.0 + t) || t > 12.0)
            break;
        t += 0.8 * d;
        steps = float (i);
    }

    vec3 colour = vec3 (0.0);
    if (d < 0.01 && t < 12.0)
    {
        vec3 p = ro + rd * t;
        float h = 0.0008 * (1.0 + t);
        vec3 n = normalize (vec3 (de (p + vec3 (h, 0.0, 0.0)) - de (p - vec3 (h, 0.0, 0.0)),
                                  de (p + vec3 (0.0, h, 0.0)) - de (p - vec3 (0.0, h, 0.0)),
                                  de (p + vec3 (0.0, 0.0, h)) - de (p - vec3 (0.0, 0.0, h))));
        float ao = 1.0 - steps / 72.0;
        float diffuse = max (dot (n, normalize (vec3 (0.5, 0.8, 0.4))), 0.0);
        float rim = 1.0 - max (dot (n, -rd), 0.0);
        rim = rim * rim * rim;
        float lines = ss (0.93, 1.0, abs (sin (40.0 * (p.x + p.y + p.z) + 0.5 * time)));
        float shade = (0.08 + 0.55 * diffuse) * ao * ao + 0.35 * rim + 0.12 * lines * ao;
        colour = vec3 (shade * exp (-0.28 * t));
    }
    colour += glow * vec3 (0.75, 0.88, 1.0) * (1.0 + hats);
    gl_FragColor = vec4 (clamp (colour * fade, 0.0, 1.0), 1.0);
}
)";
}
} // namespace

const char* catedralFragment (int foldCount) noexcept
{
    // Built once, on the first call, and kept until the program ends, so the returned pointers
    // stay valid and callers must not free them.
    static const auto programs = []
    {
        std::array<std::string, kCatedralVariants> texts;
        // GLSL wants the version line before any other code, and the define must precede the body,
        // whose #if reads it.
        for (int n = 0; n < kCatedralVariants; ++n)
            texts[(size_t) n] = "#version 120\n#define FOLDS " + std::to_string (n) + "\n" + catedralBody();
        return texts;
    }();
    // A count too high only costs time, since a fold of weight 0 changes nothing; one too low
    // drops the last folds.
    return programs[(size_t) std::clamp (foldCount, 0, kCatedralVariants - 1)].c_str();
}
} // namespace oska::glimmora::grow
