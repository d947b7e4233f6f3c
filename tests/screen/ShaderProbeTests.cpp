/*
 * Draws single shader passes into an off-screen 1280 x 720 buffer, reads the pixels back and
 * checks them against colours worked out by hand or against the pixels of another program. Each
 * test hands one job to the rig's render thread, where the GL objects are made, used and freed;
 * results go into locals that the test thread judges afterwards. PassRun shows the last picture
 * read, so read() must follow a draw before its pixels are used. An ASSERT inside a job ends only
 * that job and rig->run() still returns true, so later checks then meet the locals' initial
 * values.
 */
#include "PerPixelReference.h"
#include "ScreenRig.h"

#include "glimmora/screen/ComposeConstants.h"
#include "glimmora/screen/ComposeTargets.h"
#include "glimmora/screen/FullFramePass.h"
#include "glimmora/screen/PassUniforms.h"
#include "glimmora/screen/ScreenView.h"
#include "glimmora/screen/Shaders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace oska::glimmora;
using namespace oska::glimmora::screen;
using namespace juce::gl;

namespace
{
using screen::Rgb;

// One pass drawn into a 1280 x 720 target and read back, on the rig's render thread.
struct PassRun
{
    // Make, use and destroy a PassRun inside one job: the constructor and destructor create and
    // free GL objects, which needs the context to be current.
    explicit PassRun (juce::OpenGLContext& c) : context (c)
    {
        quad.create (context);
        target.initialise (context, kWidth, kHeight);
    }

    ~PassRun()
    {
        for (auto& t : textures)
            t->release();
        quad.release (context);
        target.release();
    }

    GLuint flat (Rgb colour)
    {
        // A flat colour reads the same wherever it is sampled, so a small texture serves the
        // full-size target and neither scaling nor filtering can change the result.
        return picture (screentest::flatPicture (64, 36, juce::Colour::fromFloatRGBA (colour[0], colour[1], colour[2], 1.0f)));
    }

    GLuint picture (const juce::Image& image)
    {
        // The run owns the texture, so the id returned here stays valid until the PassRun is
        // destroyed.
        textures.push_back (std::make_unique<juce::OpenGLTexture>());
        textures.back()->loadImage (image);
        return textures.back()->getTextureID();
    }

    // Pixel (x, y) counted from the bottom left, as OpenGL does.
    Rgb at (int x, int y) const
    {
        // Rows lie one after another from the bottom up: (640, 0) is index 640 and (640, 1) is
        // index 1920.
        const auto& p = pixels[(size_t) (y * kWidth + x)];
        return { p.getRed() / 255.0f, p.getGreen() / 255.0f, p.getBlue() / 255.0f };
    }

    void read()
    {
        // The same vector is filled each time, so a test that compares two draws has to copy
        // pixels before the second read.
        pixels.resize ((size_t) (kWidth * kHeight));
        target.readPixels (pixels.data(), { 0, 0, kWidth, kHeight });
    }

    // The share of pixels (every 8th row and column) within tolerance of colour.
    float shareNear (Rgb colour, float tolerance) const
    {
        // Starting at 4 in steps of 8 gives 160 x 90 = 14400 samples, none of them on the border
        // of the picture.
        int near = 0, all = 0;
        for (int y = 4; y < kHeight; y += 8)
            for (int x = 4; x < kWidth; x += 8)
            {
                const auto c = at (x, y);
                ++all;
                if (std::abs (c[0] - colour[0]) <= tolerance && std::abs (c[1] - colour[1]) <= tolerance
                    && std::abs (c[2] - colour[2]) <= tolerance)
                    ++near;
            }
        return (float) near / (float) all;
    }

    juce::OpenGLContext& context;
    FullFramePass quad;
    juce::OpenGLFrameBuffer target;
    std::vector<std::unique_ptr<juce::OpenGLTexture>> textures;
    std::vector<juce::PixelARGB> pixels;
};

// One 8-bit step is 1/255, about 0.0039, so a tolerance of 0.005 allows one step of rounding and
// 0.01 allows two. Each channel is checked by itself, so a failure names the one that is off.
void expectNear (Rgb actual, Rgb expected, float tolerance, const std::string& what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR (actual[(size_t) i], expected[(size_t) i], tolerance) << what << " channel " << i;
}

// The look pass with every amount off but those the case sets.
LookAmounts lookDefaults()
{
    LookAmounts a;
    a.accent = rgbOf (juce::Colour (0xFF5FC4A2));
    a.c0 = a.c1 = a.c2 = a.c3 = { 0.5f, 0.5f, 0.5f };
    return a;
}

// Adds nothing to GlTest but a suite name; the context and the skip without a display come from
// there.
class ShaderProbes : public screentest::GlTest
{
};
}

TEST_F (ShaderProbes, EveryProgramBuildsAndABrokenOneGivesNothingButItsReason)
{
    bool allBuilt = true;
    bool brokenEmpty = false;
    juce::String why;
    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        juce::StringArray sources { shaders::copyFragment(), shaders::slitFragment(), shaders::lookFragment(), shaders::finalFragment() };
        for (int way = 0; way <= 8; ++way)
            sources.add (shaders::composeFragment (way));
        for (const auto& fragment : sources)
        {
            // A new string for each program, so a reported message cannot come from an earlier
            // one.
            juce::String reason;
            if (ScreenView::build (c, fragment.toRawUTF8(), &reason) == nullptr)
            {
                // The loop goes on after a failure, so one run reports each program that does not
                // build.
                allBuilt = false;
                ADD_FAILURE() << reason;
            }
        }
        // The name `nothing` is not declared, so this cannot compile. build() has to answer with
        // null and leave the compiler's message in why.
        brokenEmpty = ScreenView::build (c, "#version 120\nvoid main() { gl_FragColor = nothing; }\n", &why) == nullptr;
    }));
    EXPECT_TRUE (allBuilt);
    EXPECT_TRUE (brokenEmpty);
    EXPECT_TRUE (why.isNotEmpty()) << "the compiler's message is kept";
}

