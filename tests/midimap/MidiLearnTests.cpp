#include "MapRig.h"

#include <gtest/gtest.h>

using oska::MidiMap;

namespace
{
MidiMap::Link control (MidiMap::Source source, int channel, int number, int mode = 0)
{
    MidiMap::Link link;
    link.source = source;
    link.channel = channel;
    link.number = number;
    link.mode = mode;
    return link;
}

struct LearnRig : MapRig
{
    LearnRig() { map->defaultFile().deleteFile(); }
    ~LearnRig() { map->defaultFile().deleteFile(); }

    void learn (int target, const juce::MidiMessage& m)
    {
        map->armLearn (target);
        send ({ m });
    }

    juce::String savedText() const { return map->defaultFile().loadFileAsString(); }
};
}

TEST (MidiLearnTexts, ControlsAreNamedForTheStatusLine)
{
    const std::pair<MidiMap::Link, const char*> cases[] = {
        { control (MidiMap::CC, 1, 21), "CC 21  ch 1" },
        { control (MidiMap::CC, 16, 127, 1), "CC 127  ch 16  ENDLESS" },
        { control (MidiMap::CC, 2, 5, 2), "CC 5  ch 2  ENDLESS" },
        { control (MidiMap::CC, 2, 5, 3), "CC 5  ch 2  ENDLESS" },
        { control (MidiMap::CC, 3, 7, 4), "CC 7  ch 3  14-BIT" },
        { control (MidiMap::NOTE, 10, 60), "NOTE C3  ch 10" },
        { control (MidiMap::NOTE, 1, 0), "NOTE C-2  ch 1" },
        { control (MidiMap::NOTE, 1, 13), "NOTE C#-1  ch 1" },
        { control (MidiMap::NOTE, 4, 127), "NOTE G8  ch 4" },
        { control (MidiMap::NOTE, 4, 128), "NOTE   ch 4" },
        { control (MidiMap::NOTE, 4, 70, 4), "NOTE A#3  ch 4" },
        { control (MidiMap::NRPN, 2, 16383, 4), "NRPN 16383  ch 2" },
    };
    for (const auto& [link, text] : cases)
        EXPECT_EQ (MidiMap::describeControl (link), text);

    EXPECT_EQ (MidiMap::learnedLinkText ("STEP", control (MidiMap::CC, 1, 21)), "MIDI  |  STEP  <  CC 21  ch 1");
    EXPECT_EQ (MidiMap::learnedLinkText ("QUIETO", control (MidiMap::NOTE, 10, 60)), "MIDI  |  QUIETO  <  NOTE C3  ch 10");
}

