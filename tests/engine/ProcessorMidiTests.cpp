/*
 * Drives a processor with MIDI through processBlock and then runs its timer step by hand, checking
 * what that step says, changes and saves. MidiRig ties the two halves together: send() plays one
 * block, tick() empties the list of texts, runs runMidi and returns what the ear heard. Buttons
 * have to be linked with learnAction() before press() can do anything with them. The tests cover
 * target names, learning and its hints, program changes, the button actions, the choice of the
 * next clip, and a flood of messages with no step in between.
 */
#include "ProcessorRig.h"
#include "common/AllocationCounter.h"
#include "common/DoorEar.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/FactoryPresets.h"
#include "glimmora/state/StepNames.h"

#include <gtest/gtest.h>

#include <limits>

using namespace oska::glimmora;

namespace
{
// Rows and actions share one range of target numbers, so an action is written as this base plus
// its number, from 0 to 7.
constexpr int kAction = oska::MidiMap::kActionBase;

// A processor whose status line is a list, with blocks of MIDI through processBlock and
// the 100 ms step run by hand at a chosen millisecond count.
struct MidiRig
{
    // The ear's callback captures this, so a rig has to stay at the address where it was built.
    explicit MidiRig (bool standalone = true) : processor (makeProcessor (standalone))
    {
        // Has to come before the first send(), which passes blocks of this same size.
        processor->prepareToPlay (48000.0, kBlock);
        ear = std::make_unique<DoorEar> (*processor);
        ear->onSay = [this] (const juce::String& text) { said.add (text); };
    }

    // All the messages go into a single block, one sample apart, so they keep the order of the
    // list. Nothing is said until tick() runs the step.
    void send (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        buffer.clear();
        juce::MidiBuffer midi;
        int t = 0;
        for (const auto& m : messages)
            midi.addEvent (m, t++);
        processor->processBlock (buffer, midi);
    }

    // One call is one block, so two calls in a row reach the processor as two separate blocks.
    void cc (int number, int value, int channel = 1) { send ({ juce::MidiMessage::controllerEvent (channel, number, value) }); }

    // The step the timer runs; returns what it said, one text per line.
    juce::StringArray tick (juce::uint32 nowMs = 0)
    {
        // Clearing first means the result holds this step's texts alone, and that said can still
        // be read after the call. Texts from anything done between two ticks are dropped here as
        // well.
        said.clear();
        // 0 stands for the present time, so it can't be passed as a moment of its own.
        processor->runMidi (nowMs == 0 ? juce::Time::getMillisecondCounter() : nowMs);
        return said;
    }

    // Links CC number (channel 1) to MIDI action a through MIDI learn.
    void learnAction (int action, int number)
    {
        // The controller message teaches the link, and its value of 0 leaves the button up for the
        // first press(). The tick takes the "linked" report away so that it doesn't turn up in a
        // later result.
        map().armLearn (kAction + action);
        cc (number, 0);
        tick();
    }

    // Presses a button on CC number: up, then down, then the step runs.
    juce::StringArray press (int number)
    {
        // Both values arrive before the step runs, yet a press has to count once: the tests expect
        // one text and one flip of a switch from it.
        cc (number, 127);
        cc (number, 0);
        return tick();
    }

    oska::MidiMap& map() { return *processor->getMidiMap(); }

    static constexpr int kBlock = 256;
    std::unique_ptr<OskaGlimmoraProcessor> processor;
    // Declared after processor and so destroyed before it. Tests set it to null to stand for a
    // closed editor; after that said stays empty and runMidi is called directly.
    std::unique_ptr<DoorEar> ear;
    juce::StringArray said;
};

// Capitals, because the texts said about presets are in capitals.
juce::String heldName (const OskaGlimmoraProcessor& p) { return p.getHeld().name.toUpperCase(); }
}

