#include "StandalonePorts.h"

#include "glimmora/editor/OskaGlimmoraEditor.h"
#include "glimmora/engine/OskaGlimmoraProcessor.h"

namespace
{
// The self-checks the application was started with, read once.
const oska::glimmora::CheckOptions& checkOptions()
{
    static const auto options = oska::glimmora::CheckOptions::from ([] (const juce::String& name)
    {
        return juce::SystemStats::getEnvironmentVariable (name, {});
    });
    return options;
}

juce::AudioProcessorEditor* makeEditor (OskaGlimmoraProcessor& processor)
{
    auto* editor = new OskaGlimmoraEditor (processor, checkOptions());
    if (processor.isStandalone())
        editor->setPortsOpener (openStandalonePorts);
    return editor;
}
}

// The shell's entry point: it creates the one processor of the application and gives
// it its editor, so that the engine stays free of windows.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new OskaGlimmoraProcessor();
    processor->setEditorFactory (makeEditor);
    return processor;
}
