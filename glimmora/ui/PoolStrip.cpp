/*
 * Draws the pool as a scrolling row of thumbnails and turns clicks, wheel turns and menu answers
 * into calls on the door. Painting and hit testing take their positions from the same Geometry,
 * made from the current size and scroll, so a click meets the cell that was drawn there. The
 * strip's own state is the scroll offset and the clip marked as shown. Because a menu answers
 * later, showMenu sends the file along with the clip number, and menuChosen compares both with the
 * pool before it acts.
 */
#include "glimmora/ui/PoolStrip.h"

#include "glimmora/look/LookAndFeel.h"
#include "oska/folders/FileManager.h"
#include "oska/lettering/Legible.h"

#include <algorithm>

namespace oska::glimmora::ui
{
namespace
{
    const char* const kTooltip = "THE POOL: your pictures and videos. Click one: it shows now. Right-click: SHOW NOW, "
                                 "MOVE, REMOVE. Drop files or a folder anywhere on the page, or + ADD. The wheel "
                                 "scrolls. Each change is one undo step";
    const char* const kEmptyText = "THE POOL IS EMPTY  |  DROP PICTURES, VIDEOS OR A FOLDER ON THE PAGE, OR + ADD";
    const char* const kUndoHint = "POOL  |  UNDO TAKES IT BACK";
   #if JUCE_MAC
    const char* const kShowInFolderText = "SHOW IN FINDER";
   #else
    const char* const kShowInFolderText = "SHOW IN FOLDER";
   #endif

    // How far one wheel unit moves the row, in pixels.
    constexpr float kWheelPixels = 240.0f;
}

// Cells start 4 pixels down and end 4 above the bottom. In a strip 62 high a thumbnail is 54 by 96
// and the pitch 102, so unscrolled clip 1 covers x from 106 up to 202, and x = 204 falls in the
// gap and gives -1.
int PoolStrip::Geometry::clipAt (juce::Point<float> p, int count) const noexcept
{
    if (p.y < 4.0f)
        return -1;
    const float tw = thumbWidth();
    for (int i = 0; i < count; ++i)
        if (p.x >= left (i) && p.x < left (i) + tw && p.y < thumbHeight() + 4.0f)
            return i;
    return -1;
}

// Ten clips at a pitch of 102 in a strip 400 wide give 1020 - 400 + 8 = 628, which leaves the last
// thumbnail's right edge 10 pixels inside the strip. A row that fits gives 0 and does not scroll.
float PoolStrip::Geometry::scrollLimit (int count) const noexcept
{
    return std::max (pitch() * (float) count - width + 8.0f, 0.0f);
}

PoolStrip::PoolStrip (EditorDoor& d) : door (d)
{
    setTooltip (kTooltip);
}

PoolStrip::~PoolStrip() = default;

void PoolStrip::setShown (int clip)
{
    // Called on every tick, so an unchanged clip must not cost a repaint.
    if (clip == shown)
        return;
    shown = clip;
    repaint();
}

PoolStrip::Geometry PoolStrip::geometry() const noexcept
{
    return { (float) getWidth(), (float) getHeight(), scroll };
}

juce::String PoolStrip::bandText (int clip, const Media* media)
{
    // Clips count from 0 and are shown from 1. The padding is a minimum width, so clip 99 reads
    // "100" in full. Media that is null or not a video leaves the number alone.
    auto text = juce::String (clip + 1).paddedLeft ('0', 2);
    if (media != nullptr && media->kind == Media::kindVideo)
        text << "  " << juce::String (media->seconds, 1) << " s";
    return text;
}

juce::PopupMenu PoolStrip::clipMenu (int clip) const
{
    const int count = door.poolSize();
    juce::PopupMenu menu;
    menu.addSectionHeader ("CLIP " + juce::String (clip + 1) + "  " + door.getPoolSlot (clip).file.getFileName());
    menu.addItem (showNow, "SHOW NOW");
    // The moves are greyed out at the ends of the row, where there is no neighbour to change
    // places with.
    menu.addItem (moveLeft, "MOVE LEFT", clip > 0);
    menu.addItem (moveRight, "MOVE RIGHT", clip < count - 1);
    menu.addSeparator();
    menu.addItem (removeClip, "REMOVE  (UNDO brings it back)");
    menu.addItem (emptyPool, "EMPTY THE POOL  (UNDO brings it back)");
    menu.addSeparator();
    menu.addItem (showInFolder, kShowInFolderText);
    return menu;
}

void PoolStrip::showMenu (int clip)
{
    // Read before the menu opens: this is the file the user sees named in its header. The
    // SafePointer drops the answer if the strip is deleted while the menu is up.
    const auto named = door.getPoolSlot (clip).file;
    juce::Component::SafePointer<PoolStrip> strip (this);
    clipMenu (clip).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                   [strip, clip, named] (int result)
                                   {
                                       if (auto* s = strip.getComponent())
                                           s->menuChosen (clip, named, result);
                                   });
}

