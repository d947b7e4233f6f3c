#pragma once

#include "glimmora/door/LaunchOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class OskaGlimmoraProcessor;

namespace oska::glimmora
{
class ScreenView;
}

// The instrument's editor window: for now the page's picture view, filling it.
class OskaGlimmoraEditor : public juce::AudioProcessorEditor
{
public:
    // launch: what the application was started with, for the page view (its snapshots).
    OskaGlimmoraEditor (OskaGlimmoraProcessor& processor, const oska::glimmora::LaunchOptions& launch);
    ~OskaGlimmoraEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    OskaGlimmoraProcessor& processor;
    std::unique_ptr<oska::glimmora::ScreenView> view;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskaGlimmoraEditor)
};
