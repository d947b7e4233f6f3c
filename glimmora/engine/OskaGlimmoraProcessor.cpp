#include "glimmora/engine/OskaGlimmoraProcessor.h"

OskaGlimmoraProcessor::OskaGlimmoraProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

OskaGlimmoraProcessor::~OskaGlimmoraProcessor() = default;

bool OskaGlimmoraProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    return layout.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void OskaGlimmoraProcessor::prepareToPlay (double, int) {}

void OskaGlimmoraProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    // The standalone application never sounds: its output stays silent.
    buffer.clear();
}
