/*
 * Fills in the overrides a juce::AudioProcessor must have with empty bodies and fixed answers, so
 * that a parameter tree can be attached to a real processor while no audio or state code of its
 * own runs.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A processor that makes no sound, keeps no state and has no editor: only somewhere for
// the tests' parameters to live.
class SilentProcessor : public juce::AudioProcessor
{
public:
    // The name is the one thing an instance can differ in; it is moved into place here and stays
    // constant for the object's life.
    explicit SilentProcessor (juce::String processorName) : name (std::move (processorName)) {}

    const juce::String getName() const override { return name; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    // One program rather than none, so that the index 0 given by getCurrentProgram() lies within
    // the count.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    const juce::String name;
};
