/*
 * Splits a help text into a title and a body and draws both in a framed column with a close key.
 * show() does the splitting once and stores the results; paint() only lays out the stored strings,
 * or idleText() while nothing is shown. The close key asks the owner through onClose; the panel
 * does not hide itself.
 */
#include "glimmora/ui/HelpPanel.h"

#include "glimmora/look/ControlLook.h"
#include "glimmora/look/LookAndFeel.h"
#include "oska/lettering/Legible.h"

#include <algorithm>

namespace oska::glimmora::ui
{
namespace
{
    // A colon this far in at most starts a title; a "(", "." or "," before it means
    // the colon belongs to a sentence.
    constexpr int kLongestTitle = 34;
}

HelpPanel::HelpPanel() : closeKey (juce::String::charToString ((juce::juce_wchar) 0x00D7))
{
    setStyle (closeKey, KeyStyle::page);
    closeKey.setTooltip ("CLOSE HELP");
    closeKey.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeKey);
}

HelpPanel::~HelpPanel() = default;

juce::String HelpPanel::idleText()
{
    return "MOVE OVER ANY KNOB, KEY, BOX OR STEP.\n\n"
           "WHAT IT DOES SHOWS HERE, AND STAYS WHILE YOU WORK.\n\n"
           "NOTHING POPS UP WHILE HELP IS OPEN.\n\n"
           "CLOSE IT WITH THE X, OR THE SIDE-PANEL KEY IN THE HEADER.";
}

void HelpPanel::show (const juce::String& text)
{
    // The comparison is with the text as it was passed in, since the title and the body are stored
    // changed.
    if (text == shown)
        return;

    shown = text;
    title.clear();
    body = text;

    const int colon = text.indexOfChar (':');
    // "LFO: three slow hands" has its colon at 3, so the title becomes "LFO" and the body "Three
    // slow hands". A colon at 0 would give an empty title, so the text then stays whole.
    if (colon >= 1 && colon <= kLongestTitle)
    {
        const auto before = text.substring (0, colon);
        if (! before.containsAnyOf ("(.,"))
        {
            title = before.trim().toUpperCase();
            body = text.substring (colon + 1).trim();
        }
    }

    // Text taken from behind a colon often starts in lower case. This also runs for a text without
    // a title.
    if (body.isNotEmpty())
        body = juce::String::charToString (juce::CharacterFunctions::toUpperCase (body[0])) + body.substring (1);

    repaint();
}

void HelpPanel::paint (juce::Graphics& g)
{
    const auto& p = getPalette (currentSkin());
    const juce::Rectangle<float> panel (0.0f, 8.0f, (float) std::max (getWidth() - 12, 0), (float) std::max (getHeight() - 16, 0));
    LookAndFeel::drawPanel (g, panel, 0.0f, "HELP", true, p.dim);

    const float textWidth = std::max (panel.getWidth() - 32.0f, 0.0f);
    const float textHeight = std::max (panel.getHeight() - 60.0f, 0.0f);

    if (shown.isEmpty())
    {
        g.setColour (oska::legible::reach (p.dim, p.panel, 5.0f));
        g.setFont (LookAndFeel::font (12.5f));
        g.drawFittedText (idleText(), juce::Rectangle<int> (16, 52, (int) textWidth, (int) textHeight),
                          juce::Justification::topLeft, 30, 1.0f);
        return;
    }

    juce::Rectangle<float> bodyBox (16.0f, 52.0f, textWidth, textHeight);
    if (title.isNotEmpty())
    {
        juce::GlyphArrangement heading;
        heading.addJustifiedText (LookAndFeel::heading (15.0f), title, 16.0f, 66.0f, textWidth, juce::Justification::left);
        g.setColour (p.accent);
        heading.draw (g);

        // The rule sits under the title, however many lines it took, and the body below it.
        const float m = std::min (textHeight, heading.getBoundingBox (0, -1, true).getBottom() - 44.0f);
        g.setColour (p.accent.withAlpha ((juce::uint8) 0x80));
        g.fillRect (juce::Rectangle<float> (16.0f, 52.0f + m, 28.0f, 1.0f));
        // The gap gives way before the body does. As m is at most textHeight and e at most what is
        // left, the body's height never falls below zero.
        const float e = std::min (12.0f, textHeight - m);
        bodyBox = { 16.0f, 52.0f + m + e, textWidth, textHeight - m - e };
    }

    // A text such as "LFO:" has a title and nothing to put under it.
    if (body.isEmpty())
        return;

    juce::AttributedString text;
    text.append (body, LookAndFeel::font (14.0f), p.ink);
    text.setLineSpacing (4.0f);
    text.setJustification (juce::Justification::topLeft);
    text.setWordWrap (juce::AttributedString::byWord);
    juce::TextLayout layout;
    layout.createLayout (text, textWidth);
    layout.draw (g, bodyBox.withHeight (std::min (layout.getHeight(), std::max (bodyBox.getHeight(), 0.0f))));
}

void HelpPanel::resized()
{
    closeKey.setBounds (getWidth() - 36, 16, 22, 20);
}
}
