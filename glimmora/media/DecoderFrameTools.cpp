/*
 * Turns pictures by quarter turns and encodes them as JPEG bytes in memory, in both cases taking
 * ARGB pixels only and reading them straight from the bitmap. The turn writes into a picture that
 * the caller has already sized. The encoder checks and scales its arguments first, then leaves the
 * libjpeg work to a C-style helper, because a libjpeg error leaves by a long jump that runs no C++
 * destructors. The helper's malloc'd result is copied into the caller's block and freed.
 */
#include "glimmora/media/Decoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// libjpeg-turbo, the JPEG library the framework's image formats use on this platform.
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oska::glimmora::media
{
void rotateQuarterTurns (const juce::Image& source, juce::Image& destination, int quarterTurns)
{
    const int w = source.getWidth();
    const int h = source.getHeight();
    // Brings negative turns into 0..3 as well: -1 % 4 is -1, and adding 4 gives 3, a single
    // counter-clockwise turn.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    const bool swaps = (turns & 1) != 0;
    // Full turns return here too, with nothing copied: destination keeps its old pixels.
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
            // Tiles at the right and bottom edges are cut short: with w = 100 the last column
            // covers x = 96 to 99.
            const int y1 = std::min (h, y0 + tile), x1 = std::min (w, x0 + tile);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                {
                    int dx = 0, dy = 0;
                    // In a 3 x 2 source, pixel (0, 0) lands on (1, 0), (2, 1) or (0, 2) for one,
                    // two or three turns.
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

namespace
{
    // manager has to stay the first member: jpegFailed casts libjpeg's pointer to it back to the
    // whole struct.
    struct JpegErrors
    {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    // libjpeg's own handler ends the program; this one returns to the encoder's caller.
    [[noreturn]] void jpegFailed (j_common_ptr info)
    {
        std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
    }

    void jpegQuiet (j_common_ptr) {}

    // Plain C data only between setjmp and longjmp. Returns the malloc'd file or null.
    unsigned char* compress (const uint8_t* pixels, int lineStride, int w, int h, int quality, unsigned long& length)
    {
        // Zeroed so that the destroy call in the error path finds nothing to free if creation
        // itself fails.
        jpeg_compress_struct info {};
        JpegErrors errors {};
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = jpegFailed;
        errors.manager.output_message = jpegQuiet;

        unsigned char* buffer = nullptr;
        length = 0;

        // Zero on the first pass, 1 when jpegFailed jumps back. It comes before creation, since
        // any libjpeg call from there on may fail.
        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_compress (&info);
            std::free (buffer);
            return nullptr;
        }

        jpeg_create_compress (&info);
        jpeg_mem_dest (&info, &buffer, &length);
        info.image_width = (JDIMENSION) w;
        info.image_height = (JDIMENSION) h;
        info.input_components = 4;
        info.in_color_space = JCS_EXT_BGRA;   // the frame's own memory order: no conversion of ours
        // The defaults depend on the input colour space, so that is set first; they also reset the
        // quality, so that follows.
        jpeg_set_defaults (&info);
        jpeg_set_quality (&info, quality, TRUE);
        jpeg_start_compress (&info, TRUE);
        while (info.next_scanline < info.image_height)
        {
            auto* row = const_cast<JSAMPROW> (pixels + (size_t) info.next_scanline * (size_t) lineStride);
            jpeg_write_scanlines (&info, &row, 1);
        }
        jpeg_finish_compress (&info);
        jpeg_destroy_compress (&info);
        return buffer;
    }
}

bool encodeJpeg (const juce::Image& picture, float quality, juce::MemoryBlock& jpeg)
{
    if (! picture.isValid() || picture.getFormat() != juce::Image::ARGB)
        return false;

    const juce::Image::BitmapData in (picture, juce::Image::BitmapData::readOnly);
    // 0.85 becomes 85, while 0 is raised to 1 and 1.5 is cut to 100.
    const int q = juce::jlimit (1, 100, (int) std::lround (quality * 100.0f));
    unsigned long length = 0;
    unsigned char* file = compress (in.data, in.lineStride, picture.getWidth(), picture.getHeight(), q, length);
    if (file == nullptr || length == 0)
    {
        std::free (file);
        return false;
    }
    jpeg.replaceAll (file, (size_t) length);
    std::free (file);
    return true;
}
}
