#include "glimmora/editor/InitPure.h"

#include "glimmora/catalogue/Rows.h"

#include "common/FakeDoor.h"
#include "engine/ProcessorRig.h"

#include "CheckRig.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;
using namespace oska::glimmora::checks;

namespace
{
ParamSpec spec (int kind, float min, float max, float def)
{
    ParamSpec s;
    s.kind = kind;
    s.min = min;
    s.max = max;
    s.def = def;
    return s;
}

juce::StringArray linesOf (const juce::File& file)
{
    juce::StringArray lines;
    lines.addTokens (file.loadFileAsString().replace ("\r\n", "\n"), "\n", {});
    return lines;
}

// Runs the mode through its ticks; the tick it ended at, 0 when it never did.
int runThrough (InitPure& check, EditorDoor& door, RunEnd& runEnd)
{
    for (int tick = 1; tick <= InitPure::kBackTick + 5; ++tick)
        if (check.tick (door, runEnd))
            return tick;
    return 0;
}
}

// The scramble moves every row away from its default by its kind.
TEST (InitPure, TheScrambleRule)
{
    struct Case
    {
        ParamSpec spec;
        float moved;
    };
    const Case cases[] {
        { spec (kindWhole, 1, 16, 4), 5 },      { spec (kindWhole, 1, 16, 16), 1 },
        { spec (kindSwitch, 0, 1, 0), 1 },      { spec (kindSwitch, 0, 1, 1), 0 },
        { spec (kindChoice, 0, 5, 0), 1 },      { spec (kindChoice, 0, 22, 22), 0 },
        { spec (kindReal, 0, 1, 0.2f), 1 },     { spec (kindReal, 0, 1, 0.8f), 0 },
        { spec (kindReal, 0, 1, 0.5f), 1 },     { spec (kindReal, -1, 1, 0.1f), -1 },
        { spec (kindReal, 40, 240, 120), 240 }, { spec (kindReal, -1, 1, -0.5f), 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (scrambledValue (c.spec), c.moved) << "kind " << c.spec.kind << " default " << c.spec.def;

    for (int row = 0; row < kParamCount; ++row)
        EXPECT_NE (scrambledValue (getParamSpec (row)), getParamSpec (row).def) << getParamSpec (row).id;
}

// What INIT left behind and what UNDO did not bring back, each as its line.
TEST (InitPure, TheComparisons)
{
    const auto& init = getFactoryPresets().front().values;
    auto now = init;
    juce::StringArray lines;
    EXPECT_EQ (notInit (now, init, lines), 0);
    EXPECT_TRUE (lines.isEmpty());

    now[(size_t) rows::glow] = init[(size_t) rows::glow] + 0.00005f;   // within the tolerance
    now[(size_t) rows::bloom] = 0.75f;
    now[(size_t) rows::stepAction + 2] = 1.0f;                           // step 3 CUT
    now[(size_t) rows::stepAction17 + 15] = 4.0f;                        // step 32 FLASH
    now[(size_t) rows::earRoleB + 4] = 0.0f;                             // ear 5's DO B CUT
    const int wrong = notInit (now, init, lines);
    const auto was = [&] (int row) { return juce::String ((double) init[(size_t) row]); };
    // The rows in their order, then the steps that still play, then the ears.
    const juce::StringArray expected { "NOT INIT: step3 = 1 (INIT " + was (rows::stepAction + 2) + ")",
                                       "NOT INIT: bloom = 0.75 (INIT " + was (rows::bloom) + ")",
                                       "NOT INIT: " + getParamSpec (rows::earRoleB + 4).id + " = 0 (INIT "
                                           + was (rows::earRoleB + 4) + ")",
                                       "NOT INIT: step32 = 4 (INIT " + was (rows::stepAction17 + 15) + ")",
                                       "STEP 3 STILL PLAYS",
                                       "STEP 32 STILL PLAYS",
                                       "EAR 5 STILL DOES SOMETHING" };
    EXPECT_EQ (lines, expected);
    EXPECT_EQ (wrong, 7);

    ValueSet before {};
    ValueSet after {};
    juce::StringArray back;
    for (int row = 0; row < 20; ++row)
        after[(size_t) row] = 1.0f;
    EXPECT_EQ (notBack (after, before, back), 20);
    EXPECT_EQ (back.size(), 12);
    EXPECT_EQ (back[0], "NOT BACK: " + getParamSpec (0).id + " = 1 (was 0)");

    EXPECT_EQ (initPureHeadline (0, true, 0, true),
               "PASS  controls not default after INIT: 0  | shores/words/start cleared: yes  | not back after UNDO: 0  | "
               "shores/words/start back: yes");
    EXPECT_TRUE (initPureHeadline (0, true, 0, false).startsWith ("FAIL"));
    EXPECT_TRUE (initPureHeadline (0, false, 0, true).endsWith ("cleared: NO  | not back after UNDO: 0  | shores/words/start back: yes"));
    EXPECT_TRUE (initPureHeadline (3, true, 1, true).startsWith ("FAIL  controls not default after INIT: 3"));
}

// Over the real processor INIT clears everything and one UNDO brings it all back: a
// report of one line, written at tick 130, where the run ends.
TEST (InitPure, TheProcessorPassesWhole)
{
    auto processor = makeProcessor (true);
    const auto report = checkFolder ("initpure").getChildFile ("pure.txt");
    int quits = 0;
    RunEnd runEnd ([&] { ++quits; return true; });
    InitPure check (report.getFullPathName());

    EXPECT_EQ (runThrough (check, *processor, runEnd), InitPure::kBackTick);
    EXPECT_EQ (quits, 1);
    EXPECT_EQ (report.loadFileAsString(),
               "PASS  controls not default after INIT: 0  | shores/words/start cleared: yes  | not back after UNDO: 0  | "
               "shores/words/start back: yes");
    // It leaves the scramble in place, as UNDO brought it back.
    EXPECT_EQ (processor->words(), scrambleWords());
    EXPECT_EQ (processor->getSync().start(), SyncSettings::sound);
}

// A door whose INIT does nothing: every scrambled row is reported with INIT's value,
// the shores, words and start are not cleared.
TEST (InitPure, AnInitThatLeavesThingsBehindFails)
{
    FakeDoor door;
    const auto report = checkFolder ("initpure").getChildFile ("fake.txt");
    RunEnd runEnd ([] { return true; });
    InitPure check (report.getFullPathName());
    EXPECT_EQ (runThrough (check, door, runEnd), InitPure::kBackTick);
    EXPECT_TRUE (door.asked.contains ("loadFactoryPreset 0"));
    EXPECT_TRUE (door.asked.contains ("takeShoreFromKnobs 1"));

    const auto lines = linesOf (report);
    ASSERT_FALSE (lines.isEmpty());
    EXPECT_TRUE (lines[0].startsWith ("FAIL  controls not default after INIT: "));
    EXPECT_TRUE (lines[0].contains ("shores/words/start cleared: NO"));
    const auto& glow = getParamSpec (rows::glow);
    EXPECT_TRUE (lines.contains ("NOT INIT: glow = " + juce::String ((double) scrambledValue (glow)) + " (INIT "
                                 + juce::String ((double) getFactoryPresets().front().values[(size_t) rows::glow]) + ")"));
    EXPECT_TRUE (lines.contains ("STEP 1 STILL PLAYS"));
    EXPECT_TRUE (lines.contains ("EAR 8 STILL DOES SOMETHING"));
}
