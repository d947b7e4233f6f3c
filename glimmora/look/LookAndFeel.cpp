/*
 * Sets up the fonts and standard colours that the editor's controls draw with. The constructor
 * installs the body face and the fallback font, then copies the current palette into the
 * framework's colour ids. Those are copies, so applyColours has to run again after a change of
 * skin. The font functions look nothing up in the object; heading reads the palette on each call.
 */
#include "glimmora/look/LookAndFeel.h"
#include "glimmora/look/EmbeddedFace.h"
#include "glimmora/look/PaintCache.h"

#include <GlimmoraFonts.h>

namespace oska::glimmora
{
namespace
{
juce::Font withRule (juce::Font font, float height, float kerning)
{
    // Kerning is a share of the height: 0.05 at height 20 adds 1 unit between letters.
    return font.withHeight (height).withExtraKerningFactor (kerning);
}

juce::Typeface::Ptr displayFace()
{
    // One face shared by all headings, made on first use. It has no fallback of its own, so it
    // belongs on the message thread.
    static const juce::Typeface::Ptr kFace = new EmbeddedFace (BinaryData::SyncopateBold_ttf,
                                                              (size_t) BinaryData::SyncopateBold_ttfSize);
    return kFace;
}
}

LookAndFeel::LookAndFeel()
    : body (new EmbeddedFace (BinaryData::SairaCondensedSemiBold_ttf,
                              (size_t) BinaryData::SairaCondensedSemiBold_ttfSize))
{
    // font() asks for the default sans-serif by name; this makes that name lead to the body face.
    setDefaultSansSerifTypeface (body);
    // Characters the embedded faces lack (symbols, other scripts) are drawn from a wide
    // system face instead of as empty boxes.
    juce::Font::setFallbackFontName ("DejaVu Sans");
    juce::Font::setFallbackFontStyle ("Book");
    applyColours();
}

LookAndFeel::~LookAndFeel()
{
    body = nullptr;
}

void LookAndFeel::applyColours()
{
    // Called on every change of skin: the kept pictures of the old one go.
    PaintCache::clear();
    const auto& p = currentPalette();
    setColour (juce::ResizableWindow::backgroundColourId, p.window);
    setColour (juce::PopupMenu::backgroundColourId, p.well);
    setColour (juce::PopupMenu::textColourId, p.ink);
    setColour (juce::PopupMenu::headerTextColourId, p.dim);
    // 0xD9 is 217 of 255, about 85% opaque.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, p.ink.withAlpha ((juce::uint8) 0xD9));
    setColour (juce::PopupMenu::highlightedTextColourId, p.well);
    setColour (juce::TooltipWindow::backgroundColourId, p.well);
    setColour (juce::TooltipWindow::textColourId, p.ink);
    setColour (juce::AlertWindow::backgroundColourId, p.panel);
    setColour (juce::AlertWindow::textColourId, p.ink);
    setColour (juce::TextEditor::backgroundColourId, p.well);
    setColour (juce::TextEditor::textColourId, p.ink);
    setColour (juce::TextEditor::outlineColourId, p.outline);
    setColour (juce::TextEditor::focusedOutlineColourId, p.ink);
    setColour (juce::TextButton::buttonColourId, p.button);
    setColour (juce::TextButton::textColourOffId, p.ink);
    setColour (juce::BubbleComponent::backgroundColourId, p.well);
    setColour (juce::BubbleComponent::outlineColourId, p.edge);
}

juce::Font LookAndFeel::font (float size)
{
    // The floor takes over below size 14: 10 gives 15.68, while 20 gives 22.4.
    return withRule (juce::Font (juce::Font::getDefaultSansSerifFontName(), 15.68f, juce::Font::plain),
                     std::max (1.12f * size, 15.68f), 0.05f);
}

juce::Font LookAndFeel::data (float size)
{
    return withRule (juce::Font (juce::Font::getDefaultMonospacedFontName(), "Regular", 11.2f),
                     std::max (1.12f * size, 11.2f), 0.04f);
}

juce::Font LookAndFeel::heading (float size)
{
    // Small headings in the body face are enlarged first: 12 becomes 15.6, then 17.47 high.
    if (! currentPalette().displayHeadings)
        return size < 16.0f ? font (1.3f * size) : font (size);

    // The floor meets the slope, as 1.12 x 8.658009 is 9.69697. Size 20 gives x 14.4 and height
    // 16.13; size 10 gives x 7.2 and the floor.
    const float x = 0.72f * size;
    return withRule (juce::Font (displayFace()), x < 8.658009f ? 9.69697f : 1.12f * x, 0.2f);
}
}
