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
      padKey ("WXYZ: the OSKA PAD. X, Y, Z and W each move a control of GLIMMORA (or four corners blend), with "
              "TEMPLATES, HOLD, DRIVE and MIDI LEARN. Not VAIVEN's PAD: that one crosses between shores",
              oska::glimmora::ui::IconKey::pad)
{
    view = std::make_unique<oska::glimmora::ScreenView> (door.getPictureSource(), true);
    addAndMakeVisible (*view);

    padKey.onClick = [this] { toggleOskaPad(); };
    addAndMakeVisible (padKey);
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

void OskaGlimmoraEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void OskaGlimmoraEditor::resized()
{
    if (view != nullptr)
        view->setBounds (getLocalBounds());
    layoutPad();
}
