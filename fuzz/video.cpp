// Any bytes as a video file through the reader (FFmpeg's QuickTime / MPEG-4 demuxer).
#include "fuzz/MediaInput.h"
#include "glimmora/media/MediaReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = writeFuzzInput (data, size, ".mp4");
    std::shared_ptr<const oska::glimmora::Media> record;
    juce::String why;
    const bool ok = oska::glimmora::media::readMedia (file, {}, record, why);
    if (ok != (record != nullptr) || (! ok && why.isEmpty()))
        std::abort();
    if (ok && (record->frames.empty() || record->width <= 0 || record->width > 854))
        std::abort();
    return 0;
}
