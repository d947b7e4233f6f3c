#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace oska::glimmora
{
class ScreenView;
}

// The instrument's editor window: for now the page's picture view, filling it, and the
// status line. It sees the processor only through the editor's door.
class OskaGlimmoraEditor : public juce::AudioProcessorEditor
{
public:
    explicit OskaGlimmoraEditor (oska::glimmora::EditorDoor& door);
    ~OskaGlimmoraEditor() override;

    // The status line: whatever anything reports replaces what it shows, stamped with
    // the millisecond counter so that it can expire. Every status callback the editor
    // hands out does exactly this.
    void say (const juce::String& text);
    const juce::String& getSayText() const noexcept { return sayText; }
    juce::uint32 getSayTime() const noexcept { return sayTime; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    oska::glimmora::EditorDoor& door;
    std::unique_ptr<oska::glimmora::ScreenView> view;

    juce::String sayText;
    juce::uint32 sayTime = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskaGlimmoraEditor)
};