TEST (MidiLearnTexts, HintTexts)
{
    using H = MidiMap::LearnHint;
    using Host = MidiMap::Host;
    struct Case { H hint; const char* product; int channel; Host host; const char* text; };
    const Case cases[] = {
        { H::KEY, "OSKA GLIMMORA", 0, Host::STANDALONE, "MIDI LEARN  |  THAT WAS A KEY  |  MOVE A KNOB OR FADER  |  ESC LETS GO" },
        { H::BUSY, "OSKA GLIMMORA", 3, Host::OTHER,
          "MIDI LEARN  |  MIDI ARRIVES, NO KNOB YET  |  MOVE A KNOB, FADER OR BUTTON  |  ESC LETS GO" },
        { H::SILENT, "OSKA GLIMMORA", 3, Host::LIVE,
          "MIDI LEARN  |  NOTHING ON CHANNEL 3  |  MIDI SETTINGS > LISTENS ON > OMNI HEARS ALL" },
        { H::SILENT, "OSKA GLIMMORA", 0, Host::STANDALONE,
          "MIDI LEARN  |  NO MIDI REACHES GLIMMORA  |  TURN YOUR CONTROLLER ON IN AUDIO / MIDI SETTINGS" },
        { H::SILENT, "Oska Glimmora", 0, Host::LIVE,
          "MIDI LEARN  |  NO MIDI REACHES GLIMMORA  |  LIVE: ARMED MIDI TRACK, MIDI TO > THIS TRACK > GLIMMORA" },
        { H::SILENT, "OSKA GLIMMORA", 0, Host::OTHER,
          "MIDI LEARN  |  NO MIDI REACHES GLIMMORA  |  CHECK YOUR CONTROLLER SENDS TO THIS TRACK" },
        { H::SILENT, "Lumen", 0, Host::OTHER, "MIDI LEARN  |  NO MIDI REACHES LUMEN  |  CHECK YOUR CONTROLLER SENDS TO THIS TRACK" },
        { H::NONE, "OSKA GLIMMORA", 0, Host::OTHER, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (MidiMap::learnHintText (c.hint, c.product, c.channel, c.host), c.text) << c.text;

    EXPECT_EQ (MidiMap::hostFamily (true), Host::STANDALONE);
    EXPECT_EQ (MidiMap::hostFamily (false), Host::OTHER) << "a test run is no known host";
}

// A scripted session: what each tick of the processor's timer would say.
TEST (MidiLearnTexts, HintsFollowWhatArrives)
{
    using H = MidiMap::LearnHint;
    LearnRig rig;
    auto& map = *rig.map;
    const auto later = [] { return juce::Time::getMillisecondCounter() + 4000; };

    EXPECT_EQ (map.nextLearnHint (later()), H::NONE) << "not learning";

    // Nothing at all: silent once, after the wait only.
    const auto armedAt = juce::Time::getMillisecondCounter();
    map.armLearn (MapRig::kKnob);
    EXPECT_EQ (map.nextLearnHint (armedAt + 3990), H::NONE);
    EXPECT_EQ (map.nextLearnHint (later()), H::SILENT);
    EXPECT_EQ (map.nextLearnHint (later() + 10000), H::NONE) << "each hint once per arming";

    // A key for a knob: the key hint at the next tick, before the wait; the wait then
    // finds MIDI arriving.
    map.armLearn (MapRig::kKnob);
    rig.send ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    EXPECT_EQ (map.nextLearnHint (juce::Time::getMillisecondCounter()), H::KEY);
    EXPECT_EQ (map.nextLearnHint (juce::Time::getMillisecondCounter()), H::NONE);
    EXPECT_EQ (map.nextLearnHint (later()), H::BUSY);
    rig.send ({ juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100) });
    EXPECT_EQ (map.nextLearnHint (later()), H::NONE);

    // Only the clock arrives: busy. The key hint may still follow the wait hint.
    map.armLearn (MapRig::kKnob);
    rig.send ({ juce::MidiMessage::midiClock() });
    EXPECT_EQ (map.nextLearnHint (later()), H::BUSY);
    rig.send ({ juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100) });
    EXPECT_EQ (map.nextLearnHint (later()), H::KEY);

    // A key on a switch is learned: learning ends, no hint, and the link is reported once.
    map.armLearn (MidiMap::kActionBase + 3);
    rig.send ({ juce::MidiMessage::noteOn (10, 60, (juce::uint8) 100) });
    EXPECT_EQ (map.nextLearnHint (later()), H::NONE);

    const auto learned = map.takeLearnedLink();
    ASSERT_TRUE (learned.has_value());
    EXPECT_EQ (MidiMap::learnedLinkText ("QUIETO", *learned), "MIDI  |  QUIETO  <  NOTE C3  ch 10");
    EXPECT_EQ (learned->target, MidiMap::kActionBase + 3);
    EXPECT_FALSE (map.takeLearnedLink().has_value());
    EXPECT_TRUE (rig.savedText().contains ("action=\"3\"")) << "the learned link is saved";
}

