// The grid's geometry, painting, hover hints and the tick's update; its editing and
// menus are in StepGridEdits.cpp.

#include "glimmora/ui/StepGrid.h"

#include "glimmora/catalogue/NameLists.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/look/LookAndFeel.h"
#include "glimmora/look/Skin.h"
#include "oska/lettering/Legible.h"

#include <cmath>

namespace oska::glimmora::ui
{
namespace
{
constexpr float kColumnWidth = 26.0f;   // the page keys' width
constexpr float kCellsLeft = 30.0f;
constexpr float kNumberRow = 11.0f;     // below the cells, the step numbers

// The gap before a column: wider before each group of four.
float gapBefore (int column) noexcept
{
    // Columns 4, 8 and 12 get 3 pixels, the others 1, column 0 included.
    return column > 0 && column % 4 == 0 ? 3.0f : 1.0f;
}

// Colour::withAlpha expects 0 to 1, so computed alphas such as the lock edit's pulse are clamped
// here first.
juce::Colour at (juce::Colour colour, float alpha)
{
    return colour.withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}

// Each of red, green and blue multiplied and truncated, alpha kept.
juce::Colour scaled (juce::Colour colour, float factor)
{
    // The factor must stay within 0 to 1, since a product over 255 does not fit the byte. The
    // callers use 0.625 and 5/7: a red of 200 by 0.625 gives 125.
    return juce::Colour ((juce::uint8) (colour.getRed() * factor), (juce::uint8) (colour.getGreen() * factor),
                         (juce::uint8) (colour.getBlue() * factor), colour.getAlpha());
}

// A value read as a whole number, truncated; a value that is no number reads as 0, so a
// stale or broken reading never reaches a conversion it would break.
int whole (float value)
{
    // The isfinite test has to come first, because jlimit would hand a NaN straight through. The
    // clamp then keeps the cast within int's range; 2.9 becomes 2.
    return std::isfinite (value) ? (int) juce::jlimit (-1.0e6f, 1.0e6f, value) : 0;
}

// A component too small for its margins gives negative sizes here; they become empty rectangles
// instead of reversed ones.
juce::Rectangle<float> sized (float x, float y, float w, float h)
{
    return { x, y, std::max (w, 0.0f), std::max (h, 0.0f) };
}

const char* const kHelp =
    "THE STEPS: click a step for the next action (CUT, STUTTER, REVERSE, FLASH, BLACK, or HOLD: nothing). "
    "Drag up or down: its CHANCE (the dice land the same every time the song comes round).\n\n"
    "Right-click: the list, a PICTURE or SHAPE for the step, and LOCK (turn any knobs for this step only; "
    "Esc or the step again ends it). Double-click: clear the step's locks.\n\n"
    "The 1 / 2 keys at the left: PAGE 1 (steps 1 .. 16) or PAGE 2 (17 .. 32). LENGTH over 16 plays on into "
    "PAGE 2. Right-click a page key: COPY a page onto the other, FOLLOW the playing page, LENGTH 16 / 32.";
}

StepGrid::StepGrid (EditorDoor& d) : door (d)
{
    getProperties().set ("help", kHelp);
}

// A CHANCE drag may still be open when the grid goes, and its parameter needs the matching end of
// the gesture. That call also flushes through the door, so the door must outlive the grid.
StepGrid::~StepGrid()
{
    endChanceGesture();
    onSay = nullptr;
}

bool StepGrid::showFrame (int frameStep, bool framePlaying, int lockEditStep)
{
    // With an edit open the third test fails, so each tick repaints. When the edit closes,
    // editStep still holds the old step and differs from -1, which gives the one last repaint that
    // removes the outline.
    if (frameStep == playStep && framePlaying == playing && lockEditStep < 0 && lockEditStep == editStep)
        return false;

    playStep = frameStep;
    playing = framePlaying;
    editStep = lockEditStep;
    // An open edit wins over FOLLOW. Step 20 / 16 gives page 1, step 15 gives page 0. The early
    // return comes first, so FOLLOW switched on in mid-step turns the page at the next change of
    // frame.
    if (lockEditStep >= 0)
        page = juce::jlimit (0, 1, lockEditStep / 16);
    else if (frameStep >= 0 && framePlaying && follow)
        page = juce::jlimit (0, 1, frameStep / 16);
    repaint();
    return true;
}

//==============================================================================
StepGrid::Geometry StepGrid::geometry() const noexcept
{
    // Two keys, a 2-pixel gap and 11 pixels for the FOLLOW bar fill the height: at 113 high a key
    // is 50, and the cells are 102. At 350 wide a column is 20. Nothing is clamped here, so a tiny
    // grid gives negative sizes, which stepAt and sized() catch.
    const auto w = (float) getWidth(), h = (float) getHeight();
    return { (h - 13.0f) / 2.0f, (w - kCellsLeft) / 16.0f, h - kNumberRow };
}

juce::Rectangle<float> StepGrid::cellArea (int column) const noexcept
{
    // The column's leading gap and one trailing pixel come off its width. With columns of 20,
    // column 4 starts at 30 + 80 + 3 = 113 and is 16 wide; column 5 starts at 131 and is 18 wide.
    const auto geo = geometry();
    const float g = gapBefore (column);
    return { kCellsLeft + (float) column * geo.cellWidth + g, 0.0f, geo.cellWidth - g - 1.0f, geo.cellHeight };
}

int StepGrid::stepAt (juce::Point<float> p) const noexcept
{
    // The row of step numbers below the cells takes no press.
    const auto geo = geometry();
    if (p.y < 0.0f || p.y >= std::max (geo.cellHeight, 0.0f))
        return -1;
    for (int column = 0; column < 16; ++column)
    {
        // Neighbouring cells' areas meet, except before a group of four. With columns of 20,
        // column 3 takes 90 to 110 and column 4 takes 112 to 130, so the two pixels between them
        // belong to no step. The offsets must stay in keeping with cellArea.
        const float g = gapBefore (column);
        const float left = kCellsLeft + (float) column * geo.cellWidth + g - 1.0f;
        const float width = std::max (geo.cellWidth - g + 1.0f, 0.0f);
        if (p.x >= left && p.x < left + width)
            return 16 * page + column;
    }
    return -1;
}

int StepGrid::pageKeyAt (juce::Point<float> p) const noexcept
{
    // With keys 50 high, the first takes y from 0 to 50 and the second from 52 to 102. The gap
    // between them and the FOLLOW bar below belong to neither.
    const float f = geometry().keyHeight;
    if (p.x < 0.0f || p.x >= kColumnWidth)
        return -1;
    if (p.y >= 0.0f && p.y < f)
        return 0;
    if (p.y >= f + 2.0f && p.y < 2.0f * f + 2.0f)
        return 1;
    return -1;
}

//==============================================================================
juce::String StepGrid::actionName (int action)
{
    // The place in this table is the ACTION's stored value. Its count of 6 is repeated in
    // actionLetter, advanceAction's wrap and stepMenu's loop, so a new name means changing those
    // together.
    static const char* const kNames[] = { "HOLD", "CUT", "STUTTER", "REVERSE", "FLASH", "BLACK" };
    return action >= 0 && action < 6 ? juce::String (kNames[action]) : juce::String();
}

juce::String StepGrid::actionLetter (int action)
{
    return action >= 1 && action < 6 ? actionName (action).substring (0, 1) : juce::String();
}

juce::String StepGrid::pictureLabel (int picture, const juce::StringArray& pictureNames)
{
    // 0 is FOLLOW, 1 to 64 are pool slots, and from 65 the value itself is the index into the
    // names. An index past the list yields an empty string, so the caller must fill the list
    // before asking for a value over 64.
    if (picture <= 0)
        return {};
    if (picture <= 64)
        return "P" + juce::String (picture);
    return pictureNames[picture].substring (0, 3);
}

int StepGrid::lengthHeard() const
{
    return whole (door.heard (rows::length));
}

// The cells are painted from this reading, while edits and the menu's ticks start from actionRaw.
int StepGrid::actionHeard (int step) const
{
    return whole (door.heard (rows::actionOfStep (step)));
}

int StepGrid::actionRaw (int step) const
{
    return whole (door.getRawValue (rows::actionOfStep (step)));
}

int StepGrid::pictureRaw (int step) const
{
    return whole (door.getRawValue (rows::pictureOfStep (step)));
}

//==============================================================================
void StepGrid::paint (juce::Graphics& g)
{
    // LENGTH and the cut switch are read once per paint, so that the keys and all 16 cells agree
    // within one picture.
    const int length = lengthHeard();
    const bool cutOn = door.getRawValue (rows::cutOn) >= 0.5f;

    paintKeys (g, geometry().keyHeight, length, cutOn);

    juce::StringArray pictureNames;   // read only when a step shows a generator
    for (int step = 16 * page; step < 16 * page + 16; ++step)
        paintStep (g, step, length, cutOn, pictureNames);
}

void StepGrid::paintKeys (juce::Graphics& g, float f, int length, bool cutOn)
{
    const auto& p = getPalette (currentSkin());
    const auto keyFace = LookAndFeel::font (12.0f);
    const float h = (float) getHeight();

    const auto anyLocks = [this] (int first)
    {
        // One locked step is enough, so the search stops at the first.
        for (int step = first; step < first + 16; ++step)
            if (door.locksOn (step) > 0)
                return true;
        return false;
    };

    // Field, highlight and number of one key. The page in sight overrides the alpha passed in and
    // shows its number at full strength.
    const auto key = [&] (int which, float top, float labelAlpha)
    {
        const auto area = sized (0.0f, top, kColumnWidth, f);
        LookAndFeel::drawField (g, area, false);
        if (page == which)
        {
            g.setColour (at (p.accent, 0.35f));
            g.fillRect (sized (1.5f, top + 1.5f, 23.0f, f - 3.0f));
            g.setColour (p.accent);
            g.drawRect (area, 1.0f);
            labelAlpha = 1.0f;
        }
        g.setColour (at (p.ink, labelAlpha));
        g.setFont (keyFace);
        g.drawText (juce::String (which + 1), area, juce::Justification::centred, false);
    };

    key (0, 0.0f, 0.7f);
    // The playing square is drawn whichever page is in sight, so playback can be placed even when
    // its cell is hidden.
    if (playing && cutOn && playStep >= 0 && playStep < 16)
    {
        g.setColour (p.ink);
        g.fillRect (20.0f, 3.0f, 3.0f, 3.0f);
    }
    // The dot tells only of locks on the page out of sight; those in sight have dots on their own
    // cells.
    if (page == 1 && anyLocks (0))
    {
        g.setColour (p.accent);
        g.fillEllipse (3.0f, f - 6.0f, 3.0f, 3.0f);
    }

    // Key 2 stays faint until LENGTH reaches step 17, the first one on its page.
    key (1, f + 2.0f, length >= 17 ? 0.7f : 0.32f);
    if (playing && cutOn && playStep >= 16 && playStep < 32)
    {
        g.setColour (p.ink);
        g.fillRect (20.0f, f + 5.0f, 3.0f, 3.0f);
    }
    if (page == 0 && anyLocks (16))
    {
        g.setColour (p.accent);
        g.fillEllipse (3.0f, 2.0f * f - 4.0f, 3.0f, 3.0f);
    }

    if (follow)
    {
        // The bar's top is 2 pixels below key 2: at 113 high the key ends at 102 and the bar
        // starts at 104.
        g.setColour (p.accent);
        g.fillRect (0.0f, h - 9.0f, kColumnWidth, 1.5f);
    }
}

void StepGrid::paintStep (juce::Graphics& g, int step, int length, bool cutOn, juce::StringArray& pictureNames)
{
    const auto& p = getPalette (currentSkin());
    // Layers go from back to front: field, fill and letter, playing outline, PICTURE label, lock
    // dot, edit outline. A later mark covers an earlier one, so the order matters.
    const auto cell = cellArea (step % 16);
    const float x = cell.getX(), cw = cell.getWidth(), ch = cell.getHeight();
    const auto area = sized (x, 0.0f, cw, ch);

    const int action = actionHeard (step);
    // A CHANCE that is no number fails the comparison with 0.08 below and is drawn as the sliver.
    const float chance = door.heard (rows::chanceOfStep (step));
    const bool lit = step < length && cutOn;

    LookAndFeel::drawField (g, area, false);

    if (action != 0)
    {
        // A step of no chance still shows a sliver, so that its action can be seen.
        const float k = chance >= 0.08f ? std::min (chance, 1.0f) : 0.08f;
        juce::Colour letter;
        if (! p.raised)
        {
            // The fill grows upwards from a fixed bottom edge. In a cell 102 high the inside is
            // 98; a CHANCE of 0.5 fills 49, from y 51 down to 100.
            const float iw = std::max (cw - 4.0f, 0.0f), ih = std::max (ch - 4.0f, 0.0f);
            const float fh = std::min (ih, ih * k);
            g.setColour (at (p.accent, lit ? 0.55f : 0.18f));
            g.fillRect (sized (x + 2.0f, 2.0f + ih - fh, iw, fh));
            letter = at (p.ink, lit ? 1.0f : 0.4f);
        }
        else
        {
            // The clamp only picks a colour for a value outside 1 to 5; actionLetter still gives
            // such a value no letter.
            const int a = juce::jlimit (1, 5, action);
            const auto base = a == 1 ? p.accent : a == 2 ? p.accent2 : a == 3 ? p.warning : a == 4 ? p.ink
                                                                                                  : scaled (p.dim, 0.625f);
            const float iw = std::max (cw - 3.0f, 0.0f), ih = std::max (ch - 3.0f, 0.0f);
            if (lit)
            {
                g.setColour (at (base, 0.16f));
                g.drawRoundedRectangle (sized (x - 1.0f, -1.0f, cw + 2.0f, ch + 2.0f), 3.0f, 1.6f);
            }
            // As in the flat skin, the bottom stays put: 102 high gives an inside of 99, so a
            // CHANCE of 0.5 runs from y 51 to 100.5.
            const float yt = ih + 1.5f - ih * k;
            const float fh = std::max (ih + 1.5f - yt, 0.0f);
            const auto fill = sized (x + 1.5f, yt, iw, fh);
            const float alpha = lit ? 1.0f : 0.3f;
            const auto centre = fill.getCentre();
            // The last argument makes the gradient radial: lightest at the fill's centre,
            // darkening to 5/7 of the colour at the distance of its top left corner.
            g.setGradientFill (juce::ColourGradient (at (base.interpolatedWith (juce::Colours::white, lit ? 0.3f : 0.0f), alpha),
                                                     centre.x, centre.y,
                                                     at (scaled (base, 5.0f / 7.0f), alpha), fill.getX(), fill.getY(), true));
            g.fillRoundedRectangle (fill, 2.0f);
            if (lit)
            {
                g.setColour (at (juce::Colours::white, 0.35f));
                g.fillRect (sized (x + 3.5f, yt + 0.5f, iw - 4.0f, 1.0f));
            }
            // Above 0.55 the fill reaches behind the centred letter, which then takes the well
            // colour to stand out. Action 5 keeps ink, since its own fill is a darkened one.
            letter = lit ? (chance > 0.55f && action != 5 ? p.well : p.ink) : at (p.ink, 0.45f);
        }
        g.setColour (letter);
        g.setFont (LookAndFeel::font (12.0f));
        g.drawText (actionLetter (action), area, juce::Justification::centred, true);
    }

    // A step at or beyond LENGTH gets no playing outline, even if the frame names it.
    if (step == playStep && playing && cutOn && step < length)
    {
        if (p.raised)
        {
            g.setColour (at (juce::Colours::white, 0.18f));
            g.drawRoundedRectangle (sized (x - 2.0f, -2.0f, cw + 4.0f, ch + 4.0f), 4.0f, 2.5f);
        }
        g.setColour (p.ink);
        g.drawRect (area, 1.5f);
    }

    // The label does not depend on the ACTION, so a HOLD step shows its PICTURE too.
    if (const int picture = pictureRaw (step); picture > 0)
    {
        // The list belongs to paint and is passed by reference, so one read serves the remaining
        // cells of the page.
        if (picture > 64 && pictureNames.isEmpty())
            pictureNames = getStepPictureNames();
        g.setColour (at (p.accent2, step < length ? 0.95f : 0.4f));
        g.setFont (LookAndFeel::data (8.0f));
        g.drawText (pictureLabel (picture, pictureNames), sized (x, 1.0f, cw, 11.0f), juce::Justification::centred, false);
    }

    if (door.locksOn (step) > 0)
    {
        g.setColour (p.accent);
        g.fillEllipse (x + cw - 6.0f, ch - 6.0f, 4.0f, 4.0f);
    }

    if (step == editStep)
    {
        // The alpha swings between 0.1 and 1.0, about once every 785 ms. It moves only because
        // showFrame repaints at each tick during an edit.
        const auto t = (float) juce::Time::getMillisecondCounter();
        g.setColour (at (p.accent, 0.55f + 0.45f * std::sin (0.008f * t)));
        g.drawRect (sized (x - 1.0f, -1.0f, cw + 2.0f, ch + 2.0f), 2.0f);
    }

    // One number per group of four: 1, 5, 9, 13 on the first page and 17, 21, 25, 29 on the
    // second.
    if (step % 4 == 0)
    {
        g.setColour (oska::legible::reach (p.dim, p.panel, 5.0f));
        g.setFont (LookAndFeel::data (8.5f));
        g.drawText (juce::String (step + 1), sized (x, ch + 1.0f, cw, 10.0f), juce::Justification::centredLeft, false);
    }
}

//==============================================================================
void StepGrid::hintFor (juce::Point<float> point)
{
    int kind = -1;
    const char* text = nullptr;
    if (pageKeyAt (point) >= 0)
    {
        kind = 0;
        text = "PAGES  |  1: STEPS 1-16  |  2: STEPS 17-32  |  RIGHT-CLICK: COPY, FOLLOW, LENGTH";
    }
    else if (stepAt (point) >= 0)
    {
        kind = 1;
        text = "STEPS  |  CLICK: ACTION  |  DRAG: CHANCE  |  RIGHT-CLICK: PICTURE, LOCK  |  DOUBLE-CLICK: CLEAR LOCKS";
    }

    // Points between areas leave hoverKind alone, so crossing a gap from one cell to the next does
    // not send the hint again.
    if (kind < 0 || kind == hoverKind)
        return;
    hoverKind = kind;
    say (text);
}

void StepGrid::mouseMove (const juce::MouseEvent& e)
{
    hintFor (e.position);
}

void StepGrid::mouseEnter (const juce::MouseEvent& e)
{
    hintFor (e.position);
}

void StepGrid::mouseExit (const juce::MouseEvent&)
{
    // Forgetting the kind makes the hint go out afresh when the mouse comes back, even over the
    // same area.
    hoverKind = -1;
}

void StepGrid::say (const juce::String& text) const
{
    if (onSay)
        onSay (text);
}
}
