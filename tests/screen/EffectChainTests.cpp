/*
 * Checks the chain of four effect slots, first its arithmetic without a display and then its
 * drawing in an OpenGL context. The arithmetic covers the level a slot follows, the weights of the
 * trail's copies and the moments at which a copy is dropped. In the drawing tests a picture's
 * texture goes into the chain and the texture that comes out is compared with it: the same id
 * means that no slot ran, otherwise it belongs to the buffer the slot has just written. Each slot
 * alternates between two buffers, so its history index must be read after the run.
 */
#include "ScreenRig.h"

#include "glimmora/screen/EffectChain.h"
#include "glimmora/screen/Shaders.h"
#include "glimmora/screen/ScreenView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace oska::glimmora;
using namespace oska::glimmora::screen;

namespace
{
// Sets one ear and leaves the others at their defaults. The ear counts from 0, while a slot's
// follow counts from 1 and keeps 0 for none.
Frame earFrame (int ear, float level, float hit, bool listening)
{
    Frame f;
    f.earListening[ear] = listening;
    f.earLevel[ear] = level;
    f.earHitLevel[ear] = hit;
    return f;
}

EffectSlot slotOf (int type, float amount, float shape = 0.5f, int follow = 0)
{
    EffectSlot s;
    s.type = type;
    s.amount = amount;
    s.shape = shape;
    s.follow = follow;
    return s;
}

// Frames of dt seconds at a tempo; how many of them drop a copy.
int dropsOver (Estela& e, int frames, double dt, const EffectSlot& slot, double bpm, bool playing, float level = 0.0f)
{
    // The Estela keeps its timer, count and last level between calls, so calls in a row act as one
    // stretch of time.
    int drops = 0;
    for (int i = 0; i < frames; ++i)
        drops += e.drop (dt, slot, level, bpm, playing) ? 1 : 0;
    return drops;
}
}

TEST (EffectChainMaths, FollowLevelIsTheEarsLevelOrHitWhileItListens)
{
    struct Case { int follow; int ear; float level, hit; bool listening; float expected; };
    // Follow n reads ear n - 1 and gives the greater of 0.6 x level and hit. For follow 2 that is
    // 0.6 x 0.5 = 0.3 against 0.2, for follow 3 it is 0.06 against 0.7. Follow 12 lies past the
    // eight ears and is held to index 7.
    const Case cases[] = {
        { 0, 0, 0.9f, 0.9f, true, 0.0f },     // NONE
        { 1, 0, 0.9f, 0.9f, false, 0.0f },    // KICK while ear 1 is not listening
        { 2, 1, 0.5f, 0.2f, true, 0.3f },     // 0.6 x level wins
        { 3, 2, 0.1f, 0.7f, true, 0.7f },     // the hit wins
        { 12, 7, 0.5f, 0.0f, true, 0.3f },    // past the list: the last ear
    };
    for (const auto& c : cases)
        EXPECT_NEAR (followLevel (earFrame (c.ear, c.level, c.hit, c.listening), c.follow), c.expected, 1e-6f) << c.follow;
}

TEST (EffectChainMaths, TrailWeightsFollowAmountAndOnlyHeldCopiesCount)
{
    Estela e;
    // Weights count only for copies held, so the count is set by hand to fill the trail without
    // dropping anything.
    e.count = 10;
    const auto half = e.weights (0.5f);
    // At AMOUNT 0.5 the first copy weighs 0.58 and each later one 0.725 of the one before: 0.58 x
    // 0.725 = 0.4205, then 0.3049 and 0.2210. At AMOUNT 1 both numbers are 0.95, so the tenth copy
    // still weighs 0.95 to the tenth, about 0.60.
    const float expected[] = { 0.58f, 0.4205f, 0.3049f, 0.2210f };
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR (half[(size_t) k], expected[k], 0.001f) << k;
    const auto full = e.weights (1.0f);
    EXPECT_NEAR (full[0], 0.95f, 1e-5f);
    EXPECT_NEAR (full[1], 0.9025f, 1e-5f);
    EXPECT_GT (full[9], 0.55f);   // the trail lasts all ten copies

    e.count = 3;
    const auto few = e.weights (0.5f);
    EXPECT_GT (few[2], 0.0f);
    for (size_t k = 3; k < 10; ++k)
        EXPECT_EQ (few[k], 0.0f) << k;
}