TEST (MidiLearnTexts, LearnedControlChangeIsReportedAndSaved)
{
    LearnRig rig;
    rig.learn (MapRig::kKnob2, juce::MidiMessage::controllerEvent (1, 21, 5));
    rig.learn (MapRig::kKnob, juce::MidiMessage::controllerEvent (3, 22, 5));   // the last of one interval is reported

    const auto learned = rig.map->takeLearnedLink();
    ASSERT_TRUE (learned.has_value());
    EXPECT_EQ (learned->source, MidiMap::CC);
    EXPECT_EQ (learned->target, MapRig::kKnob);
    EXPECT_EQ (MidiMap::describeControl (*learned), "CC 22  ch 3");
    EXPECT_TRUE (rig.savedText().contains ("param=\"knob2\""));
    EXPECT_TRUE (rig.savedText().contains ("param=\"knob\""));
}

// The map's one step back holds the map as it was before a change. Anything learned
// or restored after that change is newer than the snapshot, and going back to it would
// lose it: the undo is gone then.
TEST (MidiMapUndo, ALaterLearnOrRestoreEndsTheUndo)
{
    LearnRig rig;
    auto& map = *rig.map;
    map.linkUser (MidiMap::CC, 1, 10, MapRig::kKnob);   // link A

    // Forget A, undo: A is back, and there is no second step.
    map.forget (MapRig::kKnob);
    ASSERT_TRUE (map.canUndo());
    EXPECT_TRUE (map.undoLastChange());
    EXPECT_EQ (map.getTarget (MidiMap::USER, MidiMap::CC, 1, 10), MapRig::kKnob);
    EXPECT_FALSE (map.canUndo());
    EXPECT_FALSE (map.undoLastChange());

    // Forget A, learn B, undo: B stays and A stays forgotten, in the map and its file.
    map.forget (MapRig::kKnob);
    rig.learn (MapRig::kKnob2, juce::MidiMessage::controllerEvent (2, 20, 1));
    EXPECT_FALSE (map.canUndo()) << "already before the timer takes the learned link";
    ASSERT_TRUE (map.takeLearnedLink().has_value());
    EXPECT_FALSE (map.canUndo());
    EXPECT_FALSE (map.undoLastChange());
    EXPECT_EQ (map.getTarget (MidiMap::USER, MidiMap::CC, 2, 20), MapRig::kKnob2);
    EXPECT_EQ (map.getTarget (MidiMap::USER, MidiMap::CC, 1, 10), -1);
    EXPECT_TRUE (rig.savedText().contains ("param=\"knob2\""));
    EXPECT_FALSE (rig.savedText().contains ("param=\"knob\""));

    // A change after the learn can be undone again, back to a map that holds B.
    map.forget (MapRig::kKnob2);
    EXPECT_TRUE (map.undoLastChange());
    EXPECT_EQ (map.getTarget (MidiMap::USER, MidiMap::CC, 2, 20), MapRig::kKnob2);

    // A restored state replaces the map: the step back from before it is gone.
    juce::ValueTree restored ("MIDI_MAP");
    restored.appendChild (juce::ValueTree ("LINK").setProperty ("channel", 5, nullptr).setProperty ("cc", 1, nullptr)
                              .setProperty ("param", "sw", nullptr), nullptr);
    map.forget (MapRig::kKnob2);
    map.fromTree (restored, true);
    EXPECT_FALSE (map.canUndo());
    EXPECT_FALSE (map.undoLastChange());
    EXPECT_EQ (map.getTarget (MidiMap::USER, MidiMap::CC, 5, 1), MapRig::kSwitch);
    EXPECT_TRUE (rig.savedText().contains ("param=\"sw\""));

    // A tree that is no map restores nothing and leaves the undo alone.
    map.forget (MapRig::kSwitch);
    map.fromTree (juce::ValueTree ("SOMETHING_ELSE"), true);
    EXPECT_TRUE (map.undoLastChange());
    EXPECT_EQ (map.getTarget (MidiMap::USER, MidiMap::CC, 5, 1), MapRig::kSwitch);
}