TEST_F (ShaderProbes, SlitZeroCopiesAndFullSlitKeepsMoreOfThePastAtTheBottom)
{
    Rgb zeroMiddle {}, fullBottom {}, fullTop {};
    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        auto program = ScreenView::build (c, shaders::slitFragment());
        ASSERT_NE (program, nullptr);
        PassRun run (c);
        // The present is pure red and the past pure blue, so the two channels of a result read
        // directly as the share of each: 0.03 red with 0.97 blue means 97 % comes from the past.
        const auto comp = run.flat ({ 1.0f, 0.0f, 0.0f });
        const auto hist = run.flat ({ 0.0f, 0.0f, 1.0f });
        for (float amount : { 0.0f, 1.0f })
        {
            run.quad.run (c, &run.target, *program, { { "comp", comp }, { "hist", hist } },
                          [&] (juce::OpenGLShaderProgram& p) { setUniform (p, "slitAmt", amount); });
            run.read();
            // With the slit off one pixel in the middle will do. With it full the mix depends on
            // the height, so the first and last rows are taken; row 0 is the bottom one.
            if (amount == 0.0f)
                zeroMiddle = run.at (640, 360);
            else
            {
                fullBottom = run.at (640, 0);
                fullTop = run.at (640, kHeight - 1);
            }
        }
    }));
    expectNear (zeroMiddle, { 1.0f, 0.0f, 0.0f }, 0.005f, "SLIT 0");
    expectNear (fullBottom, { 0.03f, 0.0f, 0.97f }, 0.01f, "SLIT 1 bottom row");
    expectNear (fullTop, { 0.75f, 0.0f, 0.25f }, 0.01f, "SLIT 1 top row");
}

TEST_F (ShaderProbes, SlitZeroCopiesAOnePixelCheckerboardExactlyAndLeavesItsInputsLinear)
{
    // Starts at -1 so that a job that ends early fails the comparison with 0 instead of passing
    // it.
    int wrong = -1;
    GLint minFilter = 0, magFilter = 0;
    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        auto program = ScreenView::build (c, shaders::slitFragment());
        ASSERT_NE (program, nullptr);
        PassRun run (c);
        // A checkerboard of single pixels shows the smallest slip: a sample half a texel off in
        // one direction mixes black with white, and one a whole texel off gives the opposite
        // colour.
        juce::Image board (juce::Image::ARGB, kWidth, kHeight, false);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                board.setPixelAt (x, y, ((x + y) % 2) == 0 ? juce::Colours::white : juce::Colours::black);
        const auto comp = run.picture (board);
        const auto hist = run.flat ({ 0.5f, 0.5f, 0.5f });
        // The third value of an input asks for nearest filtering during this pass. The filters
        // read back below show that the texture is linear again afterwards.
        run.quad.run (c, &run.target, *program, { { "comp", comp, true }, { "hist", hist, true } },
                      [&] (juce::OpenGLShaderProgram& p) { setUniform (p, "slitAmt", 0.0f); });
        run.read();
        wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                // Row y from the bottom is picture row kHeight - 1 - y.
                const bool white = ((x + (kHeight - 1 - y)) % 2) == 0;
                // Both colours are greys, so red alone tells them apart. The tolerance of 0.01
                // lets rounding through but not a blend with a neighbour.
                if (std::abs (run.at (x, y)[0] - (white ? 1.0f : 0.0f)) > 0.01f)
                    ++wrong;
            }
        // The filters belong to the texture object, so it has to be bound for the two queries. It
        // is unbound again after them.
        glBindTexture (GL_TEXTURE_2D, comp);
        glGetTexParameteriv (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        glBindTexture (GL_TEXTURE_2D, 0);
    }));
    EXPECT_EQ (wrong, 0) << "every pixel reads its own texel";
    EXPECT_EQ (minFilter, (GLint) GL_LINEAR);
    EXPECT_EQ (magFilter, (GLint) GL_LINEAR);
}

TEST_F (ShaderProbes, LookBlackAndColourZeroWithEdges)
{
    Rgb blackOut {}, flatGrey {}, edge {}, plain {};
    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        auto program = ScreenView::build (c, shaders::lookFragment());
        ASSERT_NE (program, nullptr);
        PassRun run (c);
        const auto grey = run.flat ({ 0.8f, 0.8f, 0.8f });
        const auto dark = run.flat ({ 0.0f, 0.0f, 0.0f });
        // White on the left and black on the right: the step lies between columns 639 and 640, so
        // the pixel read at x = 640 is right beside it.
        juce::Image halves (juce::Image::ARGB, 1280, 720, false);
        halves.clear ({ 0, 0, 640, 720 }, juce::Colours::white);
        halves.clear ({ 640, 0, 640, 720 }, juce::Colours::black);
        const auto split = run.picture (halves);

        const auto draw = [&] (GLuint src, float blackLevel, float edges)
        {
            run.quad.run (c, &run.target, *program, { { "src", src }, { "prev", dark }, { "waveTex", dark } },
                          [&] (juce::OpenGLShaderProgram& p)
            {
                // Each draw starts again from the defaults, so no amount set for one draw is left
                // over in the next.
                auto a = lookDefaults();
                a.black = blackLevel;
                a.edges = edges;
                setLookUniforms (p, a);
            });
            run.read();
        };
        draw (grey, 1.0f, 0.0f);
        blackOut = run.at (640, 360);
        draw (grey, 0.0f, 0.0f);
        plain = run.at (640, 360);
        draw (grey, 0.0f, 1.0f);
        flatGrey = run.at (640, 360);
        draw (split, 0.0f, 1.0f);
        edge = run.at (640, 360);
    }));
    expectNear (blackOut, { 0.0f, 0.0f, 0.0f }, 0.002f, "BLACK 1");
    // The look raises contrast around mid grey: 0.3 * 1.15 + 0.5 = 0.845. With EDGES at 1 a flat
    // area keeps 8 % of that, about 0.068.
    const float lc = (0.8f - 0.5f) * 1.15f + 0.5f;
    expectNear (plain, { lc, lc, lc }, 0.006f, "COLOR 0 is the grey night picture");
    expectNear (flatGrey, { lc * 0.08f, lc * 0.08f, lc * 0.08f }, 0.006f, "EDGES 1 keeps 8 % of the light");
    // On the edge the NOCHE accent (VERDE) is drawn: green above red.
    EXPECT_GT (edge[1], 0.5f);
    // The accent's green is 196/255 = 0.77 and its red 95/255 = 0.37. The gap of about 0.4 leaves
    // room for the 0.2 asked here, while a grey or white edge would fail.
    EXPECT_GT (edge[1], edge[0] + 0.2f);
}

