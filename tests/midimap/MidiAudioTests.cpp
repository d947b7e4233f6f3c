/*
 * Sends MIDI messages into a MidiMap through a MapRig and checks the parameter values, pending
 * actions and learned links that result. A test places links in the user layer or the
 * controller-map layer, feeds messages in order, then reads a normalised value or takes a pending
 * result. The order of messages matters within a test, because edge detection, pickup, the 14-bit
 * halves, the selected NRPN and the armed learn target all carry over from one message to the
 * next. The take functions clear what they return, so a second call shows that nothing new has
 * arrived. The first test checks the packed link word that the later ones build on, and the last
 * covers link storage: full NRPN slots and forgetting a target.
 */
#include "MapRig.h"
#include "common/AllocationCounter.h"

#include <gtest/gtest.h>


using oska::MidiMap;

namespace
{
// The pointer itself is volatile, so storing an address in it is a visible side effect. Without
// that store the compiler may remove a paired new and delete, and the check that the allocation
// counter works would count 0.
int* volatile escape = nullptr;
}

//==============================================================================

TEST (MidiMapWord, PacksAndReadsTheLinkWord)
{
    // The mode sits in the low three bits, invert is 8, pickup is 16, min starts at bit 8 and max
    // at bit 20, both in twelve bits. 0.25 * 4095 = 1023.75 is stored as 1024, and 0.75 * 4095 =
    // 3071.25 as 3071.
    struct Case { int mode; bool invert, pickup; double min, max; std::uint32_t word; };
    const Case cases[] = {
        { 0, false, false, 0.0, 1.0, 0xfff00000u },
        { 2, true, true, 0.25, 0.75, (3071u << 20) | (1024u << 8) | 16u | 8u | 2u },
        { 4, false, true, 1.0, 0.0, (0u << 20) | (4095u << 8) | 16u | 4u },
        { 1, true, false, -0.5, 2.0, (4095u << 20) | 8u | 1u },   // ends limited to 0..1
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (MidiMap::packWord (c.mode, c.invert, c.pickup, c.min, c.max), c.word);
        const auto w = MidiMap::decodeWord (c.word);
        EXPECT_EQ (w.mode, c.mode);
        EXPECT_EQ (w.invert, c.invert);
        EXPECT_EQ (w.pickup, c.pickup);
    }

    // By its bits, word 0 would have max 0 and pin the target to the bottom. It is a special case
    // that reads as max 1, so a link stored with a plain 0 covers the full range.
    const auto zero = MidiMap::decodeWord (0);   // the full range, absolute
    EXPECT_EQ (zero.mode, 0);
    EXPECT_EQ (zero.min, 0.0f);
    EXPECT_EQ (zero.max, 1.0f);
    EXPECT_FALSE (zero.invert || zero.pickup);

    EXPECT_EQ (MidiMap::decodeWord (0xfff00007u).mode, 4);   // 5..7 read as 14-bit
    EXPECT_EQ (MidiMap::decodeWord (0xfff00005u).mode, 4);
    // The ends come back as twelve-bit steps, not as the numbers packed: 0.25 returns as 1024 /
    // 4095, about 0.25006. Expected values for ranges must therefore be written as fractions of
    // 4095.
    EXPECT_FLOAT_EQ (MidiMap::decodeWord (MidiMap::packWord (0, false, false, 0.25, 0.75)).min, 1024.0f / 4095.0f);
    // Channels count from 1 and take 128 cells each, so the last cell is (16 - 1) * 128 + 127 =
    // 2047.
    EXPECT_EQ (MidiMap::cellOf (16, 127), 2047);
}

