// The editor's pad panel: opened and closed by the XYZ key, drawn in the current skin.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/look/LookAndFeel.h"
#include "glimmora/look/Skin.h"
#include "glimmora/ui/MidiMenus.h"
#include "oska/lettering/Legible.h"
#include "oska/padpanel/PadPanel.h"

namespace
{
// Where the pad's key and panel sit, in the page's coordinates.
const juce::Rectangle<int> kPadKey (1112, 16, 26, 26);
const juce::Rectangle<int> kPadPanel (270, 576, 700, 300);
}

oska::pad::Style OskaGlimmoraEditor::padStyle()
{
    using oska::glimmora::LookAndFeel;
    const auto& palette = oska::glimmora::getPalette (oska::glimmora::currentSkin());

    oska::pad::Style style;
    style.title = "WXYZ";
    style.window = palette.window;
    style.well = palette.well;
    style.ink = palette.ink;
    style.dim = oska::legible::reach (palette.dim, palette.panel, 5.0f);
    style.accent = palette.accent;
    style.outline = palette.outline;
    style.font = [] (float height) { return LookAndFeel::font (height); };
    // The frame without glow or accent wash: the pad's own lines are the accent.
    style.panelPainter = [] (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& title)
    {
        LookAndFeel::drawPanel (g, bounds, 0.0f, title, true, juce::Colours::transparentBlack);
    };
    return style;
}

void OskaGlimmoraEditor::toggleOskaPad()
{
    if (padPanel != nullptr)
    {
        // The engine is left alone: it keeps moving its targets.
        padPanel = nullptr;
        padKey.setToggleState (false, juce::dontSendNotification);
        if (isShowing())
            grabKeyboardFocus();
        return;
    }

    auto* engine = door.getPadEngine();
    if (engine == nullptr)
        return;

    padPanel = std::make_unique<oska::pad::Panel> (*engine, padStyle(),
                                                   oska::glimmora::ui::makePadLearn (door, sayFunction()), sayFunction());

    // Asked from inside the panel's own key or key press: it goes once that has returned.
    const juce::Component::SafePointer<OskaGlimmoraEditor> editor (this);
    padPanel->onClose = [editor]
    {
        juce::MessageManager::callAsync ([editor]
        {
            if (editor != nullptr && editor->padPanel != nullptr)
                editor->toggleOskaPad();
        });
    };

    addAndMakeVisible (*padPanel);
    padKey.setToggleState (true, juce::dontSendNotification);
    layoutPad();
    padPanel->grabKeyboardFocus();
}

void OskaGlimmoraEditor::layoutPad()
{
    padKey.setBounds (kPadKey);
    if (padPanel != nullptr)
        padPanel->setBounds (kPadPanel);
}
