#include "glimmora/look/LookAndFeel.h"

#include <benchmark/benchmark.h>

// What painting costs with the software renderer: the heaviest control (a large
// rotary knob in the raised skin, with every ring, knurl and sheen) and a full module
// panel with its grain, at scale 1 and 2. The editor repaints about 150 controls.
namespace
{
using oska::glimmora::LookAndFeel;
using oska::glimmora::Skin;

struct Raised
{
    Raised()
    {
        before = oska::glimmora::currentSkin();
        oska::glimmora::currentSkin() = Skin::abisal;
        look = std::make_unique<LookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (look.get());
    }

    ~Raised()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        oska::glimmora::currentSkin() = before;
    }

    Skin before;
    std::unique_ptr<LookAndFeel> look;
};

void paintKnob (benchmark::State& state)
{
    Raised raised;
    const float scale = (float) state.range (0);
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setRange (0.0, 1.0);
    knob.setValue (0.62, juce::dontSendNotification);
    knob.getProperties().set ("heard", 0.4);
    knob.setSize (64, 64);
    juce::Image image (juce::Image::ARGB, (int) (64 * scale), (int) (64 * scale), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        knob.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (32, 32));
    }
    state.SetLabel ("64 x 64 knob, raised skin");
}

void paintPanel (benchmark::State& state)
{
    Raised raised;
    const float scale = (float) state.range (0);
    juce::Image image (juce::Image::ARGB, (int) (440 * scale), (int) (280 * scale), true, juce::SoftwareImageType());
    const auto accent = oska::glimmora::getPalette (Skin::abisal).accent;

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        LookAndFeel::drawPanel (g, { 10, 10, 420, 262 }, 0.4f, "05  AFTERGLOW", true, accent);
        benchmark::DoNotOptimize (image.getPixelAt (40, 40));
    }
    state.SetLabel ("420 x 262 module panel with grain, raised skin");
}

void paintButton (benchmark::State& state)
{
    Raised raised;
    const float scale = (float) state.range (0);
    juce::TextButton key ("CUT NOW");
    key.getProperties().set ("style", "roll");
    key.setToggleState (true, juce::dontSendNotification);
    key.setSize (84, 26);
    juce::Image image (juce::Image::ARGB, (int) (84 * scale), (int) (26 * scale), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        key.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
    state.SetLabel ("84 x 26 lit key, raised skin");
}
}

BENCHMARK (paintKnob)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintPanel)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintButton)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