// One CC link, a sequence of values, the knob's normalised value after each.
TEST (MidiMapAudio, EveryModeOfAControlChange)
{
    // One relative tick moves a full-range link by 1/128. A narrower range scales the tick by its
    // width, as the "relative in a range" case shows.
    const float step = 1.0f / 128.0f;

    // values and expected run in parallel: the loop indexes both with the same i, and the last
    // expected value is read again after it. A new case needs equally long lists with at least one
    // entry.
    struct Case
    {
        const char* name;
        std::uint32_t word;
        float start;
        std::vector<int> values;
        std::vector<float> expected;
    };

    // The relative modes differ in how they read a delta. In two's complement 127 is -1 and 100 is
    // -28; in binary offset the delta is the value minus 64, so 60 is -4; in sign bit 65 is -1 and
    // 3 is +3. For the range 0 to 0.5, starting at 0.4, a delta of +30 would reach about 0.63 and
    // stops at 2048/4095; -28 then takes 28/128 of the range width off that.
    const Case cases[] = {
        { "absolute", 0xfff00000u, 0.3f, { 0, 127, 64 }, { 0.0f, 1.0f, 64.0f / 127.0f } },
        { "word 0 is absolute", 0u, 0.3f, { 127, 0 }, { 1.0f, 0.0f } },
        { "absolute in a range", MidiMap::packWord (0, false, false, 0.25, 0.75), 0.0f, { 0, 127 },
          { 1024.0f / 4095.0f, 3071.0f / 4095.0f } },
        { "absolute inverted", MidiMap::packWord (0, true, false, 0.0, 1.0), 0.3f, { 127, 0 }, { 0.0f, 1.0f } },
        { "min above max reverses", MidiMap::packWord (0, false, false, 1.0, 0.0), 0.3f, { 0, 127 }, { 1.0f, 0.0f } },
        { "two's complement", MidiMap::packWord (1, false, false, 0.0, 1.0), 0.5f, { 1, 1, 127, 0 },
          { 0.5f + step, 0.5f + 2 * step, 0.5f + step, 0.5f + step } },
        { "two's complement stops at the top", MidiMap::packWord (1, false, false, 0.0, 1.0), 1.0f - step / 2,
          { 1, 1 }, { 1.0f, 1.0f } },
        { "two's complement inverted", MidiMap::packWord (1, true, false, 0.0, 1.0), 0.5f, { 1, 126 },
          { 0.5f - step, 0.5f + step } },
        { "relative in a range", MidiMap::packWord (1, false, false, 0.0, 0.5), 0.4f, { 30, 100 },
          { 2048.0f / 4095.0f, 2048.0f / 4095.0f * (1.0f - 28.0f * step) } },   // 0.5 is 2048 in twelve bits
        { "binary offset", MidiMap::packWord (2, false, false, 0.0, 1.0), 0.5f, { 66, 64, 60 },
          { 0.5f + 2 * step, 0.5f + 2 * step, 0.5f - 2 * step } },
        { "sign bit", MidiMap::packWord (3, false, false, 0.0, 1.0), 0.5f, { 65, 3 },
          { 0.5f - step, 0.5f + 2 * step } },
        { "14-bit coarse half alone", MidiMap::packWord (4, false, false, 0.0, 1.0), 0.0f, { 64, 127 },
          { 64.0f * 128.0f / 16383.0f, 127.0f * 128.0f / 16383.0f } },
    };

    for (const auto& c : cases)
    {
        // A new rig for each case keeps the earlier case's link and control state out of the next
        // one.
        MapRig rig;
        rig.linkCc (2, 7, MapRig::kKnob, c.word);
        rig.set (MapRig::kKnob, c.start);

        for (size_t i = 0; i < c.values.size(); ++i)
        {
            rig.cc (2, 7, c.values[i]);
            EXPECT_NEAR (rig.value (MapRig::kKnob), c.expected[i], 1.0e-5f) << c.name << ", message " << i;
        }

        rig.cc (3, 7, 99);   // another channel: another cell, no link
        EXPECT_NEAR (rig.value (MapRig::kKnob), c.expected.back(), 1.0e-5f) << c.name;
    }
}