void PoolStrip::menuChosen (int clip, const juce::File& named, int result)
{
    // The number alone is not enough: if clip 2 was removed while its menu was open, index 2 now
    // holds the next file, and REMOVE would hit the wrong clip. On a mismatch the answer is
    // ignored and the strip only repaints.
    const bool stillThere = juce::isPositiveAndBelow (clip, door.poolSize()) && door.getPoolSlot (clip).file == named;
    if (stillThere)
    {
        switch (result)
        {
            case showNow:
                door.requestCut (clip);
                break;

            case moveLeft:
            case moveRight:
                // The hint only follows a step that was made: otherwise UNDO would take
                // back an older change.
                if (door.moveMedia (clip, result == moveLeft ? clip - 1 : clip + 1))
                    say (kUndoHint);
                break;

            case removeClip:
            {
                auto files = door.getPoolFiles();
                if (juce::isPositiveAndBelow (clip, files.size()))
                {
                    // The name has to be taken before the remove, which shifts the later files
                    // down onto this index.
                    const auto name = files[clip].getFileName().toUpperCase();
                    files.remove (clip);
                    // The step is begun before the swap, so that the change falls under this name
                    // in the undo list.
                    door.beginStep ("POOL  - " + name);
                    door.swapPool (files);
                    say (kUndoHint);
                }
                break;
            }

            case emptyPool:
                if (door.poolSize() > 0)
                {
                    door.beginStep ("POOL  EMPTIED");
                    door.swapPool ({});
                    say (kUndoHint);
                }
                break;

            case showInFolder:
            {
                // Filled in by the call when it fails, and passed on as the status text.
                juce::String why;
                if (! oska::folders::showInFileManager (named, why))
                    say ("POOL  |  " + why);
                break;
            }

            default:
                break;
        }
    }
    repaint();
}

void PoolStrip::mouseDown (const juce::MouseEvent& event)
{
    const int clip = geometry().clipAt (event.position, door.poolSize());
    if (clip < 0)
        return;

    if (event.mods.isPopupMenu())
    {
        showMenu (clip);
        return;
    }

    // This only asks for the clip. The outline stays where it is until setShown reports what the
    // picture shows.
    door.requestCut (clip);
    say ("SHOW  |  CLIP " + juce::String (clip + 1) + "  " + door.getPoolSlot (clip).file.getFileName().toUpperCase());
}

void PoolStrip::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A positive delta moves the row towards its first clip.
    const float d = wheel.deltaX != 0.0f ? wheel.deltaX : wheel.deltaY;
    const float limit = geometry().scrollLimit (door.poolSize());
    // Half a wheel unit moves the row 120 pixels. The result is held between 0 and the limit for
    // the pool as it is now: with a limit of 628, a scroll of 600 and a delta of -0.25 it would be
    // 660 and becomes 628.
    const float s = scroll - kWheelPixels * d;
    scroll = s < 0.0f ? 0.0f : std::min (limit, s);
    repaint();
}

void PoolStrip::paint (juce::Graphics& g)
{
    const auto& p = getPalette (currentSkin());
    const int w = getWidth(), h = getHeight();

    LookAndFeel::drawField (g, getLocalBounds().toFloat(), false);

    const int count = door.poolSize();
    if (count <= 0)
    {
        g.setColour (oska::legible::reach (p.dim, p.panel, 5.0f));
        g.setFont (LookAndFeel::font (12.0f));
        g.drawText (kEmptyText, juce::Rectangle<int> (10, 0, std::max (w - 20, 0), h), juce::Justification::centredLeft, true);
        return;
    }

    // Keeps thumbnails that are partly scrolled out from being painted over the 2 pixels at the
    // field's edge.
    const juce::Graphics::ScopedSaveState inside (g);
    g.reduceClipRegion (juce::Rectangle<int> (2, 2, std::max (w - 4, 0), std::max (h - 4, 0)));

    const auto at = geometry();
    for (int i = 0; i < count; ++i)
    {
        const float x = at.left (i);
        // Clips wholly outside the strip are skipped, so a long pool costs little more to paint
        // than the part in view.
        if (x + at.thumbWidth() < 0.0f || x > (float) w)
            continue;
        paintClip (g, at, i);
    }
}

