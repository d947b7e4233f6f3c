#pragma once

namespace oska::glimmora::media
{
// Starts libvips once for the whole program (thread-safe): untrusted loaders blocked,
// no operation cache (a file that changed on disk is read anew), its warnings silenced.
void setUpVips();

// Silences FFmpeg's console messages once; a file that can't be read gets its reason
// in its pool slot instead.
void setUpFfmpeg();
}