TEST (MidiMapAudio, SwitchesAndActionsFireOnRisingEdges)
{
    MapRig rig;
    rig.linkCc (1, 20, MapRig::kSwitch, MidiMap::kLearnedWord);
    rig.linkCc (1, 21, MidiMap::kActionBase + 3, MidiMap::kLearnedWord);
    rig.linkCc (1, 22, MapRig::kTwoValues, MidiMap::kLearnedWord);
    // This is a second link to kSwitch. linkCc leaves the first in place, so CC 20 and CC 23 both
    // drive the switch, unlike learning, which moves a target's link.
    rig.linkCc (1, 23, MapRig::kSwitch, MidiMap::packWord (1, false, false, 0.0, 1.0));

    // The first message at 64 or more fires, since nothing came before it.
    const std::pair<int, float> sequence[] = { { 100, 1.0f }, { 120, 1.0f }, { 63, 1.0f }, { 64, 0.0f }, { 10, 0.0f }, { 127, 1.0f } };
    // Only a step from below 64 to 64 or more toggles. 100 turns the switch on, 120 is still high,
    // 63 re-arms it without moving it, 64 is a new edge and turns it off, 10 re-arms and 127 turns
    // it on again.
    for (const auto& [v, expected] : sequence)
    {
        rig.cc (1, 20, v);
        rig.cc (1, 22, v);
        EXPECT_EQ (rig.value (MapRig::kSwitch), expected) << "value " << v;
        EXPECT_EQ (rig.value (MapRig::kTwoValues), expected) << "a whole number of two values is a switch";
    }

    rig.cc (1, 21, 64);
    // An action is reported as its offset from kActionBase and cleared by the read; -1 means none
    // is pending. The 90 that follows 64 is no new edge, so the control has to drop to 0 before it
    // can fire again.
    EXPECT_EQ (rig.map->takePendingAction(), 3);
    rig.cc (1, 21, 90);
    EXPECT_EQ (rig.map->takePendingAction(), -1);
    rig.cc (1, 21, 0);
    rig.cc (1, 21, 64);
    EXPECT_EQ (rig.map->takePendingAction(), 3);

    // A relative link toggles a switch on every non-zero delta.
    rig.set (MapRig::kSwitch, 0.0f);
    rig.cc (1, 23, 1);
    EXPECT_EQ (rig.value (MapRig::kSwitch), 1.0f);
    // 127 is a delta of -1, and it toggles just as +1 does: for a switch the direction is ignored
    // and only a delta of 0 does nothing.
    rig.cc (1, 23, 127);
    EXPECT_EQ (rig.value (MapRig::kSwitch), 0.0f);
    rig.cc (1, 23, 0);
    EXPECT_EQ (rig.value (MapRig::kSwitch), 0.0f);

    // A choice of three is a knob: a CC sets it.
    rig.linkCc (1, 24, MapRig::kChoice, MidiMap::kLearnedWord);
    rig.cc (1, 24, 127);
    EXPECT_EQ (rig.value (MapRig::kChoice), 1.0f);
}

TEST (MidiMapAudio, PickupWaitsUntilTheControlMeetsTheParameter)
{
    MapRig rig;
    rig.linkCc (1, 7, MapRig::kKnob, MidiMap::packWord (0, false, true, 0.0, 1.0));
    rig.set (MapRig::kKnob, 0.5f);

    rig.cc (1, 7, 0);
    // Pickup compares against the previous message as well. 0 and 20 both lie below 0.5, so the
    // knob stays put; the step from 20 (0.157) to 100 (0.787) crosses 0.5 and catches it.
    rig.cc (1, 7, 20);
    EXPECT_EQ (rig.value (MapRig::kKnob), 0.5f) << "far from the knob: nothing";

    rig.cc (1, 7, 100);   // passed the knob's value since the last message
    EXPECT_NEAR (rig.value (MapRig::kKnob), 100.0f / 127.0f, 1e-6f);
    rig.cc (1, 7, 0);     // caught: follows from now on
    EXPECT_EQ (rig.value (MapRig::kKnob), 0.0f);

    // Learning or forgetting another link keeps the pickup state; a whole-map change
    // starts it over.
    rig.map->linkUser (MidiMap::CC, 5, 5, MapRig::kKnob2);
    rig.cc (1, 7, 127);
    EXPECT_EQ (rig.value (MapRig::kKnob), 1.0f);
    rig.map->setPersistent (false);
    rig.map->forget (MapRig::kKnob2);
    rig.cc (1, 7, 0);
    EXPECT_EQ (rig.value (MapRig::kKnob), 0.0f) << "still caught after a forget";
    rig.cc (1, 7, 127);

    // Reloading the map's own tree leaves the links as they are but counts as a whole-map change,
    // so pickup drops both the caught state and the last position.
    rig.map->fromTree (rig.map->toTree(), false);
    rig.cc (1, 7, 0);
    EXPECT_EQ (rig.value (MapRig::kKnob), 1.0f) << "pickup starts over after a generation change";
    // 125/127 is about 0.984, which is 0.016 from the knob's 1.0. The step from 0 does not cross
    // 1.0, so here it is the closeness window that catches the knob, not a crossing.
    rig.cc (1, 7, 125);   // within 0.03
    EXPECT_NEAR (rig.value (MapRig::kKnob), 125.0f / 127.0f, 1e-6f);
}

