#include "glimmora/screen/ScreenView.h"

#include "glimmora/engine/ScreenSource.h"
#include "glimmora/screen/GeneratorLayer.h"
#include "glimmora/screen/ImageUpload.h"

namespace oska::glimmora
{
using screen::setUniform;

namespace
{
constexpr int kDensity = 153, kMotion = 154, kDetail = 155, kMood = 178, kMemory = 179;
}

void ScreenView::drawWords (const Frame& frame, float seed, juce::OpenGLFrameBuffer& target)
{
    Descifre::Inputs in;
    in.drive = driveOf (frame);
    in.density = heardRow (kDensity);
    in.motion = heardRow (kMotion);
    in.detail = heardRow (kDetail);
    in.mood = heardRow (kMood);
    in.memory = heardRow (kMemory);
    in.lifeEnvelope = growClock.clock().lifeEnvelope;
    in.clock = clocks.clock;
    in.words = source.words();
    in.remembered = source.rememberedWords();
    words.draw (frame, seed, in);

    // Sent again only when it was painted again (or the context is new); the glow writes
    // it opaque with its halo every frame.
    if (wordTexture.getTextureID() == 0 || wordTextureVersion != words.imageVersion())
    {
        screen::uploadImage (wordTexture, words.image(), wordRows);
        wordTextureVersion = words.imageVersion();
    }
    quad.run (context, &target, *glowProgram, { { "img", wordTexture.getTextureID() } },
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
