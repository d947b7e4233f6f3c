#pragma once

namespace oska::glimmora::grow
{
// The GLSL 1.20 fragment program of CATEDRAL: a folded cube marched per pixel, lit by its
// normal, its rim and etched lines, in a haze gathered near the surface. Runs over the
// full-frame quad; reads the varying uv and the uniforms of CatedralUniforms by their names.
const char* catedralFragment() noexcept;
} // namespace oska::glimmora::grow
