#pragma once

#include <juce_graphics/juce_graphics.h>

extern "C"
{
#include <libavutil/pixfmt.h>
}

struct SwsContext;

namespace oska::glimmora::media
{
// A libswscale context that converts whole pictures in slices on threads of its own:
// scaling and colour conversion are most of the per-picture work of both the video
// reader and the film writer. Null when libswscale can't make it.
SwsContext* makeThreadedScaler (int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat,
                                int width, int height, AVPixelFormat format, int flags, int threads);

// libswscale writes straight alpha; the framework's ARGB pixels are premultiplied. Only
// a source format with its own alpha needs it: decoded video and most bitmaps are opaque.
void premultiplyIfTranslucent (juce::Image::BitmapData& pixels, AVPixelFormat sourceFormat);
}
