#pragma once

namespace oska::glimmora::grow
{
// How many programs CATEDRAL has: one for each number of folds a frame runs, 0 .. 6.
constexpr int kCatedralVariants = 7;

// The GLSL 1.20 fragment program of CATEDRAL for frames whose folds loop runs foldCount
// times (catedralFoldCount of the frame's folds): a folded cube marched per pixel, lit by its
// normal, its rim and etched lines, in a haze gathered near the surface. Runs over the
// full-frame quad; reads the varying uv and the uniforms of CatedralUniforms by their names.
const char* catedralFragment (int foldCount) noexcept;
} // namespace oska::glimmora::grow
