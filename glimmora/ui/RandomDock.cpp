/*
 * A panel for choosing what to randomise and how strongly, which hands the ticked ids and an
 * amount from 0 to 1 to onRoll. The chips' toggle states are the selection itself: ticked()
 * collects them, and pick() sets them for the quick keys, the constructor and setState. The roll
 * key is enabled only while something is ticked, a rule kept both in pick() and in each chip's
 * click. resized() places the keys first, and paint() then draws its texts around the places they
 * were given.
 */
#include "glimmora/ui/RandomDock.h"

#include "glimmora/look/ControlLook.h"
#include "glimmora/look/LookAndFeel.h"
#include "oska/lettering/Legible.h"

#include <algorithm>

namespace oska::glimmora::ui
{
namespace
{
constexpr int kStartAmount = 60;

// The amount before the first "|": leading blanks and a sign, then digits up to the
// first other character, as atoi reads it but held to 0..100 however long the number.
int amountOf (const juce::String& text)
{
    // "99999" runs 9, 99, 999 and then stays at 1000, so the next step is at most 10009 and cannot
    // overflow; the result is 100. "-5" gives 0, and so does text without digits.
    auto p = text.getCharPointer();
    while (p.isWhitespace())
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = p.getAndAdvance() == '-';

    int value = 0;
    while (p.isDigit())
        value = std::min (value * 10 + (int) (p.getAndAdvance() - '0'), 1000);

    return negative ? 0 : std::min (value, 100);
}
}

RandomDock::RandomDock (std::vector<Chip> chipList, std::vector<Quick> quickList, const juce::StringArray& ticked,
                        Words w)
    : words (std::move (w))
{
    setWantsKeyboardFocus (true);

    for (const auto& chip : chipList)
    {
        auto key = std::make_unique<ChipButton> (chip.id);
        key->setTooltip (chip.tip);
        key->setClickingTogglesState (true);
        setStyle (*key, KeyStyle::pill);
        key->onClick = [this]
        {
            // The this-> is needed: inside the constructor, plain ticked names the parameter, not
            // the method.
            rollKey.setEnabled (! this->ticked().isEmpty());
            repaint();
        };
        addAndMakeVisible (*key);
        chips.push_back (std::move (key));
    }

    for (const auto& quick : quickList)
    {
        auto key = std::make_unique<juce::TextButton> (quick.label);
        setStyle (*key, KeyStyle::pill);
        // Compares with the number of chips, so the chips have to be built before the quick keys.
        key->setTooltip ("Tick " + ((size_t) quick.ids.size() == chips.size() ? juce::String ("everything")
                                                                              : quick.ids.joinIntoString (", ")));
        // The ids are copied into the callback because quickList is gone once the constructor
        // returns.
        key->onClick = [this, ids = quick.ids] { pick (ids); };
        addAndMakeVisible (*key);
        quicks.emplace_back (std::move (key), quick.ids);
    }

    amount.setSliderStyle (juce::Slider::LinearHorizontal);
    amount.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    amount.setRange (0.0, 100.0, 1.0);
    amount.setValue (kStartAmount, juce::dontSendNotification);
    // A double-click, or a single click with Alt held, goes back to the starting amount.
    amount.setDoubleClickReturnValue (true, kStartAmount, juce::ModifierKeys::altModifier);
    amount.setTooltip ("AMOUNT: subtle (a nudge from where it is) .. wild (anything goes). Double-click = 60%");
    // The slider has no text box; the dock paints the word and percentage itself and must be
    // repainted with each change.
    amount.onValueChange = [this] { repaint(); };
    addChildComponent (amount);
    // Hiding the slider does not switch the amount off: its value still goes to onRoll and into
    // getState().
    amount.setVisible (words.showAmount);

    setStyle (rollKey, KeyStyle::pill);
    rollKey.setToggleState (true, juce::dontSendNotification);
    rollKey.setButtonText (words.action);
    rollKey.setTooltip (words.actionTip);
    rollKey.onClick = [this] { roll(); };

    setStyle (closeKey, KeyStyle::pill);
    closeKey.setButtonText (words.close);
    closeKey.setTooltip (words.closeTip);
    closeKey.onClick = [this]
    {
        if (onClose != nullptr)
            onClose();
    };
    addAndMakeVisible (rollKey);
    addAndMakeVisible (closeKey);

    setStyle (originalKey, KeyStyle::pill);
    originalKey.onClick = [this]
    {
        if (onOriginal != nullptr)
            onOriginal();
    };
    addChildComponent (originalKey);

    // These come last because they work on the chips and keys set up above.
    setOriginal (false, false);
    pick (ticked);
}

RandomDock::~RandomDock() = default;

juce::StringArray RandomDock::ticked() const
{
    juce::StringArray ids;
    for (const auto& chip : chips)
        if (chip->getToggleState())
            ids.add (chip->id);
    return ids;
}

void RandomDock::roll()
{
    // Checked here as well as on the key, because Return calls roll() directly and a disabled key
    // would not stop it.
    const auto ids = ticked();
    if (! ids.isEmpty() && onRoll != nullptr)
        onRoll (ids, (float) amount.getValue() / 100.0f);
}

void RandomDock::pick (const juce::StringArray& ids)
{
    bool any = false;
    for (auto& chip : chips)
    {
        // Chips not in the list are unticked, and ids without a chip are ignored. The chips change
        // silently, so their onClick does not run and the roll key has to be updated below.
        const bool tick = ids.contains (chip->id);
        chip->setToggleState (tick, juce::dontSendNotification);
        any = any || tick;
    }
    rollKey.setEnabled (any);
    repaint();
}

void RandomDock::setOriginal (bool visible, bool back)
{
    // Packs both flags into one number, 2 for shown and 3 for shown with BACK, so a call that
    // changes nothing skips the layout and the repaint.
    const int s = (visible ? 2 : 0) + (back ? 1 : 0);
    if (s == originalState)
        return;
    originalState = s;

    originalKey.setVisible (visible);
    originalKey.setButtonText (back ? "BACK TO RANDOM" : "ORIGINAL");
    originalKey.setToggleState (back, juce::dontSendNotification);
    originalKey.setTooltip (back ? "BACK TO RANDOM: the last roll again (one undo step)"
                                 : "ORIGINAL: the sound you had before you rolled (one undo step). Click again: back to the roll");
    // The key's width follows its toggle state and the status line's width follows its visibility,
    // so the layout must run after both are set.
    resized();
    repaint();
}

juce::String RandomDock::getState() const
{
    // Reads like "60|a b" and is what setState() takes back. The ids are parted by spaces, so an
    // id with a space in it would not survive the trip.
    return juce::String ((int) amount.getValue()) + "|" + ticked().joinIntoString (" ");
}

void RandomDock::setState (const juce::String& text)
{
    // Text without a "|" leaves everything as it was. "75|a" sets 75 and ticks only a, while "75|"
    // sets 75 and clears every chip, which disables the roll key.
    if (! text.containsChar ('|'))
        return;

    // Set silently, so onValueChange does not repaint; pick() does that at the end.
    amount.setValue (amountOf (text.upToFirstOccurrenceOf ("|", false, false)), juce::dontSendNotification);

    // Single spaces part the ids: two in a row make an empty id that ticks nothing.
    juce::StringArray ids;
    const auto rest = text.fromFirstOccurrenceOf ("|", false, false);
    if (rest.isNotEmpty())
        ids.addTokens (rest, " ", "");
    pick (ids);
}

bool RandomDock::keyPressed (const juce::KeyPress& key)
{
    // Keys with a modifier are left to whoever else may want them. A plain Escape or Return counts
    // as handled even when it leads to nothing.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        if (onClose != nullptr)
            onClose();
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        roll();
        return true;
    }

