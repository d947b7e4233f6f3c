/*
 * Checks that running the glow only over the cells near the lines gives the same picture as
 * running it over the whole frame. The first test needs no GL: it hands line lists to
 * GlowCells::cover and looks at which cells are lit. The picture tests draw lines or words into a
 * texture, glow it in more than one way into the same target, and read each result back before the
 * next pass overwrites it. The ring shader serves as the reference for the glow program, within
 * one 8-bit step.
 */
#include "ScreenRig.h"

#include "glimmora/generators/GrowCommon.h"
#include "glimmora/screen/FullFramePass.h"
#include "glimmora/screen/GlowCells.h"
#include "glimmora/screen/LineFields.h"
#include "glimmora/screen/ScreenView.h"
#include "glimmora/screen/Shaders.h"

#include <gtest/gtest.h>

#include <limits>

using namespace oska::glimmora;
using namespace oska::glimmora::screen;
using namespace juce::gl;

namespace
{
// Adds to what out already holds, so repeated calls build up one list. Positions are canvas ones,
// with y growing downwards, while the cells are counted from the bottom.
void segment (std::vector<float>& out, float x0, float y0, float x1, float y1, float grey = 0.8f)
{
    grow::Lines { &out }.segment (x0, y0, x1, y1, grey, grey, grey);
}

int markedCells (const GlowCells& cells)
{
    int n = 0;
    for (int y = 0; y < GlowCells::kRows; ++y)
        for (int x = 0; x < GlowCells::kColumns; ++x)
            n += cells.lit (x, y) ? 1 : 0;
    return n;
}
}

TEST (GlowCells, MarksOnlyTheCellsNearItsLines)
{
    GlowCells cells;
    std::vector<float> lines;
    segment (lines, 640.0f, 360.0f, 646.0f, 362.0f);
    cells.cover (lines);
    // The sizes below are in pixels. The line's box is 6 by 2, a reach of 9 on every side makes it
    // 24 by 20, and the 2 * k leaves room for a further cell at each side, as the box need not
    // line up with the grid.
    constexpr int k = GlowCells::kCell;
    // Window rows count from the bottom: canvas y 360 is window y 360.
    EXPECT_TRUE (cells.lit (640 / k, 360 / k));
    // At most the cells of the segment's box widened by the reach.
    EXPECT_LE (markedCells (cells) * k * k, (24 + 2 * k) * (20 + 2 * k));
    EXPECT_FALSE (cells.lit (0, 0));
    EXPECT_EQ (cells.triangles().size() % 12, 0u);

    // A long slanted line marks a band along it, not its bounding box.
    lines.clear();
    segment (lines, 0.0f, 0.0f, 1280.0f, 720.0f);
    cells.cover (lines);
    // The line runs from the canvas's top left to its bottom right. With rows counted from the
    // bottom these are cells (0, kRows - 1) and (kColumns - 1, 0), and cell (0, 0) is a corner the
    // line stays far from.
    EXPECT_TRUE (cells.lit (0, GlowCells::kRows - 1));
    EXPECT_TRUE (cells.lit (GlowCells::kColumns - 1, 0));
    EXPECT_FALSE (cells.lit (0, 0));
    EXPECT_LT (markedCells (cells), GlowCells::kColumns * GlowCells::kRows / 4);

    // Black lines, lines wholly off the picture and positions that are not numbers light nothing;
    // a line that crosses the picture from far outside marks the cells it crosses.
    lines.clear();
    // The diagonal's cells are still marked at this point, so the count of 0 below also requires
    // cover to start afresh on each call.
    segment (lines, 100.0f, 100.0f, 300.0f, 300.0f, 0.0f);
    segment (lines, -500.0f, -500.0f, -100.0f, -40.0f);
    segment (lines, std::numeric_limits<float>::quiet_NaN(), 5.0f, 10.0f, 10.0f);
    cells.cover (lines);
    EXPECT_EQ (markedCells (cells), 0);
    EXPECT_TRUE (cells.triangles().empty());
    // The three lines above stay in the list, so the exact count below also shows that they add
    // nothing beside a line that does light cells. With a reach of 9 that line touches window rows
    // 368 - 9 = 359 to 368 + 9 = 377; cells of 16 pixels, for example, would make that 23 - 22 + 1
    // = 2 rows of cells.
    segment (lines, -1.0e7f, 352.0f, 1.0e7f, 352.0f);
    cells.cover (lines);
    // Canvas y 352 is window y 368: the rows the reach either side of it touches.
    EXPECT_EQ (markedCells (cells), (377 / k - 359 / k + 1) * GlowCells::kColumns);
}

