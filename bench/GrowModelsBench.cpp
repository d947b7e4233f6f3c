#include "glimmora/generators/Geometry.h"
#include "glimmora/generators/Roots.h"
#include "glimmora/generators/Spindle.h"
#include "glimmora/generators/Universe.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

// CPU milliseconds per frame of the ESTALLIDO, HUSO, TRAZO and RAÍZ models, each at its
// heaviest: the frame's step and its drawing into the line vertices, timed on the thread's
// CPU clock. Every iteration is one frame of a life; the median and the 95th percentile of
// the frames are reported as counters.
namespace
{
namespace grow = oska::glimmora::grow;

double threadMs()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
}

grow::Knobs heaviest (float detail)
{
    grow::Knobs k;
    k.density = 1.0f;
    k.motion = 1.0f;
    k.detail = detail;
    return k;
}

// A beat with hits, snares and hats at the age of frame f of a life of frames frames
// between the ages from and to.
grow::Clock clockOf (int f, int frames, float from, float to)
{
    grow::Clock c;
    c.age = from + (to - from) * (float) (f % frames) / (float) frames;
    c.dt = 1.0f / 60.0f;
    c.lifeSeconds = 32.0f;
    c.hitOnset = f % 8 == 0;
    c.snareOnset = f % 16 == 4;
    c.drive = { f % 8 < 2 ? 1.0f : 0.2f, 0.6f, 0.3f, 0.7f, 0.6f };
    return c;
}

void report (benchmark::State& state, std::vector<double>& ms)
{
    if (ms.empty())
        return;
    std::sort (ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min (ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["max_ms"] = ms.back();
}

// Runs frames of a model, resetting it whenever a life of frames frames is over.
template <typename Reset, typename Frame>
void runFrames (benchmark::State& state, int frames, Reset reset, Frame frame)
{
    std::vector<float> vertices;
    vertices.reserve (60000 * 10);
    grow::Lines lines { &vertices };
    std::vector<double> ms;
    ms.reserve (1 << 16);
    int f = 0;
    reset();
    for (auto _ : state)
    {
        if (f > 0 && f % frames == 0)
        {
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
        const double start = threadMs();
        vertices.clear();
        frame (lines, f);
        benchmark::DoNotOptimize (vertices.data());
        const double end = threadMs();
        if (ms.size() < ms.capacity())
            ms.push_back (end - start);
        ++f;
    }
    report (state, ms);
}

// ESTALLIDO: all 36000 sparks settling into their cores, sparkling with the hats.
void estallido (benchmark::State& state)
{
    grow::Universe u;
    const auto k = heaviest (0.5f);
    const int frames = 600;
    runFrames (state, frames, [&] { u.reset (7); },
               [&] (grow::Lines& lines, int f) {
                   const auto c = clockOf (f, frames, 0.2f, 0.98f);
                   u.step (k, c, c.dt);
                   u.draw (lines, k);
               });
}

// HUSO: three spindles of 280 rings, grown to full length.
void huso (benchmark::State& state)
{
    grow::Spindle s;
    const auto k = heaviest (1.0f);
    const int frames = 600;
    runFrames (state, frames, [&] { s.reset (7); },
               [&] (grow::Lines& lines, int f) {
                   const auto c = clockOf (f, frames, 0.6f, 0.9f);
                   s.step (k, c, c.dt);
                   s.draw (lines, k);
               });
}

// TRAZO: fourteen copies with their sparkles, chords, markers and the sweep.
void trazo (benchmark::State& state)
{
    grow::Geometry g;
    const auto k = heaviest (1.0f);
    const int frames = 600;
    runFrames (state, frames, [&] { g.reset (7, k); },
               [&] (grow::Lines& lines, int f) {
                   const auto c = clockOf (f, frames, 0.7f, 0.9f);
                   g.step (k, c, c.dt);
                   g.draw (lines, k, c);
               });
}

// RAÍZ: the densest soil grown over a whole life with a hit every frame (seven growth steps
// a frame while it grows), then drawn at full size and withdrawn.
void raiz (benchmark::State& state)
{
    grow::Roots r;
    const auto k = heaviest ((float) state.range (0) / 100.0f);
    const int frames = 900;
    runFrames (state, frames, [&] { r.reset (7, k); },
               [&] (grow::Lines& lines, int f) {
                   auto c = clockOf (f, frames, 0.0f, 1.0f);
                   c.hitOnset = true;
                   r.step (k, c, c.dt);
                   r.draw (lines, k);
               });
}
} // namespace

BENCHMARK (estallido)->Unit (benchmark::kMillisecond)->Iterations (3000);
BENCHMARK (huso)->Unit (benchmark::kMillisecond)->Iterations (3000);
BENCHMARK (trazo)->Unit (benchmark::kMillisecond)->Iterations (3000);
BENCHMARK (raiz)->Arg (30)->Arg (90)->Unit (benchmark::kMillisecond)->Iterations (3600);
