/*
 * Two jobs around the picture: the text drawn over it and the numbered PNG snapshots. The timer
 * gathers the readout line, status and fault into members, and asks for a repaint when one of them
 * has changed; paint then builds its text from those members. The same timer stops continuous
 * rendering while the view is covered. Snapshots run inside renderOpenGL instead, after the look
 * pass, because they read the look buffer and need the active GL context.
 */
#include "glimmora/screen/ScreenView.h"

#include "glimmora/catalogue/Palettes.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/door/FilmHandOff.h"
#include "glimmora/door/ScreenSource.h"
#include "glimmora/screen/ReadoutPaint.h"

#include <cmath>
#include <cstdlib>

namespace oska::glimmora
{
using namespace juce::gl;

namespace
{
// NaN fails comparisons and passes through limits, so row values are made finite here before they
// are compared, clamped or cast to int.
float finiteOr (float v, float otherwise) noexcept
{
    return std::isfinite (v) ? v : otherwise;
}
}

bool ScreenView::isUnseen() const
{
    // Only the framework's own state: asking the X server (minimised?) on every tick would
    // hold the message thread behind the render threads' picture swaps.
    const auto* kiosk = juce::Desktop::getInstance().getKioskModeComponent();
    // The view counts as visible when there is no kiosk window, when it belongs to that window
    // itself, when that window is hidden, or when it has no native peer yet.
    if (kiosk == nullptr || kiosk == getTopLevelComponent() || ! kiosk->isVisible() || getPeer() == nullptr)
        return false;
    // Film pictures are handed over from the render loop, so a covered page must go on rendering
    // while it records.
    if (page)
        if (const auto* recorder = source.filmRecorder(); recorder != nullptr && recorder->isRecording())
            return false;
    return kiosk->getScreenBounds().contains (getScreenBounds());
}

void ScreenView::timerCallback()
{
    // Nobody sees a view that lies under the projector's full screen: it renders nothing
    // (unless it films) until it shows again.
    if (const bool nowUnseen = isUnseen(); nowUnseen != unseen)
    {
        unseen = nowUnseen;
        context.setContinuousRepainting (! unseen);
    }

    Frame frame;
    source.copyFrame (frame);
    const auto why = source.poolWhy();

    float grid = 0.0f;
    juce::String text;
    if (finiteOr (source.heard (rows::beam), 0.0f) >= 0.5f)
    {
        grid = finiteOr (source.heard (rows::grid), 0.0f);
        if (grid > 0.02f)
            text = screen::readoutLine (frame);
    }

    const auto fault = getFaultText();
    // The grid is compared with the value last taken over, not with the last tick's, so a slow
    // drift still triggers a repaint once it adds up to more than 0.01.
    if (why != whyText || text != readoutText || std::abs (grid - readoutGrid) > 0.01f || fault != faultText)
    {
        whyText = why;
        readoutText = text;
        readoutGrid = grid;
        faultText = fault;
        repaint();
    }
}

void ScreenView::paint (juce::Graphics& g)
{
    screen::Readout readout;
    readout.line = readoutText;
    readout.status = whyText;
    readout.fault = faultText;
    if (readoutText.isNotEmpty())
    {
        const float noche = finiteOr (source.heard (rows::nightAccent), 0.0f);
        const float colour = juce::jlimit (0.0f, 1.0f, finiteOr (source.heard (rows::color), 0.0f));
        const auto accent = juce::Colour (nightAccentColour ((int) noche))
                                .interpolatedWith (juce::Colours::white, colour * 0.7f);
        // The text never fades fully while it is shown: a grid of 0.1 is raised to 0.25 and gives
        // alpha 64, and a grid of 1 is held at 0.9.
        const float alpha = juce::jlimit (0.25f, 0.9f, readoutGrid);
        readout.lineColour = accent.withAlpha ((juce::uint8) juce::roundToInt (alpha * 255.0f));
    }
    screen::paintReadout (g, screen::pictureArea (getWidth(), getHeight(), page), page, readout);
}

void ScreenView::snapshot (std::uint32_t now)
{
    framesSinceSnapshot += 1;


    // The interval of the first picture counts from the view's first frame, so its
    // frame rate is a real one.
    if (! snapshotStarted)
    {
        snapshotStarted = true;
        lastSnapshotMs = now;
    }

    const std::uint32_t since = now - lastSnapshotMs;
    // At most 60 pictures are written, numbers 0 to 59. The unsigned subtraction stays right when
    // the millisecond counter wraps round.
    if (snapshotCount > 59 || since <= (std::uint32_t) snapshotEvery)
        return;

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (snapshotFolder);
    {
        // A JUCE file stream appends to an existing file, so the rates pile up one line per
        // snapshot. 150 frames in 5000 ms give "30.0".
        juce::FileOutputStream fps (folder.getChildFile ("fps.txt"), 16384);
        if (fps.openedOk())
        {
            const auto line = juce::String ((double) framesSinceSnapshot * 1000.0 / (double) std::max<std::uint32_t> (1, since), 1) + "\r\n";
            fps.write (line.toRawUTF8(), line.getNumBytesAsUTF8());
        }
    }
    framesSinceSnapshot = 0;
    lastSnapshotMs = now;

    snapshotPixels.resize ((size_t) (screen::kWidth * screen::kHeight));
    GLint saved = 0;
    glGetIntegerv (GL_FRAMEBUFFER_BINDING, &saved);
    // Errors left by earlier passes are drained first, otherwise the test after glReadPixels would
    // reject a good picture.
    while (glGetError() != GL_NO_ERROR) {}
    context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, lookBuffers[lookIndex].getFrameBufferID());
    glPixelStorei (GL_PACK_ALIGNMENT, 4);
    glReadPixels (0, 0, screen::kWidth, screen::kHeight, juce::JUCE_RGBA_FORMAT, GL_UNSIGNED_BYTE, snapshotPixels.data());
    const bool read = glGetError() == GL_NO_ERROR;
    context.extensions.glBindFramebuffer (GL_FRAMEBUFFER, (GLuint) saved);
    if (! read)
        return;

    juce::Image image (juce::Image::ARGB, screen::kWidth, screen::kHeight, false);
    {
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int r = 0; r < screen::kHeight; ++r)
        {
            // OpenGL delivers the bottom row first and the image starts at the top, so row 0 takes
            // the last row read.
            const auto* from = snapshotPixels.data() + (size_t) (screen::kHeight - 1 - r) * (size_t) screen::kWidth;
            auto* to = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (r));
            for (int c = 0; c < screen::kWidth; ++c)
            {
                to[c] = from[c];
                to[c].setAlpha (255);
            }
        }
    }

    const auto name = juce::String (page ? "page_" : "projector_") + juce::String (snapshotCount).paddedLeft ('0', 3) + ".png";
    snapshotCount += 1;
    const auto file = folder.getChildFile (name);
    // Without deleting it first, the stream would append the new PNG behind the old one.
    file.deleteFile();
    juce::FileOutputStream stream (file, 16384);
    if (stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, stream);
}
}