TEST (EffectChainMaths, TrailDropsByTempoAndShapeOrOnTheFollowedEarsRise)
{
    {
        Estela e;   // SHAPE 0 at 120 BPM: every 0.01 s, so every frame at 60 a second
        // A frame of 0.0167 s is longer than the interval, yet it drops one copy and no more. The
        // count stops at the ten copies the trail can hold.
        EXPECT_EQ (dropsOver (e, 60, 1.0 / 60.0, slotOf (21, 1, 0.0f), 120.0, true), 60);
        EXPECT_EQ (e.count, 10);
    }
    {
        Estela e;   // SHAPE 1 at 120 BPM: every 0.26 s
        // 0.26 s is 16.64 frames, so a copy falls on every 17th: at 17, 34 and 51. The timer must
        // restart from zero at each drop; carrying the remainder over would bring the third copy
        // at frame 50.
        EXPECT_EQ (dropsOver (e, 50, 1.0 / 64.0, slotOf (21, 1, 1.0f), 120.0, true), 2);
        EXPECT_EQ (dropsOver (e, 1, 1.0 / 64.0, slotOf (21, 1, 1.0f), 120.0, true), 1);
    }
    {
        Estela e;   // no tempo worth the name: a beat of two seconds, 0.52 beat = 1.04 s
        // 1.04 s is 66.56 frames, so the 67th is the first to drop. A true beat at 20 BPM would
        // last three seconds and put the drop at 1.56 s.
        EXPECT_EQ (dropsOver (e, 66, 1.0 / 64.0, slotOf (21, 1, 1.0f), 20.0, true), 0);
        EXPECT_EQ (dropsOver (e, 1, 1.0 / 64.0, slotOf (21, 1, 1.0f), 20.0, true), 1);
    }
    {
        Estela e;   // stopped: no copy, the timer keeps counting
        EXPECT_EQ (dropsOver (e, 100, 0.1, slotOf (21, 1, 0.0f), 120.0, false), 0);
        EXPECT_EQ (e.count, 0);
        EXPECT_NEAR (e.timer, 10.0, 1e-9);
        // The ten seconds gathered while stopped are far past the interval, so the first playing
        // frame drops a copy even with a dt of 0.
        EXPECT_TRUE (e.drop (0.0, slotOf (21, 1, 0.0f), 0.0f, 120.0, true));
    }
    {
        Estela e;   // following: one copy per rise above 0.55
        const auto slot = slotOf (21, 1, 0.5f, 1);
        EXPECT_EQ (dropsOver (e, 5, 0.01, slot, 120.0, true, 0.3f), 0);
        // Twenty frames above the threshold give one copy, since only the crossing counts. The
        // level must fall below it, as the 0.2 does next, before 0.6 can trigger another.
        EXPECT_EQ (dropsOver (e, 20, 0.01, slot, 120.0, true, 0.9f), 1);
        EXPECT_EQ (dropsOver (e, 3, 0.01, slot, 120.0, true, 0.2f), 0);
        EXPECT_EQ (dropsOver (e, 3, 0.01, slot, 120.0, true, 0.6f), 1);
        EXPECT_EQ (e.index, 2);
    }
}

namespace
{
class EffectChainGl : public screentest::GlTest
{
};

std::vector<juce::PixelARGB> pixelsOf (juce::OpenGLFrameBuffer& buffer)
{
    // The buffer must be kWidth by kHeight. Pixel (x, y) of the result is at y * kWidth + x.
    std::vector<juce::PixelARGB> out ((size_t) (kWidth * kHeight));
    buffer.readPixels (out.data(), { 0, 0, kWidth, kHeight });
    return out;
}

bool same (const std::vector<juce::PixelARGB>& a, const std::vector<juce::PixelARGB>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (juce::PixelARGB)) == 0;
}

