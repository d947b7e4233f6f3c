#pragma once

#include "glimmora/engine/OskaGlimmoraProcessor.h"
#include "../common/ProcessorProbe.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A processor made the way a wrapper makes it: as the standalone application's or as
// a plug-in host's (any wrapper but the standalone counts as a host).
inline std::unique_ptr<OskaGlimmoraProcessor> makeProcessor (bool standalone)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (standalone ? juce::AudioProcessor::wrapperType_Standalone
                                                             : juce::AudioProcessor::wrapperType_VST3);
    auto processor = std::make_unique<OskaGlimmoraProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

// Sets a host parameter of a catalogue row to a value in the row's own units.
inline void setRow (OskaGlimmoraProcessor& processor, int row, float value)
{
    auto* parameter = processor.getRowParameter (row);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
