#include "generators/LinesPicture.h"
#include "generators/GrowModelsRig.h"

#include "glimmora/generators/Geometry.h"
#include "glimmora/generators/Roots.h"
#include "glimmora/generators/Spindle.h"
#include "glimmora/generators/Universe.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace oska::test::growmodels;
namespace grow = oska::glimmora::grow;

namespace
{
// Written into the folder that OSKA_PICTURES names, to be looked at.
void keepPicture (const juce::Image& picture, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("OSKA_PICTURES", {});
    if (folder.isEmpty())
        return;
    juce::File (folder).createDirectory();
    EXPECT_TRUE (oska::test::writePng (picture, juce::File (folder).getChildFile (name + ".png")));
}

juce::Image pictureOf (const std::vector<float>& vertices)
{
    return oska::test::linesPicture (vertices);
}

// The brightest pixel (0..1) of the square of the given half size around (x, y).
float lightNear (const juce::Image& picture, int x, int y, int halfSize)
{
    float best = 0.0f;
    for (int py = std::max (0, y - halfSize); py <= std::min (picture.getHeight() - 1, y + halfSize); ++py)
        for (int px = std::max (0, x - halfSize); px <= std::min (picture.getWidth() - 1, x + halfSize); ++px)
            best = std::max (best, picture.getPixelAt (px, py).getPerceivedBrightness());
    return best;
}

float meanLight (const juce::Image& picture, juce::Rectangle<int> area)
{
    return oska::test::meanBrightness (picture, area);
}

// A groove for the pictures: a kick every half second, a snare on the off beat, a level
// that swells, hats in between.
grow::Clock grooveAt (int frame, float age, float dt)
{
    auto clock = clockAt (age, dt);
    const int beat = (frame + 11) % 30; // the drawn frame falls between hits
    clock.hitOnset = beat == 0;
    clock.snareOnset = (frame + 11) % 60 == 30;
    clock.drive.hit = beat < 4 ? 1.0f - 0.25f * (float) beat : 0.0f;
    clock.drive.swell = 0.5f + 0.4f * std::sin (0.05f * (float) frame);
    clock.drive.level = 0.4f + 0.3f * std::sin (0.013f * (float) frame);
    clock.drive.hats = beat % 15 < 3 ? 0.6f : 0.0f;
    return clock;
}

// Lives a model through its life up to an age at 60 frames a second over a life of
// lifeSeconds, the first frame with dt 0, and draws that frame.
template <typename Model, typename Reset, typename Draw>
Output liveTo (Model& model, float age, float lifeSeconds, const grow::Knobs& k, Reset reset, Draw draw)
{
    reset (model);
    const int frames = std::max (1, (int) std::lround (age * lifeSeconds * 60.0f));
    Output out;
    for (int f = 0; f <= frames; ++f)
    {
        const float dt = f == 0 ? 0.0f : 1.0f / 60.0f;
        auto clock = grooveAt (f, age * (float) f / (float) frames, dt);
        clock.lifeSeconds = lifeSeconds;
        model.step (k, clock, dt);
        out.clear();
        draw (model, out);
    }
    return out;
}
} // namespace

TEST (GrowPictures, SpindlesGrowFromTheMiddleBesideTheirRuler)
{
    struct Shot
    {
        float age;
        const char* name;
    };
    const Shot shots[] = { { 0.02f, "huso-0.02" }, { 0.3f, "huso-0.30" }, { 0.75f, "huso-0.75" }, { 0.985f, "huso-0.985" } };
    const auto k = knobs (1.0f, 0.5f, 0.4f);
    float ruler[4] {}, top[4] {}, wide[4] {};
    for (int s = 0; s < 4; ++s)
    {
        grow::Spindle spindle;
        const auto out = liveTo (spindle, shots[s].age, 32.0f, k,
                                 [] (grow::Spindle& m) { m.reset (1234); },
                                 [&] (grow::Spindle& m, Output& o) { m.draw (o.lines, k); });
        const auto picture = pictureOf (out.vertices);
        keepPicture (picture, shots[s].name);
        ruler[s] = lightNear (picture, 339, 360 - 150, 2);
        top[s] = meanLight (picture, { 540, 60, 200, 110 });
        wide[s] = meanLight (picture, { 400, 0, 480, 720 });
        EXPECT_GT (lightNear (picture, 640, 360, 3), 0.05f) << shots[s].name; // the middle is lit
    }
    // Newborn: a flat ring and no ruler 150 pixels up; half grown: still short of the top;
    // grown: ruler and body up to the top; at the end it shrinks and fades.
    EXPECT_LT (ruler[0], 0.02f);
    EXPECT_GT (ruler[2], 0.05f);
    EXPECT_LT (top[1], 0.002f);
    EXPECT_GT (top[2], 0.02f);
    EXPECT_GT (wide[1], 3.0f * wide[0]);
    EXPECT_GT (wide[2], 1.2f * wide[1]);
    EXPECT_LT (wide[3], 0.3f * wide[2]);
}

