#include "BenchHome.h"

#include "glimmora/editor/OskaGlimmoraEditor.h"
#include "tests/common/FakeDoor.h"

#include <benchmark/benchmark.h>

// What the editor's tick costs on the message thread, at its worst: every heard mark on
// every bound control changing at each tick (the sound moving all 317 values at once), a
// new cut, bar and clip in every frame. Then the paint of what one tick asks to repaint,
// at scale 1 with the software renderer, for such a frame: with the marks as they were,
// and with every mark changing.
namespace
{
// Records what the page asks to repaint while it is set on it.
struct Regions : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { areas.add ({ 0, 0, 1240, 900 }); return false; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return false; }
    void releaseResources() override {}
    juce::RectangleList<int> areas;
};

struct TickBench
{
    TickBench()
    {
        useBenchHome();
        editor = std::make_unique<OskaGlimmoraEditor> (door, oska::glimmora::LaunchOptions {});
        editor->stopTimer();
        editor->setSize (1490, 900);
        editor->getScreenView().setVisible (false);
        door.heardSet = true;
        door.out.heardFresh = true;
        own = door.knobs();
        step (false);
    }

    // One tick; with moved, every value as heard differs from its own by half its range
    // at every other tick, so that every mark comes or goes.
    void step (bool moved)
    {
        ++ticks;
        for (int row = 0; row < oska::glimmora::kParamCount; ++row)
        {
            auto* p = door.getRowParameter (row);
            const float shift = moved && ticks % 2 == 0 ? 0.5f : 0.0f;
            door.heardValues[(size_t) row] = p->convertFrom0to1 (std::fmod (p->getValue() + shift, 1.0f));
        }
        auto& f = door.out.frame;
        f.cuts += 1;
        f.bar += 1;
        f.clip = ticks % 3;
        f.flash = (float) (ticks % 10) / 10.0f;
        for (int e = 0; e < 8; ++e)
        {
            f.earListening[e] = true;
            f.earHitLevel[e] = (float) ((ticks + e) % 7) / 7.0f;
        }
        now += 33;
        editor->tick (now);
    }

    // What one tick asks to repaint on the page.
    juce::RectangleList<int> regionsOf (bool moved)
    {
        auto& content = editor->getContent();
        auto* regions = new Regions();
        content.setCachedComponentImage (regions);
        regions->areas.clear();
        step (moved);
        auto areas = regions->areas;
        content.setCachedComponentImage (nullptr);
        return areas;
    }

    FakeDoor door;
    std::unique_ptr<OskaGlimmoraEditor> editor;
    oska::glimmora::ValueSet own {};
    juce::uint32 now = 1000;
    int ticks = 0;
};

void BM_EditorTickEveryMarkChanging (benchmark::State& state)
{
    TickBench bench;
    for (auto _ : state)
        bench.step (true);
}
BENCHMARK (BM_EditorTickEveryMarkChanging)->Unit (benchmark::kMicrosecond);

// Argument 0: the marks as they were; 1: every mark changing.
void BM_EditorTickRepaint (benchmark::State& state)
{
    TickBench bench;
    bench.editor->showPage (OskaGlimmoraEditor::look, false);
    for (int i = 0; i < 40; ++i)
        bench.step (false);
    const auto areas = bench.regionsOf (state.range (0) != 0);
    auto& content = bench.editor->getContent();
    juce::Image image (juce::Image::ARGB, 1240, 900, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (areas);
        content.paintEntireComponent (g, true);
    }
    state.counters["area"] = (double) [&] { int a = 0; for (auto r : areas) a += r.getWidth() * r.getHeight(); return a; }();
}
BENCHMARK (BM_EditorTickRepaint)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
}
