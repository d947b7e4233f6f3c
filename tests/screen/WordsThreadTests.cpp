#include "glimmora/door/ScreenSource.h"
#include "glimmora/screen/ReadoutPaint.h"
#include "glimmora/screen/WordPainter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace oska::glimmora;

namespace
{
// Letters the faces lack as well as their own, so that both the embedded faces and their
// fallback load glyphs while the threads draw.
const char* kWords = "NOCHE \xc3\x91" "AND\xc3\x9a \xd0\x96\xd0\x98\xd0\x97\xd0\x9d\xd0\xac \xe5\xa4\x9c \xe2\x97\x8f \xce\xa9\xce\xa3 0123456789";

class WordsSource : public ScreenSource
{
public:
    void copyFrame (Frame& out) const noexcept override { out = Frame(); }
    float heard (int) const noexcept override { return 0.0f; }
    std::shared_ptr<const Media> media (int) const noexcept override { return {}; }
    int poolSize() const noexcept override { return 0; }
    juce::String poolWhy() const override { return {}; }
    juce::String words() const override { return juce::String::fromUTF8 (kWords); }
    WordList rememberedWords() const override { return remembered; }

    WordList remembered = std::make_shared<const juce::StringArray> (juce::StringArray { juce::String::fromUTF8 ("\xe2\x86\x92LUZ"), "MAR" });
};

int litPixels (const juce::Image& image)
{
    int lit = 0;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            lit += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
    return lit;
}
}

// Two views' words painters draw the text generator on their own threads while the message
// thread paints a readout in the shared monospaced face: each painter draws with faces of its
// own, so no face gains glyphs from two threads at once (ThreadSanitizer's run checks it).
TEST (WordsThreads, TwoViewsAndTheReadoutDrawLettersAtOnce)
{
    WordsSource source;
    WordPainter page (source), projector (source);

    std::atomic<bool> done { false };
    std::atomic<int> asked { 0 };
    std::thread asking ([&]
    {
        // Every layout and mood of words, new keys all along: letters keep being drawn first.
        for (int n = 0; ! done.load(); ++n)
        {
            for (auto* painter : { &page, &projector })
                for (int lane = 0; lane < WordPainter::kLanes; ++lane)
                {
                    WordPainter::Request r;
                    r.frame.bar = n;
                    r.frame.cuts = lane;
                    r.seed = (float) (n * 7 + lane);
                    r.mood = (float) ((n + lane) % 10);
                    r.memory = 1.0f;
                    r.detail = 0.9f;
                    r.clock = 0.05f * (float) n;
                    painter->ask (lane, r);
                }
            asked.fetch_add (1);
            juce::Thread::sleep (5);
        }
    });

    screen::Readout readout;
    readout.line = juce::String::fromUTF8 (kWords);
    readout.lineColour = juce::Colours::white;
    readout.status = juce::String::fromUTF8 (kWords);
    readout.fault = "EFX  |  EFX 2'S PICTURES COULD NOT BE MADE  |  THE PICTURE GOES ON WITHOUT IT";
    juce::Image shown (juce::Image::ARGB, 640, 360, true);
    int readoutInk = 0, pages = 0, projections = 0;
    const auto end = juce::Time::getMillisecondCounter() + 3000;
    while (juce::Time::getMillisecondCounter() < end || pages == 0 || projections == 0)
    {
        shown.clear (shown.getBounds(), juce::Colours::black);
        {
            juce::Graphics g (shown);
            screen::paintReadout (g, shown.getBounds(), true, readout);
        }
        readoutInk = litPixels (shown);
        for (int lane = 0; lane < WordPainter::kLanes; ++lane)
        {
            pages += page.take (lane) != nullptr ? 1 : 0;
            projections += projector.take (lane) != nullptr ? 1 : 0;
        }
        if (juce::Time::getMillisecondCounter() > end + 60000)
            break;
    }
    done.store (true);
    asking.join();

    EXPECT_GT (asked.load(), 10);
    EXPECT_GT (pages, 0);
    EXPECT_GT (projections, 0);
    EXPECT_GT (readoutInk, 200);
}
