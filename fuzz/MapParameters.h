#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// The three parameters a fuzzed MIDI map links to: two knobs and a switch, in the null-ended
// list the map takes.
struct MapParameters
{
    MapParameters()
    {
        knob = std::make_unique<juce::AudioParameterFloat> ("knob", "Knob", 0.0f, 1.0f, 0.5f);
        knob2 = std::make_unique<juce::AudioParameterFloat> ("knob2", "Knob 2", 0.0f, 1.0f, 0.5f);
        sw = std::make_unique<juce::AudioParameterBool> ("sw", "Switch", false);
        list = { knob.get(), knob2.get(), sw.get(), nullptr };
    }

    std::unique_ptr<juce::RangedAudioParameter> knob, knob2, sw;
    std::vector<juce::RangedAudioParameter*> list;
};
