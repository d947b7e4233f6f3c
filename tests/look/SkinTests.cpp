/*
 * Fixes the palettes, the mapping between stored settings and skins, and the colours that a look
 * and feel hands to JUCE's own widgets. The current skin is state shared by the whole process:
 * getPalette takes a skin as its argument, while applyColours reads the current one. That is why
 * the colour tests first set a skin through a SkinScope and then compare the look with that skin's
 * palette.
 */
#include "LookRig.h"

#include "oska/lettering/Legible.h"

using namespace looktest;
using namespace oska::glimmora;

TEST (Skins, PalettesByIndexAndTheSkin2Rule)
{
    struct Case { int index; juce::uint32 window, accent2; bool display, raised; };
    // An index outside 0 to 2 gives the palette of index 0, whether it is too large or negative.
    const Case cases[] = {
        { 0, 0xFF1A1917, 0xFFD2B77A, false, false },
        { 1, 0xFF111615, 0xFFC98A55, true, false },
        { 2, 0xFF031A17, 0xFFFF4FD8, true, true },
        { 3, 0xFF1A1917, 0xFFD2B77A, false, false },
        { -1, 0xFF1A1917, 0xFFD2B77A, false, false },
        { 99, 0xFF1A1917, 0xFFD2B77A, false, false },
    };
    for (const auto& c : cases)
    {
        const auto& p = getPalette ((Skin) c.index);
        EXPECT_EQ (p.window.getARGB(), c.window) << c.index;
        EXPECT_EQ (p.accent2.getARGB(), c.accent2) << c.index;
        EXPECT_EQ (p.displayHeadings, c.display) << c.index;
        EXPECT_EQ (p.raised, c.raised) << c.index;
        for (auto colour : { p.window, p.panel, p.edge, p.well, p.button, p.metal, p.outline, p.dim, p.ink,
                             p.accent, p.accent2, p.warning })
            EXPECT_TRUE (colour.isOpaque());
    }
    EXPECT_EQ (getPalette (Skin::abisal).warning.getARGB(), 0xFFC6FF3Du);
    EXPECT_EQ (getPalette (Skin::nocturno).metal.getARGB(), 0xFF46574Fu);

    struct Setting { int stored; Skin skin; int written; };
    // Stored numbers fall back the other way from palette indexes: an unknown one becomes abisal.
    // So 7 is read as abisal and written back as 2.
    const Setting settings[] = { { 0, Skin::oska, 0 }, { 1, Skin::nocturno, 1 }, { 2, Skin::abisal, 2 },
                                 { 7, Skin::abisal, 2 }, { -1, Skin::abisal, 2 }, { 3, Skin::abisal, 2 } };
    for (const auto& s : settings)
    {
        EXPECT_EQ (skinFromSetting (s.stored), s.skin) << s.stored;
        EXPECT_EQ (settingForSkin (skinFromSetting (s.stored)), s.written) << s.stored;
    }
    // Writing has its own fallback: a skin value outside the known three is stored as 0, not 2.
    EXPECT_EQ (settingForSkin ((Skin) 5), 0);
    EXPECT_EQ (skinName (Skin::abisal), "ABISAL");
    EXPECT_EQ (skinName (Skin::nocturno), "NOCTURNO");
    EXPECT_EQ (skinName (Skin::oska), "OSKA");
}

TEST (Skins, TheProcessStartsInAbisal)
{
    // When tests share one process, this holds only if those before it have left the skin at
    // abisal.
    EXPECT_EQ (currentSkin(), Skin::abisal);
}

TEST (Skins, ApplyColoursWritesTheEighteenIdsOfTheCurrentSkin)
{
    for (auto skin : { Skin::oska, Skin::nocturno, Skin::abisal })
    {
        SkinScope scope (skin);
        const auto& p = getPalette (skin);
        auto& look = scope.look;
        // Highlighted menu rows swap the colours, with ink as the ground at alpha 0xD9 and the
        // well colour as text.
        const std::pair<int, juce::Colour> ids[] = {
            { juce::ResizableWindow::backgroundColourId, p.window },
            { juce::PopupMenu::backgroundColourId, p.well },
            { juce::PopupMenu::textColourId, p.ink },
            { juce::PopupMenu::headerTextColourId, p.dim },
            { juce::PopupMenu::highlightedBackgroundColourId, p.ink.withAlpha ((juce::uint8) 0xD9) },
            { juce::PopupMenu::highlightedTextColourId, p.well },
            { juce::TooltipWindow::backgroundColourId, p.well },
            { juce::TooltipWindow::textColourId, p.ink },
            { juce::AlertWindow::backgroundColourId, p.panel },
            { juce::AlertWindow::textColourId, p.ink },
            { juce::TextEditor::backgroundColourId, p.well },
            { juce::TextEditor::textColourId, p.ink },
            { juce::TextEditor::outlineColourId, p.outline },
            { juce::TextEditor::focusedOutlineColourId, p.ink },
            { juce::TextButton::buttonColourId, p.button },
            { juce::TextButton::textColourOffId, p.ink },
            { juce::BubbleComponent::backgroundColourId, p.well },
            { juce::BubbleComponent::outlineColourId, p.edge },
        };
        for (const auto& [id, colour] : ids)
            EXPECT_EQ (look.findColour (id), colour) << std::hex << id;
    }

    // Switching the skin and applying again re-colours the same look and feel.
    SkinScope scope (Skin::abisal);
    // currentSkin returns a reference, so this assignment changes the shared value. The look keeps
    // the colours it was given until applyColours copies the new palette into it.
    currentSkin() = Skin::oska;
    scope.look.applyColours();
    EXPECT_EQ (scope.look.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xFF131211u);
    // Oska's ink with its alpha lowered to 0xD9, written out in full so that the check does not
    // lean on the palette it tests.
    EXPECT_EQ (scope.look.findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0xD9E4E2DAu);
    EXPECT_EQ (scope.look.findColour (juce::PopupMenu::highlightedTextColourId).getARGB(), 0xFF131211u);
}