class GlowCellsPicture : public screentest::GlTest
{
};

// The glow as twelve directions of filtered reads between texels, two and five pixels out.
const char* kRingOfFilteredReads = R"(#version 120
uniform sampler2D img;
uniform vec2 texel;
#define TAP(x, y) d = vec2 (x, y) * texel; \
                  g += 0.6 * texture2D (img, uv + 2.0 * d).rgb + 0.4 * texture2D (img, uv + 5.0 * d).rgb
void main()
{
    vec2 uv = gl_FragCoord.xy * texel;
    vec3 c = texture2D (img, uv).rgb;
    vec3 g = vec3 (0.0);
    vec2 d;
    TAP (1.0, 0.0);
    TAP (0.866024792, 0.500001073);
    TAP (0.499997884, 0.86602664);
    TAP (-3.61999014e-06, 1.0);
    TAP (-0.500004172, 0.866023004);
    TAP (-0.866028428, 0.499994695);
    TAP (-1.0, -7.23998028e-06);
    TAP (-0.866021276, -0.500007212);
    TAP (-0.499991655, -0.866030216);
    TAP (1.09791799e-05, -1.0);
    TAP (0.500010669, -0.866019249);
    TAP (0.866032004, -0.499988616);
    gl_FragColor = vec4 (min (c + 0.07 * g, vec3 (1.0)), 1.0);
}
)";