    return false;
}

juce::String RandomDock::amountText (int value)
{
    // Each limit belongs to the higher word: 24 is SUBTLE, 25 MILD, 50 BOLD and 80 WILD, so the
    // starting amount reads "BOLD  60%".
    const char* word = value < 25 ? "SUBTLE" : value < 50 ? "MILD" : value < 80 ? "BOLD" : "WILD";
    return juce::String (word) + "  " + juce::String (value) + "%";
}

juce::Rectangle<int> RandomDock::lineArea() const
{
    // The line starts at 16 and stops 12 pixels short of the leftmost visible key. A hidden
    // ORIGINAL key still has bounds, so its visibility must be asked first.
    const int left = originalKey.isVisible() ? originalKey.getX() : closeKey.getX();
    return { 16, getHeight() - 36, std::max (left - 28, 0), 24 };
}

void RandomDock::resized()
{
    const int w = getWidth(), h = getHeight();
    juce::Rectangle<int> r (16, 0, std::max (w - 32, 0), std::max (h, 0));
    r.removeFromTop (38);   // the title band

    // The chips in as many columns of at least 72 as fit, all of one width.
    const int n = (int) chips.size();
    const int W = r.getWidth();
    // A dock 600 wide has W = 568, and 574 / 78 allows 7 columns. Ten chips then take 2 rows of
    // cells (574 - 42) / 7 = 76 wide. Fewer chips than columns share the full width, and the outer
    // 1 avoids a division by zero when there are none.
    const int columns = std::max (std::min (std::max ((W + 6) / 78, 1), n), 1);
    const int cellWidth = (W + 6 - 6 * columns) / columns;
    const int chipRows = (n + columns - 1) / columns;
    for (int row = 0; row < chipRows; ++row)
    {
        auto line = r.removeFromTop (24);
        for (int column = 0; column < columns; ++column)
        {
            const int index = row * columns + column;
            if (index < n)
                chips[(size_t) index]->setBounds (line.removeFromLeft (std::min (cellWidth, line.getWidth())));
            line.removeFromLeft (6);
        }
        r.removeFromTop (6);
    }

    r.removeFromTop (4);
    auto q = r.removeFromTop (24);

    const int minimum = w >= 540 ? 66 : 56;
    for (auto& quick : quicks)
    {
        const int textWidth = (int) LookAndFeel::font (12.5f).getStringWidthFloat (quick.first->getButtonText());
        // A key is as wide as its text plus 22, but not below the minimum. Once the row is used
        // up, later keys shrink to what is left, down to nothing.
        quick.first->setBounds (q.removeFromLeft (std::min (std::max (minimum, textWidth + 22), q.getWidth())));
        q.removeFromLeft (6);
    }

    wide = w >= 540;
    // A wide dock leaves 70 pixels before the slider for the word AMOUNT. paint() reads the same
    // flag, so the word is drawn only where this room was made.
    const int x = q.getX() + (wide ? 70 : 4);
    amount.setBounds (x, q.getY(), std::max (std::min (w - x - 96, 160), 0), q.getHeight());

    // The bottom row is filled from the right: roll, close, then ORIGINAL, which needs 128 pixels
    // instead of 92 while it reads BACK TO RANDOM.
    juce::Rectangle<int> b (16, h - 36, std::max (w - 32, 0), 24);
    rollKey.setBounds (b.removeFromRight (88));
    b.removeFromRight (6);
    closeKey.setBounds (b.removeFromRight (76));
    b.removeFromRight (6);
    originalKey.setBounds (b.removeFromRight (originalKey.getToggleState() ? 128 : 92));
}

