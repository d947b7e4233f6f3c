/*
 * Checks the arithmetic that turns a Frame, knob values and elapsed time into what the screen
 * shows, by calling the functions directly and comparing numbers. Many tests are plain tables of
 * input and expected output, with empty, huge, infinite and NaN inputs beside the ordinary ones.
 * ViewClock, PaletteState and Mutation carry state from call to call, so where a test reuses one
 * of them, the order of its calls is part of the case. A Frame is likewise changed between calls
 * to play the next moment of the show.
 */
#include "glimmora/catalogue/Palettes.h"
#include "glimmora/screen/Descifre.h"
#include "glimmora/screen/ScreenMaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

using namespace oska::glimmora;
using namespace oska::glimmora::screen;

// The picture is 16:9. On the page it fits inside: 1000 wide gives 562.5 high, expected as 562,
// with (1000 - 562) / 2 = 219 above. On the projector it covers: 1000 high gives 1777.8 wide,
// expected as 1778, so it starts at -389. The half in (720 - 1125) / 2 = -202.5 goes down to -203,
// so a change of rounding shows up here as one pixel.
TEST (ScreenMaths, ViewportFitsThePageAndFillsTheProjector)
{
    struct Case { int w, h; bool page; Area expected; };
    const Case cases[] = {
        { 1000, 1000, true, { 0, 219, 1000, 562 } },       // bars above and below
        { 1000, 1000, false, { -389, 0, 1778, 1000 } },    // cropped left and right
        { 1280, 720, true, { 0, 0, 1280, 720 } },
        { 2000, 720, true, { 360, 0, 1280, 720 } },        // bars left and right
        { 2000, 720, false, { 0, -203, 2000, 1125 } },
        { 0, 0, true, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        const auto a = finalViewport (c.w, c.h, c.page);
        EXPECT_EQ (a.x, c.expected.x) << c.w << "x" << c.h << " page " << c.page;
        EXPECT_EQ (a.y, c.expected.y) << c.w << "x" << c.h << " page " << c.page;
        EXPECT_EQ (a.w, c.expected.w) << c.w << "x" << c.h << " page " << c.page;
        EXPECT_EQ (a.h, c.expected.h) << c.w << "x" << c.h << " page " << c.page;
    }
}

// On the projector the viewport reaches past the view, so the part of the picture that can be seen
// is the view itself, not the larger negative-origin rectangle finalViewport gives. On the page
// the two agree.
TEST (ScreenMaths, PictureAreaIsLetterboxedOnThePageAndTheWholeViewOnTheProjector)
{
    EXPECT_EQ (pictureArea (1000, 1000, true), juce::Rectangle<int> (0, 219, 1000, 562));
    EXPECT_EQ (pictureArea (1000, 1000, false), juce::Rectangle<int> (0, 0, 1000, 1000));
    EXPECT_EQ (pictureArea (2000, 720, true), juce::Rectangle<int> (360, 0, 1280, 720));
    EXPECT_TRUE (pictureArea (0, 0, true).isEmpty());
}

TEST (ScreenMaths, FrameIntervalIsCappedAndSurvivesTheCounterWrapping)
{
    EXPECT_DOUBLE_EQ (frameInterval (1016, 1000), 0.016);
    EXPECT_DOUBLE_EQ (frameInterval (5000, 1000), 0.1) << "a stall advances by 0.1 s only";
    // 0xFFFFFFF6 is 10 ms before the counter wraps, and 10 is 10 ms after it, so the unsigned
    // difference is 20 ms. A signed or widened subtraction would give a huge or negative step
    // instead.
    EXPECT_DOUBLE_EQ (frameInterval (10, 0xFFFFFFF6u), 0.02) << "the difference is taken modulo 2^32";
}

TEST (ScreenMaths, ClocksRunOnlyWhileThePlayingTransportIsNotQuiet)
{
    Frame frame;
    frame.stamp = 1000.0;
    struct Case { bool playing, quiet; bool runs; };
    for (const Case c : { Case { true, false, true }, Case { false, false, false }, Case { true, true, false } })
    {
        // A fresh clock for each case, so clockPrecise starts from zero and shows this one step
        // alone. The step is 150 - 100 = 50 ms.
        ViewClock clocks;
        clocks.lastMs = 100;
        frame.playing = c.playing;
        frame.quiet = c.quiet;
        // The second argument equals the frame's stamp, yet ahead is 0.02 when running: the 20 ms
        // come on top of the difference between the two.
        const auto step = clocks.advance (150, 1000.0, frame);
        EXPECT_DOUBLE_EQ (step.dt, 0.05) << "dt runs on the counter whatever the transport";
        EXPECT_EQ (step.running, c.runs);
        EXPECT_DOUBLE_EQ (clocks.clockPrecise, c.runs ? 0.05 : 0.0);
        EXPECT_FLOAT_EQ (clocks.clock, c.runs ? 0.05f : 0.0f);
        EXPECT_DOUBLE_EQ (step.ahead, c.runs ? 0.02 : 0.0) << "display is 20 ms after the stamp";
    }

    ViewClock clocks;
    frame.playing = true;
    frame.quiet = false;
    frame.stamp = 0.0;
    EXPECT_DOUBLE_EQ (clocks.advance (5000, 1.0e6, frame).ahead, 0.1) << "ahead is capped";
    // The stamp now lies 1.0e6 ms after the time passed in, so the difference is negative and is
    // held at zero rather than running the picture backwards.
    frame.stamp = 2.0e6;
    EXPECT_DOUBLE_EQ (clocks.advance (5010, 1.0e6, frame).ahead, 0.0) << "a frame meant for later is not ahead";
}

TEST (ScreenMaths, ReactScalesAndCapsTheReactionsAndEarsAndLeavesBlack)
{
    Frame frame;
    frame.flash = 1.0f;
    frame.strobe = 0.5f;
    frame.shake = std::numeric_limits<float>::quiet_NaN();
    frame.punch = 1.0e30f;
    frame.black = 0.7f;
    frame.earLevel[0] = 0.8f;
    frame.earHitLevel[3] = 0.3f;
    // The caps differ. Flash doubles to 2.0 and stops at 1.6, while the ear level of 0.8 doubles
    // to 1.6 and stops at 1.0. Values below their cap are simply doubled, as 0.3 to 0.6.
    scaleReactions (frame, 2.0f);
    EXPECT_FLOAT_EQ (frame.flash, 1.6f);
    EXPECT_FLOAT_EQ (frame.strobe, 1.0f);
    EXPECT_FLOAT_EQ (frame.shake, 0.0f) << "NaN counts as nothing";
    EXPECT_FLOAT_EQ (frame.punch, 1.6f);
    EXPECT_FLOAT_EQ (frame.black, 0.7f) << "BLACK is not scaled";
    EXPECT_FLOAT_EQ (frame.earLevel[0], 1.0f);
    EXPECT_FLOAT_EQ (frame.earHitLevel[3], 0.6f);

    Frame twice;
    twice.ink = 0.5f;
    // The frame is scaled in place, so each call works on what the last one left. 0.5 times the
    // limited 2 gives 1.0, where 7 would have given 3.5 before any cap. The NaN below then counts
    // as a REACT of zero and clears that 1.0.
    scaleReactions (twice, 7.0f);
    EXPECT_FLOAT_EQ (twice.ink, 1.0f) << "REACT itself stops at 2";
    scaleReactions (twice, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (twice.ink, 0.0f);
}

TEST (ScreenMaths, CutSeedWrapsOn32Bits)
{
    EXPECT_EQ (cutSeedOf (0), 977u);
    EXPECT_EQ (cutSeedOf (1), 0x9E3779B1u + 977u);
    // The expected value is worked out in 64 bits and cut to its low 32, so it does not lean on
    // the same wrapping it checks. The case of -1 needs unsigned arithmetic too: one multiplier is
    // taken from 977 and the result wraps.
    EXPECT_EQ (cutSeedOf (3), (std::uint32_t) (3ull * 0x9E3779B1ull + 977ull));
    EXPECT_EQ (cutSeedOf (-1), (std::uint32_t) (977u - 0x9E3779B1u));
}

TEST (ScreenMaths, VideoFrameIndexWrapsTimeIntoTheClip)
{
    // Time is first wrapped into the clip, then multiplied by the rate: 2.5 s in a 2 s clip is 0.5
    // s, and 0.5 x 24 is frame 12. Negative time counts back from the end, so -0.5 becomes 1.5 s
    // and frame 36. The result is rounded down, as 47.976 to 47, and -1 is kept for a clip without
    // frames.
    struct Case { double t, seconds, fps; int frames; int expected; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { 2.5, 2.0, 24.0, 48, 12 },
        { -0.5, 2.0, 24.0, 48, 36 },
        { 4.0, 2.0, 24.0, 48, 0 },
        { 1.999, 2.0, 24.0, 48, 47 },
        { 7.3, 0.0, 24.0, 1, 0 },      // a zero-length video: every t gives frame 0
        { 0.5, 2.0, 24.0, 1, 0 },      // one frame only
        { 1.0, 2.0, 24.0, 0, -1 },     // no frames
        { nan, 2.0, 24.0, 48, 0 },
        { 1.0e300, 2.0, 24.0, 48, 0 },
        { 1.0, 2.0, 1.0e9, 48, 47 },   // a wrong rate stays inside the frames
    };
    for (const auto& c : cases)
        EXPECT_EQ (videoFrameIndex (c.t, c.seconds, c.fps, c.frames), c.expected) << "t " << c.t << " frames " << c.frames;
}

TEST (ScreenMaths, GeneratorEntryNamesGiveGeneratorAndSeed)
{
    // The seed is the entry's number times 1.618, so 3 gives 4.854 and 12 gives 19.416. The number
    // counts even where no name matches: "7" falls to generator 0 but keeps its seed of 11.326.
    struct Case { const char* name; int generator; float seed; };
    const Case cases[] = {
        { "SUN 3", 11, 4.854f },
        { "MOIR\xc3\x89 12", 1, 19.416f },
        { "TEST CARD 1", 0, 1.618f },
        { "NOTHING 5", 0, 8.09f },         // no name matches: TEST CARD
        { "SUN", 11, 0.0f },               // no number
        { "7", 0, 11.326f },
        { "SUNSET 2", 0, 3.236f },         // a name must be followed by a space
        { "sun 2", 0, 3.236f },            // compared exactly
    };
    for (const auto& c : cases)
    {
        // The names are UTF-8 bytes, as the accented one shows, so they must be decoded as such or
        // that name would not match its generator.
        const auto entry = parseGeneratorEntry (juce::String::fromUTF8 (c.name));
        EXPECT_EQ (entry.generator, c.generator) << c.name;
        EXPECT_NEAR (entry.seed, c.seed, 1e-3) << c.name;
    }
}

// A pool entry's number may be of any length, and its seed with it: the whole number the
// generators take is limited first, never a float turned into an int out of its range.
TEST (ScreenMaths, HugeSeedsAreLimitedBeforeTheyBecomeWholeNumbers)
{
    // The fraction is dropped toward zero, so -3.9 becomes -3, which as an unsigned value is
    // 4294967293. Finite seeds stop at plus or minus 2000000000, but an infinite one gives 0 like
    // NaN, not the limit.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case { float seed; std::uint32_t whole; };
    const Case cases[] = {
        { 19.416f, 19u }, { -3.9f, 4294967293u }, { 1.0e30f, 2000000000u }, { -1.0e30f, (std::uint32_t) -2000000000 },
        { inf, 0u }, { -inf, 0u }, { nan, 0u },
    };
    for (const auto& c : cases)
        EXPECT_EQ (wholeSeed (c.seed), c.whole) << c.seed;

    // The text generator keys its phrase by it: the seed of "SUN" and twenty nines.
    const auto huge = parseGeneratorEntry ("SUN 99999999999999999999");
    oska::glimmora::Frame frame;
    EXPECT_EQ (oska::glimmora::Descifre::keyOf (frame, huge.seed), wholeSeed (huge.seed) * 7919u);
    // Both seeds lie above the limit of 2000000000, so they become the same whole number and so
    // the same key.
    EXPECT_EQ (oska::glimmora::Descifre::keyOf (frame, 1.0e30f), oska::glimmora::Descifre::keyOf (frame, 3.0e9f));
}

TEST (ScreenMaths, CoverScaleCropsTheLongSide)
{
    // The side that is too long is scaled by the ratio of the two aspects and the other stays at
    // 1. A 2.35 clip shows 1.7778 / 2.35 = 0.7565 of its width, and a 0.75 one 0.75 / 1.7778 =
    // 0.4219 of its height.
    const auto wide = coverScale (2.35f);
    EXPECT_NEAR (wide[0], 0.7565f, 1e-4);
    EXPECT_FLOAT_EQ (wide[1], 1.0f);
    const auto portrait = coverScale (0.75f);
    EXPECT_FLOAT_EQ (portrait[0], 1.0f);
    EXPECT_NEAR (portrait[1], 0.4219f, 1e-4);
    const auto exact = coverScale (kAspect);
    EXPECT_FLOAT_EQ (exact[0], 1.0f);
    EXPECT_FLOAT_EQ (exact[1], 1.0f);
}

TEST (ScreenMaths, WaveTexelsAreGreysOfTheClampedWave)
{
    // A wave of -1 to 1 maps to a grey of 0 to 255 with full alpha. Silence falls on 127.5 and
    // rounds up to 0x80. NaN is drawn as silence, and 5.0 is held at 1.
    Frame frame;
    frame.wave[0] = -1.0f;
    frame.wave[1] = 1.0f;
    frame.wave[2] = 0.0f;
    frame.wave[3] = 5.0f;
    frame.wave[4] = std::numeric_limits<float>::quiet_NaN();
    std::uint32_t texels[Frame::kWavePoints];
    waveTexels (frame, texels);
    EXPECT_EQ (texels[0], 0xFF000000u);
    EXPECT_EQ (texels[1], 0xFFFFFFFFu);
    EXPECT_EQ (texels[2], 0xFF808080u);
    EXPECT_EQ (texels[3], 0xFFFFFFFFu);
    EXPECT_EQ (texels[4], 0xFF808080u);
}

namespace
{
juce::Colour target (int p, int i)
{
    return juce::Colour (paletteColours (p)[(size_t) i]);
}
}

TEST (ScreenMaths, PaletteShowsTheKnobAtOnceThenFadesOverOneBeat)
{
    // The arguments after the state are the knob's palette, the turning mode, the mood, the frame,
    // whether the transport runs, ahead and dt. Mode 0 is HOLD, 1 turns on cuts and 3 every 4
    // bars.
    PaletteState s;
    Frame frame;
    frame.bpm = 120.0;
    turnPalette (s, 3, 0, 0, frame, true, 0.0, 0.016);
    EXPECT_EQ (s.palette, 3);
    EXPECT_FLOAT_EQ (s.fade, 1.0f) << "no fade on the first frame";
    EXPECT_EQ (s.colours[0], target (3, 0));

    // Turning the knob under HOLD: 0.5 s at 120 BPM.
    turnPalette (s, 7, 0, 0, frame, true, 0.0, 0.25);
    EXPECT_EQ (s.palette, 7);
    // A beat at 120 BPM lasts 0.5 s, so a dt of 0.25 is half the fade. The call that starts a fade
    // also advances it, so two such calls finish it.
    EXPECT_NEAR (s.fade, 0.5f, 1e-6);
    EXPECT_NE (s.colours[3], target (7, 3));
    turnPalette (s, 7, 0, 0, frame, true, 0.0, 0.25);
    EXPECT_FLOAT_EQ (s.fade, 1.0f);
    EXPECT_EQ (s.colours[3], target (7, 3));

    // At 20 BPM the tempo counts as 30: 2 s.
    frame.bpm = 20.0;
    turnPalette (s, 9, 0, 0, frame, false, 0.0, 1.0);
    EXPECT_NEAR (s.fade, 0.5f, 1e-6) << "the fade runs on dt even when stopped";
    turnPalette (s, 9, 0, 0, frame, false, 0.0, 1.0);
    EXPECT_FLOAT_EQ (s.fade, 1.0f);
}

TEST (ScreenMaths, PaletteTurnsOnCutsNeverToTheCurrentOneAndAlwaysTheSameWay)
{
    // Plays a row of cuts on a new state and returns the palettes seen. The first call takes the
    // knob's palette and notes the cut count, and each later one must move to another palette.
    const auto run = [] (int cutsFrom, int count)
    {
        PaletteState s;
        Frame frame;
        std::vector<int> seen;
        for (int c = cutsFrom; c < cutsFrom + count; ++c)
        {
            frame.cuts = c;
            const int before = s.palette;
            turnPalette (s, 5, 1, 0, frame, true, 0.0, 0.016);
            if (c == cutsFrom)
                EXPECT_EQ (s.palette, 5) << "the first period is only recorded";
            else
                EXPECT_NE (s.palette, before) << "a turn never stays on the current palette";
            seen.push_back (s.palette);
        }
        return seen;
    };
    // Two separate runs must agree, so the choice may depend on the cut count and the state, but
    // not on a random source or the time. More than ten different palettes in 40 cuts rules out a
    // short cycle.
    const auto a = run (0, 40);
    EXPECT_EQ (a, run (0, 40)) << "the same cut count leads the same way";
    EXPECT_GT (std::set<int> (a.begin(), a.end()).size(), 10u);

    // The knob is not followed while palettes turn; the same period never turns.
    PaletteState s;
    Frame frame;
    frame.cuts = 4;
    turnPalette (s, 5, 1, 0, frame, true, 0.0, 0.016);
    turnPalette (s, 20, 1, 0, frame, true, 0.0, 0.016);
    EXPECT_EQ (s.palette, 5);
}

TEST (ScreenMaths, PaletteTurnsByBarsWithTheMoodsListAndItsEdges)
{
    // Every 4 bars while playing: the bar position is extrapolated by ahead.
    PaletteState s;
    Frame frame;
    frame.bpm = 120.0;
    frame.barPos = 3.9;
    turnPalette (s, 0, 3, 0, frame, true, 0.0, 0.016);
    // The period is the bar position divided by 4 and rounded down, so 3.9 is still period 0. The
    // 0.3 s of ahead below is enough to cross into period 1.
    EXPECT_EQ (s.period, 0);
    turnPalette (s, 0, 3, 0, frame, true, 0.3, 0.016);   // 3.9 + 120 x 0.3 / 240 = 4.05
    EXPECT_EQ (s.period, 1);
    EXPECT_NE (s.palette, 0);
    turnPalette (s, 0, 3, 0, frame, false, 0.3, 0.016);  // stopped: the frame's own position
    EXPECT_EQ (s.period, 0);

    // A mood with one palette goes to it and stays; an empty mood never turns.
    int single = -1;
    // Looks for a mood with exactly one palette in the catalogue. If there is none, the check
    // below is passed over rather than failed.
    for (int m = 1; m < 16 && single < 0; ++m)
        if (palettesInMood (m).size() == 1)
            single = m;
    if (single > 0)
    {
        PaletteState one;
        Frame f;
        for (int c = 0; c < 4; ++c)
        {
            f.cuts = c;
            // Cut 0 only records the period with the knob's palette 0. Cut 1 turns to the mood's
            // one palette, and later cuts have no other to go to, so this is the one case where a
            // turn may stay where it is.
            turnPalette (one, 0, 1, single, f, true, 0.0, 0.016);
        }
        EXPECT_EQ (one.palette, palettesInMood (single)[0]);
    }
    PaletteState none;
    Frame f;
    for (int c = 0; c < 4; ++c)
    {
        f.cuts = c;
        // Mood 99 stands for an empty one: the cuts go on, but the knob's palette 2 from the first
        // call remains.
        turnPalette (none, 2, 1, 99, f, true, 0.0, 0.016);
    }
    EXPECT_EQ (none.palette, 2);

    // Back to HOLD: the period is forgotten, the knob holds again.
    turnPalette (s, 11, 0, 0, frame, true, 0.0, 0.016);
    EXPECT_EQ (s.period, -1);
    EXPECT_EQ (s.palette, 11);
}

TEST (ScreenMaths, MutateChangesTheFramingOnHitsOnly)
{
    // Plays count hits through one Mutation. It reports how often the framing differed from the
    // one before, how often it was the plain one, and returns the Mutation's own count of hits.
    const auto hits = [] (float amount, int count, int& changed, int& plain)
    {
        Mutation m;
        Frame frame;
        frame.earListening[0] = true;
        changed = plain = 0;
        for (int k = 0; k < count; ++k)
        {
            frame.earHitLevel[0] = 1.0f;     // a hit
            const float before = m.scale[0] * 100.0f + m.turn;
            mutate (m, amount, frame, true);
            const bool isPlain = m.scale[0] == 1.0f && m.scale[1] == 1.0f && m.turn == 0.0f;
            if (m.scale[0] * 100.0f + m.turn != before)
                ++changed;
            if (isPlain)
                ++plain;
            // Decaying between hits: no hit, and the framing holds.
            frame.earHitLevel[0] = 0.5f;
            const float held = m.scale[0] * 100.0f + m.turn;
            // The level has fallen from 1.0 to 0.5 since the last call. Though still above zero,
            // it must not count again, or one hit would reframe on every drawn frame while it
            // decays.
            mutate (m, amount, frame, true);
            EXPECT_EQ (m.scale[0] * 100.0f + m.turn, held);
            frame.earHitLevel[0] = 0.0f;
            // This call lets the Mutation see the level at zero, so that the next round's 1.0 is a
            // fresh rise and a new hit.
            mutate (m, amount, frame, true);
        }
        return m.mutations;
    };
    int changed = 0, plain = 0;
    // The count rises with every hit at MUTATE 1, while changed is only asked to pass 180, since a
    // hit may land on a framing close or equal to the last.
    EXPECT_EQ (hits (1.0f, 200, changed, plain), 200u);
    EXPECT_GT (changed, 180) << "at MUTATE 1 nearly every hit reframes";
    EXPECT_EQ (hits (0.0f, 50, changed, plain), 0u);
    EXPECT_EQ (plain, 50) << "MUTATE 0 keeps the plain framing";
    // At half strength both outcomes must appear often among 400 hits, so the bounds are wide and
    // only rule out nearly always plain or nearly never.
    hits (0.5f, 400, changed, plain);
    EXPECT_GT (plain, 40);
    EXPECT_LT (plain, 360);

    // Stopped: no hit counts.
    Mutation m;
    Frame frame;
    frame.earListening[0] = true;
    frame.earHitLevel[0] = 1.0f;
    mutate (m, 1.0f, frame, false);
    EXPECT_EQ (m.mutations, 0u);
    // An ear that does not listen is no hit either.
    frame.earListening[0] = false;
    mutate (m, 1.0f, frame, true);
    EXPECT_EQ (m.mutations, 0u);
}

TEST (ScreenMaths, DriftCameraGlidesThroughTheCentre)
{
    // The result holds the offset in its first two values, then the zoom, then the turn. With no
    // drift it is the neutral camera: no offset, zoom 1, no turn.
    const auto still = driftCamera (0.0f, false, 5, 3.0f);
    EXPECT_EQ (still, (std::array<float, 4> { 0.0f, 0.0f, 1.0f, 0.0f }));
    EXPECT_EQ (driftCamera (1.0f, true, 5, 3.0f), still) << "a generator has no camera";

    for (std::uint32_t seed : { 1u, 977u, 123456u })
    {
        const auto start = driftCamera (1.0f, false, seed, 0.0f);
        // The seed picks one of two moves, told apart by the opening zoom: one starts at 1.04, the
        // other between 1.10 and 1.32. The threshold of 1.05 lies in the gap between them.
        const bool relaxing = start[2] > 1.05f;
        if (relaxing)
        {
            EXPECT_GE (start[2], 1.10f - 1e-5f);
            EXPECT_LE (start[2], 1.32f + 1e-5f);
        }
        else
        {
            EXPECT_NEAR (start[2], 1.04f, 1e-5f);
        }
        EXPECT_NEAR (start[3], 0.0f, 1e-6f) << "no turn at the cut";
        const auto middle = driftCamera (1.0f, false, seed, 7.0f);
        EXPECT_NEAR (middle[0], 0.0f, 1e-6f) << "7 s after the cut the camera passes the centre";
        EXPECT_NEAR (middle[1], 0.0f, 1e-6f);
    }
}

TEST (ScreenMaths, ReadoutLine)
{
    Frame frame;
    frame.bpm = 120.0;
    frame.bar = 3;
    frame.beatFraction = 0.74f;
    frame.step = 0;
    frame.cuts = 12;
    frame.clip = 0;
    // Bar, step and clip count from zero in the frame and from one in the text, so bar 3 reads 4.
    // The beat is the quarter of the bar: 0.74 x 4 = 2.96, rounded down to 2 and shown as 3.
    EXPECT_EQ (readoutLine (frame), "GLIMMORA   120.0 BPM   BAR 4.3   STEP 01   CUT 0012   CLIP 01");
    frame.clip = -1;
    frame.cuts = 123456;
    frame.step = 15;
    frame.bpm = 97.26;
    frame.beatFraction = 0.0f;
    // The cut count is padded to four digits but never shortened, so 123456 appears whole. A clip
    // of -1 means none and reads as dashes.
    EXPECT_EQ (readoutLine (frame), "GLIMMORA   97.3 BPM   BAR 4.1   STEP 16   CUT 123456   CLIP --");
}

TEST (ScreenMaths, SnapshotIntervalParsing)
{
    // Without a setting the interval is 500 ms. With one, the leading digits are used and the
    // result is at least 20, so "250ms" gives 250, while text without a number, or none at all,
    // ends at 20 and not at the default.
    EXPECT_EQ (snapshotInterval (false, {}), 500);
    EXPECT_EQ (snapshotInterval (true, "5"), 20);
    EXPECT_EQ (snapshotInterval (true, "abc"), 20);
    EXPECT_EQ (snapshotInterval (true, "1000"), 1000);
    EXPECT_EQ (snapshotInterval (true, "250ms"), 250);
    EXPECT_EQ (snapshotInterval (true, ""), 20);
}