TEST (GrowPictures, RootsSpreadFromTheirRootsAndWithdraw)
{
    struct Shot
    {
        float age, detail;
        const char* name;
    };
    // Seed 2's first draw puts a single root at the centre.
    const Shot shots[] = { { 0.0f, 0.3f, "raiz-0.00" }, { 0.3f, 0.3f, "raiz-0.30" }, { 0.85f, 0.3f, "raiz-0.85" },
                           { 0.97f, 0.3f, "raiz-0.97" }, { 0.85f, 0.9f, "raiz-fine-0.85" } };
    float spread[5] {};
    for (int s = 0; s < 5; ++s)
    {
        const auto k = knobs (1.0f, 0.5f, shots[s].detail);
        grow::Roots roots;
        const auto out = liveTo (roots, shots[s].age, 20.0f, k,
                                 [&] (grow::Roots& m) { m.reset (2, k); },
                                 [&] (grow::Roots& m, Output& o) { m.draw (o.lines, k); });
        ASSERT_EQ (roots.nodes[0].x, 640.0f);
        const auto picture = pictureOf (out.vertices);
        keepPicture (picture, shots[s].name);
        EXPECT_GT (lightNear (picture, 640 + 4, 360, 1), 0.5f) << shots[s].name; // the root's ring
        spread[s] = meanLight (picture, { 0, 0, 1280, 720 });
    }
    EXPECT_LT (spread[0], 0.001f);
    EXPECT_GT (spread[1], 10.0f * spread[0]);
    EXPECT_GT (spread[2], 1.5f * spread[1]);
    EXPECT_LT (spread[3], 0.6f * spread[2]);
    EXPECT_GT (spread[4], 0.5f * spread[2]);
}

TEST (GrowPictures, TheUniverseBurstsSettlesIntoCoresAndFolds)
{
    struct Shot
    {
        float age;
        const char* name;
    };
    const Shot shots[] = { { 0.02f, "estallido-0.02" }, { 0.12f, "estallido-0.12" }, { 0.5f, "estallido-0.50" },
                           { 0.8f, "estallido-0.80" }, { 0.99f, "estallido-0.99" } };
    const auto k = knobs (1.0f, 0.5f, 0.5f);
    float centre[5] {}, outer[5] {};
    for (int s = 0; s < 5; ++s)
    {
        grow::Universe universe;
        const auto out = liveTo (universe, shots[s].age, 12.0f, k,
                                 [] (grow::Universe& m) { m.reset (2024); },
                                 [&] (grow::Universe& m, Output& o) { m.draw (o.lines, k); });
        const auto picture = pictureOf (out.vertices);
        keepPicture (picture, shots[s].name);
        centre[s] = lightNear (picture, 640, 360, 4);
        outer[s] = meanLight (picture, juce::Rectangle<int> (0, 0, 1280, 720).withTrimmedLeft (100).withTrimmedRight (100))
                   - meanLight (picture, { 590, 310, 100, 100 }) * (100.0f * 100.0f) / (1080.0f * 720.0f);
    }
    EXPECT_GT (centre[0], 0.5f);   // the point before the burst
    EXPECT_LT (outer[0], 0.01f);
    EXPECT_GT (outer[1], 0.05f);   // burst out over the picture
    EXPECT_GT (outer[2], 0.5f * outer[1]);
    EXPECT_GT (centre[4], 0.2f);   // folded back into the centre
    EXPECT_LT (outer[4], 0.5f * outer[3]);
}

TEST (GrowPictures, TheFigureAssemblesMultipliesAndReturnsToALine)
{
    struct Shot
    {
        float age;
        const char* name;
    };
    const Shot shots[] = { { 0.0f, "trazo-0.00" }, { 0.05f, "trazo-0.05" }, { 0.3f, "trazo-0.30" },
                           { 0.8f, "trazo-0.80" }, { 0.975f, "trazo-0.975" } };
    const auto k = knobs (0.6f, 0.5f, 1.0f);
    float spread[5] {};
    for (int s = 0; s < 5; ++s)
    {
        grow::Geometry geometry;
        const float life = 16.0f;
        const auto out = liveTo (geometry, shots[s].age, life, k,
                                 [&] (grow::Geometry& m) { m.reset (321, k); },
                                 [&] (grow::Geometry& m, Output& o) {
                                     auto clock = grooveAt (0, shots[s].age, 0.0f);
                                     clock.lifeSeconds = life;
                                     m.draw (o.lines, k, clock);
                                 });
        const auto picture = pictureOf (out.vertices);
        keepPicture (picture, shots[s].name);
        spread[s] = meanLight (picture, { 0, 0, 1280, 720 });
    }
    EXPECT_GT (spread[2], 1.5f * spread[1]); // assembled out of the dashes
    EXPECT_GT (spread[3], 1.5f * spread[2]); // in copies
    EXPECT_LT (spread[4], 0.5f * spread[3]); // back to one line, fading
}
