#include "oska/pad/PadEngine.h"

#include <gtest/gtest.h>

#include <thread>

using oska::pad::Engine;
using oska::pad::Template;

namespace
{
// The smallest processor that holds a parameter state: four pad axes and a few
// parameters for the pad to move.
class PadProcessor : public juce::AudioProcessor
{
public:
    explicit PadProcessor (const juce::String& prefix)
        : parameters (*this, &undo, "STATE", layout (prefix))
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

    const juce::String getName() const override { return "PAD TEST"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::UndoManager undo;
    juce::AudioProcessorValueTreeState parameters;
};

Engine::Setup makeSetup (PadProcessor& p, const juce::String& prefix = "pad")
{
    Engine::Setup setup;
    // Targets: the four knobs of the state (not "paper", not the switch).
    for (const char* id : { "stretch", "melt", "tear", "slit" })
        setup.params.push_back (p.parameters.getParameter (id));
    setup.groupOf = [] (int index) { return index < 2 ? juce::String ("DISTORT") : juce::String(); };
    setup.factory = { oska::pad::axesTemplate ("THE FLESH", { "stretch", "melt", "tear", "slit" }),
                      oska::pad::cornersTemplate ("THE STADIUM", { "tear", "melt", "stretch", "paper" },
                                                  { false, false, false, true }) };
    setup.userFile = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Pad Templates.xml");
    setup.allowRandom = true;
    setup.prefix = prefix;
    return setup;
}

juce::ValueTree padChild (PadProcessor& p) { return p.parameters.state.getChildWithName ("PAD"); }
}

TEST (PadTemplates, BuildersFillAxesOrCorners)
{
    const auto axes = oska::pad::axesTemplate ("THE BEAM", { "edges", "scan", "wave", "grid" });
    EXPECT_EQ (axes.name, "THE BEAM");
    EXPECT_FALSE (axes.corners);
    EXPECT_EQ (axes.axisIds[3], "grid");
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (axes.cornerIds[(size_t) i].isEmpty());
        EXPECT_FALSE (axes.pullDown[(size_t) i]);
    }

    const auto corners = oska::pad::cornersTemplate ("CLEAN PICTURE", { "stretch", "tear", "scan", "grain" },
                                                     { true, false, true, true });
    EXPECT_TRUE (corners.corners);
    EXPECT_EQ (corners.cornerIds[1], "tear");
    EXPECT_EQ (corners.pullDown, (std::array<bool, 4> { true, false, true, true }));
    for (const auto& id : corners.axisIds)
        EXPECT_TRUE (id.isEmpty());

    EXPECT_EQ (oska::pad::axisLetter (0), "X");
    EXPECT_EQ (oska::pad::axisLetter (3), "W");
    EXPECT_EQ (oska::pad::axisLetter (4), "");
}

TEST (PadEngine, FindsItsAxesAndAppliesTheFirstTemplateWithoutUndo)
{
    PadProcessor p ("pad");
    p.parameters.getParameter ("padZ")->setValueNotifyingHost (0.25f);
    Engine engine (p.parameters, makeSetup (p));

    for (int axis = 0; axis < 4; ++axis)
        EXPECT_EQ (engine.axes[(size_t) axis], p.parameters.getParameter ("pad" + oska::pad::axisLetter (axis)));
    EXPECT_EQ (engine.last, (std::array<float, 4> { 0.5f, 0.5f, 0.25f, 0.0f }));

    const auto pad = padChild (p);
    ASSERT_TRUE (pad.isValid());
    EXPECT_EQ (pad.getProperty ("t0").toString(), "stretch");
    EXPECT_EQ (pad.getProperty ("t3").toString(), "slit");
    EXPECT_EQ (pad.getProperty ("c0").toString(), "");
    EXPECT_EQ (engine.templateName(), "THE FLESH");
    EXPECT_FALSE (p.undo.canUndo()) << "the starting setup is no undo step";

    EXPECT_TRUE (engine.isOn());
    EXPECT_FALSE (engine.isCorners() || engine.isHold() || engine.isDriveOn());
    EXPECT_EQ (engine.driveRate(), 2);
    EXPECT_EQ (engine.driveShape(), 0);
    EXPECT_FLOAT_EQ (engine.driveSize(), 0.7f);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ (engine.target (slot), slot);

    EXPECT_TRUE (engine.isTimerRunning());
    EXPECT_EQ (engine.getTimerInterval(), 16);
}