void RandomDock::paint (juce::Graphics& g)
{
    const auto& p = getPalette (currentSkin());
    const auto bounds = getLocalBounds().toFloat();
    const auto secondary = oska::legible::reach (p.dim, p.panel, 5.0f);

    g.setColour (p.window.withAlpha ((juce::uint8) 0xf0));
    g.fillRoundedRectangle (bounds, 3.0f);
    LookAndFeel::drawPanel (g, bounds, 0.0f, words.title, true, juce::Colours::transparentBlack);

    if (words.showAmount)
    {
        const auto s = amount.getBounds();
        g.setFont (LookAndFeel::font (12.5f));
        if (wide)
        {
            g.setColour (secondary);
            g.drawText ("AMOUNT", juce::Rectangle<int> (s.getX() - 64, s.getY(), 58, s.getHeight()),
                        juce::Justification::centredRight, true);
        }
        g.setColour (p.ink);
        g.drawText (amountText ((int) amount.getValue()), juce::Rectangle<int> (s.getRight() + 8, s.getY(), 90, s.getHeight()),
                    juce::Justification::centredLeft, true);
    }

    g.setFont (LookAndFeel::font (13.0f));
    // A status text takes the place of the hint and is drawn in the stronger ink; once it is empty
    // the hint returns.
    g.setColour (status.isNotEmpty() ? p.ink.withAlpha ((juce::uint8) 0xcc) : secondary);
    g.drawText (status.isNotEmpty() ? status : words.hint, lineArea(), juce::Justification::centredLeft, true);
}
}
