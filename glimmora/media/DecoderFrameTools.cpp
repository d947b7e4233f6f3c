#include "glimmora/media/Decoder.h"
#include "glimmora/media/DecoderSetup.h"

#include <vips/vips.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace oska::glimmora::media
{
void rotateQuarterTurns (const juce::Image& source, juce::Image& destination, int quarterTurns)
{
    const int w = source.getWidth();
    const int h = source.getHeight();
    const int turns = ((quarterTurns % 4) + 4) % 4;
    const bool swaps = (turns & 1) != 0;
    if (turns == 0 || destination.getWidth() != (swaps ? h : w) || destination.getHeight() != (swaps ? w : h)
        || source.getFormat() != juce::Image::ARGB || destination.getFormat() != juce::Image::ARGB)
        return;

    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (destination, juce::Image::BitmapData::writeOnly);
    const auto pixel = [&in] (int x, int y) { return reinterpret_cast<const uint32_t*> (in.getLinePointer (y))[x]; };

    // In tiles, so that the reads across rows stay in the cache.
    constexpr int tile = 32;
    for (int y0 = 0; y0 < h; y0 += tile)
        for (int x0 = 0; x0 < w; x0 += tile)
        {
            const int y1 = std::min (h, y0 + tile), x1 = std::min (w, x0 + tile);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                {
                    int dx = 0, dy = 0;
                    switch (turns)
                    {
                        case 1:  dx = h - 1 - y; dy = x;         break;   // clockwise
                        case 2:  dx = w - 1 - x; dy = h - 1 - y; break;
                        default: dx = y;         dy = w - 1 - x; break;   // counter-clockwise
                    }
                    reinterpret_cast<uint32_t*> (out.getLinePointer (dy))[dx] = pixel (x, y);
                }
        }
}

bool encodeJpeg (const juce::Image& picture, float quality, juce::MemoryBlock& jpeg)
{
    setUpVips();
    if (! picture.isValid() || picture.getFormat() != juce::Image::ARGB)
        return false;

    const int w = picture.getWidth();
    const int h = picture.getHeight();
    const juce::Image::BitmapData in (picture, juce::Image::BitmapData::readOnly);

    std::vector<uint8_t> packed;
    const void* memory = in.data;
    if (in.lineStride != w * 4)
    {
        packed.resize ((size_t) w * (size_t) h * 4);
        for (int y = 0; y < h; ++y)
            std::memcpy (packed.data() + (size_t) y * (size_t) w * 4, in.getLinePointer (y), (size_t) w * 4);
        memory = packed.data();
    }

    // Blue, green, red, alpha in memory: libvips picks the bands out as red, green, blue
    // and libjpeg-turbo compresses them.
    VipsImage* bgra = vips_image_new_from_memory (memory, (size_t) w * (size_t) h * 4, w, h, 4, VIPS_FORMAT_UCHAR);
    if (bgra == nullptr)
    {
        vips_error_clear();
        return false;
    }

    VipsImage* bands[3] = {};
    VipsImage* rgb = nullptr;
    void* buffer = nullptr;
    size_t length = 0;
    bool ok = vips_extract_band (bgra, &bands[0], 2, nullptr) == 0
           && vips_extract_band (bgra, &bands[1], 1, nullptr) == 0
           && vips_extract_band (bgra, &bands[2], 0, nullptr) == 0
           && vips_bandjoin (bands, &rgb, 3, nullptr) == 0;

    VipsImage* srgb = nullptr;
    ok = ok && vips_copy (rgb, &srgb, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr) == 0;

    if (ok)
    {
        ok = vips_jpegsave_buffer (srgb, &buffer, &length,
                                   "Q", juce::jlimit (1, 100, (int) std::lround (quality * 100.0f)),
                                   "strip", TRUE,
                                   nullptr) == 0
          && buffer != nullptr && length > 0;
    }

    if (ok)
        jpeg.replaceAll (buffer, length);
    else
        vips_error_clear();

    g_free (buffer);
    if (srgb != nullptr)
        g_object_unref (srgb);
    if (rgb != nullptr)
        g_object_unref (rgb);
    for (auto* b : bands)
        if (b != nullptr)
            g_object_unref (b);
    g_object_unref (bgra);
    return ok;
}
}
