#include "glimmora/media/PictureDecoderVips.h"
#include "glimmora/media/DecoderSetup.h"

#include <vips/vips.h>

#include <cstring>

namespace oska::glimmora::media
{
namespace
{
    // Owns one reference to a vips object.
    template <typename T>
    struct VipsRef
    {
        T* p = nullptr;
        VipsRef() = default;
        VipsRef (const VipsRef&) = delete;
        VipsRef& operator= (const VipsRef&) = delete;
        ~VipsRef() { if (p != nullptr) g_object_unref (p); }
        void reset (T* other) { if (p != nullptr) g_object_unref (p); p = other; }
    };

    // libvips reports progress on the image being computed; a read that should stop sets
    // the image's kill flag there, and the computation gives up at its next tile.
    void stopWhenAsked (VipsImage* image, void*, void* decoder)
    {
        if (static_cast<const std::function<bool()>*> (decoder)->operator()())
            vips_image_set_kill (image, TRUE);
    }

    // Moves image to the result of one step; false (and image untouched) when the step fails.
    template <typename Step>
    bool apply (VipsRef<VipsImage>& image, Step&& step)
    {
        VipsImage* out = nullptr;
        if (step (image.p, &out) != 0)
            return false;
        image.reset (out);
        return true;
    }
}

bool PictureDecoderVips::open (const juce::File& file, int maxLongSide)
{
    setUpVips();
    pixels.clear();
    width = height = bands = 0;

    const auto path = file.getFullPathName();

    // The size first, from the header alone; nothing is decoded for a picture that
    // claims more than can be used.
    bool ok = false;
    {
        juce::MemoryBlock head;
        juce::FileInputStream in (file);
        if (in.openedOk() && in.readIntoMemoryBlock (head, 6) == 6 && std::memcmp (head.getData(), "GIF", 3) == 0)
        {
            // Frames past the first 64 MB go unchecked; the first frame is the one decoded.
            in.setPosition (0);
            head.reset();
            in.readIntoMemoryBlock (head, 64 << 20);
            ok = gifFramesAreUsable (head);
        }
        else
        {
            ok = in.openedOk();
        }
    }

    // A source rather than a file name, so that nothing in the name is taken as load options.
    if (ok)
    {
        VipsRef<VipsSource> headerSource;
        headerSource.p = vips_source_new_from_file (path.toRawUTF8());
        VipsRef<VipsImage> header;
        header.p = headerSource.p != nullptr ? vips_image_new_from_source (headerSource.p, "", nullptr) : nullptr;
        ok = header.p != nullptr
          && isSizeUsable (vips_image_get_width (header.p), vips_image_get_height (header.p));
    }

    VipsRef<VipsSource> source;
    if (ok)
        source.p = vips_source_new_from_file (path.toRawUTF8());
    ok = ok && source.p != nullptr && ! stopRequested();

    VipsRef<VipsImage> image;
    if (ok)
    {
        VipsImage* thumb = nullptr;
        ok = vips_thumbnail_source (source.p, &thumb, maxLongSide,
                                    "height", maxLongSide,
                                    "size", VIPS_SIZE_DOWN,
                                    nullptr) == 0;
        image.reset (thumb);
    }

    if (ok && vips_colourspace_issupported (image.p))
        ok = apply (image, [] (VipsImage* in, VipsImage** out) { return vips_colourspace (in, out, VIPS_INTERPRETATION_sRGB, nullptr); });

    if (ok && vips_image_get_format (image.p) != VIPS_FORMAT_UCHAR)
        ok = apply (image, [] (VipsImage* in, VipsImage** out) { return vips_cast_uchar (in, out, nullptr); });

    if (ok && vips_image_get_bands (image.p) > 4)
        ok = apply (image, [] (VipsImage* in, VipsImage** out) { return vips_extract_band (in, out, 0, "n", 4, nullptr); });

    if (ok)
    {
        const int w = vips_image_get_width (image.p);
        const int h = vips_image_get_height (image.p);
        const int b = vips_image_get_bands (image.p);
        ok = w > 0 && h > 0 && (b == 3 || b == 4);

        if (ok && shouldStop)
        {
            vips_image_set_progress (image.p, TRUE);
            g_signal_connect (image.p, "eval", G_CALLBACK (stopWhenAsked), &shouldStop);
        }

        if (ok)
        {
            size_t size = 0;
            // The whole decode happens here.
            void* memory = vips_image_write_to_memory (image.p, &size);
            ok = memory != nullptr && size == (size_t) w * (size_t) h * (size_t) b;
            if (ok)
            {
                const auto* bytes = static_cast<const uint8_t*> (memory);
                pixels.assign (bytes, bytes + size);
                width = w;
                height = h;
                bands = b;
            }
            g_free (memory);
        }
    }

    if (! ok)
        vips_error_clear();
    vips_thread_shutdown();
    return ok;
}

bool PictureDecoderVips::gifFramesAreUsable (const juce::MemoryBlock& head)
{
    const auto* p = static_cast<const uint8_t*> (head.getData());
    const size_t size = head.getSize();
    size_t at = 13;
    if (size < at)
        return false;

    const auto word = [p] (size_t i) { return (int) p[i] | ((int) p[i + 1] << 8); };
    if (! isSizeUsable (word (6), word (8), maxGifCanvasPixels))
        return false;

    const auto skipTable = [&at] (uint8_t flags) { if ((flags & 0x80) != 0) at += (size_t) 3 << ((flags & 7) + 1); };
    const auto skipSubBlocks = [p, size, &at]
    {
        while (at < size && p[at] != 0)
            at += (size_t) p[at] + 1;
        ++at;
    };

    skipTable (p[10]);
    while (at < size)
    {
        // A trailer does not end the walk: the decoder may read on past it.
        const uint8_t kind = p[at++];
        if (kind == 0x3b)
            continue;
        if (kind == 0x21)
        {
            ++at;   // the extension's label
            skipSubBlocks();
        }
        else if (kind == 0x2c)
        {
            if (at + 9 > size)
                return true;   // a cut file: the frames before it decide
            if (! isSizeUsable ((long long) word (at) + word (at + 4), (long long) word (at + 2) + word (at + 6),
                                maxGifCanvasPixels))
                return false;
            const uint8_t flags = p[at + 8];
            at += 9;
            skipTable (flags);
            ++at;   // the LZW code size
            skipSubBlocks();
        }
        // Any other byte is no block; the decoder steps over such bytes to the next one,
        // so the walk does too.
    }
    return true;
}

bool PictureDecoderVips::drawInto (juce::Image& destination)
{
    if (pixels.empty() || destination.getWidth() != width || destination.getHeight() != height
        || destination.getFormat() != juce::Image::ARGB)
        return false;

    juce::Image::BitmapData out (destination, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* s = pixels.data() + (size_t) y * (size_t) width * (size_t) bands;
        auto* d = reinterpret_cast<juce::PixelARGB*> (out.getLinePointer (y));

        if (bands == 4)
        {
            for (int x = 0; x < width; ++x, s += 4)
            {
                d[x].setARGB (s[3], s[0], s[1], s[2]);
                d[x].premultiply();
            }
        }
        else
        {
            for (int x = 0; x < width; ++x, s += 3)
                d[x].setARGB (255, s[0], s[1], s[2]);
        }
    }
    return true;
}
}
