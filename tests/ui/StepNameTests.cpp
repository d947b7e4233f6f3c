#include "glimmora/ui/HistoryPanel.h"

#include <gtest/gtest.h>

using oska::glimmora::ui::HistoryPanel;

// A step's name is its label, the separator and the time; the label reads back as it
// was given, one line, "CHANGE" when it is empty or the name holds none before the
// separator.
TEST (StepNames, ALabelReadsBackAsOneLine)
{
    const juce::String sep = juce::String::charToString (0x1f);
    const auto before = juce::Time::currentTimeMillis();
    const auto named = HistoryPanel::name ("STEP 3  CUT");
    const auto after = juce::Time::currentTimeMillis();
    ASSERT_TRUE (named.startsWith ("STEP 3  CUT" + sep));
    const auto time = named.fromFirstOccurrenceOf (sep, false, false).getLargeIntValue();
    EXPECT_GE (time, before);
    EXPECT_LE (time, after);

    struct Case { juce::String label, readBack; };
    const Case cases[] = {
        { "POOL  + CLIP.MOV", "POOL  + CLIP.MOV" },
        { "", "CHANGE" },
        { "A" + sep + "B", "AB" },                                       // a file name may hold the separator
        { juce::String ("LINE ONE\nLINE\tTWO\r") + juce::String::charToString (0x7f), "LINE ONE LINE TWO  " },
        { juce::String::repeatedString ("X", 10000), juce::String::repeatedString ("X", 10000) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (HistoryPanel::labelOf (HistoryPanel::name (c.label)), c.readBack) << c.label;

    // Names made elsewhere: no separator, an empty label, only a separator.
    EXPECT_EQ (HistoryPanel::labelOf ("PRESET  NOCHE"), "PRESET  NOCHE");
    EXPECT_EQ (HistoryPanel::labelOf (sep + "1700000000000"), "CHANGE");
    EXPECT_EQ (HistoryPanel::labelOf (""), "CHANGE");
    EXPECT_EQ (HistoryPanel::labelOf ("A" + sep + "1" + sep + "2"), "A");
}