TEST (MidiMapAudio, FourteenBitPairs)
{
    MapRig rig;
    rig.linkCc (1, 7, MapRig::kKnob, MidiMap::packWord (4, false, false, 0.0, 1.0));

    rig.cc (1, 7, 64);
    EXPECT_NEAR (rig.value (MapRig::kKnob), 64.0f * 128.0f / 16383.0f, 1e-6f);
    // The fine half of a 14-bit pair is the coarse CC number plus 32, here 7 + 32 = 39. The value
    // becomes (64 * 128 + 100) / 16383 = 8292 / 16383, about 0.506.
    rig.cc (1, 39, 100);   // the fine half refines it
    EXPECT_NEAR (rig.value (MapRig::kKnob), (64.0f * 128.0f + 100.0f) / 16383.0f, 1e-6f);

    // The fine half of a pair that is not 14-bit is a CC of its own.
    rig.linkCc (1, 8, MapRig::kKnob2, MidiMap::kLearnedWord);
    rig.linkCc (1, 40, MapRig::kChoice, MidiMap::kLearnedWord);
    rig.cc (1, 40, 127);
    EXPECT_EQ (rig.value (MapRig::kChoice), 1.0f);
    EXPECT_EQ (rig.value (MapRig::kKnob2), 0.0f);

    // An action ignores the fine half.
    rig.linkCc (1, 9, MidiMap::kActionBase + 1, MidiMap::packWord (4, false, false, 0.0, 1.0));
    // CC 41 is the fine half of CC 9. Its value of 100 is above the switching threshold, so it
    // would fire the action if it were treated like a coarse message.
    rig.cc (1, 41, 100);
    EXPECT_EQ (rig.map->takePendingAction(), -1);
}