// The glow run over the marked cells gives the picture the glow of the whole frame gives,
// and that is the ring of filtered reads to within one 8-bit step, though it reads the
// picture unfiltered, as the view does.
TEST_F (GlowCellsPicture, GivesTheWholeFramesGlow)
{
    std::vector<std::pair<const char*, std::vector<float>>> pictures;
    {
        std::vector<float> v;
        v.reserve (kMostFieldFloats);
        FieldInput in;
        in.density = in.motion = in.detail = 0.8f;
        in.clock = 12.0f;
        in.drive.hit = 0.6f;
        in.drive.snare = 0.5f;
        in.drive.swell = 0.4f;
        for (int e = 0; e < 8; ++e)
            in.earLevel[e] = 0.3f + 0.08f * (float) e;
        strandsLines (v, in);
        // The list is copied into pictures, so v can be filled again for the next one.
        pictures.emplace_back ("strands", v);
        ledgesLines (v, in);
        pictures.emplace_back ("ledges", v);
        // Lines on the picture's edges and corners, and lines that leave it.
        v.clear();
        // Half coordinates are pixel centres, so these four lines lie on the outermost columns and
        // rows, where the glow's reads fall outside the picture.
        segment (v, 0.5f, 0.0f, 0.5f, 720.0f, 1.0f);
        segment (v, 1279.5f, 0.0f, 1279.5f, 720.0f, 1.0f);
        segment (v, 0.0f, 0.5f, 1280.0f, 0.5f, 1.0f);
        segment (v, 0.0f, 719.5f, 1280.0f, 719.5f, 1.0f);
        // Cuts the top left corner, from about (0, 95) to (271, 0); the next line cuts the bottom
        // right one, from about (1280, 393) to (1035, 720). Both have their ends outside the
        // picture.
        segment (v, -300.0f, 200.0f, 700.0f, -150.0f, 1.0f);
        segment (v, 1500.0f, 100.0f, 900.0f, 900.0f, 1.0f);
        // A line of no length: whatever it does or does not draw, the marked cells must agree with
        // the whole frame.
        segment (v, 300.0f, 400.0f, 300.0f, 400.0f, 1.0f);
        pictures.emplace_back ("edges", v);
    }

    for (const auto& [name, lines] : pictures)
    {
        std::vector<juce::PixelARGB> whole ((size_t) (kWidth * kHeight)), cellwise (whole.size()), filtered (whole.size());
        int marked = 0;
        // lines is a structured binding, which C++17 does not let a plain [&] capture, so it is
        // bound again by reference.
        ASSERT_TRUE (rig->run ([&, &lines = lines] (juce::OpenGLContext& c)
        {
            FullFramePass quad;
            quad.create (c);
            juce::OpenGLFrameBuffer scratch, target;
            ASSERT_TRUE (scratch.initialise (c, kWidth, kHeight) && target.initialise (c, kWidth, kHeight));
            // The lines are added to what the buffer holds, so it has to start out black.
            scratch.clear (juce::Colours::black);
            auto glow = ScreenView::build (c, shaders::glowFragment());
            ASSERT_NE (glow, nullptr);
            // Built by hand because the lines need a vertex shader of their own, while
            // ScreenView::build is given a fragment source alone.
            juce::OpenGLShaderProgram linesProgram (c);
            ASSERT_TRUE (linesProgram.addVertexShader (shaders::linesVertex()) && linesProgram.addFragmentShader (shaders::linesFragment())
                         && linesProgram.link());
            GLuint buffer = 0;
            auto& ext = c.extensions;
            ext.glGenBuffers (1, &buffer);

            // The lines as the view draws them: additive and smoothed.
            ext.glBindFramebuffer (GL_FRAMEBUFFER, scratch.getFrameBufferID());
            // Binding a framebuffer leaves the viewport as it was, so it is set to the buffer's
            // size here.
            glViewport (0, 0, kWidth, kHeight);
            linesProgram.use();
            ext.glBindBuffer (GL_ARRAY_BUFFER, buffer);
            ext.glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) (lines.size() * sizeof (float)), lines.data(), GL_STREAM_DRAW);
            const auto position = (GLuint) ext.glGetAttribLocation (linesProgram.getProgramID(), "position");
            const auto colour = (GLuint) ext.glGetAttribLocation (linesProgram.getProgramID(), "colour");
            // A vertex is five floats, 20 bytes: x and y, then the colour from byte 8. The last
            // argument is an offset into the buffer bound above, so the binding has to come first.
            ext.glVertexAttribPointer (position, 2, GL_FLOAT, GL_FALSE, 20, nullptr);
            ext.glEnableVertexAttribArray (position);
            ext.glVertexAttribPointer (colour, 3, GL_FLOAT, GL_FALSE, 20, (const void*) 8);
            ext.glEnableVertexAttribArray (colour);
            // With both factors at GL_ONE crossing lines add up and stop at full brightness: two
            // greys of 0.8 give 1. Smoothing works through coverage in alpha, so it too relies on
            // blending being on.
            glEnable (GL_BLEND);
            glBlendFunc (GL_ONE, GL_ONE);
            glEnable (GL_LINE_SMOOTH);
            // Ten floats make one line and a line has two vertices, so 20 floats give a count of
            // 4.
            glDrawArrays (GL_LINES, 0, (GLsizei) (lines.size() / 10 * 2));
            glDisable (GL_LINE_SMOOTH);
            // Left on, blending would add the passes below to what the target already holds
            // instead of replacing it.
            glDisable (GL_BLEND);
            ext.glDisableVertexAttribArray (position);
            ext.glDisableVertexAttribArray (colour);
            ext.glBindBuffer (GL_ARRAY_BUFFER, 0);
            ext.glBindFramebuffer (GL_FRAMEBUFFER, 0);

            const auto texel = [] (juce::OpenGLShaderProgram& p) { setUniform (p, "texel", 1.0f / (float) kWidth, 1.0f / (float) kHeight); };
            // The ring needs linear filtering, since a read such as 2 * 0.866 = 1.73 pixels out
            // falls between texels. It therefore runs before the filters are set to nearest. On an
            // even area of value c it gives c + 0.07 * 12 * c = 1.84 c, cut at 1.
            auto ring = ScreenView::build (c, kRingOfFilteredReads);
            ASSERT_NE (ring, nullptr);
            quad.run (c, &target, *ring, { { "img", scratch.getTextureID() } }, texel);
            target.readPixels (filtered.data(), { 0, 0, kWidth, kHeight });

            glBindTexture (GL_TEXTURE_2D, scratch.getTextureID());
            glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glBindTexture (GL_TEXTURE_2D, 0);
            quad.run (c, &target, *glow, { { "img", scratch.getTextureID() } }, texel);
            target.readPixels (whole.data(), { 0, 0, kWidth, kHeight });

            // The target still holds the whole frame's glow, which would hide any cell the next
            // pass missed. From white, each pixel outside the marked cells has to be made black by
            // glow itself to match.
            target.clear (juce::Colours::white);
            GlowCells cells;
            cells.cover (lines);
            marked = markedCells (cells);
            // The vertex buffer that held the lines is handed on here, so it is deleted only after
            // this call.
            cells.glow (c, quad, target, *glow, scratch.getTextureID(), buffer);
            target.readPixels (cellwise.data(), { 0, 0, kWidth, kHeight });

            ext.glDeleteBuffers (1, &buffer);
            scratch.release();
            target.release();
            quad.release (c);
        }));

        const auto apart = [] (const juce::PixelARGB& a, const juce::PixelARGB& b)
        {
            // The largest difference over the four channels, so a change in alpha alone counts
            // too.
            return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                               std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
        };
        int lit = 0, off = 0, worst = 0, worstFiltered = 0;
        for (size_t i = 0; i < whole.size(); ++i)
        {
            lit += whole[i].getRed() > 0 ? 1 : 0;
            const int d = apart (whole[i], cellwise[i]);
            worst = std::max (worst, d);
            off += d > 0 ? 1 : 0;
            worstFiltered = std::max (worstFiltered, apart (whole[i], filtered[i]));
        }
        EXPECT_GT (lit, 2000) << name;
        // If every cell were marked, the equality below would hold without showing that any cell
        // can be left out.
        EXPECT_LT (marked, GlowCells::kColumns * GlowCells::kRows) << name << ": every cell was run";
        EXPECT_EQ (worst, 0) << name << ": " << off << " pixels differ";
        EXPECT_LE (worstFiltered, 1) << name;
    }
}

