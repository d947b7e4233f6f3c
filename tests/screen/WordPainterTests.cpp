#include "ScreenRig.h"

#include "glimmora/screen/WordPainter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace oska::glimmora;
using namespace screentest;

namespace
{
class WordsSource : public FakeSource
{
public:
    juce::String words() const override { return "LA NOCHE\nEL MAR"; }
    WordList rememberedWords() const override { return std::make_shared<const juce::StringArray> (juce::StringArray { "LUZ" }); }
};

WordPainter::Request requestAt (float seed, float clock)
{
    WordPainter::Request r;
    r.frame.bar = 3;
    r.frame.cuts = 5;
    r.seed = seed;
    r.mood = 8.0f;   // YOURS: the source's words
    r.clock = clock;
    return r;
}

// What the same requests draw on this thread (the phrase is kept from one to the next), the
// last one's rows turned over as the painter hands them.
std::vector<std::uint8_t> drawnHere (std::initializer_list<WordPainter::Request> requests)
{
    Descifre d;
    for (const auto& r : requests)
    {
        auto in = WordPainter::inputsOf (r);
        in.words = "LA NOCHE\nEL MAR";
        in.remembered = std::make_shared<const juce::StringArray> (juce::StringArray { "LUZ" });
        d.draw (r.frame, r.seed, in);
    }
    const std::size_t row = (std::size_t) WordPainter::kWidth * 4;
    std::vector<std::uint8_t> out (row * WordPainter::kHeight);
    const juce::Image::BitmapData pixels (d.image(), juce::Image::BitmapData::readOnly);
    for (int y = 0; y < WordPainter::kHeight; ++y)
        std::memcpy (out.data() + row * (std::size_t) (WordPainter::kHeight - 1 - y), pixels.getLinePointer (y), row);
    return out;
}

std::vector<std::uint8_t> takeWithin (WordPainter& painter, int lane, int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
    {
        if (const auto* p = painter.take (lane))
            return { p, p + (std::size_t) WordPainter::kWidth * WordPainter::kHeight * 4 };
        juce::Thread::sleep (2);
    }
    return {};
}
}

// The painter hands over the picture that drawing the request here gives, once per picture,
// and each lane keeps its own.
TEST (WordPainter, EachLaneHandsOverThePictureOfItsRequestOnce)
{
    WordsSource source;
    WordPainter painter (source);
    EXPECT_EQ (painter.take (0), nullptr) << "nothing asked, nothing painted";

    const auto first = requestAt (0.0f, 0.5f);
    const auto second = requestAt (7.0f, 2.0f);
    painter.ask (0, first);
    painter.ask (3, second);
    const auto a = takeWithin (painter, 0, oska::testing::kPatienceMs);
    const auto b = takeWithin (painter, 3, oska::testing::kPatienceMs);
    ASSERT_FALSE (a.empty());
    ASSERT_FALSE (b.empty());
    EXPECT_TRUE (a == drawnHere ({ first }));
    EXPECT_TRUE (b == drawnHere ({ second }));
    EXPECT_FALSE (a == b);
    EXPECT_EQ (painter.take (0), nullptr) << "a picture is taken once";
    EXPECT_EQ (painter.take (1), nullptr) << "a lane never asked has none";
    EXPECT_EQ (painter.take (-1), nullptr);
    EXPECT_EQ (painter.take (WordPainter::kLanes), nullptr);
    painter.ask (WordPainter::kLanes, first);   // out of range: ignored

    // Many requests at once: the newest is painted last and handed over; the lane keeps the
    // phrase it began at the first request's clock.
    for (int i = 0; i < 20; ++i)
        painter.ask (0, requestAt (0.0f, 0.5f + 0.1f * (float) i));
    const auto newest = requestAt (0.0f, 0.5f + 0.1f * 19.0f);
    const auto expected = drawnHere ({ first, newest });
    std::vector<std::uint8_t> last;
    const auto end = juce::Time::getMillisecondCounterHiRes() + oska::testing::kPatienceMs;
    while (last != expected && juce::Time::getMillisecondCounterHiRes() < end)
        if (auto shown = takeWithin (painter, 0, 1000); ! shown.empty())
            last = std::move (shown);
    EXPECT_TRUE (last == expected) << "the newest request is painted";
    EXPECT_TRUE (takeWithin (painter, 0, 500).empty()) << "and painted last";
}