// Stripes of colour: every effect moves, mixes or recolours something of them.
juce::Image stripes (juce::Colour a, juce::Colour b)
{
    // The image starts uncleared, so the two loops together must cover every column: a takes x 0
    // to 19 of each 40, b takes 20 to 39. The white block comes last because it lies over the
    // stripes.
    juce::Image image (juce::Image::ARGB, kWidth, kHeight, false);
    for (int x = 0; x < kWidth; x += 40)
        image.clear ({ x, 0, 20, kHeight }, a);
    for (int x = 20; x < kWidth; x += 40)
        image.clear ({ x, 0, 20, kHeight }, b);
    image.clear ({ 500, 250, 280, 220 }, juce::Colours::white);
    return image;
}

}

TEST_F (EffectChainGl, OffOrSilentSlotsPassThePictureAndTouchNoHistory)
{
    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        FullFramePass quad;
        quad.create (c);
        auto copy = ScreenView::build (c, shaders::copyFragment());
        ASSERT_NE (copy, nullptr);
        EffectChain chain;
        juce::String why;
        ASSERT_TRUE (chain.create (c, why)) << why;
        screentest::Held picture, other;
        picture.make (c, quad, *copy, stripes (juce::Colours::red, juce::Colours::blue));
        other.make (c, quad, *copy, stripes (juce::Colours::green, juce::Colours::black));
        Frame frame;
        frame.playing = true;
        const auto before = pixelsOf (picture.buffer);
        const auto historyBefore = pixelsOf (chain.slotBuffer (0, 0));

        const std::array<EffectSlot, 4> loud { slotOf (4, 1), slotOf (17, 1), slotOf (21, 1), slotOf (20, 1) };
        // None of these may run: amount 0, type 0, type 22 just past the last effect, and an
        // amount of 0.001, which is still too small. The loud slots above are held back by the
        // false flag alone.
        const std::array<EffectSlot, 4> silent { slotOf (4, 0), slotOf (0, 1), slotOf (22, 1), slotOf (21, 0.001f) };
        const auto id = picture.buffer.getTextureID();
        EXPECT_EQ (chain.run (c, quad, *copy, frame, false, loud, id, other.buffer.getTextureID(), 1.0, 0.016), id);
        EXPECT_EQ (chain.run (c, quad, *copy, frame, true, silent, id, other.buffer.getTextureID(), 1.0, 0.016), id);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (chain.historyIndex (i), 0) << i;
        EXPECT_FALSE (chain.trail().ready);   // ESTELA's copies are made only when it runs
        EXPECT_TRUE (same (pixelsOf (picture.buffer), before));
        EXPECT_TRUE (same (pixelsOf (chain.slotBuffer (0, 0)), historyBefore));
        EXPECT_TRUE (same (pixelsOf (chain.slotBuffer (0, 1)), historyBefore));

        // AMOUNT 0.002 runs: the slot flips its pair and its output differs.
        const std::array<EffectSlot, 4> faint { slotOf (4, 0.002f, 0.0f), slotOf (0, 1), slotOf (0, 1), slotOf (0, 1) };
        const auto out = chain.run (c, quad, *copy, frame, true, faint, id, other.buffer.getTextureID(), 1.0, 0.016);
        EXPECT_EQ (out, chain.slotBuffer (0, 1).getTextureID());
        EXPECT_EQ (chain.historyIndex (0), 1);
        EXPECT_FALSE (same (pixelsOf (chain.slotBuffer (0, 1)), before));

        // OpenGL objects have to be freed while their context is active, so the releases stay
        // inside the function that rig runs.
        picture.release();
        other.release();
        chain.release();
        quad.release (c);
    }));
}

