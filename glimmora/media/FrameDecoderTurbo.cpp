#include "glimmora/media/FrameDecoder.h"

#include <csetjmp>
#include <cstdio>

// libjpeg-turbo: its BGRA output lands in the layout a texture takes without a copy.
#include <jpeglib.h>

namespace oska::glimmora::media
{
namespace
{
struct Errors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg's own handler ends the program; this one returns to the decoder.
[[noreturn]] void failed (j_common_ptr info)
{
    std::longjmp (reinterpret_cast<Errors*> (info->err)->jump, 1);
}

void quiet (j_common_ptr) {}

class TurboFrameDecoder final : public FrameDecoder
{
public:
    TurboFrameDecoder()
    {
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = failed;
        errors.manager.output_message = quiet;
        jpeg_create_decompress (&info);
    }

    ~TurboFrameDecoder() override
    {
        jpeg_destroy_decompress (&info);
    }

    bool decode (const void* jpeg, std::size_t bytes, bool bottomUp, int maxSide,
                 std::vector<std::uint8_t>& pixels, int& width, int& height) override
    {
        if (jpeg == nullptr || bytes < 4)
            return false;
        return run (static_cast<const unsigned char*> (jpeg), (unsigned long) bytes, bottomUp, maxSide, pixels, width, height);
    }

private:
    bool run (const unsigned char* data, unsigned long bytes, bool bottomUp, int maxSide,
              std::vector<std::uint8_t>& pixels, int& width, int& height)
    {
        if (setjmp (errors.jump) != 0)
        {
            jpeg_abort_decompress (&info);
            return false;
        }

        jpeg_mem_src (&info, data, bytes);
        if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK)
        {
            jpeg_abort_decompress (&info);
            return false;
        }
        if ((int) info.image_width > maxSide || (int) info.image_height > maxSide
            || info.image_width == 0 || info.image_height == 0)
        {
            jpeg_abort_decompress (&info);
            return false;
        }

        info.out_color_space = JCS_EXT_BGRA;
        // The fast integer transform: a video frame on screen for 40 ms shows no difference.
        info.dct_method = JDCT_IFAST;
        jpeg_start_decompress (&info);

        const int w = (int) info.output_width, h = (int) info.output_height;
        const std::size_t rowBytes = (std::size_t) w * 4;
        if (pixels.size() != rowBytes * (std::size_t) h)
            pixels.resize (rowBytes * (std::size_t) h);

        while (info.output_scanline < info.output_height)
        {
            const int line = (int) info.output_scanline;
            const int row = bottomUp ? h - 1 - line : line;
            JSAMPROW target = pixels.data() + rowBytes * (std::size_t) row;
            jpeg_read_scanlines (&info, &target, 1);
        }
        jpeg_finish_decompress (&info);
        width = w;
        height = h;
        return true;
    }

    jpeg_decompress_struct info {};
    Errors errors {};
};
}

std::unique_ptr<FrameDecoder> makeFrameDecoder()
{
    return std::make_unique<TurboFrameDecoder>();
}
}
