/*
 * Brings the clips' pictures into the textures of the two live slots. askFrames first tells the
 * frame worker which video frames are needed now and which probably come next; upload then fetches
 * the current one, loads a still image, or notes which generator the slot has to draw. A slot
 * remembers its clip, media and frame number, and both methods compare against these to avoid
 * repeated work.
 */
#include "glimmora/screen/ScreenView.h"

#include "glimmora/door/ScreenSource.h"
#include "glimmora/media/Media.h"
#include "glimmora/screen/FrameWorker.h"

#include <cmath>

namespace oska::glimmora
{
using namespace juce::gl;

namespace
{
// A texture of the same size takes the new pixels in place instead of being made anew.
void loadPixels (juce::OpenGLTexture& texture, const std::uint8_t* pixels, int width, int height)
{
    // Storage can be reused only when the size matches exactly. Alignment 1 tells OpenGL that the
    // rows are packed without padding.
    if (texture.getTextureID() != 0 && texture.getWidth() == width && texture.getHeight() == height)
    {
        texture.bind();
        glPixelStorei (GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D (GL_TEXTURE_2D, 0, 0, 0, width, height, juce::JUCE_RGBA_FORMAT, GL_UNSIGNED_BYTE, pixels);
        texture.unbind();
        return;
    }
    texture.loadARGB (reinterpret_cast<const juce::PixelARGB*> (pixels), width, height);
}
}

void ScreenView::askFrames (const Frame& frame, double ahead, double dt)
{
    // Two places suffice, since consider runs at most once per slot and adds at most one entry to
    // each list.
    screen::FrameWorker::Key wanted[2], next[2];
    int wantedCount = 0, nextCount = 0;
    const auto consider = [&] (const Live& slot, int n, double t, double rate)
    {
        auto m = source.media (n);
        if (m == nullptr || m->kind != Media::kindVideo)
            return;
        const int count = (int) m->frames.size();
        const int i = screen::videoFrameIndex (t, m->seconds, m->fps, count);
        if (i < 0)
            return;
        if (! (m.get() == slot.shown && i == slot.frame && n == slot.clip))
            wanted[wantedCount++] = { m, i };
        // The frame the next picture will want: where its time falls, else the one after
        // this in the playing direction.
        const double speed = std::isfinite (rate) ? rate : 0.0;
        // At 25 fps and a dt of 0.016 the next picture often falls in the same frame. The second
        // try then steps a whole frame, 0.04 s, forward or backward by the sign of the rate; a
        // rate of 0 asks for nothing ahead.
        int j = screen::videoFrameIndex (t + speed * dt, m->seconds, m->fps, count);
        if (j == i && speed != 0.0 && std::isfinite (m->fps) && m->fps > 0.0)
            j = screen::videoFrameIndex (t + (speed > 0.0 ? 1.0 : -1.0) / m->fps, m->seconds, m->fps, count);
        if (j != i && j >= 0)
            next[nextCount++] = { std::move (m), j };
    };
    if (frame.clip >= 0)
        consider (liveA, frame.clip, frame.clipPos + frame.rate * ahead, frame.rate);
    if (frame.previousClip >= 0 && frame.previousClip != frame.clip && frame.morph < 1.0f)
        consider (liveB, frame.previousClip, frame.previousPos + frame.previousRate * ahead, frame.previousRate);
    frameWorker->ask (wanted, wantedCount, next, nextCount);
}

// Returns whether the slot has something to draw, which may be an older picture than the one asked
// for.
bool ScreenView::upload (Live& slot, int n, double t)
{
    const auto m = source.media (n);
    if (m == nullptr)
    {
        slot.clip = -1;
        slot.shown = nullptr;
        slot.media.reset();
        slot.generator = -1;
        return false;
    }

    if (m->kind == Media::kindGenerator)
    {
        const auto entry = screen::parseGeneratorEntry (m->name);
        slot.clip = n;
        slot.shown = m.get();
        slot.media = m;
        slot.frame = -1;
        slot.aspect = screen::kAspect;
        slot.generator = entry.generator;
        slot.seed = entry.seed;
        return true;
    }

    slot.generator = -1;
    const bool isVideo = m->kind == Media::kindVideo;
    const int frameCount = (int) m->frames.size();
    // Stills use frame -1, so the comparison below also recognises an unchanged image and skips
    // its upload.
    const int i = isVideo ? screen::videoFrameIndex (t, m->seconds, m->fps, frameCount) : -1;
    if (m.get() == slot.shown && i == slot.frame && n == slot.clip)
        return true;

    bool loaded = false;
    int width = 0, height = 0;
    if (isVideo)
    {
        screen::FrameWorker::Picture picture;
        if (i >= 0 && i < frameCount && frameWorker->fetch (m, i, maxTextureSide, picture))
        {
            width = picture.width;
            height = picture.height;
            loadPixels (*slot.texture, picture.pixels, width, height);
            loaded = true;
        }
    }
    else if (m->picture.isValid())
    {
        auto picture = m->picture;
        width = picture.getWidth();
        height = picture.getHeight();
        if (width > maxTextureSide || height > maxTextureSide)
        {
            // Larger than a texture can be: shown reduced, its shape kept.
            const double k = (double) maxTextureSide / (double) std::max (width, height);
            picture = picture.rescaled (std::max (1, (int) (width * k)), std::max (1, (int) (height * k)));
        }
        slot.texture->loadImage (picture);
        loaded = true;
    }

    // The slot's record stays as it was, so its old picture remains on show and the next frame
    // tries again.
    if (! loaded)
        return slot.shown != nullptr;
    decodedCount.fetch_add (1);

    slot.aspect = (float) width / (float) (height < 2 ? 1 : height);
    slot.clip = n;
    slot.shown = m.get();
    // Holding on to the media keeps it alive, so the address in shown cannot be reused by another
    // one and be mistaken for it.
    slot.media = m;
    slot.frame = i;
    return true;
}

void ScreenView::copyInto (juce::OpenGLFrameBuffer& target, GLuint texture)
{
    // Every copy is of a 1280 x 720 buffer into another, read at its texel centres.
    quad.run (context, &target, *copyProgram, { { "img", texture, true } }, [] (juce::OpenGLShaderProgram&) {});
}
}
