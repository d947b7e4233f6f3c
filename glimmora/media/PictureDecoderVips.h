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

private:
    std::vector<uint8_t> pixels;   // sRGB, 8 bits, bands per pixel as below, rows packed
    int width = 0, height = 0, bands = 0;
};
}
