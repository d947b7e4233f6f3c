#include "glimmora/look/LookAndFeel.h"
#include "glimmora/ui/PoolStrip.h"
#include "tests/common/FakeDoor.h"

#include <benchmark/benchmark.h>

#include <vector>

// The pool strip repaints at every cut: its paint with a full pool of 64 thumbnails
// (pictures and videos, one on screen), in the raised skin, with the software
// renderer. Argument: the strip's width; 460 is the editor's, where five or six clips
// show and the rest are passed over, 5640 shows all 64.
namespace
{
using oska::glimmora::Media;
using oska::glimmora::Pool;

// A door whose pool holds the slots it is given.
struct SlotDoor : FakeDoor
{
    int poolSize() const noexcept override { return (int) slots.size(); }
    Pool::Slot getPoolSlot (int slot) const override
    {
        return slot >= 0 && slot < (int) slots.size() ? slots[(size_t) slot] : Pool::Slot();
    }

    std::vector<Pool::Slot> slots;
};

std::shared_ptr<const Media> thumbnailOf (int clip)
{
    auto media = std::make_shared<Media>();
    media->kind = clip % 3 == 0 ? Media::kindVideo : Media::kindPicture;
    media->seconds = 4.0 + clip;
    media->thumbnail = juce::Image (juce::Image::ARGB, 160, clip % 4 == 0 ? 120 : 90, true);
    juce::Graphics g (media->thumbnail);
    g.setGradientFill (juce::ColourGradient (juce::Colour::fromHSV ((float) clip / 64.0f, 0.7f, 0.8f, 1.0f), 0, 0,
                                             juce::Colours::black, 160, 120, false));
    g.fillAll();
    return media;
}

void poolStripPaint (benchmark::State& state)
{
    const auto before = oska::glimmora::currentSkin();
    oska::glimmora::currentSkin() = oska::glimmora::Skin::abisal;
    oska::glimmora::LookAndFeel look;
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    {
        SlotDoor door;
        for (int clip = 0; clip < 64; ++clip)
            door.slots.push_back ({ juce::File ("/clips/clip" + juce::String (clip) + ".jpg"), thumbnailOf (clip), {} });

        oska::glimmora::ui::PoolStrip strip (door);
        strip.setBounds (0, 0, (int) state.range (0), 54);
        strip.setShown (2);
        juce::Image image (juce::Image::ARGB, strip.getWidth(), strip.getHeight(), true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            strip.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (10, 10));
        }
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    oska::glimmora::currentSkin() = before;
}
}

BENCHMARK (poolStripPaint)->Arg (460)->Arg (5640)->Unit (benchmark::kMicrosecond);
