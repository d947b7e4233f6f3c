#pragma once

#include "glimmora/media/Decoder.h"

#include <vector>

namespace oska::glimmora::media
{
// Pictures through libvips: JPEG, PNG, GIF, HEIC/HEIF, TIFF and WebP, reduced while
// they load and turned by their orientation (EXIF, or HEIF's rotation box).
class PictureDecoderVips final : public PictureDecoder
{
public:
    bool open (const juce::File& file, int maxLongSide) override;
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    bool drawInto (juce::Image& destination) override;

    // The size of every frame of a GIF file, read from its blocks without decoding:
    // libvips takes a GIF's size from its screen, which a frame may far exceed. False
    // when the screen or a frame's extent is beyond maxGifCanvasPixels.
    static bool gifFramesAreUsable (const juce::MemoryBlock& head);

private:
    std::vector<uint8_t> pixels;   // sRGB, 8 bits, bands per pixel as below, rows packed
    int width = 0, height = 0, bands = 0;
};
}
