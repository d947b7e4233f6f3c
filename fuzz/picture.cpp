// Any bytes as a picture file through the reader (libvips, or FFmpeg for bitmaps).
#include "fuzz/MediaInput.h"
#include "glimmora/media/MediaReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = writeFuzzInput (data, size, ".jpg");
    std::shared_ptr<const oska::glimmora::Media> record;
    juce::String why;
    const bool ok = oska::glimmora::media::readMedia (file, {}, record, why);
    if (ok != (record != nullptr) || (! ok && why.isEmpty()))
        std::abort();
    if (ok && (record->width <= 0 || record->height <= 0 || std::max (record->width, record->height) > 1920))
        std::abort();
    return 0;
}
