#include "glimmora/screen/ScreenView.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/door/ScreenSource.h"
#include "glimmora/screen/GeneratorLayer.h"

namespace oska::glimmora
{
using namespace juce::gl;
using screen::setUniform;

void ScreenView::drawWords (const Frame& frame, float seed, juce::OpenGLFrameBuffer& target)
{
    WordPainter::Request request;
    request.frame = frame;
    request.seed = seed;
    request.drive = driveOf (frame);
    request.density = heardRow (rows::genDensity);
    request.motion = heardRow (rows::genMotion);
    request.detail = heardRow (rows::genDetail);
    request.mood = heardRow (rows::wordsMood);
    request.memory = heardRow (rows::wordsMemory);
    request.lifeEnvelope = growClock.clock().lifeEnvelope;
    request.clock = clocks.clock;

    // Each place the words are drawn into keeps its own phrase and picture.
    const int lane = &target == &generatorBufferA ? 0 : &target == &generatorBufferB ? 1 : &target == &crossBuffer ? 3 : 2;
    auto& texture = wordTextures[lane];
    // A new context has no picture yet: the painter sends the one it has again.
    request.resend = texture.getTextureID() == 0;
    words.ask (lane, request);

    // A new picture goes into the texture's storage, made with the first one.
    if (const auto* pixels = words.take (lane))
    {
        if (texture.getTextureID() != 0 && texture.getWidth() == WordPainter::kWidth && texture.getHeight() == WordPainter::kHeight)
        {
            texture.bind();
            glPixelStorei (GL_UNPACK_ALIGNMENT, 4);
            glTexSubImage2D (GL_TEXTURE_2D, 0, 0, 0, WordPainter::kWidth, WordPainter::kHeight, juce::JUCE_RGBA_FORMAT,
                             GL_UNSIGNED_BYTE, pixels);
            texture.unbind();
        }
        else
        {
            texture.loadARGB (reinterpret_cast<const juce::PixelARGB*> (pixels), WordPainter::kWidth, WordPainter::kHeight);
        }
    }

    // Until the painter's first picture arrives, the words' place is black.
    if (texture.getTextureID() == 0)
    {
        blackInto (target);
        return;
    }

    // The glow writes the picture opaque with its halo. The word picture is the frame's size
    // and the glow reads only its texels' centres, so unfiltered reads give the same values.
    quad.run (context, &target, *glowProgram, { { "img", texture.getTextureID(), true } },
              [] (juce::OpenGLShaderProgram& p)
    {
        setUniform (p, "texel", 1.0f / (float) screen::kWidth, 1.0f / (float) screen::kHeight);
    });
}

juce::String ScreenView::getFollowedMood() const
{
    return words.getFollowedMood();
}
}