TEST (PadEngine, MissingAxesReadAsZeroAndAreNeverWritten)
{
    PadProcessor p ("pad");
    Engine engine (p.parameters, makeSetup (p, "knob"));
    for (int axis = 0; axis < 4; ++axis)
    {
        EXPECT_EQ (engine.axes[(size_t) axis], nullptr);
        EXPECT_EQ (engine.last[(size_t) axis], 0.0f);
    }
    engine.setAxis (0, 0.9f);   // skipped
    EXPECT_EQ (p.parameters.getParameter ("padX")->getValue(), 0.5f);
}

TEST (PadEngine, EnsureSetupLeavesAPadThatNamesTargets)
{
    for (const char* present : { "c0", "t0" })
    {
        PadProcessor p ("pad");
        juce::ValueTree pad ("PAD");
        pad.setProperty (present, "", nullptr);   // even an empty id counts
        p.parameters.state.appendChild (pad, nullptr);

        Engine engine (p.parameters, makeSetup (p));
        EXPECT_FALSE (padChild (p).hasProperty ("template")) << present;
        EXPECT_EQ (engine.target (0), -1) << present;
    }

    // Without factory templates the pad stays without targets.
    PadProcessor p ("pad");
    auto setup = makeSetup (p);
    setup.factory.clear();
    Engine engine (p.parameters, std::move (setup));
    EXPECT_FALSE (padChild (p).hasProperty ("t0"));
}

TEST (PadEngine, TargetsAreLookedUpByIdInTheSetupList)
{
    PadProcessor p ("pad");
    Engine engine (p.parameters, makeSetup (p));

    engine.set ("t1", "stretch");
    EXPECT_EQ (engine.axisTarget (0), 0);
    EXPECT_EQ (engine.axisTarget (1), 0) << "two slots may share one parameter";
    engine.set ("t2", "cutOn");
    EXPECT_EQ (engine.axisTarget (2), -1) << "a parameter outside the list is no target";
    engine.set ("t3", "Stretch");
    EXPECT_EQ (engine.axisTarget (3), -1) << "ids are case-sensitive";
    EXPECT_EQ (engine.targetIndexOf (""), -1);

    // CORNERS: the corner slots, their pulls, and the switch between the modes.
    engine.applyTemplate (engine.setup.factory[1], true);
    EXPECT_TRUE (engine.isCorners());
    EXPECT_EQ (engine.target (0), 2);
    EXPECT_EQ (engine.target (3), -1);   // "paper" is not in this list
    EXPECT_TRUE (engine.cornerDown (3));
    EXPECT_FALSE (engine.cornerDown (0));
    EXPECT_EQ (padChild (p).getProperty ("t0").toString(), "") << "a CORNERS template clears the axes";
    EXPECT_EQ (engine.axisTarget (0), -1);
    EXPECT_EQ (engine.templateName(), "THE STADIUM");

    // The undoable writes joined the undo manager.
    ASSERT_TRUE (p.undo.canUndo());
    p.undo.undo();
    EXPECT_FALSE (engine.isCorners());
}