TEST (MidiMapAudio, NrpnThroughDataEntry)
{
    MapRig rig;
    juce::ValueTree tree ("MIDI_MAP");
    juce::ValueTree nrpns ("NRPNS");
    juce::ValueTree knobLink ("LINK");
    knobLink.setProperty ("channel", 2, nullptr).setProperty ("cc", 300, nullptr).setProperty ("param", "knob", nullptr);
    juce::ValueTree switchLink ("LINK");
    switchLink.setProperty ("channel", 2, nullptr).setProperty ("cc", 301, nullptr).setProperty ("param", "sw", nullptr);
    nrpns.appendChild (knobLink, nullptr);
    nrpns.appendChild (switchLink, nullptr);
    tree.appendChild (nrpns, nullptr);
    juce::ValueTree controllerMap ("CONTROLLER_MAP");
    juce::ValueTree actionLink ("LINK");
    actionLink.setProperty ("channel", 2, nullptr).setProperty ("cc", 302, nullptr).setProperty ("action", 2, nullptr)
              .setProperty ("source", "nrpn", nullptr);
    controllerMap.setProperty ("name", "FADERS", nullptr).appendChild (actionLink, nullptr);
    tree.appendChild (controllerMap, nullptr);
    // fromTree replaces the whole map, so links added by hand have to come after it. The count of
    // 3 covers both layers: two links from NRPNS in the user layer and one from the controller
    // map, marked by its source property.
    rig.map->fromTree (tree, false);
    ASSERT_EQ (rig.map->getNrpnLinks(), 3);

    // A plain CC 6 link on channel 1, which holds no NRPN.
    rig.linkCc (1, 6, MapRig::kKnob2, MidiMap::kLearnedWord);

    // CC 99 carries the upper seven bits of the NRPN number and CC 98 the lower seven: 300 is 2 *
    // 128 + 44. 301 and 302 share the upper part, so the later selections send CC 98 alone.
    rig.cc (2, 99, 300 / 128);
    rig.cc (2, 98, 300 % 128);
    rig.cc (2, 6, 100);
    EXPECT_NEAR (rig.value (MapRig::kKnob), 100.0f * 128.0f / 16383.0f, 1e-6f) << "CC 6 resets the fine half";
    rig.cc (2, 38, 50);
    EXPECT_NEAR (rig.value (MapRig::kKnob), (100.0f * 128.0f + 50.0f) / 16383.0f, 1e-6f);

    // The switch toggles when the value reaches the upper half.
    rig.cc (2, 98, 301 % 128);
    rig.cc (2, 6, 10);
    EXPECT_EQ (rig.value (MapRig::kSwitch), 0.0f);
    rig.cc (2, 6, 100);
    EXPECT_EQ (rig.value (MapRig::kSwitch), 1.0f);
    rig.cc (2, 6, 110);
    EXPECT_EQ (rig.value (MapRig::kSwitch), 1.0f);

    // A controller map's NRPN action fires as the value reaches the upper half, once
    // until it falls below; its slot keeps a state of its own beside the user slots.
    rig.cc (2, 98, 302 % 128);
    rig.cc (2, 6, 100);
    EXPECT_EQ (rig.map->takePendingAction(), 2);
    rig.cc (2, 38, 5);
    EXPECT_EQ (rig.map->takePendingAction(), -1);
    rig.cc (2, 6, 0);
    // 64 with the fine half at 0 gives 8192 / 16383, just over one half, so it is the lowest
    // coarse value that fires. The 0 before it is needed to re-arm the action.
    rig.cc (2, 6, 64);
    EXPECT_EQ (rig.map->takePendingAction(), 2);

    // Data entry for an NRPN nobody holds is an ordinary CC.
    rig.cc (1, 6, 127);
    EXPECT_EQ (rig.value (MapRig::kKnob2), 1.0f);
}

TEST (MidiMapAudio, LearnByControlChange)
{
    MapRig rig;
    // A controller-map link on the cell that will be learned, pointing elsewhere, and
    // one to the target that will be learned.
    rig.map->addLink (MidiMap::MAP, MidiMap::CC, 3, 20, MapRig::kKnob2, 0);
    rig.map->addLink (MidiMap::MAP, MidiMap::CC, 1, 90, MapRig::kKnob, 0);

    rig.map->armLearn (MapRig::kKnob);
    EXPECT_TRUE (rig.map->isLearning());
    rig.cc (3, 20, 5);
    EXPECT_FALSE (rig.map->isLearning());
    // The result is the cell plus one, so that 0 can mean nothing was learned even though cell 0
    // exists. Here it is 2 * 128 + 20 + 1 = 277.
    EXPECT_EQ (rig.map->takeLearned(), MidiMap::cellOf (3, 20) + 1);
    EXPECT_EQ (rig.map->takeLearned(), 0);
    EXPECT_EQ (rig.value (MapRig::kKnob), 0.0f) << "the learning message itself moves nothing";
    // Learning clears the controller-map layer in two places: the link on the learned control,
    // which pointed at another target, and the link that tied the learned target to another
    // control. Otherwise one control would move two targets, or two controls one target.
    EXPECT_EQ (rig.map->getTarget (MidiMap::MAP, MidiMap::CC, 3, 20), -1);
    EXPECT_EQ (rig.map->getTarget (MidiMap::MAP, MidiMap::CC, 1, 90), -1);
    EXPECT_EQ (rig.map->getWord (MidiMap::USER, MidiMap::CC, 3, 20), MidiMap::kLearnedWord);

    rig.cc (3, 20, 127);
    EXPECT_EQ (rig.value (MapRig::kKnob), 1.0f);

    // Learning again moves the link: only the new control drives it.
    rig.map->armLearn (MapRig::kKnob);
    // This message is taken by the learn and leaves the knob at 1.0. The 64 on the old CC 20 has
    // no link left to follow, and it takes a second CC 21 to bring the knob to 0.
    rig.cc (3, 21, 0);
    rig.cc (3, 20, 64);
    EXPECT_EQ (rig.value (MapRig::kKnob), 1.0f);
    rig.cc (3, 21, 0);
    EXPECT_EQ (rig.value (MapRig::kKnob), 0.0f);

    // The first CC of an NRPN sequence is learned as a plain CC.
    rig.map->armLearn (MapRig::kChoice);
    rig.cc (1, 99, 1);
    EXPECT_EQ (rig.map->takeLearned(), MidiMap::cellOf (1, 99) + 1);

    rig.map->armLearn (MapRig::kKnob2);
    rig.map->cancelLearn();
    rig.cc (1, 50, 1);
    EXPECT_EQ (rig.map->takeLearned(), 0);

    // The list comes in cell order, so channel 1 CC 99 (cell 99) precedes channel 3 CC 21 (cell
    // 277). A size of 2 also proves that both controller-map links and the first learned link are
    // gone, and that the cancelled learn added nothing.
    const auto links = rig.map->getLinks();
    ASSERT_EQ (links.size(), 2u);
    EXPECT_EQ (links[0].channel, 1);
    EXPECT_EQ (links[0].number, 99);
    EXPECT_EQ (links[1].channel, 3);
    EXPECT_EQ (links[1].number, 21);
    EXPECT_EQ (links[1].mode, 0);
    EXPECT_EQ (links[1].max, 1.0f);
}