TEST_F (ShaderProbes, FinalStrobeInvertAndScreenControls)
{
    struct Case { const char* what; float strobe, time, invert, bright, contrast; float expected; };
    // Expected values for an input of 0.4: inverted it is 1 - 0.4 = 0.6, and contrast 2 gives (0.4
    // - 0.5) * 2 + 0.5 = 0.3. Half strobe lies midway between factors 1 and 1.85, so 0.4 * 1.425 =
    // 0.57. The time picks the strobe's phase; the cases without strobe use the dark phase's time,
    // where a strobe of 0 must leave no trace.
    const Case cases[] = {
        { "plain", 0.0f, 0.01f, 0.0f, 1.0f, 1.0f, 0.4f },
        { "strobe light phase", 1.0f, 0.04f, 0.0f, 1.0f, 1.0f, 0.74f },    // x 1.85
        { "strobe dark phase", 1.0f, 0.01f, 0.0f, 1.0f, 1.0f, 0.06f },     // x 0.15
        { "half strobe", 0.5f, 0.04f, 0.0f, 1.0f, 1.0f, 0.57f },           // x 1.425
        { "invert", 0.0f, 0.01f, 1.0f, 1.0f, 1.0f, 0.6f },
        { "bright 2", 0.0f, 0.01f, 0.0f, 2.0f, 1.0f, 0.8f },
        { "contrast 2", 0.0f, 0.01f, 0.0f, 1.0f, 2.0f, 0.3f },
    };
    std::vector<Rgb> results;
    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        auto program = ScreenView::build (c, shaders::finalFragment());
        ASSERT_NE (program, nullptr);
        PassRun run (c);
        const auto grey = run.flat ({ 0.4f, 0.4f, 0.4f });
        for (const auto& k : cases)
        {
            run.quad.run (c, &run.target, *program, { { "img", grey } }, [&] (juce::OpenGLShaderProgram& p)
            {
                FinalAmounts a;
                a.resX = (float) kWidth;
                a.resY = (float) kHeight;
                a.bright = k.bright;
                a.contrast = k.contrast;
                a.time = k.time;
                a.invert = k.invert;
                a.strobe = k.strobe;
                setFinalUniforms (p, a);
            });
            run.read();
            results.push_back (run.at (640, 360));
        }
    }));
    // A job cut short leaves fewer results than cases, and the loop below would then check only
    // some of them.
    ASSERT_EQ (results.size(), std::size (cases));
    for (size_t i = 0; i < results.size(); ++i)
        expectNear (results[i], { cases[i].expected, cases[i].expected, cases[i].expected }, 0.006f, cases[i].what);
}

TEST_F (ShaderProbes, EveryMorphWayRunsFromBAtZeroToAAtOne)
{
    // The colours are 0.7 apart in red and 0.65 in blue. With a tolerance of 0.02 no pixel can
    // count as both, and an even blend counts as neither.
    const Rgb colourA { 0.8f, 0.15f, 0.1f }, colourB { 0.1f, 0.2f, 0.75f };
    // Shares start at 0, so a way that was not drawn fails the checks below.
    float shares[8][2] = {};
    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        PassRun run (c);
        const auto a = run.flat (colourA);
        const auto b = run.flat (colourB);
        for (int way = 1; way <= 8; ++way)
        {
            // The program is chosen through composeWay() from the same float that goes into the
            // morphWay uniform, so this mapping is tested along with the shaders.
            auto program = ScreenView::build (c, shaders::composeFragment (shaders::composeWay ((float) way)).toRawUTF8());
            ASSERT_NE (program, nullptr);
            for (int k = 0; k < 2; ++k)
            {
                // texG receives b only to fill the input, as genMode is 0 in these draws.
                run.quad.run (c, &run.target, *program, { { "texA", a }, { "texB", b }, { "texG", b } },
                              [&] (juce::OpenGLShaderProgram& p)
                {
                    // Everything apart from the morph is made neutral here: distortions and shifts
                    // at 0, scales and zoom at 1. What the pass shows is then decided by the morph
                    // alone.
                    for (const char* name : { "genMode", "stretchAmt", "meltAmt", "tearAmt", "tearSeed", "time",
                                              "mutSplit", "mutNegative" })
                        setUniform (p, name, 0.0f);
                    setUniform (p, "mutTurn", 1.0f, 0.0f);
                    setUniform (p, "turnA", 1.0f, 0.0f);
                    setUniform (p, "turnB", 1.0f, 0.0f);
                    // The pulse is worked out from the same k that goes into morph. The two must
                    // be changed together, or the program would draw the pulse of another moment.
                    setUniform (p, "morphPulse", morphPulse ((float) k));
                    setUniform (p, "scaleA", 1.0f, 1.0f);
                    setUniform (p, "scaleB", 1.0f, 1.0f);
                    setUniform (p, "hasA", 1.0f);
                    setUniform (p, "hasB", 1.0f);
                    setUniform (p, "zoom", 1.0f);
                    setUniform (p, "genMutate", 1.0f);
                    setUniform (p, "mutScale", 1.0f, 1.0f);
                    setUniform (p, "mutShift", 0.0f, 0.0f);
                    setUniform (p, "driftA", 0.0f, 0.0f, 1.0f, 0.0f);
                    setUniform (p, "driftB", 0.0f, 0.0f, 1.0f, 0.0f);
                    setUniform (p, "morphWay", (float) way);
                    setUniform (p, "morphSeed", 421.0f);
                    setUniform (p, "morph", (float) k);
                });
                run.read();
                // The share is taken of the colour that should fill the picture: B when k is 0 and
                // A when k is 1. Ways count from 1 but the array from 0.
                shares[way - 1][k] = run.shareNear (k == 0 ? colourB : colourA, 0.02f);
            }
        }
    }));
    // The order has to follow the way numbers, since FLOW is printed for way 1 and BURN for way 8.
    const char* names[] = { "FLOW", "SHATTER", "MELT", "SWIRL", "BLOCKS", "RIPPLE", "SLICES", "BURN" };
    for (int way = 0; way < 8; ++way)
    {
        // The limit of 0.95 lets 720 of the 14400 samples be off, so a way may leave small remains
        // at its ends but not a visible part of the other picture.
        EXPECT_GE (shares[way][0], 0.95f) << names[way] << " at k = 0 shows B";
        EXPECT_GE (shares[way][1], 0.95f) << names[way] << " at k = 1 shows A";
    }
}

