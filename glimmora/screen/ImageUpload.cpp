/*
 * Copies an ARGB image, rows reversed, into a texture, and leaves other formats and empty images
 * to loadImage, since the copy relies on four-byte pixels.
 */
#include "glimmora/screen/ImageUpload.h"

#include <cstring>

namespace oska::glimmora::screen
{
using namespace juce::gl;

void uploadImage (juce::OpenGLTexture& texture, const juce::Image& image, std::vector<juce::PixelARGB>& rows)
{
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0 || image.getFormat() != juce::Image::ARGB)
    {
        texture.loadImage (image);
        return;
    }
    // OpenGL takes the bottom row first.
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    rows.resize ((size_t) w * (size_t) h);
    for (int y = 0; y < h; ++y)
        std::memcpy (rows.data() + (size_t) w * (size_t) (h - 1 - y), data.getLinePointer (y), (size_t) w * sizeof (juce::PixelARGB));

    // A first upload or a change of size needs new storage; otherwise the pixels are overwritten
    // in place below.
    if (texture.getTextureID() == 0 || texture.getWidth() != w || texture.getHeight() != h)
    {
        texture.loadARGB (rows.data(), w, h);
        return;
    }
    texture.bind();
    // The rows are packed without gaps at four bytes a pixel, which this alignment fits.
    glPixelStorei (GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D (GL_TEXTURE_2D, 0, 0, 0, w, h, juce::JUCE_RGBA_FORMAT, GL_UNSIGNED_BYTE, rows.data());
}
}
