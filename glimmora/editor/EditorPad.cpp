// The editor's pad panel: opened and closed by the XYZ key, drawn in the current skin.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/look/LookAndFeel.h"
#include "glimmora/look/Skin.h"
#include "glimmora/ui/MidiMenus.h"
#include "oska/lettering/Legible.h"
#include "oska/padpanel/PadPanel.h"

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

    auto* engine = processor.getPadEngine();
    if (engine == nullptr)
        return;
    // One side panel at a time.
    closeSidePanels();

    padPanel = std::make_unique<oska::pad::Panel> (*engine, padStyle(),
                                                   oska::glimmora::ui::makePadLearn (processor, sayFunction()), sayFunction());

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

    content.addAndMakeVisible (*padPanel);
    padKey.setToggleState (true, juce::dontSendNotification);
    // The layout places the panel that has just opened.
    layoutContent();
    // Focus goes only to a panel on the screen (an editor not yet shown has none to give).
    if (padPanel->isShowing())
        padPanel->grabKeyboardFocus();
}
