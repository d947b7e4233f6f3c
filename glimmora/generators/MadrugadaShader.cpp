/*
 * Assembles the text of two GLSL fragment programs, one dry and one with rain, from a single
 * template. The template holds the scene functions and main, with a marker where the scene is
 * sampled; samplesOf writes the code for that place, unrolled for one or four samples, and
 * programOf joins version line, RAIN switch, template and samples. madrugadaFragment builds both
 * texts once and hands out pointers to them. The template and the generated code meet only through
 * GLSL names such as p0, colour0, reflection0 and lampCount, so a rename has to be made on both
 * sides.
 */
#include "glimmora/generators/MadrugadaShader.h"

#include <string>

namespace oska::glimmora::grow
{
namespace
{
// Everything after the line that says whether it rains. The software renderer runs both
// sides of every branch for every pixel, so the three mist samples of the rain would cost
// their full price in every frame; the dry program leaves them out.
const char* madrugadaBody() noexcept
{
    // In main, shared() has to run before anything samples the scene: sceneBase, sceneRest and the
    // generated lamp loops read the globals it sets. The drops come next, because their offset
    // bends p0, the sharp sample; the mist samples keep to the undistorted uv, and clear brings
    // the sharp one back inside a drop. ss is often called with its edges reversed to get a
    // falling curve: ss (0.3, 0.0, 0.1) has c = 0.667 and gives 0.74. The text must not contain a
    // closing parenthesis followed directly by a double quote, which would end the raw string.
    return R"(
uniform float age;
uniform float time;
uniform float seed;
uniform float swell;
uniform float snare;
uniform float hats;
uniform float level;
uniform float density;
uniform float detail;
uniform float ringT;
uniform float ringHit;
varying vec2 uv;

const float HZ = 0.46;
const vec2 aspect = vec2 (1.7778, 1.0);
const vec3 amber = vec3 (1.0, 0.62, 0.28);

float h1 (float n)
{
    return fract (sin (n) * 43758.5453);
}

float h2 (vec2 p)
{
    return fract (sin (127.1 * p.x + 311.7 * p.y) * 43758.5453);
}

// Parts of the scene that only some pixels need (sky or water, the glint where a contour
// hair is, the lamps' reflections where they can show) are worked out in loops run once and
// left by a break: the software renderer leaves a loop as soon as every pixel of its block
// has, and measured about a tenth faster so than with the same tests as ifs. On a graphics
// card either form costs the same.

// Falls from 1 to 0 when a > b; the built-in smoothstep leaves that case undefined.
float ss (float a, float b, float x)
{
    float c = clamp ((x - a) / (b - a), 0.0, 1.0);
    return c * c * (3.0 - 2.0 * c);
}

float noise (vec2 p)
{
    vec2 i = floor (p);
    vec2 f = fract (p);
    vec2 w = f * f * (3.0 - 2.0 * f);
    float a = h2 (i);
    float b = h2 (i + vec2 (1.0, 0.0));
    float c = h2 (i + vec2 (0.0, 1.0));
    float d = h2 (i + vec2 (1.0, 1.0));
    return mix (mix (a, b, w.x), mix (c, d, w.x), w.y);
}

float fbm (vec2 p)
{
    float sum = 0.0;
    float amplitude = 0.5;
    for (int i = 0; i < 5; ++i)
    {
        sum += amplitude * noise (p);
        p = 2.03 * p + 17.1;
        amplitude *= 0.5;
    }
    return sum;
}

// What every sample of the scene shares: the stages of the life and the light's place,
// worked out once per pixel in main rather than once per sample. Sent worked out as
// uniforms instead they measured slower under the software renderer, which runs this once
// for a block of pixels and then reads them from registers.
float line, fog, water, light, lamps, end, lampCount;
float lx, ly, sx, snareAt;

void shared()
{
    line = ss (0.0, 0.07, age);
    fog = ss (0.05, 0.30, age);
    water = ss (0.10, 0.35, age);
    light = ss (0.24, 0.42, age);
    lamps = ss (0.34, 0.72, age);
    end = 1.0 - ss (0.92, 1.0, age);
    lampCount = 6.0 + 14.0 * density;
    lx = 0.5 + 0.28 * sin (0.06 * time + seed);
    ly = HZ + 0.10 + 0.015 * sin (0.23 * time);
    sx = 0.5 + 0.45 * sin (0.09 * time + 2.0 * seed);
    snareAt = fract (7.3 * seed);
}

// The scene at p up to its lamps: the sky, or the water with the kick's ring. reflection is
// how much of the lamps' reflections the point shows (0 on the sky).
vec3 sceneBase (vec2 p, out float reflection)
{
    vec3 colour = vec3 (0.0);
    reflection = 0.0;

    // The sky's clouds and the water's waves are one five-octave sum each, and every pixel
    // runs both sides: it takes one sum, at the place its own side reads.
    float y = (p.y - HZ) / (1.0 - HZ);
    float below = HZ - p.y;
    float depth = 1.0 / max (0.004, below);
    float z = 0.06 * depth;
    float sum = fbm (p.y > HZ ? vec2 (2.2 * p.x + 0.012 * time + seed, 4.5 * y - 0.004 * time)
                              : vec2 (3.0 * p.x * (0.6 + 0.4 * detail) * (1.0 + 0.2 * z) + 0.05 * time, 2.0 * z - 0.12 * time));

    for (int once = 0; once < 1; ++once)
    {
        if (p.y <= HZ)
            break;
        float cl = sum;
        colour = vec3 ((0.06 + 0.13 * cl + 0.05 * (1.0 - y)) * fog);
        colour += vec3 (0.75, 0.8, 0.9) * snare * 0.35 * ss (0.45, 0.8, cl)
                  * exp (-3.0 * abs (p.x - snareAt)) * fog;
    }

    for (int once = 0; once < 1; ++once)
    {
        if (p.y > HZ)
            break;
        float wave = sum * (0.6 + 0.8 * swell);

        float k = 16.0 + 28.0 * detail;
        float ph = fract (k * z + 1.6 * wave);
        float thin = 0.035 + 0.02 * ss (0.3, 0.0, below);
        float hair = ss (0.5 - thin, 0.5, abs (ph - 0.5));
        float w = 0.010 + 0.10 * hair * ss (0.0, 0.25, below + 0.02);

        float path = exp (-abs (p.x - lx) * (5.0 + 0.4 * depth)) * light;
        float ex = 3.0 * (p.x - sx);
        float ey = 6.0 * (p.y - 0.55 * HZ);
        float sweep = exp (-ex * ex - ey * ey) * light;
        float glint = 0.0;
        for (int lit = 0; lit < 1; ++lit)
        {
            if (hair <= 0.0)
                break;
            glint = hair * (0.9 * path + 0.45 * sweep) * (0.4 + 0.8 * noise (vec2 (90.0 * p.x, 30.0 * z + 2.0 * time)));
        }

        colour = vec3 (w * water) + vec3 (0.85, 0.9, 1.0) * glint * water;

        if (ringT >= 0.0)
        {
            vec2 q = vec2 (p.x - lx, 4.0 * (p.y - (HZ - 0.06)));
            colour += vec3 (0.8, 0.88, 1.0) * ss (0.012, 0.0, abs (length (q) - 0.35 * ringT))
                      * exp (-1.6 * ringT) * ringHit * light * 0.7;
        }

        reflection = hair * ss (0.3, 0.0, below) * 0.10;
    }
    return colour;
}

// The scene at p from its lamps on: the pale light, the fog banks, the horizon line, the end.
vec3 sceneRest (vec2 p, vec3 colour)
{
    float dl = length ((p - vec2 (lx, ly)) * aspect);
    colour += vec3 (0.88, 0.92, 1.0) * light * (ss (0.008, 0.0, dl) + 0.35 * exp (-14.0 * dl) + 0.08 * exp (-4.0 * dl))
              * (1.0 + 0.4 * level);

    float bank = fbm (vec2 (2.5 * p.x - 0.02 * time, 9.0 * p.y + 0.01 * time));
    float low = exp (-9.0 * abs (p.y - HZ));
    colour = mix (colour, vec3 (0.30, 0.31, 0.33), fog * low * bank * 0.75);

    if (abs (p.x - 0.5) <= 0.5 * line)
        colour += vec3 (0.6, 0.65, 0.7) * ss (0.0025, 0.0, abs (p.y - HZ)) * (1.0 - 0.6 * fog);

    return colour * end;
}

void main()
{
    shared();
    float rain = ss (0.55, 0.78, age) * (0.35 + 0.65 * hats) * (1.0 - ss (0.92, 1.0, age));

    vec2 off = vec2 (0.0);
    float clear = 0.0;
    for (int l = 0; l < 2; ++l)
    {
        float fl = float (l);
        float n = 9.0 * (1.0 + 0.9 * fl);
        vec2 g = vec2 (1.7778 * uv.x * n, 0.45 * uv.y * n);
        float c = floor (g.x);
        g.y += time * (0.04 + 0.1 * h1 (3.7 * c + 11.0 * fl)) + h1 (1.3 * c + fl);
        vec2 id = floor (g);
        vec2 f = fract (g) - 0.5;
        float r = h2 (id + 17.0 * fl);
        if (r <= rain)
        {
            vec2 centre = vec2 ((h2 (id + 5.3) - 0.5) * 0.5, (fract (13.7 * r) - 0.5) * 0.5);
            vec2 d = (f - centre) * vec2 (1.0, 2.2);
            float drop = ss (0.16, 0.10, length (d));
            off -= 0.08 * d * drop;
            clear = max (clear, drop);
        }
    }

    // The sharp sample, then the three of the mist.
    vec2 p0 = uv + off;
#if RAIN
    vec2 p1 = uv + vec2 (0.004, 0.0);
    vec2 p2 = uv - vec2 (0.004, 0.0);
    vec2 p3 = uv + vec2 (0.0, 0.007);
#endif
@SAMPLES@
    vec3 sharp = colour0;
    vec3 colour = sharp;
#if RAIN
    if (rain > 0.0)
    {
        vec3 mist = (colour1 + colour2 + colour3) / 3.0;
        colour = mix (colour, 0.9 * mist + 0.03, 0.6 * rain);
        colour = mix (colour, sharp, clear);
    }
#endif

    colour += 0.05 * (h2 (uv * vec2 (1280.0, 720.0) + 113.0 * fract (7.0 * time)) - 0.5);
    gl_FragColor = vec4 (clamp (colour, 0.0, 1.0), 1.0);
}
)";
}

// The samples of the scene a pixel takes (one dry, four in the rain: the sharp one and the
// three of the mist) up to their lamps, then the lamps' reflections and the lamps themselves
// added to each in the order the scene adds them, then the rest of the scene. The samples
// share each lamp's place, switch and flicker, the dearest part of a sample, so the lamp
// loops run once for all of them.
std::string samplesOf (int count)
{
    // Repeats a piece of GLSL once per sample, with each # replaced by the sample's number: for
    // four samples "p#" becomes p0 to p3 in turn. The # is therefore reserved in these pieces, and
    // a preprocessor line cannot be written in them.
    const auto each = [count] (const std::string& line)
    {
        std::string text;
        for (int k = 0; k < count; ++k)
        {
            // A fresh copy for each sample, since the replacement uses up the # marks and the next
            // sample needs them again.
            auto one = line;
            // Searching on from the same place is enough: the mark there has become digits, so
            // each round leaves one # fewer and the loop ends.
            for (auto at = one.find ('#'); at != std::string::npos; at = one.find ('#', at))
                one.replace (at, 1, std::to_string (k));
            text += one;
        }
        return text;
    };
    // Starting from "false" lets each term be appended with the same leading ||. One sample gives
    // "false || reflection0 > 0.0", which is valid GLSL as it stands.
    std::string anyReflected = "false", anyNear = "false";
    for (int k = 0; k < count; ++k)
    {
        // The shared loop may stop only when no sample needs it, so the tests are joined by or;
        // each sample then repeats its own test inside the loop.
        anyReflected += " || reflection" + std::to_string (k) + " > 0.0";
        // The 0.2 must match the test inside the second lamp loop: a smaller value here would drop
        // lamps from samples that still ask for them.
        anyNear += " || abs (p" + std::to_string (k) + ".y - HZ) <= 0.2";
    }
    // The order matters. All samples run sceneBase first, because the loop tests read every
    // reflection, and the variables are declared outside the loops so that later pieces can still
    // use them. sceneRest comes last, so its fog and final fade also cover the lamps. Both loops
    // have the constant bound 20 and leave at lampCount, which is 13 at density 0.5. Lamp 10 comes
    // on while lamps goes from 0.50 to 0.55. Both loops take a lamp's x from h1 (7.31 * fi +
    // seed); changing one alone would move reflections away from their lamps.
    return each ("    float reflection#;\n    vec3 colour# = sceneBase (p#, reflection#);\n")
         + "    for (int i = 0; i < 20; ++i)\n"
           "    {\n"
           "        float fi = float (i);\n"
           "        if (fi >= lampCount || ! (" + anyReflected + "))\n"
           "            break;\n"
           "        float on = ss (fi / 20.0, fi / 20.0 + 0.05, lamps);\n"
           "        float ax = h1 (7.31 * fi + seed);\n"
           "        float shade = 0.5 + 0.5 * h1 (fi);\n"
         + each ("        if (reflection# > 0.0)\n"
                 "            colour# += amber * on * reflection# * exp (-160.0 * abs (p#.x - ax)) * shade;\n")
         + "    }\n"
           // The lamps stand at most 0.016 above the horizon; 0.2 away from it the glow of all
           // twenty together is below 1e-4 (a fortieth of one step of an 8-bit picture).
           "    for (int i = 0; i < 20; ++i)\n"
           "    {\n"
           "        float fi = float (i);\n"
           "        if (fi >= lampCount || ! (" + anyNear + "))\n"
           "            break;\n"
           "        float on = ss (fi / 20.0, fi / 20.0 + 0.05, lamps);\n"
           "        vec2 centre = vec2 (h1 (7.31 * fi + seed), HZ + 0.004 + 0.012 * h1 (3.1 * fi));\n"
           "        float flicker = 0.85 + 0.15 * sin (time * (2.0 + 3.0 * h1 (fi)) + fi);\n"
         + each ("        if (abs (p#.y - HZ) <= 0.2)\n"
                 "        {\n"
                 "            float d = length ((p# - centre) * aspect);\n"
                 "            colour# += amber * on * flicker * (0.9 * ss (0.004, 0.0, d) + 0.25 * exp (-60.0 * d));\n"
                 "        }\n")
         + "    }\n"
         + each ("    colour# = sceneRest (p#, colour#);\n");
}

// The RAIN switch and the sample count have to agree: p1 to p3 are declared only under RAIN 1, so
// four samples with RAIN 0 would not compile.
std::string programOf (bool rain)
{
    // GLSL allows nothing but blanks and comments ahead of #version, so it opens the text, and the
    // define follows before the body's first #if.
    std::string text = std::string ("#version 120\n#define RAIN ") + (rain ? "1" : "0") + "\n" + madrugadaBody();
    const std::string mark = "@SAMPLES@";
    // The marker must stand in the body exactly as spelled here. If it were not found, replace
    // would throw out_of_range, and as madrugadaFragment is noexcept that would end the program.
    // Only the first occurrence is replaced.
    text.replace (text.find (mark), mark.size(), samplesOf (rain ? 4 : 1));
    return text;
}
} // namespace

// The returned text belongs to this function and must not be freed. The strings never change after
// they are built, so each variant has the same pointer on every call, valid until static objects
// are destroyed at exit.
const char* madrugadaFragment (bool rain) noexcept
{
    // The first call builds both programs, whichever it asks for, so a later switch between dry
    // and rain costs no string work. Initialisation of local statics is thread-safe.
    static const std::string dry = programOf (false);
    static const std::string wet = programOf (true);
    return rain ? wet.c_str() : dry.c_str();
}
} // namespace oska::glimmora::grow
