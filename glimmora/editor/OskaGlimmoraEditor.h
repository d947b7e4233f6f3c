#pragma once

#include "glimmora/door/EditorDoor.h"
#include "glimmora/ui/IconKey.h"
#include "glimmora/ui/MidiLinksMenu.h"
#include "glimmora/ui/MidiMenus.h"
#include "oska/padpanel/PadStyle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace oska::glimmora
{
class ScreenView;
}

namespace oska::pad
{
class Panel;
}

// The instrument's editor window: for now the page's picture view, filling it, the
// status line, the MIDI key and the MIDI menus of right-clicked controls, and the XYZ
// key with the pad panel. It sees the processor only through the editor's door.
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
    // A status callback for widgets and menus: say, while the editor exists.
    oska::glimmora::ui::Say sayFunction();

    // The MIDI key's click: cancels an armed MIDI learn, or else shows the menu of the
    // links, the controller maps and the MIDI settings, hanging from the key.
    void showMidiLinks();
    // What an item chosen in that menu does.
    void midiLinksChosen (int result);
    // How the standalone application opens its audio and MIDI device settings; the
    // application hands it over, inside a plug-in host there is none.
    void setPortsOpener (std::function<void()> open);

    oska::glimmora::ui::IconKey& getMidiKey() noexcept { return midiKey; }

    // Hears the presses of every child too: a pop-up click on a control that MIDI can
    // learn opens that control's MIDI menu.
    void mouseDown (const juce::MouseEvent& e) override;
    // The MIDI target a pop-up click on the component asks for: that of the first of it
    // and its parents with a "midiTarget"; -1 when that one is negative or none has one.
    static int midiTargetOf (const juce::Component* pressed);

    // The pad panel: the XYZ key opens and closes it; the panel's CLOSE and Escape close
    // it once their own event is over, and a change of skin rebuilds it by closing and
    // opening. The pad engine runs on while it is closed.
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

    oska::glimmora::ui::IconKey midiKey;
    oska::glimmora::ui::MidiLinksMenu midiLinks;

    oska::glimmora::ui::IconKey padKey;
    std::unique_ptr<oska::pad::Panel> padPanel;   // null while closed

    // Places the XYZ key and the open pad panel.
    void layoutPad();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskaGlimmoraEditor)
};
