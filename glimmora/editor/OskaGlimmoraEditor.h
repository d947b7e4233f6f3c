#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class OskaGlimmoraProcessor;

// The instrument's editor window.
class OskaGlimmoraEditor : public juce::AudioProcessorEditor
{
public:
    explicit OskaGlimmoraEditor (OskaGlimmoraProcessor& processor);
    ~OskaGlimmoraEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

private:
    OskaGlimmoraProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskaGlimmoraEditor)
};