namespace
{
// A picture of one random colour a pixel: any shift or blend of neighbours shows.
juce::Image noisePicture (int width, int height, int seed)
{
    // The same seed gives the same picture in each run, so a failure can be repeated, and
    // different seeds keep two inputs of one pass apart. Alpha is forced to full, because the
    // premultiplied storage of an ARGB image would otherwise change the colours.
    juce::Random random (seed);
    juce::Image image (juce::Image::ARGB, width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xFF000000u));
    return image;
}

// A waveform texture: a sine of `frequency` radians a texel around mid grey.
juce::Image waveformPicture (float frequency)
{
    // One row of 256 texels. The levels swing between 0.1 and 0.9, so the sine is not cut off at
    // black or white; a frequency of 0.1 gives about four waves across the row.
    juce::Image waveform (juce::Image::ARGB, 256, 1, false);
    for (int x = 0; x < 256; ++x)
        waveform.setPixelAt (x, 0, juce::Colour::greyLevel (0.5f + 0.4f * std::sin ((float) x * frequency)));
    return waveform;
}

// A frame's compose uniforms with every distortion, MUTATE and both cameras on, morph way
// `way` half way through.
void busyCompose (juce::OpenGLShaderProgram& p, int way)
{
    // The layer stays switched off, since a program built without its code can match the full one
    // only in that state.
    setUniform (p, "genMode", 0.0f);
    setUniform (p, "scaleA", 1.1f, 0.9f);
    setUniform (p, "scaleB", 0.8f, 1.0f);
    setUniform (p, "hasA", 1.0f);
    // Way 0 is drawn with the first picture alone; the other ways get both.
    setUniform (p, "hasB", way > 0 ? 1.0f : 0.0f);
    setUniform (p, "zoom", 1.2f);
    setUniform (p, "genMutate", 1.0f);
    setUniform (p, "stretchAmt", 0.3f);
    setUniform (p, "meltAmt", 0.2f);
    setUniform (p, "tearAmt", 0.3f);
    setUniform (p, "tearSeed", 17.0f);
    setUniform (p, "time", 2.5f);
    setUniform (p, "mutScale", 1.2f, 0.9f);
    const auto mutTurn = turnOf (0.4f);
    setUniform (p, "mutTurn", mutTurn[0], mutTurn[1]);
    setUniform (p, "mutShift", 0.05f, -0.03f);
    setUniform (p, "mutSplit", 0.02f);
    setUniform (p, "mutNegative", 0.0f);
    setUniform (p, "driftA", 0.01f, 0.02f, 1.1f, 0.1f);
    setUniform (p, "driftB", -0.02f, 0.0f, 1.05f, -0.1f);
    const auto turnA = turnOf (0.1f), turnB = turnOf (-0.1f);
    setUniform (p, "turnA", turnA[0], turnA[1]);
    setUniform (p, "turnB", turnB[0], turnB[1]);
    setUniform (p, "morphWay", (float) way);
    setUniform (p, "morphSeed", 421.0f);
    // The 0.45 appears again in the pulse on the next line, and the two have to stay equal.
    setUniform (p, "morph", 0.45f);
    setUniform (p, "morphPulse", morphPulse (0.45f));
}

// Counts the pixels that differ and the largest difference of a channel, in 8-bit steps.
bool samePixels (const std::vector<juce::PixelARGB>& a, const std::vector<juce::PixelARGB>& b, int& differing, int* largest = nullptr)
{
    // Only the common length is compared, so vectors of different size can give a count of 0 and
    // still return false.
    differing = 0;
    int most = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i].getNativeARGB() != b[i].getNativeARGB())
        {
            // The whole pixel was compared, alpha included, but the largest step is measured on
            // the colours alone. A difference in alpha only therefore counts here and leaves that
            // step at 0.
            ++differing;
            most = std::max ({ most, std::abs ((int) a[i].getRed() - (int) b[i].getRed()),
                               std::abs ((int) a[i].getGreen() - (int) b[i].getGreen()),
                               std::abs ((int) a[i].getBlue() - (int) b[i].getBlue()) });
        }
    if (largest != nullptr)
        *largest = most;
    return a.size() == b.size() && differing == 0;
}

