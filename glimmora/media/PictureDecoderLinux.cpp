/*
 * Supplies the Linux picture decoder: a thin wrapper that creates one of two real decoders at each
 * open and passes the size and drawing calls through to it.
 */
#include "glimmora/media/Decoder.h"
#include "glimmora/media/PictureDecoderBmp.h"
#include "glimmora/media/PictureDecoderVips.h"

namespace oska::glimmora::media
{
namespace
{
    // Bitmaps go to FFmpeg, every other picture to libvips; the choice is made from the
    // file's first bytes, not its name.
    class LinuxPictureDecoder final : public PictureDecoder
    {
    public:
        bool open (const juce::File& file, int maxLongSide) override
        {
            if (PictureDecoderBmp::isBitmap (file))
                decoder = std::make_unique<PictureDecoderBmp>();
            else
                decoder = std::make_unique<PictureDecoderVips>();
            // The inner decoder looks at its own stop check while it opens, so it has to be set
            // before open runs.
            decoder->setShouldStop (shouldStop);
            return decoder->open (file, maxLongSide);
        }

        // Before the first open there is no inner decoder: the size is 0 by 0 and drawInto returns
        // false.
        int getWidth() const override { return decoder != nullptr ? decoder->getWidth() : 0; }
        int getHeight() const override { return decoder != nullptr ? decoder->getHeight() : 0; }
        bool drawInto (juce::Image& destination) override { return decoder != nullptr && decoder->drawInto (destination); }

    private:
        std::unique_ptr<PictureDecoder> decoder;
    };
}

std::unique_ptr<PictureDecoder> makePictureDecoder()
{
    return std::make_unique<LinuxPictureDecoder>();
}
}
