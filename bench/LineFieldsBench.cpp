/*
 * Times two stages of one pipeline separately, each as a template over the field function. Both
 * draw their input from a synthetic frame number, so runs are repeatable. The first rebuilds
 * vertices for an advancing frame; the second builds one frame untimed, then marks its cells
 * repeatedly and reports coverage.
 */
#include "glimmora/screen/GlowCells.h"
#include "glimmora/screen/LineFields.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// CPU time per frame of the two line fields (STRANDS and LEDGES) building their vertices,
// and of marking the cells their glow can reach, under the render benchmark's knobs.
namespace
{
using namespace oska::glimmora;

screen::FieldInput fieldAt (int frame)
{
    screen::FieldInput in;
    in.density = in.motion = in.detail = 0.8f;
    in.lifeEnvelope = 1.0f;
    in.clock = (float) frame / 60.0f;
    in.seed = 3.0f;
    // Ramps from 0 to 1 every 30 frames, half a second on the 60 per second clock; frame 40 gives
    // 0.33, so the first drive value has decayed to about 0.07.
    const float beat = std::fmod ((float) frame / 30.0f, 1.0f);
    in.drive = { std::exp (-8.0f * beat), 0.5f, 0.3f, 0.4f, 0.5f };
    // Integer division holds the seed for 30 frames, changing it exactly when the beat restarts.
    in.tearSeed = frame / 30;
    for (int e = 0; e < 8; ++e)
        in.earLevel[e] = 0.3f + 0.05f * (float) e;
    return in;
}

template <void (*field) (std::vector<float>&, const screen::FieldInput&)>
void lines (benchmark::State& state)
{
    std::vector<float> out;
    // Reserved before the loop to keep buffer growth out of the timing.
    out.reserve (screen::kMostFieldFloats);
    int frame = 0;
    for (auto _ : state)
    {
        field (out, fieldAt (frame++));
        benchmark::DoNotOptimize (out.data());
    }
}

template <void (*field) (std::vector<float>&, const screen::FieldInput&)>
void cells (benchmark::State& state)
{
    std::vector<float> out;
    out.reserve (screen::kMostFieldFloats);
    field (out, fieldAt (40));
    screen::GlowCells glow;
    for (auto _ : state)
    {
        glow.cover (out);
        benchmark::DoNotOptimize (glow.triangles().data());
    }
    // Counted after the timed loop, from the last cover.
    int lit = 0;
    for (int y = 0; y < screen::GlowCells::kRows; ++y)
        for (int x = 0; x < screen::GlowCells::kColumns; ++x)
            lit += glow.lit (x, y) ? 1 : 0;
    state.counters["cells_lit"] = (double) lit / (double) (screen::GlowCells::kRows * screen::GlowCells::kColumns);
    state.counters["segments"] = (double) out.size() / 10.0;
}
}

BENCHMARK (lines<screen::strandsLines>)->Name ("StrandsLines")->Unit (benchmark::kMillisecond);
BENCHMARK (lines<screen::ledgesLines>)->Name ("LedgesLines")->Unit (benchmark::kMillisecond);
BENCHMARK (cells<screen::strandsLines>)->Name ("StrandsGlowCells")->Unit (benchmark::kMillisecond);
BENCHMARK (cells<screen::ledgesLines>)->Name ("LedgesGlowCells")->Unit (benchmark::kMillisecond);