TEST (PadEngine, ListenersOnlyRaiseFlags)
{
    PadProcessor p ("pad");
    Engine engine (p.parameters, makeSetup (p));
    auto* x = p.parameters.getParameter ("padX");
    auto* w = p.parameters.getParameter ("padW");

    const int before = engine.changeCount;
    std::thread audio ([&] { w->setValueNotifyingHost (0.75f); });   // as a MIDI link would, off the message thread
    audio.join();
    EXPECT_TRUE (engine.moved[3].load());
    EXPECT_FALSE (engine.moved[0].load());
    EXPECT_EQ (engine.changeCount, before);

    p.parameters.getParameter ("stretch")->setValueNotifyingHost (0.9f);
    EXPECT_FALSE (engine.moved[0].load());

    // The engine's own writes do not count as moves.
    engine.setAxis (0, 0.8f);
    EXPECT_FALSE (engine.moved[0].load());
    EXPECT_FLOAT_EQ (x->getValue(), 0.8f);
    EXPECT_FLOAT_EQ (engine.last[0], 0.8f);
    engine.setAxis (3, 0.1f);
    EXPECT_FALSE (engine.moved[3].load()) << "setAxis clears the flag";

    // Settings changes and a replaced state tree are counted; the latter also asks for a resync.
    const int counted = engine.changeCount;
    padChild (p).setProperty ("hold", true, nullptr);
    EXPECT_GT (engine.changeCount, counted);
    EXPECT_TRUE (engine.isHold());

    EXPECT_FALSE (engine.resync.load());
    const int beforeRestore = engine.changeCount;
    p.parameters.replaceState (juce::ValueTree ("STATE"));
    EXPECT_TRUE (engine.resync.load());
    EXPECT_GT (engine.changeCount, beforeRestore);

    // A state without pad settings gets the first template at the next step.
    EXPECT_FALSE (p.parameters.state.getChildWithName ("PAD").hasProperty ("t0"));
    engine.timerCallback();
    EXPECT_EQ (padChild (p).getProperty ("t0").toString(), "stretch");
}

TEST (PadEngine, DriveHoldAndTouches)
{
    PadProcessor p ("pad");
    Engine engine (p.parameters, makeSetup (p));
    p.parameters.getParameter ("padX")->setValueNotifyingHost (0.2f);
    p.parameters.getParameter ("padY")->setValueNotifyingHost (0.9f);

    engine.phase = 3.0;
    engine.driftQuarter = 7;
    engine.setDrive (true);
    EXPECT_TRUE (engine.isDriveOn());
    EXPECT_FLOAT_EQ (engine.driveCentre[0], 0.2f);
    EXPECT_FLOAT_EQ (engine.driveCentre[1], 0.9f);
    EXPECT_EQ (engine.phase, 0.0);
    EXPECT_EQ (engine.driftQuarter, -1);

    p.parameters.getParameter ("padX")->setValueNotifyingHost (0.6f);
    engine.setDrive (true);   // already on: the centre is not taken again
    EXPECT_FLOAT_EQ (engine.driveCentre[0], 0.2f);

    // Turning DRIVE off ends an open touch and its gestures.
    struct Gestures : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { starting ? ++begun : ++ended; }
        int begun = 0, ended = 0;
    } gestures;

    auto* stretch = engine.setup.params[0];
    auto* melt = engine.setup.params[1];
    stretch->addListener (&gestures);
    melt->addListener (&gestures);
    stretch->beginChangeGesture();
    melt->beginChangeGesture();
    engine.touching = true;
    engine.touched = { { 0, 0.2f }, { 1, 0.2f } };
    const int before = engine.changeCount;
    engine.setDrive (false);
    EXPECT_FALSE (engine.isDriveOn());
    EXPECT_FALSE (engine.touching);
    EXPECT_TRUE (engine.touched.empty());
    EXPECT_GT (engine.changeCount, before);
    EXPECT_EQ (gestures.begun, 2);
    EXPECT_EQ (gestures.ended, 2) << "every touched parameter's gesture ends";

    engine.endTouch();   // no touch open: nothing more ends
    EXPECT_EQ (gestures.ended, 2);
    stretch->removeListener (&gestures);
    melt->removeListener (&gestures);

    engine.setHold (true);
    EXPECT_TRUE (engine.isHold());
    engine.setHold (false);
    EXPECT_FALSE (engine.isHold());
}

TEST (PadEngine, TempoFeed)
{
    PadProcessor p ("pad");
    Engine engine (p.parameters, makeSetup (p));
    EXPECT_EQ (engine.bpm.load(), 120.0);
    EXPECT_FALSE (engine.hasPosition.load());

    engine.feedTempo (96.0, 12.5, true);
    EXPECT_EQ (engine.bpm.load(), 96.0);
    EXPECT_EQ (engine.beat.load(), 12.5);
    EXPECT_TRUE (engine.hasPosition.load());

    engine.feedTempo (1.0, 0.0, false);   // no tempo: 120
    EXPECT_EQ (engine.bpm.load(), 120.0);
    EXPECT_FALSE (engine.hasPosition.load());
}
