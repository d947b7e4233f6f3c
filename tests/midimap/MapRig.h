#pragma once

#include "oska/midimap/MidiMap.h"

#include <memory>
#include <vector>

// A small map over real parameter objects: two knobs, a bool switch, a whole number
// with two values (a switch too), a choice of three (a knob), and a null entry.
struct MapRig
{
    enum Target { kKnob = 0, kKnob2 = 1, kSwitch = 2, kTwoValues = 3, kChoice = 4, kMissing = 5 };

    std::unique_ptr<juce::AudioParameterFloat> knob = std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "knob", 1 }, "KNOB", juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f);
    std::unique_ptr<juce::AudioParameterFloat> knob2 = std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "knob2", 1 }, "KNOB 2", juce::NormalisableRange<float> (0.0f, 10.0f), 0.0f);
    std::unique_ptr<juce::AudioParameterBool> toggle = std::make_unique<juce::AudioParameterBool> (
        juce::ParameterID { "sw", 1 }, "SW", false);
    std::unique_ptr<juce::AudioParameterInt> twoValues = std::make_unique<juce::AudioParameterInt> (
        juce::ParameterID { "two", 1 }, "TWO", 0, 1, 0);
    std::unique_ptr<juce::AudioParameterChoice> choice = std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { "choice", 1 }, "CHOICE", juce::StringArray { "A", "B", "C" }, 0);

    std::unique_ptr<oska::MidiMap> map = std::make_unique<oska::MidiMap> (
        std::vector<juce::RangedAudioParameter*> { knob.get(), knob2.get(), toggle.get(), twoValues.get(),
                                                   choice.get(), nullptr },
        "OSKA TEST");

    juce::RangedAudioParameter& param (int target) const { return *map->getParams()[(size_t) target]; }
    float value (int target) const { return param (target).getValue(); }
    void set (int target, float normalised) { param (target).setValueNotifyingHost (normalised); }

    // One block of MIDI through the audio pass.
    void send (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiBuffer buffer;
        int t = 0;
        for (const auto& m : messages)
            buffer.addEvent (m, t++);
        map->processMidi (buffer);
    }

    void cc (int channel, int number, int v) { send ({ juce::MidiMessage::controllerEvent (channel, number, v) }); }

    // A CC link of the user layer with its own word.
    void linkCc (int channel, int number, int target, std::uint32_t word)
    {
        map->addLink (oska::MidiMap::USER, oska::MidiMap::CC, channel, number, target, word);
    }
};
