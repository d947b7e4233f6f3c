#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace oska::glimmora
{
class ScreenView;
}

// The instrument's editor window: for now the page's picture view, filling it. It
// sees the processor only through the editor's door.
class OskaGlimmoraEditor : public juce::AudioProcessorEditor
{
public:
    explicit OskaGlimmoraEditor (oska::glimmora::EditorDoor& door);
    ~OskaGlimmoraEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    oska::glimmora::EditorDoor& door;
    std::unique_ptr<oska::glimmora::ScreenView> view;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskaGlimmoraEditor)
};
