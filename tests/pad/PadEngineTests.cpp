/*
 * Drives the pad engine against a small processor whose parameters serve as the pad's axes and
 * targets. The engine keeps its settings in the PAD child of the processor's state, and the tests
 * look at both sides: what the engine reports and what the state or parameters then hold. Changes
 * from outside only raise flags and counts until timerCallback picks them up, so tests call that
 * step directly instead of waiting for the timer. The processor has to exist before the engine and
 * outlive it.
 */
#include "PadFixture.h"

#include <gtest/gtest.h>

#include <thread>

using oska::pad::Engine;
using padtest::makeSetup;
using padtest::PadProcessor;

// A template fills one half and leaves the other empty: axis ids without corner ids or pulls, or
// corner ids and pulls without axis ids. Index 3 is W, since the axes count X, Y, Z, W, and an
// index past the end gives an empty letter.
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
    PadProcessor p;
    // Moved before the engine exists, so the 0.25 read from getLast below shows that the engine
    // takes the current values when it is built, not the parameters' defaults.
    p.move ("padZ", 0.25f);
    Engine engine (p.parameters, makeSetup (p));

    for (int axis = 0; axis < 4; ++axis)
        EXPECT_EQ (engine.getAxis (axis), p.param ("pad" + oska::pad::axisLetter (axis)));
    EXPECT_EQ (engine.getAxis (4), nullptr);
    EXPECT_EQ (engine.getLast (0), 0.5f);
    EXPECT_EQ (engine.getLast (2), 0.25f);
    EXPECT_EQ (engine.getLast (3), 0.0f);

    const auto pad = p.pad();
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
    // The first template names its ids in the same order as the setup's list, so slot 0 finds
    // index 0 and so on up to 3.
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ (engine.target (slot), slot);

    EXPECT_TRUE (engine.isTimerRunning());
    EXPECT_EQ (engine.getTimerInterval(), 16);
}

TEST (PadEngine, MissingAxesReadAsZeroAndAreNeverWritten)
{
    PadProcessor p;
    // With this prefix the engine looks for knobX and its siblings, while the processor only has
    // padX to padW, so all four axes are missing.
    Engine engine (p.parameters, makeSetup (p, "knob"));
    for (int axis = 0; axis < 4; ++axis)
    {
        EXPECT_EQ (engine.getAxis (axis), nullptr);
        EXPECT_EQ (engine.getLast (axis), 0.0f);
    }
    engine.setAxis (0, 0.9f);   // skipped
    EXPECT_EQ (p.value ("padX"), 0.5f);
}

TEST (PadEngine, EnsureSetupLeavesAPadThatNamesTargets)
{
    for (const char* present : { "c0", "t0" })
    {
        PadProcessor p;
        juce::ValueTree pad ("PAD");
        pad.setProperty (present, "", nullptr);   // even an empty id counts
        // The PAD child has to be in place before the engine is built, because the constructor is
        // what fills in the first template.
        p.parameters.state.appendChild (pad, nullptr);

        Engine engine (p.parameters, makeSetup (p));
        EXPECT_FALSE (p.pad().hasProperty ("template")) << present;
        EXPECT_EQ (engine.target (0), -1) << present;
    }

    // Without factory templates the pad stays without targets.
    PadProcessor p;
    auto setup = makeSetup (p);
    setup.factory.clear();
    Engine engine (p.parameters, std::move (setup));
    EXPECT_FALSE (p.pad().hasProperty ("t0"));
}

TEST (PadEngine, TargetsAreLookedUpByIdInTheSetupList)
{
    PadProcessor p;
    Engine engine (p.parameters, makeSetup (p));

    engine.set ("t1", "stretch");
    EXPECT_EQ (engine.axisTarget (0), 0);
    EXPECT_EQ (engine.axisTarget (1), 0) << "two slots may share one parameter";
    // cutOn is a real parameter of the processor, but makeSetup does not list it. A target has to
    // be in that list; existing in the state is not enough.
    engine.set ("t2", "cutOn");
    EXPECT_EQ (engine.axisTarget (2), -1) << "a parameter outside the list is no target";
    engine.set ("t3", "Stretch");
    EXPECT_EQ (engine.axisTarget (3), -1) << "ids are case-sensitive";
    EXPECT_EQ (engine.targetIndexOf (""), -1);

    // CORNERS: the corner slots, their pulls, and the switch between the modes.
    engine.applyTemplate (engine.getSetup().factory[1], true);
    EXPECT_TRUE (engine.isCorners());
    EXPECT_EQ (engine.target (0), 2);
    EXPECT_EQ (engine.target (3), -1);   // "paper" is not in this list
    // The pull belongs to the slot and not to its target: corner 3 keeps its pull although its id
    // finds no parameter.
    EXPECT_TRUE (engine.cornerDown (3));
    EXPECT_FALSE (engine.cornerDown (0));
    EXPECT_EQ (p.pad().getProperty ("t0").toString(), "") << "a CORNERS template clears the axes";
    EXPECT_EQ (engine.axisTarget (0), -1);
    EXPECT_EQ (engine.templateName(), "THE STADIUM");

    // The undoable writes joined the undo manager.
    ASSERT_TRUE (p.undo.canUndo());
    // A single undo is enough to bring back the AXES mode.
    p.undo.undo();
    EXPECT_FALSE (engine.isCorners());
}

