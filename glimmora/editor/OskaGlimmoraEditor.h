#pragma once

#include "glimmora/door/EditorDoor.h"
#include "glimmora/ui/IconKey.h"
#include "oska/padpanel/PadStyle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace oska::glimmora
{
class ScreenView;
}

namespace oska::pad
{
class Panel;
}

// The instrument's editor window: for now the page's picture view, filling it, and the
// status line. It sees the processor only through the editor's door.
class OskaGlimmoraEditor : public juce::AudioProcessorEditor
{
public:
    explicit OskaGlimmoraEditor (oska::glimmora::EditorDoor& door);
    ~OskaGlimmoraEditor() override;

    // The status line: whatever anything reports replaces what it shows, stamped with
    // the millisecond counter so that it can expire. Every status callback the editor
    // hands out does exactly this.
    void say (const juce::String& text);
    const juce::String& getSayText() const noexcept { return sayText; }
    juce::uint32 getSayTime() const noexcept { return sayTime; }

    // The pad panel: the XYZ key opens it (closing any other side panel) and closes it;
    // so do the panel's CLOSE and Escape, later, and a change of skin rebuilds it by
    // closing and opening. The pad engine runs on while it is closed.
    void toggleOskaPad();
    // The pad panel's look in the current skin.
    static oska::pad::Style padStyle();
    oska::glimmora::ui::IconKey& getPadKey() noexcept { return padKey; }
    oska::pad::Panel* getPadPanel() const noexcept { return padPanel.get(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    oska::glimmora::EditorDoor& door;
    std::unique_ptr<oska::glimmora::ScreenView> view;

    juce::String sayText;
    juce::uint32 sayTime = 0;

    oska::glimmora::ui::IconKey padKey;
    std::unique_ptr<oska::pad::Panel> padPanel;   // null while closed

    // Places the XYZ key and the open pad panel.
    void layoutPad();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskaGlimmoraEditor)
};