TEST (ProcessorMidi, TargetNames)
{
    auto processor = makeProcessor (true);
    // Both edges of the valid ranges are here: one below the first action, one past the last, the
    // number after 320, and negatives all give an empty name.
    const std::pair<int, const char*> cases[] = {
        { kAction + 0, "RANDOM" }, { kAction + 1, "NEXT PRESET" }, { kAction + 2, "PREVIOUS PRESET" },
        { kAction + 3, "QUIETO" }, { kAction + 4, "TIDE" }, { kAction + 5, "CUT NOW" },
        { kAction + 6, "UNDO" }, { kAction + 7, "REDO" }, { kAction + 8, "" }, { kAction - 1, "" },
        { 317, "WXYZ X" }, { 318, "WXYZ Y" }, { 319, "WXYZ Z" }, { 320, "WXYZ W" }, { 321, "" },
        { rows::step, "STEP" }, { rows::quieto, "QUIETO" }, { rows::vaivenTide, "TIDE" },
        { -1, "" }, { -5, "" },
    };
    for (const auto& [target, text] : cases)
        EXPECT_EQ (processor->describeMidiTarget (target), juce::String (juce::CharPointer_UTF8 (text))) << target;

    // Rows shown in lower case in the catalogue still name themselves in capitals.
    for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
    {
        const auto name = processor->describeMidiTarget (row);
        EXPECT_FALSE (name.isEmpty()) << row;
        EXPECT_EQ (name, name.toUpperCase()) << row;
    }
}

TEST (ProcessorMidi, ALearnedLinkIsReportedOnceAndSaved)
{
    MidiRig rig;
    const auto file = rig.map().defaultFile();
    // Removed first, so that finding the file later proves this test's step wrote it.
    file.deleteFile();

    rig.map().armLearn (rows::step);
    rig.cc (21, 64);
    const auto first = rig.tick();
    ASSERT_EQ (first.size(), 1);
    EXPECT_EQ (first[0], "MIDI  |  STEP  <  CC 21  ch 1");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains ("21"));
    EXPECT_TRUE (rig.tick().isEmpty()) << "reported only once";

    // A note for an action, on channel 10.
    rig.map().armLearn (kAction + 3);
    // Note 60 is named C3, which puts middle C in octave 3.
    rig.send ({ juce::MidiMessage::noteOn (10, 60, 1.0f) });
    EXPECT_EQ (rig.tick(), juce::StringArray ("MIDI  |  QUIETO  <  NOTE C3  ch 10"));

    // A map file that can't be written is said with the link; the link is made all the same.
    file.deleteFile();
    // A folder at the file's own path makes the write fail. It is removed again below so that the
    // last save can succeed.
    ASSERT_TRUE (file.createDirectory());
    rig.map().armLearn (rows::glow);
    rig.cc (23, 64);
    EXPECT_EQ (rig.tick(), juce::StringArray ("MIDI  |  GLOW  <  CC 23  ch 1  |  CAN'T WRITE MIDI MAP.XML: IT IS A FOLDER"));
    EXPECT_EQ (rig.map().getTarget (oska::MidiMap::USER, oska::MidiMap::CC, 1, 23), rows::glow);
    file.deleteRecursively();

    // Without an editor the link is still saved.
    rig.ear = nullptr;
    file.deleteFile();
    rig.map().armLearn (rows::quieto);
    rig.cc (22, 64, 2);
    // Called directly because no ear is left to collect texts; the written file is the proof.
    rig.processor->runMidi (juce::Time::getMillisecondCounter());
    EXPECT_TRUE (file.existsAsFile());
}