// The words' picture is the frame's size and is glowed over the whole frame, read
// unfiltered: the ring of filtered reads it had gives the same picture to within one step.
TEST_F (GlowCellsPicture, TheWordsGlowReadUnfilteredIsTheRingOfFilteredReads)
{
    juce::Image words (juce::Image::ARGB, kWidth, kHeight, true);
    {
        juce::Graphics g (words);
        g.fillAll (juce::Colours::black);
        g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 64.0f, juce::Font::plain));
        const juce::Colour inks[] = { juce::Colours::white, juce::Colour (0xFFFF6020), juce::Colour (0xFF40C0FF) };
        for (int row = 0; row < 8; ++row)
        {
            // The inks differ in their channels, so an error in green or blue shows up even where
            // red agrees.
            g.setColour (inks[row % 3]);
            // Each row moves 13 pixels to the right, so the letters meet the pixel grid at other
            // columns. The last row ends at 10 + 88 * 7 + 80 = 706, inside the 720 rows.
            g.drawText ("LA NOCHE QUE VUELVE 0123", 20 + 13 * row, 10 + 88 * row, 1260, 80, juce::Justification::left);
        }
        g.setColour (juce::Colours::white);
        g.fillRect (0, 0, 6, kHeight); // the picture's edges too
        g.fillRect (kWidth - 3, 0, 3, kHeight);
    }
    std::vector<juce::PixelARGB> ring ((size_t) (kWidth * kHeight)), unfiltered (ring.size());
    ASSERT_TRUE (rig->run ([&] (juce::OpenGLContext& c)
    {
        FullFramePass quad;
        quad.create (c);
        juce::OpenGLTexture texture;
        texture.loadImage (words);
        juce::OpenGLFrameBuffer target;
        ASSERT_TRUE (target.initialise (c, kWidth, kHeight));
        auto glow = ScreenView::build (c, shaders::glowFragment());
        auto old = ScreenView::build (c, kRingOfFilteredReads);
        ASSERT_TRUE (glow != nullptr && old != nullptr);
        const auto texel = [] (juce::OpenGLShaderProgram& p) { setUniform (p, "texel", 1.0f / (float) kWidth, 1.0f / (float) kHeight); };
        // The ring comes first, so it reads the texture with filtering as loaded, before the pass
        // that asks for unfiltered reads.
        quad.run (c, &target, *old, { { "img", texture.getTextureID() } }, texel);
        target.readPixels (ring.data(), { 0, 0, kWidth, kHeight });
        quad.run (c, &target, *glow, { { "img", texture.getTextureID(), true } }, texel);
        target.readPixels (unfiltered.data(), { 0, 0, kWidth, kHeight });
        target.release();
        texture.release();
        quad.release (c);
    }));
    int lit = 0, off = 0, worst = 0;
    for (size_t i = 0; i < ring.size(); ++i)
    {
        lit += ring[i].getRed() > 0 ? 1 : 0;
        // Takes the worst of the three colour channels and leaves alpha out. lit is counted from
        // the ring's picture, to make sure that there are words and edges to compare.
        const int d = std::max ({ std::abs (ring[i].getRed() - unfiltered[i].getRed()), std::abs (ring[i].getGreen() - unfiltered[i].getGreen()),
                                  std::abs (ring[i].getBlue() - unfiltered[i].getBlue()) });
        worst = std::max (worst, d);
        off += d > 0 ? 1 : 0;
    }
    EXPECT_GT (lit, 50000);
    EXPECT_LE (worst, 1) << off << " pixels differ";
}
