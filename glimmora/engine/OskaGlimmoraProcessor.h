#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The instrument's audio processor: owns the engine and everything the audio
// thread runs; the editor reads it only through the picture-source interface.
class OskaGlimmoraProcessor : public juce::AudioProcessor
{
public:
    OskaGlimmoraProcessor();
    ~OskaGlimmoraProcessor() override;

    using AudioProcessor::processBlock;

    const juce::String getName() const override { return "OSKA GLIMMORA"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    bool isBusesLayoutSupported (const BusesLayout& layout) const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;   // defined by the editor library

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskaGlimmoraProcessor)
};