TEST (ProcessorMidi, LearnHintsFromAScriptedSequence)
{
    struct Case
    {
        const char* name;
        bool standalone;
        int listening;                 // MIDI settings: 0 omni
        bool noteFirst;                // a key pressed while learning a knob
        bool otherMidi;                // MIDI that teaches nothing (clock) while learning
        bool wrongChannel;             // a knob moved on channel 1, which the settings filter out
        // An empty string means that nothing is said at that tick.
        juce::StringArray expected;    // said at the 1 s tick, then at the 4 s tick
    };
    const juce::String key = "MIDI LEARN  |  THAT WAS A KEY  |  MOVE A KNOB OR FADER  |  ESC LETS GO";
    const juce::String busy = "MIDI LEARN  |  MIDI ARRIVES, NO KNOB YET  |  MOVE A KNOB, FADER OR BUTTON  |  ESC LETS GO";
    const Case cases[] = {
        { "silent standalone", true, 0, false, false, false,
          { "", "MIDI LEARN  |  NO MIDI REACHES GLIMMORA  |  TURN YOUR CONTROLLER ON IN AUDIO / MIDI SETTINGS" } },
        { "silent host", false, 0, false, false, false,
          { "", "MIDI LEARN  |  NO MIDI REACHES GLIMMORA  |  CHECK YOUR CONTROLLER SENDS TO THIS TRACK" } },
        { "silent on a channel", true, 5, false, false, true,
          { "", "MIDI LEARN  |  NOTHING ON CHANNEL 5  |  MIDI SETTINGS > LISTENS ON > OMNI HEARS ALL" } },
        { "busy", true, 0, false, true, false, { "", busy } },
        { "a key, then busy", true, 0, true, false, false, { key, busy } },
    };

    for (const auto& c : cases)
    {
        MidiRig rig (c.standalone);
        rig.processor->getMidiSettings().setReceiveChannel (c.listening);
        rig.map().armLearn (rows::morph);
        // Read straight after arming, so the ticks can be placed 1, 4 and 9 seconds later without
        // waiting.
        const auto armed = juce::Time::getMillisecondCounter();

        if (c.noteFirst)
            rig.send ({ juce::MidiMessage::noteOn (c.listening > 0 ? c.listening : 1, 40, 1.0f) });
        if (c.otherMidi)
            rig.send ({ juce::MidiMessage::midiClock() });
        if (c.wrongChannel)
            rig.cc (7, 100, 1);

        // Joining the list lets one comparison cover silence, which gives "", and a single text;
        // an unexpected second text would show up after a line break.
        EXPECT_EQ (rig.tick (armed + 1000).joinIntoString ("\n"), c.expected[0]) << c.name;
        EXPECT_EQ (rig.tick (armed + 4000).joinIntoString ("\n"), c.expected[1]) << c.name;
        // Each hint once per arming.
        if (c.noteFirst)
            rig.send ({ juce::MidiMessage::noteOn (1, 41, 1.0f) });
        // Still silent at 9 s, even with a second key pressed in the case that began with one. The
        // hints don't end learning either, as the next check shows.
        EXPECT_TRUE (rig.tick (armed + 9000).isEmpty()) << c.name;
        EXPECT_TRUE (rig.map().isLearning()) << c.name;
    }

    // The key hint may follow the wait hint; arming again gives both again; nothing
    // is said once learning has ended.
    MidiRig rig;
    rig.map().armLearn (rows::morph);
    auto armed = juce::Time::getMillisecondCounter();
    // The wait hint comes first here, the reverse of the table's last case, and must not use up
    // the key hint.
    EXPECT_EQ (rig.tick (armed + 4000).size(), 1);
    rig.send ({ juce::MidiMessage::noteOn (1, 40, 1.0f) });
    EXPECT_EQ (rig.tick (armed + 4100), juce::StringArray (key));
    rig.map().armLearn (rows::morph);
    armed = juce::Time::getMillisecondCounter();
    // The key played before this second arming no longer counts, so the hint is the one for no
    // MIDI at all and not the one for MIDI without a knob.
    EXPECT_EQ (rig.tick (armed + 4000).joinIntoString ("\n"),
               "MIDI LEARN  |  NO MIDI REACHES GLIMMORA  |  TURN YOUR CONTROLLER ON IN AUDIO / MIDI SETTINGS")
        << "the MIDI came before this arming";
    rig.map().cancelLearn();
    rig.map().armLearn (rows::morph);
    armed = juce::Time::getMillisecondCounter();
    rig.map().cancelLearn();
    EXPECT_TRUE (rig.tick (armed + 5000).isEmpty());
}

