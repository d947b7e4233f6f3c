/*
 * Process-wide settings for libvips and FFmpeg, each applied behind its own once flag, so that
 * threads arriving together wait until the first has finished.
 */
#include "glimmora/media/DecoderSetup.h"

#include <vips/vips.h>

extern "C"
{
#include <libavutil/log.h>
}

#include <mutex>

namespace oska::glimmora::media
{
namespace
{
    void ignoreMessage (const gchar*, GLogLevelFlags, const gchar*, gpointer) {}
}

void setUpVips()
{
    static std::once_flag once;
    std::call_once (once, []
    {
        vips_init ("oska-glimmora");
        // Only loaders that libvips trusts with files from anywhere (no ImageMagick, PDF, SVG ...).
        vips_block_untrusted_set (TRUE);
        vips_cache_set_max (0);
        // Errors and criticals are left out of the mask, so this handler doesn't swallow them.
        g_log_set_handler ("VIPS", (GLogLevelFlags) (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO),
                           ignoreMessage, nullptr);
    });
}

void setUpFfmpeg()
{
    static std::once_flag once;
    std::call_once (once, [] { av_log_set_level (AV_LOG_QUIET); });
}
}
