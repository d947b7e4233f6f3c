/*
 * Renders the CATEDRAL and MADRUGADA fragment programs off screen and judges them by their pixels.
 * For each age the uniforms are computed on the CPU, handed by name to a PassDraw, drawn, and read
 * back as an image. All OpenGL work goes through GlRig::run onto the render thread, while the
 * expectations are checked on the test's own thread. Some tests look for light and dark in chosen
 * parts of the frame, and others compare two programs pixel by pixel.
 */
#include "PassRig.h"
#include "generators/GrowRig.h"

#include "glimmora/generators/CatedralShader.h"
#include "glimmora/generators/CatedralUniforms.h"
#include "glimmora/generators/MadrugadaShader.h"
#include "glimmora/generators/MadrugadaUniforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace oska::glimmora;
using oska::test::growrig::knobs;
using namespace oska::test::passes;

namespace
{
// The strings must match the shader's uniform names. PassDraw::uniform ignores a name the program
// doesn't have, so a misspelt one would raise no error here and leave the shader's value at its
// initial zero. The plain cube relies on this leniency: it is also given folds, twist and push.
void setCatedral (PassDraw& pass, const grow::CatedralUniforms& u)
{
    pass.uniform ("folds", u.folds);
    pass.uniform ("twist", u.twist);
    pass.uniform ("push", u.push);
    pass.uniform ("dist", u.dist);
    pass.uniform ("yaw", u.yaw);
    pass.uniform ("pitch", u.pitch);
    pass.uniform ("fade", u.fade);
    pass.uniform ("hats", u.hats);
    pass.uniform ("time", u.time);
}

// A new field in MadrugadaUniforms needs a line here and its name in the list of the uniform test
// below, or the shader draws with zero for it unnoticed.
void setMadrugada (PassDraw& pass, const grow::MadrugadaUniforms& u)
{
    pass.uniform ("age", u.age);
    pass.uniform ("time", u.time);
    pass.uniform ("seed", u.seed);
    pass.uniform ("swell", u.swell);
    pass.uniform ("snare", u.snare);
    pass.uniform ("hats", u.hats);
    pass.uniform ("level", u.level);
    pass.uniform ("density", u.density);
    pass.uniform ("detail", u.detail);
    pass.uniform ("ringT", u.ringT);
    pass.uniform ("ringHit", u.ringHit);
}

// The brightest channel of any pixel in the picture, 0..255.
int brightest (const juce::Image& image)
{
    // A single lit pixel is enough to raise the result, so 0 means that the whole picture is
    // black.
    int most = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            most = std::max ({ most, (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue() });
        }
    return most;
}

// Mean brightness 0..1 of a rectangle.
float mean (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();
    // An empty rectangle gives 0 instead of a division by zero.
    return (float) (sum / (double) std::max (1, area.getWidth() * area.getHeight()));
}

// Draws each pass at the ages asked for (on the render thread), writes the pictures and
// hands them back by age.
struct Pictures
{
    std::map<float, juce::Image> byAge;
    juce::String why;
};

Pictures drawCatedral (GlRig& rig, std::initializer_list<float> ages, float clock, const Drive& drive)
{
    Pictures out;
    rig.run ([&] (juce::OpenGLContext& context)
    {
        for (float age : ages)
        {
            // The uniforms come first because their fold count decides which program is built for
            // this age.
            const auto u = grow::catedralUniforms (age, clock, drive, knobs (0.5f, 0.5f, 0.6f), 0.0f);
            PassDraw pass (context, grow::catedralFragment (grow::catedralFoldCount (u.folds)));
            // Overwritten at each age. The return at the first failure keeps that message, and
            // byAge then lacks this age and those after it.
            out.why = pass.why;
            if (! pass.ok())
                return;
            setCatedral (pass, u);
            pass.draw();
            out.byAge[age] = pass.read();
        }
    });
    // Two decimals of the age go into the name, as in catedral-0.85.png, so ages that agree to two
    // decimals would share one file.
    for (const auto& [age, image] : out.byAge)
        writePng (image, pictureFolder().getChildFile ("catedral-" + juce::String (age, 2) + ".png"));
    return out;
}

Pictures drawMadrugada (GlRig& rig, std::initializer_list<float> ages, float clock, const Drive& drive, float lastHit)
{
    Pictures out;
    rig.run ([&] (juce::OpenGLContext& context)
    {
        for (float age : ages)
        {
            // Whether it rains at this age picks the wet or the dry program, so one series of ages
            // can use both.
            PassDraw pass (context, grow::madrugadaFragment (grow::madrugadaRains (age)));
            out.why = pass.why;
            if (! pass.ok())
                return;
            // A fixed seed keeps the pictures comparable between runs.
            setMadrugada (pass, grow::madrugadaUniforms (age, clock, 123456u, drive, knobs (0.6f, 0.5f, 0.5f), lastHit, 0.9f));
            pass.draw();
            out.byAge[age] = pass.read();
        }
    });
    for (const auto& [age, image] : out.byAge)
        writePng (image, pictureFolder().getChildFile ("madrugada-" + juce::String (age, 2) + ".png"));
    return out;
}

// Gives each test a window and context of its own. A skip in SetUp keeps the test body from
// running, so the bodies may use rig without checking it for null.
class GrowPasses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! haveDisplay())
            GTEST_SKIP() << "no display";
        rig = std::make_unique<GlRig>();
        // The GlRig constructor has already waited for the context, so a false here means that it
        // did not come up in time.
        if (! rig->isRunning())
            GTEST_SKIP() << "no OpenGL context";
    }

    std::unique_ptr<GlRig> rig;
};
} // namespace