// Forgetting every link and unloading the controller map are map changes like forget:
// each takes the step back first, leaves the generation (no whole set of values moved)
// and saves; the step back restores both layers and the map's name, and a link learned
// after the change ends it.
TEST (MidiMapUndo, ForgetAllAndUnloadCanBeTakenBack)
{
    enum class Change { forgetAll, unload };
    struct Case { Change change; const char* what; int userLinks, mapLinks, nrpnLinks; };
    const Case cases[] = { { Change::forgetAll, "forget all", 0, 0, 0 }, { Change::unload, "unload", 2, 0, 1 } };

    for (const auto& c : cases)
    {
        LearnRig rig;
        auto& map = *rig.map;
        juce::ValueTree tree ("MIDI_MAP");
        tree.appendChild (juce::ValueTree ("LINK").setProperty ("channel", 1, nullptr).setProperty ("cc", 10, nullptr)
                              .setProperty ("param", "knob", nullptr), nullptr);
        juce::ValueTree nrpns ("NRPNS");
        nrpns.appendChild (juce::ValueTree ("LINK").setProperty ("channel", 2, nullptr).setProperty ("cc", 300, nullptr)
                               .setProperty ("param", "knob2", nullptr), nullptr);
        tree.appendChild (nrpns, nullptr);
        juce::ValueTree controller ("CONTROLLER_MAP");
        controller.setProperty ("name", "NANO", nullptr);
        controller.appendChild (juce::ValueTree ("LINK").setProperty ("channel", 3, nullptr).setProperty ("cc", 7, nullptr)
                                    .setProperty ("param", "sw", nullptr), nullptr);
        controller.appendChild (juce::ValueTree ("LINK").setProperty ("channel", 3, nullptr).setProperty ("cc", 9, nullptr)
                                    .setProperty ("param", "knob", nullptr).setProperty ("source", "nrpn", nullptr), nullptr);
        tree.appendChild (controller, nullptr);
        map.fromTree (tree, false);
        ASSERT_EQ (map.getLinks().size(), 4u);
        ASSERT_EQ (map.getNrpnLinks(), 2);

        const auto before = map.toTree();
        const int generation = map.getGeneration();
        const auto changes = map.getChangeCount();

        if (c.change == Change::forgetAll)
            map.forgetAll();
        else
            map.unloadControllerMap();

        int user = 0, mapped = 0;
        for (const auto& link : map.getLinks())
            ++(link.fromMap ? mapped : user);
        EXPECT_EQ (user, c.userLinks) << c.what;
        EXPECT_EQ (mapped, c.mapLinks) << c.what;
        EXPECT_EQ (map.getNrpnLinks(), c.nrpnLinks) << c.what;
        EXPECT_EQ (map.getMapName(), "") << c.what;
        EXPECT_EQ (map.getGeneration(), generation) << c.what;
        EXPECT_NE (map.getChangeCount(), changes) << c.what;
        EXPECT_FALSE (rig.savedText().contains ("NANO")) << c.what;
        EXPECT_EQ (rig.savedText().contains ("param=\"knob\""), c.userLinks > 0) << c.what;

        // The step back: both layers and the name, once.
        ASSERT_TRUE (map.undoLastChange()) << c.what;
        EXPECT_TRUE (map.toTree().isEquivalentTo (before)) << c.what;
        EXPECT_EQ (map.getMapName(), "NANO") << c.what;
        EXPECT_EQ (map.getNrpnLinks(), 2) << c.what;
        EXPECT_TRUE (rig.savedText().contains ("NANO")) << c.what;
        EXPECT_FALSE (map.canUndo()) << c.what;

        // A learn after the change leaves nothing to go back to.
        if (c.change == Change::forgetAll)
            map.forgetAll();
        else
            map.unloadControllerMap();
        ASSERT_TRUE (map.canUndo()) << c.what;
        rig.learn (MapRig::kSwitch, juce::MidiMessage::controllerEvent (4, 40, 1));
        EXPECT_FALSE (map.canUndo()) << c.what;
    }
}
