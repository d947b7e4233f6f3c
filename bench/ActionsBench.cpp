#include "BenchHome.h"
#include "tests/engine/ProcessorRig.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/editor/KeepBlend.h"
#include "glimmora/editor/PresetActions.h"
#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include <benchmark/benchmark.h>

// Two of the editor's actions that move every row at once, as a click runs them on the
// message thread: loading a user preset from its file and VAIVÉN's KEEP over seven shores.
namespace
{
namespace rows = oska::glimmora::rows;

std::unique_ptr<OskaGlimmoraProcessor> makeActionDocument()
{
    useBenchHome();
    return makeProcessor (true);
}

// Two presets loaded in turn, so that every load moves the rows that differ.
void userPresetLoad (benchmark::State& state)
{
    auto processor = makeActionDocument();
    auto& p = *processor;
    const auto folder = OskaGlimmoraProcessor::getUserPresetFolder();
    folder.createDirectory();
    juce::Array<juce::File> files;
    for (int i = 0; i < 2; ++i)
    {
        p.loadFactoryPreset (5 + 20 * i);
        const auto file = folder.getChildFile ("Bench " + juce::String (i) + ".glimmora");
        juce::String why;
        if (! p.saveUserPreset (file, why))
            state.SkipWithError (why.toRawUTF8());
        files.add (file);
    }

    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize (oska::glimmora::actions::presetChosen (p, 1000 + (i++ & 1), files));
    folder.deleteRecursively();
}

// KEEP on the pad with seven shores, then the step taken back, so that each KEEP blends again.
void vaivenKeep (benchmark::State& state)
{
    auto processor = makeActionDocument();
    auto& p = *processor;
    for (int place = 1; place <= 7; ++place)
        p.takeShoreFromFactory (place, place * 3);
    setRow (p, rows::vaivenOn, 1.0f);
    setRow (p, rows::vaivenRoute, 6.0f);
    p.flushParameters();

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (oska::glimmora::actions::keepVaiven (p));
        p.undo();
    }
}
}

BENCHMARK (userPresetLoad)->Unit (benchmark::kMillisecond);
BENCHMARK (vaivenKeep)->Unit (benchmark::kMillisecond);