TEST_F (GrowPasses, EachProgramBuildsAndReadsEveryUniformItIsGiven)
{
    struct Program { juce::String what; const char* source; std::vector<const char*> names; };
    std::vector<Program> programs;
    // The program without folds is a plain cube: it has no use for the folds' uniforms.
    programs.push_back ({ "CATEDRAL 0", grow::catedralFragment (0), { "dist", "yaw", "pitch", "fade", "hats", "time" } });
    // Variants are numbered by their folds, from 0 to kCatedralVariants - 1; the last one has
    // every fold.
    for (int folds = 1; folds < grow::kCatedralVariants; ++folds)
        programs.push_back ({ "CATEDRAL " + juce::String (folds), grow::catedralFragment (folds),
                              { "folds", "twist", "push", "dist", "yaw", "pitch", "fade", "hats", "time" } });
    for (bool rain : { false, true })
        programs.push_back ({ rain ? "MADRUGADA wet" : "MADRUGADA dry", grow::madrugadaFragment (rain),
                              { "age", "time", "seed", "swell", "snare", "hats", "level", "density", "detail", "ringT", "ringHit" } });
    for (const auto& p : programs)
    {
        juce::String why;
        // Both are filled on the render thread and looked at only after run has returned true,
        // which tells that the function finished.
        std::vector<const char*> unread;
        ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& context)
        {
            PassDraw pass (context, p.source);
            // The added space makes the text non-empty even when the program linked but the frame
            // buffer is invalid, a case in which pass.why is empty. Without it the check below
            // would miss that failure.
            why = pass.ok() ? juce::String() : pass.why + " ";
            for (auto* name : p.names)
                if (! pass.reads (name))
                    unread.push_back (name);
        }));
        EXPECT_TRUE (why.isEmpty()) << p.what << ": " << why;
        // Only the first missing name is printed. A program that did not link reads nothing, so it
        // fails here as well.
        EXPECT_TRUE (unread.empty()) << p.what << " drops " << (unread.empty() ? "" : unread.front());
    }
}

TEST_F (GrowPasses, CatedralGrowsOutOfTheDarkAndEndsBlack)
{
    Drive drive;
    drive.hats = 0.3f;
    const auto pictures = drawCatedral (*rig, { 0.0f, 0.3f, 0.6f, 0.85f, 1.0f }, 20.0f, drive);
    ASSERT_TRUE (pictures.why.isEmpty()) << pictures.why;
    // Guards the at() calls below, which throw for an age that has no picture.
    ASSERT_EQ (pictures.byAge.size(), 5u);

    EXPECT_EQ (brightest (pictures.byAge.at (1.0f)), 0);

    // A plain cube far off at birth: its faces in the middle, black around it.
    const auto& birth = pictures.byAge.at (0.0f);
    // An 80 x 80 square around the centre of the frame, (640, 360). Its brightness is also the
    // measure for the grown picture further down.
    const float face = mean (birth, { 600, 320, 80, 80 });
    EXPECT_GT (face, 0.04f);
    EXPECT_LT (mean (birth, { 0, 0, 120, 120 }), 0.01f);
    EXPECT_LT (mean (birth, { 1100, 560, 180, 160 }), 0.01f);

    // Grown and close: folded walls fill the middle of the frame.
    EXPECT_GT (mean (pictures.byAge.at (0.6f), { 320, 180, 640, 360 }), 0.2f);
    EXPECT_GT (mean (pictures.byAge.at (0.6f), { 320, 180, 640, 360 }), 2.0f * face);
}