// Every look part at a middle amount, over colours of a palette.
LookAmounts busyLook()
{
    // black is not set here: at 1 it would turn the whole picture black and hide a difference in
    // any other part.
    auto a = lookDefaults();
    a.edges = 0.6f;
    a.wave = 0.7f;
    a.grid = 0.5f;
    a.glow = 0.55f;
    a.papel = 1.0f;
    a.burn = 0.5f;
    a.scan = 0.5f;
    a.flash = 0.3f;
    a.color = 0.8f;
    a.bloom = 0.5f;
    a.paper = 0.5f;
    a.flutter = 0.5f;
    a.time = 3.7f;
    a.beat = 0.4f;
    a.c0 = { 0.1f, 0.0f, 0.2f };
    a.c1 = { 0.6f, 0.1f, 0.3f };
    a.c2 = { 0.9f, 0.6f, 0.2f };
    a.c3 = { 1.0f, 0.95f, 0.8f };
    return a;
}

FinalAmounts busyFinal()
{
    // The ink turn, punch and shake are left as they are by default; tests that need them set them
    // on the copy they get.
    FinalAmounts a;
    a.bright = 1.1f;
    a.contrast = 1.2f;
    a.grain = 0.3f;
    a.time = 1.37f;
    a.resX = (float) kWidth;
    a.resY = (float) kHeight;
    a.invert = 0.2f;
    a.strobe = 0.3f;
    return a;
}
}

TEST_F (ShaderProbes, ReadAtTexelCentresNearestGivesTheBytesOfLinear)
{
    int differing = -1;
    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        auto copy = ScreenView::build (c, shaders::copyFragment());
        ASSERT_NE (copy, nullptr);
        PassRun run (c);
        // The picture is as large as the target, so each pixel centre falls on a texel centre,
        // where linear filtering gives one texel the full weight. With a picture of another size
        // the two filters would differ.
        const auto noise = run.picture (noisePicture (kWidth, kHeight, 7));
        std::vector<juce::PixelARGB> linear;
        for (bool nearest : { false, true })
        {
            run.quad.run (c, &run.target, *copy, { { "img", noise, nearest } }, [] (juce::OpenGLShaderProgram&) {});
            run.read();
            // Linear is drawn first and copied away, because the next read overwrites run.pixels
            // with the nearest result.
            if (! nearest)
                linear = run.pixels;
        }
        samePixels (linear, run.pixels, differing);
    }));
    EXPECT_EQ (differing, 0) << "pixels that differ between the two filters";
}

// Each look variant against the program with every part, for the amounts that choose it:
// the parts it leaves out have their zero amounts there, and must add exactly nothing.
TEST_F (ShaderProbes, EachLookVariantDrawsTheBytesOfTheWholeProgram)
{
    std::vector<std::pair<int, int>> wrong;   // variant, pixels that differ
    int chosen = 0;
    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        auto whole = ScreenView::build (c, shaders::lookFragment());
        ASSERT_NE (whole, nullptr);
        PassRun run (c);
        const auto src = run.picture (noisePicture (kWidth, kHeight, 3));
        const auto prev = run.picture (noisePicture (kWidth, kHeight, 4));
        const auto wave = run.picture (waveformPicture (0.1f));

        bool seen[shaders::kLookVariants] = {};
        // The low four bits switch edges, wave, grid and glow, and the two above them hold paper
        // from 0 to 3. For example 37 is 32 + 4 + 1: edges and grid on, and paper 2, which is
        // pattern 1.
        for (int combination = 0; combination < 64; ++combination)
        {
            const bool edges = combination & 1, waveOn = combination & 2, grid = combination & 4, glow = combination & 8;
            const int paper = combination >> 4;   // 0 off, else pattern paper - 1
            const float amounts[] = { edges ? 0.6f : 0.0f, waveOn ? 0.7f : 0.0f, grid ? 0.5f : 0.0f, glow ? 0.55f : 0.0f,
                                      paper > 0 ? 1.0f : 0.0f, (float) std::max (0, paper - 1) };
            const int variant = shaders::lookVariant (amounts[0], amounts[1], amounts[2], amounts[3], amounts[4], amounts[5]);
            // Checked before the number is used as an index into seen.
            ASSERT_TRUE (variant >= 0 && variant < shaders::kLookVariants);
            seen[variant] = true;
            auto program = ScreenView::build (c, shaders::lookFragment (variant).toRawUTF8());
            ASSERT_NE (program, nullptr);

            std::vector<juce::PixelARGB> expected;
            // The whole program has to come first: its pixels are saved as the expected ones, and
            // after the loop run.pixels holds those of the variant.
            for (auto* p : { whole.get(), program.get() })
            {
                run.quad.run (c, &run.target, *p, { { "src", src, true }, { "prev", prev }, { "waveTex", wave } },
                              [&] (juce::OpenGLShaderProgram& q)
                {
                    // busyLook() switches on the parts that take no share in the choice. The six
                    // amounts set after it are the ones given to lookVariant(), so program and
                    // uniforms belong together.
                    auto a = busyLook();
                    a.edges = amounts[0];
                    a.wave = amounts[1];
                    a.grid = amounts[2];
                    a.glow = amounts[3];
                    a.papel = amounts[4];
                    a.pattern = amounts[5];
                    setLookUniforms (q, a);
                });
                run.read();
                if (p == whole.get())
                    expected = run.pixels;
            }
            // Without paper the bytes are the same; paper's pattern compiled in moves a few
            // pixels on the holes' rims by one 8-bit step.
            int differing = 0, largest = 0;
            const bool same = samePixels (expected, run.pixels, differing, &largest);
            // Without paper a single differing pixel is a failure. With paper up to 92 pixels may
            // differ (921600 / 10000 in whole numbers), each by no more than one step.
            if (paper == 0 ? ! same : (largest > 1 || differing > kWidth * kHeight / 10000))
                wrong.emplace_back (variant, differing * 1000 + largest);
        }
        // Counts the variants that at least one combination chose. A total below kLookVariants
        // means that some variant is never drawn.
        for (bool s : seen)
            chosen += s ? 1 : 0;
    }));
    EXPECT_EQ (chosen, shaders::kLookVariants) << "every set of parts has its own variant";
    // found packs two numbers into one: 150 pixels off by up to 2 steps are stored as 150002. A
    // channel differs by at most 255, so the steps fit below 1000, and even a full picture of
    // 921600 pixels stays within an int.
    for (const auto& [variant, found] : wrong)
        ADD_FAILURE() << "variant " << variant << ": " << found / 1000 << " pixels differ, by up to " << found % 1000 << " steps";
}

