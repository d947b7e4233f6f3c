#include "BenchHome.h"
#include "tests/engine/ProcessorRig.h"

#include "glimmora/editor/OskaGlimmoraEditor.h"
#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include <benchmark/benchmark.h>


// What the editor costs on the message thread: building the whole window (218 bound
// controls, the widgets, the picture view before it is shown) and a full paint of the
// page with the help column, as after a change of skin, at scale 1 and 2 with the
// software renderer.
namespace
{
std::unique_ptr<OskaGlimmoraProcessor> makeStandalone()
{
    useBenchHome();
    return makeProcessor (true);
}

void BM_EditorConstruct (benchmark::State& state)
{
    auto processor = makeStandalone();
    for (auto _ : state)
    {
        auto editor = std::make_unique<OskaGlimmoraEditor> (*processor, oska::glimmora::LaunchOptions {});
        benchmark::DoNotOptimize (editor.get());
    }
}
BENCHMARK (BM_EditorConstruct)->Unit (benchmark::kMillisecond);

void BM_EditorFullPaint (benchmark::State& state)
{
    auto processor = makeStandalone();
    OskaGlimmoraEditor editor (*processor, oska::glimmora::LaunchOptions {});
    editor.setSize (1490, 900);
    editor.getScreenView().setVisible (false);
    const auto scale = (float) state.range (0);
    juce::Image image (juce::Image::ARGB, (int) (1490 * scale), (int) (900 * scale), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_EditorFullPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
}
