#pragma once

namespace oska::glimmora::grow
{
// The GLSL 1.20 fragment program of MADRUGADA: a night shore through a window (sky, water in
// hairline contours, a pale light with its path and searchlight, lamps along the far shore,
// fog, rain on the glass). Runs over the full-frame quad; reads the varying uv and the
// uniforms of MadrugadaUniforms by their names. The dry program draws the frames in which
// madrugadaRains is false, the other the rest (it draws those too, only slower).
const char* madrugadaFragment (bool rain) noexcept;
} // namespace oska::glimmora::grow