// Without a generator layer the view draws compose programs that leave its code out:
// for every morph way they draw the bytes of the program that has it, switched off.
TEST_F (ShaderProbes, ComposeWithoutTheLayerDrawsTheBytesOfTheProgramWithIt)
{
    std::vector<std::pair<int, int>> wrong;   // way, pixels that differ
    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        PassRun run (c);
        // These pictures are a quarter of the target's width and height, so many samples fall
        // between texels and the filtered positions are compared too.
        const auto a = run.picture (noisePicture (320, 180, 5));
        const auto b = run.picture (noisePicture (320, 180, 6));
        for (int way = 0; way < shaders::kComposeWays; ++way)
        {
            std::vector<juce::PixelARGB> expected;
            // The program with the layer is drawn first and gives the expected bytes for the one
            // without it.
            for (bool layer : { true, false })
            {
                auto program = ScreenView::build (c, shaders::composeFragment (way, layer).toRawUTF8());
                ASSERT_NE (program, nullptr);
                run.quad.run (c, &run.target, *program, { { "texA", a }, { "texB", b }, { "texG", b } },
                              [&] (juce::OpenGLShaderProgram& p) { busyCompose (p, way); });
                run.read();
                if (layer)
                    expected = run.pixels;
            }
            int differing = 0;
            if (! samePixels (expected, run.pixels, differing))
                wrong.emplace_back (way, differing);
        }
    }));
    for (const auto& [way, differing] : wrong)
        ADD_FAILURE() << "way " << way << ": " << differing << " pixels differ";
}

// While the ink turn is off the view draws the final pass without its code: the same bytes.
TEST_F (ShaderProbes, FinalWithoutTheInkTurnDrawsTheBytesOfTheProgramWithIt)
{
    // From no turn to a strong one, with values close together around 0.001, so the choice of
    // program is tried at very small turns as well.
    const float turns[] = { 0.0f, 0.0005f, 0.001f, 0.0011f, 0.8f };
    std::vector<std::string> wrong;
    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        auto whole = ScreenView::build (c, shaders::finalFragment());
        auto plain = ScreenView::build (c, shaders::finalFragmentWithoutInk());
        ASSERT_NE (whole, nullptr);
        ASSERT_NE (plain, nullptr);
        PassRun run (c);
        const auto picture = run.picture (noisePicture (kWidth, kHeight, 9));
        for (float turn : turns)
        {
            std::vector<juce::PixelARGB> expected;
            for (auto* p : { whole.get(), plain.get() })
            {
                run.quad.run (c, &run.target, *p, { { "img", picture, true } }, [&] (juce::OpenGLShaderProgram& q)
                {
                    auto a = busyFinal();
                    a.inkTurn = turn;
                    setFinalUniforms (q, a);
                });
                run.read();
                if (p == whole.get())
                    expected = run.pixels;
            }
            int differing = 0;
            const bool same = samePixels (expected, run.pixels, differing);
            // Equal pictures are wrong when the ink is needed, and different ones are wrong when
            // it is not. The test thus fails both when finalNeedsInk() drops a turn that shows and
            // when it asks for the ink code without need.
            if (same == shaders::finalNeedsInk (turn))
                wrong.push_back ("ink turn " + std::to_string (turn) + ": " + std::to_string (differing) + " pixels differ");
        }
    }));
    for (const auto& w : wrong)
        ADD_FAILURE() << w;
}

