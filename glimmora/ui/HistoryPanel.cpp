/*
 * Shows the undo history as rows and moves to a clicked row by repeated undo or redo through the
 * door. A timer calls reload(), which copies the step names into undoNames and redoNames; the row
 * count, the row texts and the clicks all work from these copies, so a row number means something
 * only against the latest copy. goTo() changes the history first and then reloads, so the rows
 * follow at once.
 */
#include "glimmora/ui/HistoryPanel.h"

#include "glimmora/look/ControlLook.h"
#include "glimmora/look/LookAndFeel.h"
#include "glimmora/look/Skin.h"
#include "glimmora/state/StepNames.h"
#include "oska/lettering/Legible.h"

namespace oska::glimmora::ui
{
namespace
{
constexpr int kRowHeight = 24;
constexpr int kPollMs = 200;

// The last millisecond of the year 9999: a larger number is no time the clock can show.
constexpr juce::int64 kLatestTime = 253402300799999;

juce::String steps (int count)
{
    return juce::String (count) + (count == 1 ? " STEP" : " STEPS");
}
}

juce::String HistoryPanel::name (const juce::String& label)
{
    return stepName (label);
}

juce::String HistoryPanel::labelOf (const juce::String& name)
{
    return stepLabel (name);
}

// Takes what follows the U+001F separator as milliseconds and formats it in the local time zone. A
// name without the separator has no time.
juce::String HistoryPanel::timeOf (const juce::String& name)
{
    const auto separator = name.indexOfChar (0x1f);
    if (separator < 0)
        return {};

    // Read as a C decimal reader reads it (blanks, a sign, the digits up to the first
    // other character), but a number too long for a time is no time rather than a wrap.
    auto p = name.getCharPointer() + (separator + 1);
    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = p.getAndAdvance() == '-';
    juce::int64 ms = 0;
    for (; juce::CharacterFunctions::isDigit (*p); ++p)
    {
        // The limit is tested after each digit, so ms is at most 253402300799999 before the next
        // multiplication. The product stays near 2.5e15, far below what 64 bits hold.
        ms = ms * 10 + (*p - '0');
        if (ms > kLatestTime)
            return {};
    }
    // Zero also covers a name with no digits after the separator.
    if (negative || ms <= 0)
        return {};
    return juce::Time (ms).formatted ("%H:%M:%S");
}

//==============================================================================
HistoryPanel::HistoryPanel (EditorDoor& d) : door (d)
{
    list.setModel (this);
    list.setRowHeight (kRowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (list);

    // Without keyboard focus, keyPressed() would not get the ESC that closes the panel.
    setWantsKeyboardFocus (true);

    setStyle (closeKey, KeyStyle::pill);
    closeKey.setTooltip ("Close HISTORY (ESC)");
    closeKey.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeKey);

    // Filled here so that the first paint has rows and need not wait for the first tick.
    reload();
    startTimer (kPollMs);
}

// The list holds a plain pointer to this object as its model, so it is detached before the members
// go.
HistoryPanel::~HistoryPanel()
{
    stopTimer();
    list.setModel (nullptr);
}

bool HistoryPanel::reload()
{
    const auto& history = door.getUndoManager();
    auto undo = history.getUndoDescriptions();
    auto redo = history.getRedoDescriptions();
    // Leaving early matters for more than speed: the code below scrolls to the NOW row, and doing
    // that on every tick would pull the list away from wherever the user had scrolled it.
    if (undo == undoNames && redo == redoNames)
        return false;

    // Both copies are replaced before updateContent(), which asks getNumRows() for the new count.
    undoNames = std::move (undo);
    redoNames = std::move (redo);
    list.updateContent();
    // The number of redo steps is also the index of the NOW row: with two of them, rows 0 and 1
    // are redo and row 2 is NOW.
    list.scrollToEnsureRowIsOnscreen (redoNames.size());
    list.repaint();
    return true;
}

void HistoryPanel::timerCallback()
{
    reload();
}

int HistoryPanel::getNumRows()
{
    // The one extra row is "OPENED", so the list has a row even with an empty history.
    return redoNames.size() + undoNames.size() + 1;
}

// Redo names are read backwards and undo names forwards. With redo names A, B and undo names C, D,
// the rows are B, A, C (NOW), D and OPENED.
HistoryPanel::Row HistoryPanel::rowAt (int row) const
{
    const int r = redoNames.size(), u = undoNames.size();
    Row shown;
    shown.current = row == r;
    shown.redo = row < r;

    juce::String label;
    // With no undo steps this is also the current row, which then reads "NOW   OPENED".
    if (row == r + u)
        label = "OPENED";
    else
    {
        // An index outside either list reads an empty name.
        const auto name = row < r ? redoNames[r - 1 - row] : undoNames[row - r];
        label = labelOf (name);
        shown.time = timeOf (name);
    }
    shown.text = (shown.current ? "NOW   " : "") + label.toUpperCase();
    return shown;
}

void HistoryPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    const auto& p = getPalette (currentSkin());
    const auto shown = rowAt (row);
    const juce::Rectangle<float> a (2.0f, 1.0f, (float) std::max (width - 4, 0), (float) std::max (height - 2, 0));

