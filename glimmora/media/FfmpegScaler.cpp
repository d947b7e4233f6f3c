/*
 * Builds libswscale contexts that work on several threads, and multiplies colour by alpha in
 * pictures whose source format has an alpha channel. The caller owns the context and frees it.
 */
#include "glimmora/media/FfmpegScaler.h"

extern "C"
{
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace oska::glimmora::media
{
SwsContext* makeThreadedScaler (int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat,
                                int width, int height, AVPixelFormat format, int flags, int threads)
{
    SwsContext* scaler = sws_alloc_context();
    if (scaler == nullptr)
        return nullptr;
    // Set as options because the thread count has no parameter in sws_getContext; all must be in
    // place before sws_init_context reads them.
    av_opt_set_int (scaler, "srcw", sourceWidth, 0);
    av_opt_set_int (scaler, "srch", sourceHeight, 0);
    av_opt_set_int (scaler, "src_format", sourceFormat, 0);
    av_opt_set_int (scaler, "dstw", width, 0);
    av_opt_set_int (scaler, "dsth", height, 0);
    av_opt_set_int (scaler, "dst_format", format, 0);
    av_opt_set_int (scaler, "sws_flags", flags, 0);
    av_opt_set_int (scaler, "threads", threads, 0);
    if (sws_init_context (scaler, nullptr, nullptr) < 0)
    {
        sws_freeContext (scaler);
        return nullptr;
    }
    return scaler;
}

void premultiplyIfTranslucent (juce::Image::BitmapData& pixels, AVPixelFormat sourceFormat)
{
    const auto* description = av_pix_fmt_desc_get (sourceFormat);
    if (description == nullptr || (description->flags & AV_PIX_FMT_FLAG_ALPHA) == 0)
        return;
    // Works in place, so run it once per picture: at alpha 128 a red of 200 becomes 100, and a
    // second pass would make it 50.
    for (int y = 0; y < pixels.height; ++y)
    {
        auto* line = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));
        for (int x = 0; x < pixels.width; ++x)
            line[x].premultiply();
    }
}
}
