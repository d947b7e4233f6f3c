#include "glimmora/editor/OskaGlimmoraEditor.h"
#include "glimmora/engine/OskaGlimmoraProcessor.h"
#include "glimmora/look/LookAndFeel.h"
#include "oska/padpanel/PadPanel.h"

#include <benchmark/benchmark.h>

#include <cmath>

// What the pad panel's 33 ms tick costs while the dot moves: the trail recorded and
// aged, then the pad area (plus its 4 pixels) painted with the software renderer, with
// a full trail, the DRIVE path and both rings, in each skin (0 OSKA, 1 NOCTURNO,
// 2 ABISAL, the raised one).
namespace
{
void padPanelTick (benchmark::State& state)
{
    const auto before = oska::glimmora::currentSkin();
    oska::glimmora::currentSkin() = (oska::glimmora::Skin) state.range (0);
    oska::glimmora::LookAndFeel look;
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    {
        OskaGlimmoraProcessor processor;
        auto& engine = *processor.getPadEngine();
        engine.stopTimer();
        engine.set ("shape", 1);
        engine.setDrive (true);
        engine.getAxis (2)->setValueNotifyingHost (0.6f);
        engine.getAxis (3)->setValueNotifyingHost (0.3f);

        oska::pad::Panel panel (engine, OskaGlimmoraEditor::padStyle(), {}, {});
        panel.setSize (700, 300);
        const auto area = panel.getPadArea().expanded (4);
        juce::Image image (juce::Image::ARGB, 700, 300, true, juce::SoftwareImageType());

        int tick = 0;
        const auto moveDot = [&]
        {
            const double t = ++tick * 0.05;
            engine.getAxis (0)->setValueNotifyingHost ((float) (0.5 + 0.4 * std::sin (t)));
            engine.getAxis (1)->setValueNotifyingHost ((float) (0.5 + 0.4 * std::cos (1.3 * t)));
            panel.timerCallback();
        };
        for (int i = 0; i < oska::pad::Panel::kTrailPoints; ++i)
            moveDot();

        for (auto _ : state)
        {
            moveDot();
            juce::Graphics g (image);
            g.reduceClipRegion (area);
            panel.paintEntireComponent (g, false);
        }
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    oska::glimmora::currentSkin() = before;
}
}

BENCHMARK (padPanelTick)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