TEST (PadEngine, ListenersOnlyRaiseFlags)
{
    PadProcessor p;
    Engine engine (p.parameters, makeSetup (p));

    const int before = engine.getChangeCount();
    std::thread audio ([&] { p.move ("padW", 0.75f); });   // as a MIDI link would, off the message thread
    // Joining first means the move is complete before the flag is read. The flag stays up because
    // nothing has run the engine's step yet, and the change count stays put because it follows
    // settings, not axis moves.
    audio.join();
    EXPECT_TRUE (engine.isMoveWaiting (3));
    EXPECT_FALSE (engine.isMoveWaiting (0));
    EXPECT_EQ (engine.getChangeCount(), before);

    p.move ("stretch", 0.9f);
    EXPECT_FALSE (engine.isMoveWaiting (0));

    // The engine's own writes do not count as moves.
    engine.setAxis (0, 0.8f);
    EXPECT_FALSE (engine.isMoveWaiting (0));
    EXPECT_FLOAT_EQ (p.value ("padX"), 0.8f);
    EXPECT_FLOAT_EQ (engine.getLast (0), 0.8f);
    // The W move from the thread above is still waiting here, so this write has a raised flag to
    // clear.
    engine.setAxis (3, 0.1f);
    EXPECT_FALSE (engine.isMoveWaiting (3)) << "setAxis clears the flag";

    // Settings changes and a replaced state tree are counted; the latter also asks for a resync.
    const int counted = engine.getChangeCount();
    p.pad().setProperty ("hold", true, nullptr);
    EXPECT_GT (engine.getChangeCount(), counted);
    EXPECT_TRUE (engine.isHold());

    EXPECT_FALSE (engine.isResyncWaiting());
    const int beforeRestore = engine.getChangeCount();
    // The new tree has no PAD child, so the settings are gone along with the old one. The engine
    // only notes that it has to catch up and leaves the repair to its next step.
    p.parameters.replaceState (juce::ValueTree ("STATE"));
    EXPECT_TRUE (engine.isResyncWaiting());
    EXPECT_GT (engine.getChangeCount(), beforeRestore);

    // A state without pad settings gets the first template at the next step.
    EXPECT_FALSE (p.parameters.state.getChildWithName ("PAD").hasProperty ("t0"));
    engine.timerCallback();
    EXPECT_FALSE (engine.isResyncWaiting());
    EXPECT_EQ (p.pad().getProperty ("t0").toString(), "stretch");
}

TEST (PadEngine, WritingOneAxisNeverHidesAMoveOfAnother)
{
    PadProcessor p;
    Engine engine (p.parameters, makeSetup (p));

    // A MIDI move of Y lands while the engine's own write of X is being announced.
    struct MovesYDuringX : juce::AudioProcessorParameter::Listener
    {
        // Heard only from padX, so moving Y in here does not call it again. It runs inside the
        // engine's setAxis, at the moment when a guard covering all the axes would swallow the Y
        // move as one of the engine's own.
        void parameterValueChanged (int, float) override { if (y != nullptr) y->setValueNotifyingHost (0.9f); }
        void parameterGestureChanged (int, bool) override {}
        juce::AudioProcessorParameter* y = nullptr;
    } midi;
    midi.y = p.param ("padY");

    p.param ("padX")->addListener (&midi);
    engine.setAxis (0, 0.3f);
    // The listener is a local that is destroyed before the processor, so it has to be taken off
    // the parameter before the test ends.
    p.param ("padX")->removeListener (&midi);

    EXPECT_FALSE (engine.isMoveWaiting (0));
    EXPECT_TRUE (engine.isMoveWaiting (1)) << "Y's move waits for the next step";
}

TEST (PadEngine, DriveAndHoldSettings)
{
    padtest::PadRig rig;
    auto& engine = rig.engine;
    rig.processor.move ("padX", 0.2f);
    rig.processor.move ("padY", 0.9f);

    // Turning DRIVE on takes the present X and Y as its centre, here 0.2 and 0.9, and starts the
    // phase at 0.
    engine.setDrive (true);
    EXPECT_TRUE (engine.isDriveOn());
    EXPECT_EQ (engine.getDriveCentre(), (Engine::Point { 0.2f, 0.9f }));
    EXPECT_EQ (engine.getPhase(), 0.0);

    rig.processor.move ("padX", 0.6f);
    engine.setDrive (true);   // already on: the centre is not taken again
    EXPECT_FLOAT_EQ (engine.getDriveCentre()[0], 0.2f);

    // Turning DRIVE off ends an open touch and its gestures.
    padtest::Gestures gestures;
    rig.listenToTargets (gestures);
    // A touch opens a gesture on each of the four targets of the template. A host expects a
    // matching end for each, so begun and ended have to meet at 4.
    engine.beginTouch();
    EXPECT_EQ (gestures.begun, 4);
    const int before = engine.getChangeCount();
    engine.setDrive (false);
    EXPECT_FALSE (engine.isDriveOn());
    EXPECT_FALSE (engine.isTouching());
    EXPECT_TRUE (engine.getTouched().empty());
    EXPECT_GT (engine.getChangeCount(), before);
    EXPECT_EQ (gestures.ended, 4) << "every touched parameter's gesture ends";

    engine.endTouch();   // no touch open: nothing more ends
    EXPECT_EQ (gestures.ended, 4);
    // Declared after the rig, the listener is destroyed first, so the parameters have to let go of
    // it here.
    rig.stopListening (gestures);

    engine.setHold (true);
    EXPECT_TRUE (engine.isHold());
    engine.setHold (false);
    EXPECT_FALSE (engine.isHold());

    // The centre the panel or INIT hands over stays on the pad.
    engine.setDriveCentre (std::numeric_limits<float>::quiet_NaN(), 1.5f);
    // Each coordinate is repaired by itself: the one that is no number becomes the middle, 0.5,
    // and 1.5 is limited to 1.
    EXPECT_EQ (engine.getDriveCentre(), (Engine::Point { 0.5f, 1.0f }));
}