    if (shown.current)
    {
        g.setColour (p.accent.withAlpha ((juce::uint8) (p.displayHeadings ? 0x29 : 0x38)));
        g.fillRoundedRectangle (a, 3.0f);
        g.setColour (p.accent);
        g.fillRect (2.0f, 5.0f, 2.0f, a.getHeight() - 8.0f);
    }

    // A redo row reads as a disabled key does: the state it names is not in force.
    const auto redoColour = oska::legible::reach (p.dim.withAlpha (1.0f).interpolatedWith (p.panel, 0.35f), p.panel, 3.0f);
    const auto labelColour = shown.current ? p.ink : shown.redo ? redoColour : p.ink.withAlpha ((juce::uint8) 0xcc);
    g.setColour (labelColour);
    g.setFont (LookAndFeel::font (13.5f));
    // In a row wide enough, the label ends at width - 76 and the time at width - 10, which keeps
    // 66 pixels for the time.
    g.drawText (shown.text, juce::Rectangle<float> (12.0f, 1.0f, std::max (a.getWidth() - 84.0f, 0.0f), a.getHeight()),
                juce::Justification::centredLeft, true);

    g.setColour (shown.redo ? redoColour : oska::legible::reach (p.dim, p.panel, 5.0f));
    g.setFont (LookAndFeel::font (12.0f));
    g.drawText (shown.time, juce::Rectangle<float> (10.0f, 1.0f, std::max (a.getWidth() - 16.0f, 0.0f), a.getHeight()),
                juce::Justification::centredRight, true);
}

void HistoryPanel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    goTo (row);
}

// The distance from the NOW row is the number of steps to take. With two redo steps NOW is row 2,
// so row 0 needs two redos and row 4 two undos. A click on NOW itself takes none and says nothing.
void HistoryPanel::goTo (int row)
{
    const int r = redoNames.size();
    if (row < 0 || row >= getNumRows())
        return;

    juce::String message;
    int taken = 0;
    juce::String label;
    if (row < r)
    {
        // The row numbers refer to the copied names, which this loop does not touch. A step that
        // fails ends it, and the message counts only those that were taken.
        while (taken < r - row && door.redo (label))
            ++taken;
        if (taken > 0)
            message = "REDO  |  FORWARD " + steps (taken);
    }
    else if (row > r)
    {
        while (taken < row - r && door.undo (label))
            ++taken;
        if (taken > 0)
            message = "UNDO  |  BACK " + steps (taken);
    }

    // Reloading comes before the message, so whoever hears it finds the rows up to date.
    reload();
    if (message.isNotEmpty() && onSay)
        onSay (message);
}

//==============================================================================
void HistoryPanel::paint (juce::Graphics& g)
{
    const auto& p = getPalette (currentSkin());
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (p.window.withAlpha ((juce::uint8) 0xf5));
    g.fillRoundedRectangle (bounds, 3.0f);
    LookAndFeel::drawPanel (g, bounds, 0.0f, "HISTORY", true, p.accent.withAlpha ((juce::uint8) 0));

    g.setColour (oska::legible::reach (p.dim, p.panel, 5.0f));
    g.setFont (LookAndFeel::font (12.0f));
    g.drawText ("CLICK A STEP TO GO THERE", juce::Rectangle<int> (16, getHeight() - 36, std::max (getWidth() - 120, 0), 24),
                juce::Justification::centredLeft, true);
}

bool HistoryPanel::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Only a plain ESC is taken. With a modifier held the key is passed on by returning false.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || mods.isShiftDown() || mods.isCtrlDown()
        || mods.isAltDown() || mods.isCommandDown())
        return false;
    if (onClose)
        onClose();
    return true;
}

void HistoryPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // 40 pixels are kept above for the heading and 44 below for the hint and the close key. At a
    // height of 300 the list is 216 tall and ends at 256, 8 above the key.
    list.setBounds (12, 40, std::max (w - 24, 0), std::max (h, 84) - 84);
    closeKey.setBounds (w - 92, h - 36, 76, 24);
}
}
