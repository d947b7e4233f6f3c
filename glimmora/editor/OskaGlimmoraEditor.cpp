#include "glimmora/editor/OskaGlimmoraEditor.h"
#include "glimmora/engine/OskaGlimmoraProcessor.h"

OskaGlimmoraEditor::OskaGlimmoraEditor (OskaGlimmoraProcessor& p)
    : AudioProcessorEditor (p), processor (p)
{
    setSize (1280, 800);
}

OskaGlimmoraEditor::~OskaGlimmoraEditor() = default;

void OskaGlimmoraEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0b0d12));
    g.setColour (juce::Colour (0xffd8dde6));
    g.setFont (28.0f);
    g.drawText ("OSKA GLIMMORA", getLocalBounds(), juce::Justification::centred);
}
