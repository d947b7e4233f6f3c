#include "StandalonePorts.h"
#include "LaunchEnvironment.h"

#include "glimmora/editor/OskaGlimmoraEditor.h"
#include "glimmora/engine/OskaGlimmoraProcessor.h"

namespace
{
juce::AudioProcessorEditor* makeEditor (OskaGlimmoraProcessor& processor)
{
    auto* editor = new OskaGlimmoraEditor (processor, launchOptions(), checkOptions());
    if (processor.isStandalone())
        editor->setPortsOpener (openStandalonePorts);
    return editor;
}
}

// The shell's entry point: it creates the one processor of the application and gives
// it its editor, so that the engine stays free of windows, and what the application
// was started with.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new OskaGlimmoraProcessor();
    processor->setLaunchOptions (launchOptions());
    processor->setEditorFactory (makeEditor);
    return processor;
}
