#include "BenchHome.h"
#include "tests/engine/ProcessorRig.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/engine/OskaGlimmoraProcessor.h"
#include "glimmora/look/LookAndFeel.h"
#include "glimmora/ui/HistoryPanel.h"
#include "glimmora/ui/StepGrid.h"

#include <benchmark/benchmark.h>

// What the editor's widgets cost on the message thread: the step grid's paint, which
// comes at every step while the transport plays, and HISTORY's poll every 200 ms.
namespace
{
using oska::glimmora::Skin;

std::unique_ptr<OskaGlimmoraProcessor> makeWidgetProcessor()
{
    useBenchHome();
    return makeProcessor (true);
}

struct InSkin
{
    explicit InSkin (Skin skin) : before (oska::glimmora::currentSkin())
    {
        oska::glimmora::currentSkin() = skin;
        look = std::make_unique<oska::glimmora::LookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (look.get());
    }
    ~InSkin()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        oska::glimmora::currentSkin() = before;
    }
    Skin before;
    std::unique_ptr<oska::glimmora::LookAndFeel> look;
};

// The grid at the editor's size with every lockable row locked on all 32 steps, every
// action and a picture on each step, the transport playing: the heaviest paint there is.
// The argument is the skin (0 OSKA, 1 NOCTURNO, 2 ABISAL).
void stepGridPaint (benchmark::State& state)
{
    const InSkin skin ((Skin) state.range (0));
    auto processor = makeWidgetProcessor();
    auto table = oska::glimmora::emptyLocks();
    for (auto& step : table.steps)
        for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
            if (oska::glimmora::isLockable (row))
                step[(size_t) row] = oska::glimmora::getParamSpec (row).def;
    processor->swapLocks (table);
    for (int step = 0; step < 32; ++step)
    {
        auto* action = processor->getRowParameter (oska::glimmora::rows::actionOfStep (step));
        action->setValueNotifyingHost (action->convertTo0to1 ((float) (1 + step % 5)));
        auto* picture = processor->getRowParameter (oska::glimmora::rows::pictureOfStep (step));
        picture->setValueNotifyingHost (picture->convertTo0to1 ((float) (1 + step * 3 % 86)));
    }

    oska::glimmora::ui::StepGrid grid (*processor);
    grid.setSize (392, 64);
    juce::Image image (juce::Image::ARGB, 392, 64, true, juce::SoftwareImageType());
    int step = 0;
    for (auto _ : state)
    {
        grid.showFrame (step, true, -1);
        step = (step + 1) % 16;
        juce::Graphics g (image);
        grid.paint (g);
    }
    state.counters["locks per step"] = processor->locksOn (0);
}

// A full history (as many steps as the undo manager keeps), read by HISTORY's poll:
// unchanged (every 200 ms while the panel is open) and changed, where the list refreshes.
void historyReload (benchmark::State& state)
{
    const bool changing = state.range (0) != 0;
    auto processor = makeWidgetProcessor();
    auto* glow = processor->getRowParameter (oska::glimmora::rows::glow);
    int kept = 0;
    for (int n = 0; n < 20000; ++n)
    {
        processor->beginStep ("GLOW  " + juce::String (n));
        glow->setValueNotifyingHost (n % 2 == 0 ? 0.25f : 0.75f);
        processor->flushParameters();
        const int now = probe (*processor).getUndoManager ().getUndoDescriptions().size();
        if (now == kept && n > 100)
            break;
        kept = now;
    }

    oska::glimmora::ui::HistoryPanel panel (*processor);
    panel.setSize (320, 400);
    bool back = true;
    for (auto _ : state)
    {
        if (changing)
        {
            state.PauseTiming();
            back ? processor->undo() : processor->redo();
            back = ! back;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize (panel.reload());
    }
    state.counters["steps"] = kept;
}
}

BENCHMARK (stepGridPaint)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (historyReload)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