TEST (ProcessorMidi, ProgramChangeLoadsTheFactoryPresetsOnly)
{
    MidiRig rig;
    const auto& presets = getFactoryPresets();
    // Asserted because the programs below index this list up to 67.
    ASSERT_EQ ((int) presets.size(), 68);

    // Covers both ends of the list and finishes on 33, which the checks after the loop rely on.
    for (int program : { 5, 0, 67, 33 })
    {
        rig.send ({ juce::MidiMessage::programChange (1, program) });
        const auto said = rig.tick();
        EXPECT_EQ (rig.processor->getHeld().factoryIndex, program);
        EXPECT_EQ (said, juce::StringArray ("MIDI  |  PROGRAM " + juce::String (program) + "  |  "
                                            + presets[(size_t) program].name.toUpperCase()));
    }
    // The list still holds the last tick's text, since it is cleared at the start of a tick and
    // not at its end.
    EXPECT_EQ (rig.said, juce::StringArray ("MIDI  |  PROGRAM 33  |  " + presets[33].name.toUpperCase()));

    // Open actions plus stored steps, taken before the programs that have no preset. The same sum
    // afterwards shows that they left nothing to undo.
    const int steps = probe (*rig.processor).getUndoManager ().getNumActionsInCurrentTransaction()
                      + probe (*rig.processor).getUndoManager ().getUndoDescriptions().size();
    for (int program : { 68, 100, 127 })
    {
        rig.send ({ juce::MidiMessage::programChange (1, program) });
        EXPECT_TRUE (rig.tick().isEmpty()) << program;
        EXPECT_EQ (rig.processor->getHeld().factoryIndex, 33) << program;
    }
    EXPECT_EQ (probe (*rig.processor).getUndoManager ().getNumActionsInCurrentTransaction()
                   + probe (*rig.processor).getUndoManager ().getUndoDescriptions().size(),
               steps);

    // Several within one interval: the last one loads.
    rig.send ({ juce::MidiMessage::programChange (1, 3), juce::MidiMessage::programChange (1, 4) });
    // Programs 3 and 4 came in one block, and this one step loads 4.
    rig.tick();
    EXPECT_EQ (rig.processor->getHeld().factoryIndex, 4);

    // Without an editor the preset still loads.
    rig.ear = nullptr;
    rig.send ({ juce::MidiMessage::programChange (1, 0) });
    rig.processor->runMidi();
    EXPECT_EQ (rig.processor->getHeld().factoryIndex, 0);
}

TEST (ProcessorMidi, NextAndPreviousPresetWrapAround)
{
    MidiRig rig;
    rig.learnAction (1, 20);
    rig.learnAction (2, 21);

    struct Step { int cc; int from; int to; };
    // With 68 presets, next goes from 67 to 0 and previous from 0 to 67; the other rows are plain
    // moves by one.
    const Step steps[] = { { 20, 66, 67 }, { 20, 67, 0 }, { 21, 0, 67 }, { 21, 10, 9 }, { 20, 0, 1 } };
    for (const auto& s : steps)
    {
        // Sets the starting point directly. Anything it says is cleared when the press runs its
        // tick.
        rig.processor->loadFactoryPreset (s.from);
        const auto said = rig.press (s.cc);
        EXPECT_EQ (rig.processor->getHeld().factoryIndex, s.to) << s.from << " cc " << s.cc;
        EXPECT_EQ (said, juce::StringArray ("MIDI  |  " + heldName (*rig.processor)));
    }
}

