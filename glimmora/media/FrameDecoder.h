#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace oska::glimmora::media
{
// The platform side of showing a video frame of the pool: one complete JPEG file
// decoded into 32-bit pixels for a texture. One decoder per thread; it keeps its
// working state between frames so that a frame costs no setup.
class FrameDecoder
{
public:
    virtual ~FrameDecoder() = default;

    // Decodes jpeg into pixels (blue, green, red, alpha 255 per pixel, rows tightly
    // packed; the bottom row first when bottomUp). pixels is resized only when the
    // size changes. False when the data is not a JPEG this decoder can read or a side
    // exceeds maxSide; width and height then keep their values, pixels may be spoilt.
    virtual bool decode (const void* jpeg, std::size_t bytes, bool bottomUp, int maxSide,
                         std::vector<std::uint8_t>& pixels, int& width, int& height) = 0;
};

// The frame decoder of this platform.
std::unique_ptr<FrameDecoder> makeFrameDecoder();
}
