#pragma once

#include "../common/SilentProcessor.h"
#include "oska/pad/PadEngine.h"

#include <memory>

namespace padtest
{
// The smallest processor that holds a parameter state: four pad axes and a few
// parameters for the pad to move.
class PadProcessor : public SilentProcessor
{
public:
    explicit PadProcessor (const juce::String& prefix = "pad")
        : SilentProcessor ("PAD TEST"), parameters (*this, &undo, "STATE", layout (prefix))
    {
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout layout (const juce::String& prefix)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        for (const char* id : { "stretch", "melt", "tear", "slit", "paper" })
            l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, juce::String (id).toUpperCase(),
                                                                juce::NormalisableRange<float> (0.0f, 1.0f), 0.2f));
        l.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "cutOn", 1 }, "CUT", true));

        const float defaults[] = { 0.5f, 0.5f, 0.0f, 0.0f };
        for (int axis = 0; axis < 4; ++axis)
        {
            const auto letter = oska::pad::axisLetter (axis);
            l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { prefix + letter, 1 }, "WXYZ " + letter,
                                                                juce::NormalisableRange<float> (0.0f, 1.0f), defaults[axis]));
        }
        return l;
    }

    juce::AudioProcessorParameter* param (const juce::String& id) { return parameters.getParameter (id); }
    float value (const juce::String& id) { return param (id)->getValue(); }
    void move (const juce::String& id, float v) { param (id)->setValueNotifyingHost (v); }
    juce::ValueTree pad() { return parameters.state.getChildWithName ("PAD"); }

    juce::UndoManager undo;
    juce::AudioProcessorValueTreeState parameters;
};

// Targets: the four knobs of the state (not "paper", not the switch); THE FLESH
// moves them by axes, THE STADIUM blends towards them.
inline oska::pad::Engine::Setup makeSetup (PadProcessor& p, const juce::String& prefix = "pad")
{
    oska::pad::Engine::Setup setup;
    for (const char* id : { "stretch", "melt", "tear", "slit" })
        setup.params.push_back (p.parameters.getParameter (id));
    setup.groupOf = [] (int index) { return index < 2 ? juce::String ("DISTORT") : juce::String(); };
    setup.factory = { oska::pad::axesTemplate ("THE FLESH", { "stretch", "melt", "tear", "slit" }),
                      oska::pad::cornersTemplate ("THE STADIUM", { "tear", "melt", "stretch", "paper" },
                                                  { false, false, false, true }) };
    setup.userFile = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Pad Templates.xml");
    setup.allowRandom = true;
    setup.prefix = prefix;
    return setup;
}

// Counts the change gestures a host would see on the parameters it listens to.
struct Gestures : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { starting ? ++begun : ++ended; }
    int open() const { return begun - ended; }
    int begun = 0, ended = 0;
};

// An engine on a clock the test turns by hand; each step is one 16 ms tick.
struct PadRig
{
    explicit PadRig (const juce::String& prefix = "pad")
        : processor (prefix), engine (processor.parameters, makeSetup (processor))
    {
        engine.stopTimer();   // the test steps the engine itself
        engine.setClock ([this] { return nowMs; });
        engine.setRandomSeed (7);
    }

    void step (double ms = 16.0)
    {
        nowMs += ms;
        engine.timerCallback();
    }

    void listenToTargets (Gestures& g)
    {
        for (auto* p : engine.getSetup().params)
            p->addListener (&g);
    }

    void stopListening (Gestures& g)
    {
        for (auto* p : engine.getSetup().params)
            p->removeListener (&g);
    }

    double nowMs = 1000.0;
    PadProcessor processor;
    oska::pad::Engine engine;
};
}
