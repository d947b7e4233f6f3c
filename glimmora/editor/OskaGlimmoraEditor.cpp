#include "glimmora/editor/OskaGlimmoraEditor.h"
#include "glimmora/engine/OskaGlimmoraProcessor.h"
#include "glimmora/screen/ScreenView.h"

OskaGlimmoraEditor::OskaGlimmoraEditor (OskaGlimmoraProcessor& p, const oska::glimmora::LaunchOptions& launch)
    : AudioProcessorEditor (p), processor (p)
{
    view = std::make_unique<oska::glimmora::ScreenView> (processor, true, launch);
    addAndMakeVisible (*view);
    setSize (1280, 720);
}

OskaGlimmoraEditor::~OskaGlimmoraEditor()
{
    // The view's render thread reads the processor: it ends before anything else goes.
    view = nullptr;
}

void OskaGlimmoraEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void OskaGlimmoraEditor::resized()
{
    if (view != nullptr)
        view->setBounds (getLocalBounds());
}