TEST (MidiMapAudio, LearnByNote)
{
    MapRig rig;

    // A knob cannot take a note: refused, counted, still armed.
    rig.map->armLearn (MapRig::kKnob);
    rig.send ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    EXPECT_TRUE (rig.map->isLearning());
    EXPECT_EQ (rig.map->getNotesRefused(), 1);
    EXPECT_EQ (rig.map->takeLearned(), 0);

    rig.map->armLearn (MapRig::kSwitch);
    rig.send ({ juce::MidiMessage::noteOn (10, 36, (juce::uint8) 100) });
    EXPECT_FALSE (rig.map->isLearning());
    // kNoteLearned is added on top of the cell plus one, which tells a learned note from a CC with
    // the same channel and number.
    EXPECT_EQ (rig.map->takeLearned(), MidiMap::cellOf (10, 36) + 1 + MidiMap::kNoteLearned);
    EXPECT_EQ (rig.value (MapRig::kSwitch), 0.0f);

    // Each note on toggles; note off and velocity 0 do nothing.
    rig.send ({ juce::MidiMessage::noteOn (10, 36, (juce::uint8) 90) });
    EXPECT_EQ (rig.value (MapRig::kSwitch), 1.0f);
    rig.send ({ juce::MidiMessage::noteOff (10, 36), juce::MidiMessage::noteOn (10, 36, (juce::uint8) 0) });
    EXPECT_EQ (rig.value (MapRig::kSwitch), 1.0f);
    rig.send ({ juce::MidiMessage::noteOn (10, 36, (juce::uint8) 1) });
    EXPECT_EQ (rig.value (MapRig::kSwitch), 0.0f);

    // A whole number of two values takes a note; so does an action.
    rig.map->armLearn (MapRig::kTwoValues);
    rig.send ({ juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100) });
    EXPECT_FALSE (rig.map->isLearning());
    rig.map->armLearn (MidiMap::kActionBase + 4);
    // The first note is used up by the learn and the second one fires the action, so both are
    // needed before anything is pending.
    rig.send ({ juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100) });
    rig.send ({ juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100) });
    EXPECT_EQ (rig.map->takePendingAction(), 4);
    EXPECT_EQ (rig.map->getNotesRefused(), 1);
}