TEST (ProcessorMidi, QuietoTideRandomUndoAndRedoFromLearnedControls)
{
    MidiRig rig;
    auto& p = *rig.processor;
    // Action n sits on CC 40 + n, so 43 is QUIETO, 44 TIDE, 46 UNDO and 47 REDO. CUT NOW is left
    // out, as it needs a pool of clips.
    for (int action = 0; action < 8; ++action)
        if (action != 5)
            rig.learnAction (action, 40 + action);
    // Starts from an empty history, so the first UNDO and REDO have nothing to work on.
    probe (p).getUndoManager ().clearUndoHistory();

    EXPECT_EQ (rig.press (46), juce::StringArray ("MIDI  |  NOTHING TO UNDO"));
    EXPECT_EQ (rig.press (47), juce::StringArray ("MIDI  |  NOTHING TO REDO"));

    EXPECT_EQ (rig.press (43), juce::StringArray ("MIDI  |  QUIETO  |  THE PICTURE STANDS STILL"));
    EXPECT_GT (p.getRawValue (rows::quieto), 0.5f);
    EXPECT_EQ (rig.press (43), juce::StringArray ("MIDI  |  QUIETO LET GO  |  THE PICTURE MOVES AGAIN"));
    EXPECT_LT (p.getRawValue (rows::quieto), 0.5f);

    // The text names the step taken back, not the state that results: undoing "QUIETO OFF" leaves
    // QUIETO on, and the next undo, of "QUIETO ON", leaves it off.
    EXPECT_EQ (rig.press (46), juce::StringArray ("MIDI  |  UNDO  |  QUIETO  OFF"));
    EXPECT_GT (p.getRawValue (rows::quieto), 0.5f);
    EXPECT_EQ (rig.press (46), juce::StringArray ("MIDI  |  UNDO  |  QUIETO  ON"));
    EXPECT_LT (p.getRawValue (rows::quieto), 0.5f);
    EXPECT_EQ (rig.press (46), juce::StringArray ("MIDI  |  NOTHING TO UNDO"));
    EXPECT_EQ (rig.press (47), juce::StringArray ("MIDI  |  REDO  |  QUIETO  ON"));
    EXPECT_GT (p.getRawValue (rows::quieto), 0.5f);

    EXPECT_EQ (rig.press (44), juce::StringArray ("MIDI  |  TIDE ON"));
    EXPECT_GT (p.getRawValue (rows::vaivenTide), 0.5f);
    EXPECT_EQ (rig.press (44), juce::StringArray ("MIDI  |  TIDE OFF"));
    EXPECT_LT (p.getRawValue (rows::vaivenTide), 0.5f);

    // RANDOM only asks the editor to roll; it says nothing itself.
    EXPECT_FALSE (p.isRollRequested());
    EXPECT_TRUE (rig.press (40).isEmpty());
    // Taking the request also clears it, so one press gives one roll and the second take finds
    // nothing.
    EXPECT_TRUE (p.takeRollRequest());
    EXPECT_FALSE (p.takeRollRequest());

    // Action numbers beyond the eight do nothing.
    rig.map().addLink (oska::MidiMap::USER, oska::MidiMap::CC, 1, 60, kAction + 8, 0xFFF00000u);
    EXPECT_TRUE (rig.press (60).isEmpty());
}

TEST (ProcessorMidi, CutNowFollowsOrder)
{
    MidiRig rig;
    auto& p = *rig.processor;
    rig.learnAction (5, 30);
    // Holds the clip asked for, with -1 while nothing is asked.
    auto& request = probe (p).getEngine ().cutRequest;

    // An empty pool: nothing is asked and nothing said.
    EXPECT_TRUE (rig.press (30).isEmpty());
    EXPECT_EQ (request.load(), -1);

    // The files needn't exist for the pool to count them, and two clips are enough to tell moving
    // on from staying.
    p.swapPool ({ juce::File ("/nowhere/a.png"), juce::File ("/nowhere/b.png") });
    ASSERT_EQ (p.poolSize(), 2);

    // No clip shown yet counts as the first.
    const std::pair<int, int> orders[] = { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 0 } };
    for (const auto& [order, clip] : orders)
    {
        setRow (p, rows::order, (float) order);
        // Reset before each press. Three of the orders ask for clip 1, so a request left from the
        // round before could pass for a new one.
        request.store (-1);
        EXPECT_EQ (rig.press (30), juce::StringArray ("MIDI  |  CUT")) << order;
        EXPECT_EQ (request.load(), clip) << "order " << order;
    }
}

