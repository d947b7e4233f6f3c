#include "glimmora/engine/OskaGlimmoraProcessor.h"

// The shell's entry point: it creates the one processor of the application.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OskaGlimmoraProcessor();
}
