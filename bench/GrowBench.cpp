// ENGRANE's CPU cost per frame at its worst (DENSITY 1, 5D: four copies and their joins):
// a whole life of 16 bars at 120 BPM stepped and drawn at 60 frames a second under a drum
// groove, each frame timed on the thread's CPU clock; and the cost of building a machine.
#include "glimmora/generators/GrowClock.h"
#include "glimmora/generators/Machine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace
{
using namespace oska::glimmora;
using namespace oska::glimmora::grow;

// Time spent waiting for a core is not counted, so other load on the machine disturbs the figures
// less than a wall clock would.
double threadMs()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
}

Drive grooveAt (double bars)
{
    // At bar 0.375 the beat count is 1.5: beat 1, 0.25 s in. The hit has decayed to 0.7 *
    // exp(-3.5), about 0.02, the snare to exp(-2.5), about 0.08, and the hats, which restart every
    // half beat, are back at 0.6.
    const double beats = bars * 4.0;
    const double into = (beats - std::floor (beats)) * 0.5; // seconds at 120 BPM
    const int beat = (int) std::floor (beats) % 4;
    Drive d;
    d.hit = (float) ((beat == 0 ? 0.95 : 0.7) * std::exp (-into * 14.0));
    d.snare = (beat == 1 || beat == 3) ? (float) std::exp (-into * 10.0) : 0.0f;
    d.hats = (float) (0.6 * std::exp (-(beats * 2.0 - std::floor (beats * 2.0)) * 0.25 * 20.0));
    d.swell = 0.3f;
    d.level = 0.45f + 0.35f * d.hit;
    return d;
}

// Sorts its own copy, so the caller's frames keep their order, and takes the nearest rank; v must
// hold at least one value. With 7680 frames, p = 0.95 picks index 7295 and p = 1 the last.
double percentile (std::vector<double> v, double p)
{
    std::sort (v.begin(), v.end());
    return v[(std::size_t) std::min ((double) v.size() - 1.0, std::floor (p * (double) (v.size() - 1) + 0.5))];
}

void engraneWorstLife (benchmark::State& state)
{
    constexpr int kFrames = 1920; // 32 s: one life of 16 bars at 120 BPM
    const Knobs knobs { 1.0f, 1.0f, 1.0f, 5 };
    std::vector<double> frameMs;
    frameMs.reserve ((std::size_t) kFrames * 8);
    std::vector<float> vertices;
    // Clearing the vector keeps its capacity, so the timed part does not allocate until a frame
    // needs more than four million floats.
    vertices.reserve (4 * 1000 * 1000);
    std::size_t mostFloats = 0;
    std::uint32_t lifeOffset = 0;

    for (auto _ : state)
    {
        // A new clock, key store and machine make each round start at the beginning of a life.
        ClockState clock;
        SeedKeys keys;
        Machine machine;
        double bar = 0.0;
        for (int f = 0; f < kFrames; ++f)
        {
            const float dt = 1.0f / 60.0f;
            // A bar lasts 2 s, so a frame adds 1/120 bar and the last of the 1920 frames reaches
            // bar 16, where the clamp below holds it at 15.999.
            bar += dt * 120.0 / 240.0;
            ClockInput in;
            in.growSetting = 5.0f;
            in.barPos = std::min (bar, 15.999); // stay inside the one life
            in.bpm = 120.0;
            in.running = true;
            in.dt = dt;
            in.viewClock = (float) f * dt;
            in.drive = grooveAt (bar);

            const double start = threadMs();
            const Clock& c = clock.advance (in);
            float stepDt = c.dt;
            // A machine that is due is rebuilt inside the timed stretch, so max_ms can include a
            // reset. Its first step then gets a time of zero and does not advance the new machine.
            if (keys.due (15, c.life + lifeOffset, 0.0f))
            {
                keys.take (15, c.life + lifeOffset, 0.0f);
                machine.reset (seedOf (c.life + lifeOffset, 0.0f, 15));
                stepDt = 0.0f;
            }
            vertices.clear();
            machine.step (knobs, c, stepDt);
            Lines lines { &vertices };
            machine.draw (lines, knobs);
            frameMs.push_back (threadMs() - start);
            mostFloats = std::max (mostFloats, vertices.size());
            benchmark::DoNotOptimize (vertices.data());
        }
        ++lifeOffset; // another seed each round
    }
    state.counters["median_ms"] = percentile (frameMs, 0.5);
    state.counters["p95_ms"] = percentile (frameMs, 0.95);
    state.counters["max_ms"] = percentile (frameMs, 1.0);
    // Counts ten floats to a segment, taken from the fullest frame of all rounds.
    state.counters["most_segments"] = (double) mostFloats / 10.0;
}

void engraneReset (benchmark::State& state)
{
    Machine machine;
    std::uint32_t seed = 1;
    for (auto _ : state)
    {
        // The unsigned product wraps at 32 bits, so neighbouring rounds get seeds far apart:
        // 2654435761, then 1013904226.
        machine.reset (seed++ * 2654435761u);
        benchmark::DoNotOptimize (machine.gears.data());
    }
    state.counters["gears"] = (double) machine.gears.size();
}
} // namespace

BENCHMARK (engraneWorstLife)->Unit (benchmark::kMillisecond)->Iterations (4);
BENCHMARK (engraneReset)->Unit (benchmark::kMicrosecond);
