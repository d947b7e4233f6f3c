#pragma once

#include "glimmora/screen/FullFramePass.h"

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <cstdint>
#include <vector>

namespace oska::glimmora::screen
{
// The glow of a line picture lights only pixels near its lines, and a line picture is
// mostly black: the glow pass runs only over the 8-pixel cells its lines can reach and
// the rest of the target is cleared to the black the glow of black gives.
class GlowCells
{
public:
    static constexpr int kCell = 8;
    static constexpr int kColumns = 1280 / kCell, kRows = 720 / kCell;
    // How far (in pixels, along either axis) the glow reaches from a line: the outer ring
    // of five pixels, the linear filter's neighbour and the smoothed line's fringe.
    static constexpr float kReach = 9.0f;

    GlowCells();

    // Marks the cells the glow of these line vertices (five floats a vertex, drawn as
    // pairs) can light and makes the triangles that cover them, in clip space.
    void cover (const std::vector<float>& lineVertices);

    // Whether the cell of column x, row y (counted from the bottom) was marked.
    bool lit (int x, int y) const noexcept { return marks[(size_t) (y * kColumns + x)] != 0; }
    const std::vector<float>& triangles() const noexcept { return cellTriangles; }

    // Clears target to black and runs program (the glow) over the covered cells, reading
    // picture as its sampler "img"; vertexBuffer is the caller's scratch array buffer.
    void glow (juce::OpenGLContext& context, FullFramePass& quad, juce::OpenGLFrameBuffer& target,
               juce::OpenGLShaderProgram& program, juce::uint32 picture, juce::uint32 vertexBuffer);

private:
    void mark (float x0, float y0, float x1, float y1) noexcept;

    std::array<std::uint8_t, (size_t) (kColumns * kRows)> marks {};
    std::vector<float> cellTriangles;
};
}