// The compose pass that draws the slit too, against a compose pass and a slit pass after
// it, as the view ran them before: the composite and the slit's picture hold the same
// bytes for every morph way and slit amount.
TEST_F (ShaderProbes, TheComposeThatDrawsTheSlitGivesTheBytesOfTheTwoPasses)
{
    // composite and slit count differing pixels, and largest belongs to the slit's picture alone.
    struct Wrong { int way; float amount; int composite, slit, largest; };
    std::vector<Wrong> wrong;
    bool made = false;
    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        PassRun run (c);
        auto slitProgram = ScreenView::build (c, shaders::slitFragment());
        ASSERT_NE (slitProgram, nullptr);
        const auto a = run.picture (noisePicture (320, 180, 5));
        const auto b = run.picture (noisePicture (320, 180, 6));
        const auto history = run.picture (noisePicture (kWidth, kHeight, 8));
        // slitAfter takes the second of the two separate passes, whose composite stays in
        // run.target. The other two buffers are filled together by the single pass.
        juce::OpenGLFrameBuffer slitAfter, composite, slitted;
        for (auto* buffer : { &slitAfter, &composite, &slitted })
            ASSERT_TRUE (buffer->initialise (c, kWidth, kHeight));
        ComposeTargets targets;
        // The slit's texture is given for both of the last places, as the test draws through
        // frameBuffer (0) alone.
        made = targets.create (c, composite.getTextureID(), slitted.getTextureID(), slitted.getTextureID());
        ASSERT_TRUE (made);

        std::vector<juce::PixelARGB> pixels ((size_t) (kWidth * kHeight));
        // Returns a copy of pixels, so each picture keeps its bytes when the next read fills the
        // shared vector again.
        const auto read = [&] (juce::OpenGLFrameBuffer& buffer)
        {
            buffer.readPixels (pixels.data(), { 0, 0, kWidth, kHeight });
            return pixels;
        };
        for (int way = 0; way < shaders::kComposeWays; ++way)
        {
            auto twoPasses = ScreenView::build (c, shaders::composeFragment (way, false).toRawUTF8());
            juce::String why;
            auto onePass = ScreenView::build (c, shaders::composeFragment (way, false, true).toRawUTF8(), &why);
            ASSERT_NE (twoPasses, nullptr);
            ASSERT_NE (onePass, nullptr) << why;
            // The slit is tried off, partly on and full. The composite must come out the same for
            // each amount, as it is the picture before the slit.
            for (float amount : { 0.0f, 0.4f, 1.0f })
            {
                run.quad.run (c, &run.target, *twoPasses, { { "texA", a }, { "texB", b }, { "texG", b } },
                              [&] (juce::OpenGLShaderProgram& p) { busyCompose (p, way); });
                // Reads the composite that the pass above has just drawn into run.target, so these
                // two draws cannot change places.
                run.quad.run (c, &slitAfter, *slitProgram,
                              { { "comp", run.target.getTextureID(), true }, { "hist", history, true } },
                              [&] (juce::OpenGLShaderProgram& p) { setUniform (p, "slitAmt", amount); });
                const auto expectedComposite = read (run.target);
                const auto expectedSlit = read (slitAfter);

                // With a null target the pass draws into whatever frame buffer is bound, so the
                // one with two colour buffers is bound by hand before it and unbound after it.
                c.extensions.glBindFramebuffer (GL_FRAMEBUFFER, targets.frameBuffer (0));
                run.quad.run (c, nullptr, *onePass, { { "texA", a }, { "texB", b }, { "texG", b }, { "hist", history, true } },
                              [&] (juce::OpenGLShaderProgram& p)
                {
                    // One program does the work of both passes, so it needs the compose uniforms
                    // and the slit amount together.
                    busyCompose (p, way);
                    setUniform (p, "slitAmt", amount);
                });
                c.extensions.glBindFramebuffer (GL_FRAMEBUFFER, 0);

                Wrong w { way, amount, 0, 0, 0 };
                samePixels (expectedComposite, read (composite), w.composite);
                samePixels (expectedSlit, read (slitted), w.slit, &w.largest);
                if (w.composite != 0 || w.slit != 0)
                    wrong.push_back (w);
            }
        }
        // The frame buffer that refers to the two textures goes before the buffers that own them,
        // and all of it on the render thread while the context is current.
        targets.release (c);
        for (auto* buffer : { &slitAfter, &composite, &slitted })
            buffer->release();
    }));
    EXPECT_TRUE (made) << "the context draws into two buffers at once";
    for (const auto& w : wrong)
        ADD_FAILURE() << "way " << w.way << ", slit " << w.amount << ": " << w.composite << " pixels of the composite and "
                      << w.slit << " of the slit differ (by up to " << w.largest << " steps)";
}

namespace
{
// Hands the amounts over unchanged, because the per-pixel program works out the derived values
// itself. setLookUniforms() serves the newer program from the same LookAmounts, so both draw one
// and the same case.
void setPerPixelLook (juce::OpenGLShaderProgram& p, const LookAmounts& a)
{
    const std::pair<const char*, float> values[] = {
        { "scanAmt", a.scan }, { "edgesAmt", a.edges }, { "waveAmt", a.wave }, { "gridAmt", a.grid },
        { "glowAmt", a.glow }, { "burnAmt", a.burn }, { "flashLevel", a.flash }, { "black", a.black },
        { "colorAmt", a.color }, { "bloomLevel", a.bloom }, { "papelAmt", a.papel }, { "pattern", a.pattern },
        { "paperAmt", a.paper }, { "flutterLevel", a.flutter }, { "time", a.time }, { "beat", a.beat },
    };
    for (const auto& [name, v] : values)
        setUniform (p, name, v);
    // The size of one pixel in texture coordinates, so it has to agree with the size of the target
    // the pass is drawn into.
    setUniform (p, "texel", 1.0f / kWidth, 1.0f / kHeight);
    setUniform (p, "res", (float) kWidth, (float) kHeight);
    const std::pair<const char*, Rgb> colours[] = { { "accent", a.accent }, { "c0", a.c0 }, { "c1", a.c1 }, { "c2", a.c2 }, { "c3", a.c3 } };
    for (const auto& [name, c] : colours)
        setUniform (p, name, c[0], c[1], c[2]);
}

// The counterpart for the final pass. Here the resolution comes from the amounts, so a case has to
// fill in resX and resY, as busyFinal() does.
void setPerPixelFinal (juce::OpenGLShaderProgram& p, const FinalAmounts& a)
{
    const std::pair<const char*, float> values[] = {
        { "bright", a.bright }, { "contrast", a.contrast }, { "grain", a.grain }, { "time", a.time }, { "punch", a.punch },
        { "invertAmt", a.invert }, { "inkTurn", a.inkTurn }, { "strobe", a.strobe },
    };
    for (const auto& [name, v] : values)
        setUniform (p, name, v);
    setUniform (p, "res", a.resX, a.resY);
    setUniform (p, "shake", a.shakeX, a.shakeY);
}
}