TEST_F (EffectChainGl, EveryEffectChangesThePictureAndTheTrailShowsThePast)
{
    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        FullFramePass quad;
        quad.create (c);
        auto copy = ScreenView::build (c, shaders::copyFragment());
        ASSERT_NE (copy, nullptr);
        EffectChain chain;
        juce::String why;
        ASSERT_TRUE (chain.create (c, why)) << why;
        ASSERT_TRUE (chain.hasTrailProgram());
        screentest::Held picture, other, dark;
        picture.make (c, quad, *copy, stripes (juce::Colours::red, juce::Colours::blue));
        other.make (c, quad, *copy, stripes (juce::Colours::green, juce::Colours::white));
        dark.make (c, quad, *copy, screentest::flatPicture (kWidth, kHeight, juce::Colour (0xFF202020)));
        const auto before = pixelsOf (picture.buffer);

        // Ear 0 gives 0.9 to a slot with follow 1, so effects that answer to the followed ear are
        // driven hard as well.
        auto frame = earFrame (0, 0.9f, 0.9f, true);
        frame.playing = true;
        frame.step = 3;
        // Type 21 is left out, as it has its own program and needs a past picture to show; it is
        // tested below.
        for (int type = 1; type <= 20; ++type)
        {
            const std::array<EffectSlot, 4> slots { slotOf (type, 1.0f, 0.8f, 1), slotOf (0, 1), slotOf (0, 1), slotOf (0, 1) };
            const auto out = chain.run (c, quad, *copy, frame, true, slots, picture.buffer.getTextureID(),
                                        other.buffer.getTextureID(), 3.7, 0.016);
            auto& written = chain.slotBuffer (0, chain.historyIndex (0));
            EXPECT_EQ (out, written.getTextureID());
            EXPECT_FALSE (same (pixelsOf (written), before)) << "effect " << type;
        }

        // ESTELA: the first run holds the bright picture; over a dark one the trail shows it.
        const std::array<EffectSlot, 4> trail { slotOf (0, 1), slotOf (21, 1.0f, 0.0f), slotOf (0, 1), slotOf (0, 1) };
        chain.run (c, quad, *copy, frame, true, trail, picture.buffer.getTextureID(), other.buffer.getTextureID(), 4.0, 0.02);
        EXPECT_TRUE (chain.trail().ready);
        EXPECT_EQ (chain.trail().count, 1);
        frame.playing = false;   // stopped: nothing more is copied, the held copy still shows
        const auto out = chain.run (c, quad, *copy, frame, true, trail, dark.buffer.getTextureID(), other.buffer.getTextureID(), 4.1, 0.02);
        EXPECT_EQ (chain.trail().count, 1);
        auto& written = chain.slotBuffer (1, chain.historyIndex (1));
        EXPECT_EQ (out, written.getTextureID());
        const auto shown = pixelsOf (written);
        const auto& centre = shown[(size_t) (360 * kWidth + 640)];   // the white square at 0.95
        // 255 x 0.95 is 242, well above the dark picture's 32. In the corner the held stripe has
        // no green, and the 32 beneath stays: each channel keeps the brighter of the trail and the
        // picture.
        EXPECT_NEAR ((int) centre.getRed(), 242, 2);
        EXPECT_NEAR ((int) centre.getGreen(), 242, 2);
        const auto& corner = shown[(size_t) (10 * kWidth + 10)];       // the stripes' blue and red at 0.95
        // Taking the greater of red and blue makes the check independent of the order in which the
        // two channels are read back.
        EXPECT_GE ((int) juce::jmax (corner.getRed(), corner.getBlue()), 240);
        EXPECT_NEAR ((int) corner.getGreen(), 0x20, 2);

        // Without the trail program ESTELA runs through the effect program as NIEBLA.
        chain.forgetTrailProgram();
        chain.run (c, quad, *copy, frame, true, trail, dark.buffer.getTextureID(), other.buffer.getTextureID(), 4.2, 0.02);
        EXPECT_EQ (chain.trail().count, 1);

        picture.release();
        other.release();
        dark.release();
        chain.release();
        EXPECT_FALSE (chain.trail().ready);
        quad.release (c);
    }));
}