TEST (PadEngine, TempoFeed)
{
    PadProcessor p;
    Engine engine (p.parameters, makeSetup (p));
    EXPECT_EQ (engine.getTempo(), 120.0);
    EXPECT_FALSE (engine.getHasPosition());

    engine.feedTempo (96.0, 12.5, true);
    EXPECT_EQ (engine.getTempo(), 96.0);
    EXPECT_EQ (engine.getBeat(), 12.5);
    EXPECT_TRUE (engine.getHasPosition());

    // No tempo, or one that is no number: 120.
    for (double bpm : { 1.0, 0.0, -60.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        // Even 1.0, a positive and finite number, falls back to 120, so there is a lowest accepted
        // tempo somewhere above 1 and below the 96 fed earlier.
        engine.feedTempo (bpm, 0.0, false);
        EXPECT_EQ (engine.getTempo(), 120.0) << bpm;
    }
    EXPECT_FALSE (engine.getHasPosition());
}

// What the panel shows of a target: its name and its value with the unit once.
TEST (PadEngine, TargetNamesAndValueTextsKeepOneUnit)
{
    struct Case { const char* text; const char* label; const char* shown; };
    const Case cases[] = {
        { "12 ms", "ms", "12 ms" },                    // the text carries its unit already
        { "12 MS", "ms", "12 MS" },                    // in another letter case too
        { " 440 ", " Hz ", "440 Hz" },                 // both trimmed, the unit added
        { "0.50", "", "0.50" },
        { "1234567890AB", "ab", "1234567890AB" },      // a text of twelve characters
        { "1234567890123456", "dB", "123456789012 dB" },  // cut to twelve before the unit
        { "-", "%", "- %" },
    };

    PadProcessor p;
    for (const auto& c : cases)
    {
        // Declared before the engine inside the loop, so it outlives the engine that holds a
        // pointer to it. Its text function ignores the value and honours the length it is asked
        // for, so an unreadable value such as NaN still gives the same text.
        juce::AudioParameterFloat knob (
            juce::ParameterID { "knob", 1 }, "a knob with a name longer than forty characters, lower case",
            juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f,
            juce::AudioParameterFloatAttributes()
                .withLabel (c.label)
                .withStringFromValueFunction ([text = juce::String (c.text)] (float, int most)
                                              { return most > 0 ? text.substring (0, most) : text; }));
        auto setup = makeSetup (p);
        // The null entry stands for a parameter that was not found. Index 1 lies within the list
        // yet has to answer just like -1 and 2, which lie outside it.
        setup.params = { &knob, nullptr };
        Engine engine (p.parameters, std::move (setup));

        EXPECT_EQ (engine.valueText (0, 0.5f), c.shown) << c.text;
        EXPECT_EQ (engine.valueText (0, std::numeric_limits<float>::quiet_NaN()), c.shown) << c.text;
        // The name is put in capitals and cut after forty characters, which falls inside the word
        // CHARACTERS.
        EXPECT_EQ (engine.targetName (0), "A KNOB WITH A NAME LONGER THAN FORTY CHA");
        EXPECT_EQ (engine.targetId (0), "knob");
        for (int outside : { -1, 1, 2 })
        {
            EXPECT_EQ (engine.valueText (outside, 0.5f), "");
            EXPECT_EQ (engine.targetName (outside), "-");
            EXPECT_EQ (engine.targetId (outside), "");
        }
    }

    EXPECT_EQ (oska::pad::cornerLetter (0), "W");
    EXPECT_EQ (oska::pad::cornerLetter (1), "X");
    EXPECT_EQ (oska::pad::cornerLetter (2), "Y");
    EXPECT_EQ (oska::pad::cornerLetter (3), "Z");
    // An index out of range is limited to the nearest corner here, unlike axisLetter, which
    // answers with an empty text.
    EXPECT_EQ (oska::pad::cornerLetter (-5), "W");
    EXPECT_EQ (oska::pad::cornerLetter (9), "Z");
}
