#pragma once

#include "glimmora/media/Decoder.h"
#include "glimmora/media/FfmpegHandles.h"

namespace oska::glimmora::media
{
// Windows bitmaps through FFmpeg's image decoder: libvips reads them only through a
// loader it does not trust with outside files. A bitmap carries no orientation.
class PictureDecoderBmp final : public PictureDecoder
{
public:
    PictureDecoderBmp() = default;
    ~PictureDecoderBmp() override;

    // True when the first bytes of the file are a bitmap's signature.
    static bool isBitmap (const juce::File& file);

    bool open (const juce::File& file, int maxLongSide) override;
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    bool drawInto (juce::Image& destination) override;

private:
    FramePtr frame;
    int width = 0, height = 0;

    JUCE_DECLARE_NON_COPYABLE (PictureDecoderBmp)
};
}
