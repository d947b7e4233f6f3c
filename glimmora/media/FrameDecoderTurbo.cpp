#include "glimmora/media/FrameDecoder.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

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

// The library asks for each picture's working memory anew and gives it back when the picture
// ends. Here that memory comes from one block kept between pictures, so that a frame of a
// video allocates nothing once the block has grown to the size its pictures need; what does
// not fit is the library's own, and the block grows to fit when the picture ends.
struct PictureMemory
{
    static constexpr std::size_t kAlign = 64;

    std::vector<unsigned char> block;
    std::size_t used = 0;    // past the end of the block when a picture did not fit
    jpeg_memory_mgr library {};

    static PictureMemory& of (j_common_ptr info) { return *static_cast<PictureMemory*> (info->client_data); }

    unsigned char* base() noexcept
    {
        const auto at = reinterpret_cast<std::uintptr_t> (block.data());
        return block.data() + ((kAlign - at % kAlign) % kAlign);
    }

    std::size_t room() noexcept
    {
        const auto skipped = (std::size_t) (base() - block.data());
        return block.size() > skipped ? block.size() - skipped : 0;
    }

    void* take (std::size_t bytes) noexcept
    {
        const std::size_t at = (used + kAlign - 1) / kAlign * kAlign;
        used = at + bytes;
        return used <= room() ? base() + at : nullptr;
    }

    static void* small (j_common_ptr info, int pool, std::size_t bytes)
    {
        auto& m = of (info);
        if (pool == JPOOL_IMAGE)
            if (auto* p = m.take (bytes))
                return p;
        return m.library.alloc_small (info, pool, bytes);
    }

    static void* large (j_common_ptr info, int pool, std::size_t bytes)
    {
        auto& m = of (info);
        if (pool == JPOOL_IMAGE)
            if (auto* p = m.take (bytes))
                return p;
        return m.library.alloc_large (info, pool, bytes);
    }

    // Rows padded to whole multiples of kAlign samples, as the library's SIMD code expects.
    static JSAMPARRAY samples (j_common_ptr info, int pool, JDIMENSION perRow, JDIMENSION rows)
    {
        auto& m = of (info);
        if (pool == JPOOL_IMAGE)
        {
            const std::size_t padded = ((std::size_t) perRow + kAlign - 1) / kAlign * kAlign;
            auto* list = static_cast<JSAMPARRAY> (m.take ((std::size_t) rows * sizeof (JSAMPROW)));
            auto* space = static_cast<JSAMPLE*> (m.take (padded * rows * sizeof (JSAMPLE)));
            if (list != nullptr && space != nullptr)
            {
                for (JDIMENSION r = 0; r < rows; ++r)
                    list[r] = space + padded * r;
                return list;
            }
        }
        return m.library.alloc_sarray (info, pool, perRow, rows);
    }

    static JBLOCKARRAY blocks (j_common_ptr info, int pool, JDIMENSION perRow, JDIMENSION rows)
    {
        auto& m = of (info);
        if (pool == JPOOL_IMAGE)
        {
            auto* list = static_cast<JBLOCKARRAY> (m.take ((std::size_t) rows * sizeof (JBLOCKROW)));
            auto* space = static_cast<JBLOCKROW> (m.take ((std::size_t) perRow * rows * sizeof (JBLOCK)));
            if (list != nullptr && space != nullptr)
            {
                for (JDIMENSION r = 0; r < rows; ++r)
                    list[r] = space + (std::size_t) perRow * r;
                return list;
            }
        }
        return m.library.alloc_barray (info, pool, perRow, rows);
    }

    // The picture's memory is all given back here, so the block may move.
    static void release (j_common_ptr info, int pool)
    {
        auto& m = of (info);
        m.library.free_pool (info, pool);
        if (pool != JPOOL_IMAGE)
            return;
        if (m.used > m.room())
            m.block.resize (m.used + kAlign * 64);
        m.used = 0;
    }

    void attach (jpeg_decompress_struct& info)
    {
        library = *info.mem;
        info.client_data = this;
        info.mem->alloc_small = small;
        info.mem->alloc_large = large;
        info.mem->alloc_sarray = samples;
        info.mem->alloc_barray = blocks;
        info.mem->free_pool = release;
    }
};

class TurboFrameDecoder final : public FrameDecoder
{
public:
    TurboFrameDecoder()
    {
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = failed;
        errors.manager.output_message = quiet;
        jpeg_create_decompress (&info);
        memory.attach (info);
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
    PictureMemory memory;
};
}

std::unique_ptr<FrameDecoder> makeFrameDecoder()
{
    return std::make_unique<TurboFrameDecoder>();
}
}
