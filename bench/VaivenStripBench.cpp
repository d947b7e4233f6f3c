#include "glimmora/catalogue/Rows.h"
#include "glimmora/engine/OskaGlimmoraProcessor.h"
#include "glimmora/look/LookAndFeel.h"
#include "glimmora/ui/VaivenStrip.h"

#include <benchmark/benchmark.h>

// What the VAIVÉN strip costs in pad mode with TIDE on, which the editor repaints on
// every 33 ms tick: the square, its grid, four corner glows, the tide's curve, the puck
// and four corner rows with their weight bars, at the editor's 552 x 112, with the
// software renderer. The argument is the tide's shape (0 SINE .. 3 HOLD); the first
// skin is flat, the second raised.
namespace
{
using namespace oska::glimmora;

void setRow (OskaGlimmoraProcessor& processor, int row, float value)
{
    auto* parameter = processor.getRowParameter (row);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void padModeWithTide (benchmark::State& state, Skin skin)
{
    const auto before = currentSkin();
    currentSkin() = skin;
    LookAndFeel look;
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto processor = std::make_unique<OskaGlimmoraProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    setRow (*processor, rows::vaivenOn, 1.0f);
    setRow (*processor, rows::vaivenPad, 1.0f);
    setRow (*processor, rows::vaivenTide, 1.0f);
    setRow (*processor, rows::vaivenTideShape, (float) state.range (0));
    processor->takeShoreFromFactory (1, 3);
    processor->takeShoreFromFactory (2, 5);

    {
        ui::VaivenStrip strip (*processor);
        strip.setSize (552, 112);
        juce::Image image (juce::Image::ARGB, 552, 112, true, juce::SoftwareImageType());
        float phase = 0.0f;
        for (auto _ : state)
        {
            phase = phase < 1.0f ? phase + 0.01f : 0.0f;
            strip.showHeard (0.0f, phase, 1.0f - phase);
            juce::Graphics g (image);
            strip.paint (g);
            benchmark::ClobberMemory();
        }
    }

    processor.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    currentSkin() = before;
}

void flatSkin (benchmark::State& state) { padModeWithTide (state, Skin::oska); }
void raisedSkin (benchmark::State& state) { padModeWithTide (state, Skin::abisal); }
}

BENCHMARK (flatSkin)->Name ("VaivenStripPadTide/flat")->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
BENCHMARK (raisedSkin)->Name ("VaivenStripPadTide/raised")->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
