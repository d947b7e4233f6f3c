#include "glimmora/look/ControlLook.h"
#include "glimmora/look/LookAndFeel.h"
#include "glimmora/look/PaintCache.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// What painting costs with the software renderer: the heaviest control (a large
// rotary knob in the raised skin, with every ring, knurl and sheen) and a full module
// panel with its grain, at scale 1 and 2. The editor repaints about 150 controls.
//
// The second argument says how the kept pictures are used: 0 paints everything
// directly (no pictures), 1 forgets them before every paint (the first paint after a
// change of skin), 2 keeps them (a repaint of what did not change).
namespace
{
using oska::glimmora::LookAndFeel;
using oska::glimmora::PaintCache;
using oska::glimmora::Skin;

struct CacheMode
{
    explicit CacheMode (benchmark::State& state) : mode ((int) state.range (1))
    {
        PaintCache::setEnabled (mode != 0);
        PaintCache::clear();
    }

    ~CacheMode()
    {
        PaintCache::setEnabled (true);
        PaintCache::clear();
    }

    void beforePaint() const
    {
        if (mode == 1)
            PaintCache::clear();
    }

    int mode;
};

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
    const CacheMode cache (state);
    const float scale = (float) state.range (0);
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setRange (0.0, 1.0);
    knob.setValue (0.62, juce::dontSendNotification);
    oska::glimmora::setHeard (knob, 0.4);
    knob.setSize (64, 64);
    juce::Image image (juce::Image::ARGB, (int) (64 * scale), (int) (64 * scale), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        cache.beforePaint();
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
    const CacheMode cache (state);
    const float scale = (float) state.range (0);
    juce::Image image (juce::Image::ARGB, (int) (440 * scale), (int) (280 * scale), true, juce::SoftwareImageType());
    const auto accent = oska::glimmora::getPalette (Skin::abisal).accent;

    for (auto _ : state)
    {
        cache.beforePaint();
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
    const CacheMode cache (state);
    const float scale = (float) state.range (0);
    juce::TextButton key ("CUT NOW");
    oska::glimmora::setStyle (key, oska::glimmora::KeyStyle::roll);
    key.setToggleState (true, juce::dontSendNotification);
    key.setSize (84, 26);
    juce::Image image (juce::Image::ARGB, (int) (84 * scale), (int) (26 * scale), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        cache.beforePaint();
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        key.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
    state.SetLabel ("84 x 26 lit key, raised skin");
}

// A whole page of about 150 controls as the editor lays them out: ten module panels
// with their grain, 90 knobs of 48 pixels, 40 keys, 15 combo boxes and 5 faders, all
// painted at once as after a skin switch.
void paintPage (benchmark::State& state)
{
    Raised raised;
    const CacheMode cache (state);
    // With a third argument of 1 the sound moves every knob's heard value between
    // paints, as the editor's tick does while the music plays.
    const bool ticking = state.range (2) != 0;
    const float scale = (float) state.range (0);
    const auto accent = oska::glimmora::getPalette (Skin::abisal).accent;

    juce::Component page;
    page.setSize (1240, 900);
    juce::OwnedArray<juce::Component> controls;
    std::vector<juce::Slider*> knobs;
    for (int i = 0; i < 90; ++i)
    {
        auto* knob = new juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        controls.add (knob);
        knobs.push_back (knob);
        knob->setRange (0.0, 1.0);
        knob->setValue ((i % 10) / 10.0, juce::dontSendNotification);
        oska::glimmora::setHeard (*knob, ((i + 3) % 10) / 10.0);
        knob->setBounds (30 + (i % 15) * 78, 40 + (i / 15) * 110, 48, 48);
    }
    for (int i = 0; i < 40; ++i)
    {
        auto* key = new juce::TextButton ("KEY " + juce::String (i));
        controls.add (key);
        oska::glimmora::setStyle (*key, i % 2 == 0 ? oska::glimmora::KeyStyle::roll : oska::glimmora::KeyStyle::pill);
        key->setToggleState (i % 3 == 0, juce::dontSendNotification);
        key->setBounds (30 + (i % 20) * 58, 700 + (i / 20) * 34, 52, 24);
    }
    for (int i = 0; i < 15; ++i)
    {
        auto* box = new juce::ComboBox();
        controls.add (box);
        box->addItem ("CHOICE", 1);
        box->setSelectedId (1, juce::dontSendNotification);
        box->setBounds (30 + i * 78, 780, 70, 22);
    }
    for (int i = 0; i < 5; ++i)
    {
        auto* fader = new juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        controls.add (fader);
        fader->setBounds (1180, 40 + i * 130, 30, 110);
    }
    for (auto* c : controls)
        page.addAndMakeVisible (c);

    juce::Image image (juce::Image::ARGB, (int) (1240 * scale), (int) (900 * scale), true, juce::SoftwareImageType());
    int frame = 0;
    for (auto _ : state)
    {
        cache.beforePaint();
        if (ticking)
        {
            ++frame;
            for (int i = 0; i < 90; ++i)
                oska::glimmora::setHeard (*knobs[(size_t) i], 0.5 + 0.45 * std::sin (0.05 * frame + i));
        }
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.fillAll (oska::glimmora::getPalette (Skin::abisal).window);
        for (int i = 0; i < 10; ++i)
            LookAndFeel::drawPanel (g, { 20.0f + (float) (i % 5) * 236.0f, 20.0f + (float) (i / 5) * 330.0f, 226.0f, 320.0f },
                                    0.2f, "0" + juce::String (i) + "  MODULE", i % 2 == 0, accent);
        page.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (40, 40));
    }
    state.SetLabel ("1240 x 900 page: 10 panels, 150 controls, raised skin");
}
}

BENCHMARK (paintPage)->ArgsProduct ({ { 1, 2 }, { 0, 1, 2 }, { 0 } })->Args ({ 1, 2, 1 })->Args ({ 2, 2, 1 })
    ->Args ({ 1, 0, 1 })->Args ({ 2, 0, 1 })->Unit (benchmark::kMillisecond);
BENCHMARK (paintKnob)->ArgsProduct ({ { 1, 2 }, { 0, 1, 2 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (paintPanel)->ArgsProduct ({ { 1, 2 }, { 0, 1, 2 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (paintButton)->ArgsProduct ({ { 1, 2 }, { 0, 1, 2 } })->Unit (benchmark::kMicrosecond);
