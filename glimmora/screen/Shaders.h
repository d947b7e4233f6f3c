#pragma once

// The GLSL 1.20 sources of the picture view's programs, one file each.
namespace oska::glimmora::screen::shaders
{
// Every full-frame program's vertex shader: the quad's corner "position" becomes the
// varying uv, (0, 0) at the bottom left of the target to (1, 1) at the top right.
const char* fullFrameVertex();

const char* copyFragment();
const char* composeFragment();
const char* slitFragment();
const char* lookFragment();
const char* finalFragment();
}