TEST (MidiMapAudio, ProgramChangesCountersAndMissingTargets)
{
    MapRig rig;
    rig.map->processMidi (juce::MidiBuffer());
    EXPECT_EQ (rig.map->getMidiSeen(), 0) << "an empty block is not counted";

    rig.send ({ juce::MidiMessage::programChange (4, 17), juce::MidiMessage::programChange (4, 18) });
    // The counter goes up once for a block with messages in it, not once per message: two program
    // changes in one block make 1, and the mixed block of five below makes 2.
    EXPECT_EQ (rig.map->getMidiSeen(), 1);
    EXPECT_EQ (rig.map->takePendingProgram(), 18) << "the last one wins";
    EXPECT_EQ (rig.map->takePendingProgram(), -1);

    // Links to a null entry or to a target beyond the list are ignored.
    rig.linkCc (1, 1, MapRig::kMissing, MidiMap::kLearnedWord);
    rig.linkCc (1, 2, 400, MidiMap::kLearnedWord);
    rig.map->addLink (MidiMap::USER, MidiMap::NOTE, 1, 1, MapRig::kMissing, 0);
    rig.send ({ juce::MidiMessage::controllerEvent (1, 1, 127), juce::MidiMessage::controllerEvent (1, 2, 127),
                juce::MidiMessage::noteOn (1, 1, (juce::uint8) 127), juce::MidiMessage::midiClock(),
                juce::MidiMessage::pitchWheel (1, 100) });
    EXPECT_EQ (rig.map->getMidiSeen(), 2);
    EXPECT_EQ (rig.map->takePendingAction(), -1);
}

TEST (MidiMapAudio, TheAudioPassNeverAllocates)
{
    if (! oska::test::CountAllocations::available())
        GTEST_SKIP() << "allocations are not counted under a sanitizer";

    MapRig rig;
    rig.linkCc (1, 7, MapRig::kKnob, MidiMap::packWord (0, false, true, 0.0, 1.0));
    rig.linkCc (1, 8, MapRig::kKnob2, MidiMap::packWord (1, false, false, 0.0, 1.0));
    rig.linkCc (1, 9, MapRig::kSwitch, MidiMap::kLearnedWord);
    rig.linkCc (1, 10, MidiMap::kActionBase + 2, MidiMap::kLearnedWord);
    rig.linkCc (1, 11, MapRig::kKnob, MidiMap::packWord (4, false, false, 0.0, 1.0));
    // This NRPN link is reached by the CC 99 = 0 and CC 98 = 5 messages in the busy block,
    // followed by data entry on CC 6 and CC 38.
    rig.map->linkUser (MidiMap::NRPN, 1, 5, MapRig::kChoice);

    // The buffers are filled before counting starts, because adding events may itself allocate.
    // The block mixes pickup, relative, switch, action, 14-bit and NRPN messages with program
    // changes and an unlinked note; (i % 2) * 127 alternates 0 and 127, so the switch and the
    // action meet a rising edge on each odd i.
    juce::MidiBuffer busy;
    for (int i = 0; i < 32; ++i)
    {
        busy.addEvent (juce::MidiMessage::controllerEvent (1, 7, i * 4), i);
        busy.addEvent (juce::MidiMessage::controllerEvent (1, 8, 1), i);
        busy.addEvent (juce::MidiMessage::controllerEvent (1, 9, (i % 2) * 127), i);
        busy.addEvent (juce::MidiMessage::controllerEvent (1, 10, (i % 2) * 127), i);
        busy.addEvent (juce::MidiMessage::controllerEvent (1, 11, i), i);
        busy.addEvent (juce::MidiMessage::controllerEvent (1, 43, i), i);
        busy.addEvent (juce::MidiMessage::controllerEvent (1, 99, 0), i);
        busy.addEvent (juce::MidiMessage::controllerEvent (1, 98, 5), i);
        busy.addEvent (juce::MidiMessage::controllerEvent (1, 6, i), i);
        busy.addEvent (juce::MidiMessage::controllerEvent (1, 38, i), i);
        busy.addEvent (juce::MidiMessage::programChange (1, i), i);
        busy.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), i);
        busy.addEvent (juce::MidiMessage::noteOff (1, 36), i);
    }

    juce::MidiBuffer learnCc, learnNote;
    learnCc.addEvent (juce::MidiMessage::controllerEvent (2, 30, 64), 0);
    learnNote.addEvent (juce::MidiMessage::noteOn (2, 40, (juce::uint8) 64), 0);

    rig.map->fromTree (rig.map->toTree(), false);   // a generation change for the first block

    {
        const oska::test::CountAllocations allocations;
        // The first pass also handles the generation change made just above, and the second runs
        // with the state already settled, so both paths are measured.
        rig.map->processMidi (busy);
        rig.map->processMidi (busy);
        rig.map->armLearn (MapRig::kKnob2);   // (the message thread's part, no allocation either)
        rig.map->processMidi (learnCc);
        rig.map->armLearn (MapRig::kSwitch);
        rig.map->processMidi (learnNote);
        EXPECT_EQ (allocations.count(), 0);
    }

    // Two controls were learned before anyone asked, and only the later one is reported: the note
    // overwrote the CC.
    EXPECT_EQ (rig.map->takeLearned(), MidiMap::cellOf (2, 40) + 1 + MidiMap::kNoteLearned);

    // The counter does see allocations, so the zero above means something.
    {
        const oska::test::CountAllocations allocations;
        escape = new int (3);
        delete escape;
        EXPECT_EQ (allocations.count(), 1);
    }
}