// The look and final programs take what depends on the frame alone as uniforms worked out
// once a frame, the scan lines from the row's parity and the flower without its angle:
// they draw what the programs that worked it all out per pixel drew, within one 8-bit step.
TEST_F (ShaderProbes, LookAndFinalDrawWhatThePerPixelFormulasDrew)
{
    struct LookCase { const char* what; LookAmounts amounts; };
    std::vector<LookCase> looks;
    for (float pattern : { 0.0f, 1.0f, 2.0f })
    {
        // Each case holds its own copy of the amounts, so the changes made for one pattern do not
        // reach the next.
        auto a = busyLook();
        a.pattern = pattern;
        looks.push_back ({ pattern == 0.0f ? "busy, squares" : pattern == 1.0f ? "busy, flowers" : "busy, diamonds", a });
    }
    {
        // Pushes several parts to their full amount with a late clock. Near 9876.5 neighbouring
        // floats are about 0.001 apart, so rounding in values made from the time is more likely to
        // show between the two programs.
        auto a = busyLook();
        a.pattern = 1.0f;
        a.scan = 1.0f;
        a.flash = 1.0f;
        a.black = 0.3f;
        a.paper = 0.9f;
        a.flutter = 1.0f;
        a.time = 9876.5f;
        a.burn = 1.0f;
        looks.push_back ({ "full scan, flash and burn, late clock", a });
    }
    {
        // Built on the defaults instead of busyLook(), so paper and colour stay off and the scan,
        // edges and glow are compared without them.
        auto a = lookDefaults();
        a.scan = 0.8f;
        a.edges = 1.0f;
        a.glow = 0.9f;
        looks.push_back ({ "night picture, no paper", a });
    }
    struct FinalCase { const char* what; FinalAmounts amounts; };
    std::vector<FinalCase> finals;
    finals.push_back ({ "busy", busyFinal() });
    {
        // Switches on the parts that busyFinal() leaves alone.
        auto a = busyFinal();
        a.inkTurn = 0.8f;
        a.punch = 0.3f;
        a.shakeX = 0.01f;
        a.shakeY = -0.02f;
        finals.push_back ({ "ink turn, punch and shake", a });
    }
    // The first two times lie in the strobe's light and dark phases, and the third tries a late
    // clock with the strobe and grain at full.
    for (float time : { 0.04f, 0.01f, 999.93f })
    {
        auto a = busyFinal();
        a.strobe = 1.0f;
        a.grain = 1.0f;
        a.time = time;
        // Comparing floats with == holds here, as time is an unchanged copy of the same literals.
        finals.push_back ({ time == 0.04f ? "strobe light" : time == 0.01f ? "strobe dark" : "late clock", a });
    }

    std::vector<std::string> wrong;
    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        auto oldLook = ScreenView::build (c, screentest::perPixelLook());
        auto newLook = ScreenView::build (c, shaders::lookFragment());
        auto oldFinal = ScreenView::build (c, screentest::perPixelFinal());
        auto newFinal = ScreenView::build (c, shaders::finalFragment());
        ASSERT_TRUE (oldLook != nullptr && newLook != nullptr && oldFinal != nullptr && newFinal != nullptr);
        PassRun run (c);
        const auto src = run.picture (noisePicture (kWidth, kHeight, 11));
        const auto prev = run.picture (noisePicture (kWidth, kHeight, 12));
        const auto wave = run.picture (waveformPicture (0.13f));

        // Judges by the largest step alone: any number of pixels may be one step off, but a single
        // one that is two steps off fails the case. It reads run.pixels, so the newer program's
        // picture must have been read before the call.
        const auto compare = [&] (const char* what, const std::vector<juce::PixelARGB>& expected)
        {
            int differing = 0, largest = 0;
            samePixels (expected, run.pixels, differing, &largest);
            if (largest > 1)
                wrong.push_back (std::string (what) + ": " + std::to_string (differing) + " pixels differ, by up to "
                                 + std::to_string (largest) + " steps");
        };
        // The old program's picture, then the new one's against it.
        const auto drawBoth = [&] (const char* what, juce::OpenGLShaderProgram& before, juce::OpenGLShaderProgram& after,
                                   std::initializer_list<FullFramePass::Input> inputs,
                                   const std::function<void (juce::OpenGLShaderProgram&)>& setBefore,
                                   const std::function<void (juce::OpenGLShaderProgram&)>& setAfter)
        {
            run.quad.run (c, &run.target, before, inputs, setBefore);
            run.read();
            // A copy, because the second read below overwrites run.pixels.
            const auto expected = run.pixels;
            run.quad.run (c, &run.target, after, inputs, setAfter);
            run.read();
            compare (what, expected);
        };
        // Both programs get the same filters: src is read with nearest, and prev only while burn
        // is 0, otherwise with linear.
        for (const auto& k : looks)
            drawBoth (k.what, *oldLook, *newLook,
                      { { "src", src, true }, { "prev", prev, k.amounts.burn == 0.0f }, { "waveTex", wave } },
                      [&] (juce::OpenGLShaderProgram& q) { setPerPixelLook (q, k.amounts); },
                      [&] (juce::OpenGLShaderProgram& q) { setLookUniforms (q, k.amounts); });
        // The picture keeps linear filtering here, as the shake can move the samples off the texel
        // centres.
        for (const auto& k : finals)
            drawBoth (k.what, *oldFinal, *newFinal, { { "img", src } },
                      [&] (juce::OpenGLShaderProgram& q) { setPerPixelFinal (q, k.amounts); },
                      [&] (juce::OpenGLShaderProgram& q) { setFinalUniforms (q, k.amounts); });
    }));
    // Reported together after the job, so one run names each case that is off.
    for (const auto& w : wrong)
        ADD_FAILURE() << w;
}
