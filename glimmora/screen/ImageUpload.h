#pragma once

#include <juce_opengl/juce_opengl.h>

#include <vector>

namespace oska::glimmora::screen
{
// Writes an ARGB image into texture the way up the framework's loadImage puts it, turned
// over through rows the caller keeps from call to call; a texture of the same size keeps
// its storage. Render thread, with the context current.
void uploadImage (juce::OpenGLTexture& texture, const juce::Image& image, std::vector<juce::PixelARGB>& rows);
}
