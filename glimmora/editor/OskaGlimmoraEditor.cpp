#include "glimmora/editor/OskaGlimmoraEditor.h"
#include "glimmora/screen/ScreenView.h"
#include "oska/padpanel/PadPanel.h"

namespace
{
// Where the status line is drawn, in the page's coordinates.
const juce::Rectangle<int> kStatusStrip (200, 48, 840, 15);
}

OskaGlimmoraEditor::OskaGlimmoraEditor (oska::glimmora::EditorDoor& d)
    : AudioProcessorEditor (d.getAudioProcessor()), door (d),
      midiKey ("MIDI: what your controller is linked to. Right-click any knob, switch or fader > MIDI LEARN; "
               "PROGRAM CHANGE picks a preset",
               oska::glimmora::ui::IconKey::midi),
      midiLinks (d),
      padKey ("WXYZ: the OSKA PAD. X, Y, Z and W each move a control of GLIMMORA (or four corners blend), with "
              "TEMPLATES, HOLD, DRIVE and MIDI LEARN. Not VAIVEN's PAD: that one crosses between shores",
              oska::glimmora::ui::IconKey::pad)
{
    view = std::make_unique<oska::glimmora::ScreenView> (door.getPictureSource(), true);
    addAndMakeVisible (*view);

    midiKey.onClick = [this] { showMidiLinks(); };
    addAndMakeVisible (midiKey);
    padKey.onClick = [this] { toggleOskaPad(); };
    addAndMakeVisible (padKey);

    addMouseListener (this, true);
    setSize (1280, 720);
}

OskaGlimmoraEditor::~OskaGlimmoraEditor()
{
    // The view's render thread reads the processor: it ends before anything else goes.
    view = nullptr;
}

void OskaGlimmoraEditor::say (const juce::String& text)
{
    sayText = text;
    sayTime = juce::Time::getMillisecondCounter();

    const auto strip = kStatusStrip.getIntersection (getLocalBounds());
    if (! strip.isEmpty())
        repaint (strip);
}

oska::glimmora::ui::Say OskaGlimmoraEditor::sayFunction()
{
    return [editor = juce::Component::SafePointer<OskaGlimmoraEditor> (this)] (const juce::String& text)
    {
        if (editor != nullptr)
            editor->say (text);
    };
}

void OskaGlimmoraEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void OskaGlimmoraEditor::resized()
{
    if (view != nullptr)
        view->setBounds (getLocalBounds());
    midiKey.setBounds (1138, 16, 26, 26);
    layoutPad();
}