TEST (MidiMapLinks, NrpnSlotsFillUpAndForgetClearsBothLayers)
{
    MapRig rig;
    auto& map = *rig.map;

    // Many NRPN numbers may lead to one target, so all slots are filled with links to the same
    // knob. The checks below rely on 7 being among the numbers used here and 5000 not.
    for (int n = 0; n < MidiMap::kNrpnSlots; ++n)
        map.readLink (juce::ValueTree ("LINK").setProperty ("channel", 1, nullptr).setProperty ("cc", n, nullptr)
                          .setProperty ("param", "knob", nullptr), MidiMap::USER, MidiMap::NRPN);
    EXPECT_EQ (map.countNrpn (MidiMap::USER), MidiMap::kNrpnSlots);

    // A new key finds no slot; a key already present takes the new target and word.
    map.readLink (juce::ValueTree ("LINK").setProperty ("channel", 1, nullptr).setProperty ("cc", 5000, nullptr)
                      .setProperty ("param", "knob2", nullptr), MidiMap::USER, MidiMap::NRPN);
    map.readLink (juce::ValueTree ("LINK").setProperty ("channel", 1, nullptr).setProperty ("cc", 7, nullptr)
                      .setProperty ("param", "knob2", nullptr).setProperty ("invert", true, nullptr),
                  MidiMap::USER, MidiMap::NRPN);

    // Exactly one link may lead to kKnob2: number 7, redirected in its existing slot. A second
    // would mean that 5000 had found room or pushed out another link.
    int toKnob2 = 0;
    for (const auto& link : map.getLinks())
        if (link.target == MapRig::kKnob2)
        {
            ++toKnob2;
            EXPECT_EQ (link.number, 7);
            EXPECT_TRUE (link.invert);
        }
    EXPECT_EQ (toKnob2, 1);
    EXPECT_EQ (map.countNrpn (MidiMap::USER), MidiMap::kNrpnSlots);

    // forget removes every link to its target in both layers, and keeps the others.
    rig.linkCc (1, 1, MapRig::kKnob, 0);
    map.addLink (MidiMap::MAP, MidiMap::NOTE, 2, 2, MapRig::kKnob, 0);
    map.addLink (MidiMap::MAP, MidiMap::CC, 2, 3, MapRig::kSwitch, 0);
    map.setPersistent (false);
    map.forget (MapRig::kKnob);

    const auto links = map.getLinks();
    ASSERT_EQ (links.size(), 2u);
    // User links are listed before controller-map links, so the surviving NRPN 7 comes first and
    // the switch link second.
    EXPECT_EQ (links[0].target, MapRig::kKnob2);
    EXPECT_EQ (links[1].target, MapRig::kSwitch);
    EXPECT_TRUE (links[1].fromMap);
    EXPECT_EQ (map.getNrpnLinks(), 1);
    // forget takes an undo snapshot before it removes anything, here even with persistence turned
    // off.
    EXPECT_TRUE (map.getUndoSnapshot().isValid());
}