TEST (ProcessorMidi, CutNowClipTable)
{
    // With no clips the answer is -1. A current clip of -1 counts as 0, so order 0 gives 1. At the
    // last of five clips, order 0 wraps from 4 to 0 while order 2 turns back from 4 to 3. Order 3
    // stays where it is, and so do the unknown orders 7 and -1. Order 1 takes the whole int range
    // as its random value, both extremes included.
    struct Case { int order, count, current, random, clip; };
    // RANDOM's clips come from an independent evaluation of the mix hash.
    const Case cases[] = {
        { 0, 0, 0, 0, -1 }, { 1, 0, -1, 0, -1 },
        { 0, 1, 0, 0, 0 }, { 1, 1, 0, 7, 0 }, { 2, 1, -1, 0, 0 }, { 3, 1, 5, 0, 0 },
        { 0, 5, 2, 0, 3 }, { 0, 5, 4, 0, 0 }, { 0, 5, -1, 0, 1 }, { 0, 5, 9, 0, 0 },
        { 2, 5, 2, 0, 3 }, { 2, 5, 4, 0, 3 }, { 2, 2, 1, 0, 0 }, { 2, 2, 0, 0, 1 },
        { 3, 5, 2, 0, 2 }, { 7, 5, 2, 0, 2 }, { -1, 5, 2, 0, 2 },
        { 1, 5, 2, 0, 3 }, { 1, 5, 2, 1, 0 }, { 1, 5, 2, -1, 1 }, { 1, 5, 2, 123456789, 4 },
        { 1, 5, 2, std::numeric_limits<int>::min(), 1 }, { 1, 5, 2, std::numeric_limits<int>::max(), 1 },
        { 1, 64, 63, 42, 11 }, { 1, 64, 0, -7, 30 }, { 1, 3, 0, 999, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (OskaGlimmoraProcessor::cutNowClip (c.order, c.count, c.current, c.random), c.clip)
            << "order " << c.order << ", " << c.count << " clips from " << c.current << ", random " << c.random;

    // RANDOM never stays on the clip it is on.
    juce::Random random (11);
    // The fixed seed repeats the same 2000 draws on each run. Counts go from 2 to 64, because a
    // pool of one has no other clip to move to.
    for (int i = 0; i < 2000; ++i)
    {
        const int count = 2 + random.nextInt (63);
        const int current = random.nextInt (count);
        const int clip = OskaGlimmoraProcessor::cutNowClip (1, count, current, random.nextInt());
        ASSERT_NE (clip, current) << count;
        ASSERT_TRUE (clip >= 0 && clip < count);
    }
}

TEST (ProcessorMidi, AStormOfProgramChangesAndActionsStaysBoundedAndAllocatesNothing)
{
    MidiRig rig;
    auto& p = *rig.processor;
    rig.learnAction (4, 50);   // TIDE
    rig.learnAction (3, 51);   // QUIETO
    probe (p).getUndoManager ().clearUndoHistory();

    // A second of 1000 messages in blocks of about 5 ms: program changes and button
    // presses on the action controls, with no step run in between.
    juce::AudioBuffer<float> buffer (2, MidiRig::kBlock);
    juce::MidiBuffer midi;
    // Room is reserved once, ahead of the loop, and the events are added before the counter
    // exists, so the count covers processBlock alone.
    midi.ensureSize (4096);
    int allocations = 0;
    for (int block = 0; block < 200; ++block)
    {
        buffer.clear();
        midi.clear();
        for (int i = 0; i < 5; ++i)
        {
            // Numbers the messages from 0 to 999. In each block three are program changes and two
            // are button values. Message 1 sends 127 to CC 50, message 3 sends 127 to CC 51 and
            // message 6 sends 0 to CC 51, so both buttons go up and down.
            const int n = block * 5 + i;
            if (i % 2 == 0)
                midi.addEvent (juce::MidiMessage::programChange (1, n % 128), i);
            else
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 50 + (n / 2) % 2, (n / 4) % 2 == 0 ? 127 : 0), i);
        }
        const oska::test::CountAllocations counter;
        p.processBlock (buffer, midi);
        allocations += counter.count();
    }
    // The count is checked just where the counter is able to work.
    if (oska::test::CountAllocations::available())
    {
        EXPECT_EQ (allocations, 0);
    }

    // The step takes one program change and one action: the last of each.
    const auto said = rig.tick();
    // An upper bound and not an exact count: the last program sent is 999 % 128 = 103, past the 68
    // presets, so it has nothing to load or report.
    EXPECT_LE (said.size(), 2);
    EXPECT_TRUE (rig.tick().isEmpty()) << "nothing left queued";
    // The history was cleared before the flood, so 1000 messages may leave no more than two steps
    // to undo.
    EXPECT_LE (probe (p).getUndoManager ().getUndoDescriptions().size(), 2);
}