TEST_F (GrowPasses, MadrugadaRisesFromTheDarkAndEndsDark)
{
    Drive drive;
    drive.hats = 0.5f;
    drive.level = 0.5f;
    const auto pictures = drawMadrugada (*rig, { 0.03f, 0.3f, 0.5f, 0.7f, 1.0f }, 40.0f, drive, 39.0f);
    ASSERT_TRUE (pictures.why.isEmpty()) << pictures.why;
    ASSERT_EQ (pictures.byAge.size(), 5u);

    // Only the grain is left at the end: at most 0.025 of full light.
    EXPECT_LE (brightest (pictures.byAge.at (1.0f)), 7);

    // Early on the horizon line opens from the middle, 0.46 of the height up.
    const auto& early = pictures.byAge.at (0.03f);
    // Pictures have their top row first, while the height is counted from the bottom: 0.46 x 720 =
    // 331.2, cut to 331, gives row 720 - 331 = 389.
    const int horizon = kHeight - (int) (0.46f * (float) kHeight);
    // A strip six rows high across the horizon, rows 386 to 391: lit in the middle, still dark
    // near the left edge, with a dark sky above.
    EXPECT_GT (mean (early, { 600, horizon - 3, 80, 6 }), 0.05f);
    EXPECT_LT (mean (early, { 60, horizon - 3, 80, 6 }), 0.03f);
    EXPECT_LT (mean (early, { 0, 0, kWidth, 300 }), 0.03f);

    // Halfway: a grey sky over darker water, and amber lamps along the far shore.
    const auto& half = pictures.byAge.at (0.5f);
    const float sky = mean (half, { 0, 0, kWidth, 300 });
    EXPECT_GT (sky, 0.1f);
    EXPECT_LT (mean (half, { 0, 600, kWidth, 120 }), sky);
    int amber = 0;
    for (int y = horizon - 20; y < horizon; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const auto c = half.getPixelAt (x, y);
            // Adds 1 for a pixel whose red is more than 40 of 255 above its blue. Grey has equal
            // channels, so the sky cannot count as a lamp.
            amber += c.getRed() > c.getBlue() + 40;
        }
    EXPECT_GT (amber, 10);
}

// Each frame draws with the program of its own fold count or weather; those are cut from the
// program that has everything, and must draw what it draws, to the bit, where they are used.
TEST_F (GrowPasses, TheProgramOfAFrameDrawsWhatTheFullProgramDraws)
{
    // Counts the pixels that are not exactly equal, out of 1280 x 720 = 921600.
    const auto differing = [] (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y);
        return count;
    };
    // Builds the program, lets set fill in its uniforms and returns the picture. When the program
    // fails, the image stays invalid, which is why the callers assert isValid before comparing.
    const auto draw = [&] (const char* fragment, auto&& set)
    {
        juce::Image image;
        juce::String why;
        rig->run ([&] (juce::OpenGLContext& context)
        {
            PassDraw pass (context, fragment);
            why = pass.why;
            if (! pass.ok())
                return;
            set (pass);
            pass.draw();
            image = pass.read();
        });
        EXPECT_TRUE (why.isEmpty()) << why;
        return image;
    };

    Drive drive;
    drive.hit = 0.6f;
    drive.snare = 0.3f;
    drive.hats = 0.4f;
    // Ages where the last fold is part way in, where it is whole, and one where a fold is
    // just beginning.
    for (float age : { 0.12f, 0.35f, 0.9f })
    {
        // Computed once per age, so that every program compared gets the same values and only the
        // shader code differs.
        const auto u = grow::catedralUniforms (age, 11.0f, drive, knobs (0.5f, 0.5f, 0.6f), 0.7f);
        const auto set = [&] (PassDraw& pass) { setCatedral (pass, u); };
        const auto own = draw (grow::catedralFragment (grow::catedralFoldCount (u.folds)), set);
        const auto full = draw (grow::catedralFragment (grow::kCatedralVariants - 1), set);
        ASSERT_TRUE (own.isValid() && full.isValid());
        EXPECT_EQ (differing (own, full), 0) << "CATEDRAL at age " << age;
        // One fold fewer is another picture: the test sees the folds.
        const auto fewer = draw (grow::catedralFragment (grow::catedralFoldCount (u.folds) - 1), set);
        // Subtracting one needs a fold count of at least 1, so an age added to the list must
        // already have a fold. The limit of 1000 pixels is about 0.1 percent of the frame.
        EXPECT_GT (differing (fewer, full), 1000) << "CATEDRAL at age " << age;
    }

    for (float age : { 0.3f, 0.55f, 1.0f, 0.7f })
    {
        const auto u = grow::madrugadaUniforms (age, 40.0f, 99u, drive, knobs (0.6f, 0.5f, 0.5f), 39.5f, 0.9f);
        const auto set = [&] (PassDraw& pass) { setMadrugada (pass, u); };
        // Both programs are drawn at every age, whatever the weather. In the rain they must differ
        // clearly; without it they must agree exactly, since only then can the dry program stand
        // in for the wet one.
        const auto dry = draw (grow::madrugadaFragment (false), set);
        const auto wet = draw (grow::madrugadaFragment (true), set);
        ASSERT_TRUE (dry.isValid() && wet.isValid());
        if (grow::madrugadaRains (age))
            EXPECT_GT (differing (dry, wet), 1000) << "MADRUGADA at age " << age << ": the rain shows";
        else
            EXPECT_EQ (differing (dry, wet), 0) << "MADRUGADA at age " << age;
    }
}
