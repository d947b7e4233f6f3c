/*
 * Limits the glow pass to the parts of the window that lines can light. cover turns clip-space
 * line pairs into window pixels, marks the grid cells around them and joins the marked cells of
 * each row into rectangles; glow then draws those rectangles with the glow program. The marks and
 * triangles live in the object, so cover has to run before glow whenever the lines change, or the
 * previous picture's cells are drawn.
 */
#include "glimmora/screen/GlowCells.h"

#include "glimmora/screen/ScreenMaths.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::screen
{
using namespace juce::gl;

namespace
{
constexpr float kW = (float) kWidth, kH = (float) kHeight;

// Cuts the segment to the box; false when none of it is inside.
bool clipToBox (float& x0, float& y0, float& x1, float& y1, float lo, float hiX, float hiY) noexcept
{
    // The part of the segment still inside runs from t0 to t1, and each of the four edges narrows
    // it. With x0 = -100, x1 = 100 and lo = -9, the left edge gives t = -91 / -200 = 0.455, which
    // is the point x = -9.
    float t0 = 0.0f, t1 = 1.0f;
    const float dx = x1 - x0, dy = y1 - y0;
    const float p[4] = { -dx, dx, -dy, dy };
    const float q[4] = { x0 - lo, hiX - x0, y0 - lo, hiY - y0 };
    for (int i = 0; i < 4; ++i)
    {
        // The segment runs parallel to this edge: it lies wholly outside, or the edge sets no
        // limit. This also keeps the division below from meeting a zero.
        if (p[i] == 0.0f)
        {
            if (q[i] < 0.0f)
                return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.0f)
            t0 = std::max (t0, t);
        else
            t1 = std::min (t1, t);
        if (t0 > t1)
            return false;
    }
    const float ax = x0 + t0 * dx, ay = y0 + t0 * dy;
    const float bx = x0 + t1 * dx, by = y0 + t1 * dy;
    x0 = ax; y0 = ay; x1 = bx; y1 = by;
    return true;
}
}

// The reserve is an upper bound on what cover can add, and clear keeps the capacity, so covering a
// frame does not allocate.
GlowCells::GlowCells()
{
    // Each row holds at most one run in every other cell: two triangles a run.
    cellTriangles.reserve ((size_t) (kRows * (kColumns / 2 + 1) * 12));
}

// Marks the cells under the box of the two points, widened by kReach. A flat piece from x = 100 to
// 108 spans 91 to 117 and so marks columns 11 to 14. Cells beyond the grid are held to its border.
void GlowCells::mark (float x0, float y0, float x1, float y1) noexcept
{
    const auto cellOf = [] (float v, int count)
    {
        return std::clamp ((int) std::floor (v / (float) kCell), 0, count - 1);
    };
    const float lx = std::min (x0, x1) - kReach, hx = std::max (x0, x1) + kReach;
    const float ly = std::min (y0, y1) - kReach, hy = std::max (y0, y1) + kReach;
    const int cx0 = cellOf (lx, kColumns), cx1 = cellOf (hx, kColumns);
    const int cy0 = cellOf (ly, kRows), cy1 = cellOf (hy, kRows);
    for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x)
            marks[(size_t) (y * kColumns + x)] = 1;
}

