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

    // A source rather than a file name, so that nothing in the name is taken as load options.
    VipsRef<VipsSource> source;
    source.p = vips_source_new_from_file (file.getFullPathName().toRawUTF8());
    bool ok = source.p != nullptr;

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