void PoolStrip::paintClip (juce::Graphics& g, const Geometry& at, int i) const
{
    const auto& p = getPalette (currentSkin());
    const float x = at.left (i), tw = at.thumbWidth(), th = at.thumbHeight();
    // media is a raw pointer taken from the slot's own handle, so the slot is held in a local for
    // as long as media is used.
    const auto slot = door.getPoolSlot (i);
    const Media* media = slot.media.get();

    g.setColour (p.well);
    g.fillRect (juce::Rectangle<float> (x, 4.0f, tw, th));

    if (media != nullptr && media->thumbnail.isValid())
    {
        // Scaled to cover the cell and kept inside it: a panorama's thumbnail would
        // otherwise lie over its neighbours, their numbers and the outline.
        const juce::Rectangle<int> cell ((int) x, 4, (int) tw, (int) th);
        const auto& image = media->thumbnail;
        // A strip 8 pixels high or less leaves no cell, and the scale below would be zero or
        // negative.
        if (! cell.isEmpty())
        {
            // The larger ratio fills the cell and lets the other side run over. A 400 by 100 image
            // in a 96 by 54 cell has ratios 0.24 and 0.54; at 0.54 it becomes 216 by 54 and starts
            // 60 pixels left of the cell, centred.
            const float scale = std::max ((float) cell.getWidth() / (float) image.getWidth(),
                                          (float) cell.getHeight() / (float) image.getHeight());
            const float dx = (float) cell.getX() + ((float) cell.getWidth() - (float) image.getWidth() * scale) * 0.5f;
            const float dy = (float) cell.getY() + ((float) cell.getHeight() - (float) image.getHeight() * scale) * 0.5f;
            const juce::Graphics::ScopedSaveState cellOnly (g);
            g.reduceClipRegion (cell);
            g.drawImageTransformed (image, juce::AffineTransform::scale (scale).translated (dx, dy));
        }
    }
    else
    {
        // The colour depends on this exact text: a clip still being read is drawn quietly, and any
        // other reason, an empty one included, in the warning colour.
        g.setColour (slot.why == "READING" ? oska::legible::reach (p.dim, p.panel, 5.0f) : p.warning);
        g.setFont (LookAndFeel::data (8.5f));
        const juce::Rectangle<int> box (juce::roundToInt (x + 3.0f), 7, std::max (juce::roundToInt (tw - 6.0f), 0),
                                        std::max (juce::roundToInt (th - 6.0f), 0));
        g.drawFittedText (slot.why.isEmpty() ? juce::String ("?") : slot.why, box, juce::Justification::centred, 3);
    }

    // The number band covers the bottom 12 pixels of the cell, from th - 8 to th + 4, darkened so
    // the text stands out from the picture.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x8c));
    g.fillRect (juce::Rectangle<float> (x, th - 8.0f, tw, 12.0f));
    g.setColour (p.ink.withAlpha ((juce::uint8) 0xe6));
    g.setFont (LookAndFeel::data (8.5f));
    g.drawText (bandText (i, media), juce::Rectangle<float> (x + 3.0f, th - 8.0f, std::max (tw - 6.0f, 0.0f), 12.0f),
                juce::Justification::centredLeft, true);

    // The outline reaches 1.5 pixels beyond the cell, inside the 6-pixel gap, so the neighbour
    // painted next does not cover it.
    if (i == shown)
    {
        g.setColour (p.accent);
        g.drawRect (juce::Rectangle<float> (x - 1.5f, 2.5f, std::max (tw + 3.0f, 0.0f), std::max (th + 3.0f, 0.0f)), 2.0f);
    }
}

void PoolStrip::say (const juce::String& text) const
{
    if (onSay)
        onSay (text);
}
}