void GlowCells::cover (const std::vector<float>& lineVertices)
{
    marks.fill (0);
    cellTriangles.clear();
    const size_t pairs = lineVertices.size() / 10;
    for (size_t k = 0; k < pairs; ++k)
    {
        const float* v = lineVertices.data() + k * 10;
        // Added black lights nothing (a colour that is not a number is kept, to be safe).
        if (v[2] <= 0.0f && v[3] <= 0.0f && v[4] <= 0.0f && v[7] <= 0.0f && v[8] <= 0.0f && v[9] <= 0.0f)
            continue;
        // Window pixels, y up as the cells count.
        float x0 = (v[0] + 1.0f) * 0.5f * kW, y0 = (v[1] + 1.0f) * 0.5f * kH;
        float x1 = (v[5] + 1.0f) * 0.5f * kW, y1 = (v[6] + 1.0f) * 0.5f * kH;
        if (! (std::isfinite (x0) && std::isfinite (y0) && std::isfinite (x1) && std::isfinite (y1)))
            continue;
        const auto inside = [] (float x, float y) { return x >= -kReach && x <= kW + kReach && y >= -kReach && y <= kH + kReach; };
        // A line farther out than kReach cannot light the window. Cutting the rest to that border
        // also bounds the work: at most 1298 pixels are left, which is 163 pieces.
        if (! (inside (x0, y0) && inside (x1, y1)) && ! clipToBox (x0, y0, x1, y1, -kReach, kW + kReach, kH + kReach))
            continue;
        // In pieces no longer than a cell, so that a long slanted line marks only the
        // cells along it, not its whole bounding box.
        const float length = std::max (std::abs (x1 - x0), std::abs (y1 - y0));
        const int pieces = std::max (1, (int) std::ceil (length / (float) kCell));
        float ax = x0, ay = y0;
        for (int i = 1; i <= pieces; ++i)
        {
            const float t = (float) i / (float) pieces;
            // The last piece ends exactly on the line's end, free of rounding in t.
            const float bx = i == pieces ? x1 : x0 + t * (x1 - x0);
            const float by = i == pieces ? y1 : y0 + t * (y1 - y0);
            mark (ax, ay, bx, by);
            ax = bx;
            ay = by;
        }
    }

    for (int y = 0; y < kRows; ++y)
    {
        int x = 0;
        while (x < kColumns)
        {
            if (! lit (x, y))
            {
                ++x;
                continue;
            }
            int end = x;
            while (end < kColumns && lit (end, y))
                ++end;
            // end is one past the last marked cell, so columns 3 to 5 run from pixel 24 to 48, or
            // -0.9625 to -0.925 in clip space.
            const float left = (float) (x * kCell) / (0.5f * kW) - 1.0f, right = (float) (end * kCell) / (0.5f * kW) - 1.0f;
            const float bottom = (float) (y * kCell) / (0.5f * kH) - 1.0f, top = (float) ((y + 1) * kCell) / (0.5f * kH) - 1.0f;
            const float quad[12] = { left, bottom, right, bottom, left, top, left, top, right, bottom, right, top };
            cellTriangles.insert (cellTriangles.end(), quad, quad + 12);
            x = end;
        }
    }
}

// Uses begin for the binding, viewport and inputs but not end, which would draw the full quad over
// all cells. For that reason the saved binding is put back here, under the same condition by which
// begin bound the target.
void GlowCells::glow (juce::OpenGLContext& context, FullFramePass& quad, juce::OpenGLFrameBuffer& target,
                      juce::OpenGLShaderProgram& program, juce::uint32 picture, juce::uint32 vertexBuffer)
{
    const auto saved = quad.begin (context, &target, program, { { "img", picture } });
    glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
    glClear (GL_COLOR_BUFFER_BIT);
    setUniform (program, "texel", 1.0f / kW, 1.0f / kH);
    auto& ext = context.extensions;
    // The location is -1 when the program has no such attribute; the target then simply stays
    // black, as it does with no triangles.
    const GLint position = ext.glGetAttribLocation (program.getProgramID(), "position");
    if (! cellTriangles.empty() && position >= 0 && vertexBuffer != 0)
    {
        ext.glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
        ext.glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) (cellTriangles.size() * sizeof (float)), cellTriangles.data(), GL_STREAM_DRAW);
        ext.glEnableVertexAttribArray ((GLuint) position);
        ext.glVertexAttribPointer ((GLuint) position, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays (GL_TRIANGLES, 0, (GLsizei) (cellTriangles.size() / 2));
        ext.glDisableVertexAttribArray ((GLuint) position);
        ext.glBindBuffer (GL_ARRAY_BUFFER, 0);
    }
    if (target.getFrameBufferID() != 0)
        ext.glBindFramebuffer (GL_FRAMEBUFFER, (GLuint) saved);
}
}
