/*
 * Runs the document edits on small hand-built inputs and compares what they return. The reset
 * tests fill a ValueSet with a marker value, call resetGroups and check every row, touched or not.
 * The pool tests read back both the new file list and its label, where an empty label stands for
 * an edit that changed nothing. The word tests pass one StringArray through rememberWords several
 * times, so later expectations there depend on the earlier calls.
 */
#include "glimmora/catalogue/RowModules.h"
#include "glimmora/state/DocumentEdits.h"
#include "glimmora/state/ResetGroups.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;
using namespace oska::glimmora::state;

TEST (ResetGroups, GroupsAreTheCatalogueModules)
{
    const juce::StringArray groups { "CUT", "STEPS", "DISTORT", "BEAM", "AFTERGLOW", "PAPER", "COLOR", "EARS",
                                     "LISTEN", "SCREEN", "LFO", "GEN", "EFX", "" };
    for (const auto& group : groups)
    {
        ValueSet values {};
        // -5 marks a row as untouched. Filling afresh for each group keeps one group's reset from
        // hiding what the next one does.
        values.fill (-5.0f);
        resetGroups (values, { group });
        for (int row = 0; row < kParamCount; ++row)
        {
            // The empty name must reset nothing, so it is ruled out first: a row whose part is
            // also empty would otherwise compare equal and be expected to reset.
            const bool reset = group.isNotEmpty() && partOf (row) == group;
            EXPECT_EQ (values[(size_t) row], reset ? getParamSpec (row).def : -5.0f) << group << " row " << row;
        }
    }
}

TEST (ResetGroups, OnlyTickedGroupsGoBackAndShoresCountOnlyWhenStored)
{
    ValueSet values {};
    values.fill (-5.0f);
    resetGroups (values, { "BEAM", "LFO", "NOPE" });
    for (int row = 0; row < kParamCount; ++row)
    {
        // The ranges are written as numbers instead of asking partOf, so a row that slips into or
        // out of a module fails here even while partOf and resetGroups still agree. NOPE matches
        // no group and must not disturb the other two.
        const bool reset = (row >= 46 && row <= 50) || (row >= 138 && row <= 152);
        EXPECT_EQ (values[(size_t) row], reset ? getParamSpec (row).def : -5.0f) << row;
    }

    EXPECT_EQ (groupsReset ({ "SHORES" }, false), juce::StringArray());
    EXPECT_EQ (groupsReset ({ "CUT", "SHORES" }, false), juce::StringArray ({ "CUT" }));
    EXPECT_EQ (groupsReset ({ "SHORES", "CUT" }, true), juce::StringArray ({ "SHORES", "CUT" }));
}

TEST (PoolEdits, AddingFillsUpToSixtyFourAndNamesTheStep)
{
    const auto file = [] (const juce::String& name) { return juce::File ("/media/" + name); };

    juce::Array<juce::File> sixty;
    for (int i = 0; i < 60; ++i)
        sixty.add (file ("clip" + juce::String (i) + ".mp4"));
    juce::Array<juce::File> ten;
    for (int i = 0; i < 10; ++i)
        ten.add (file ("new" + juce::String (i) + ".jpg"));

    // With 60 held and 10 offered, only new0 to new3 fit, at indexes 60 to 63. The label counts
    // the files added, not those offered.
    const auto full = addToPool (sixty, ten);
    EXPECT_EQ (full.files.size(), 64);
    EXPECT_EQ (full.label, "POOL  + 4 FILES");
    EXPECT_EQ (full.files[63], file ("new3.jpg"));

    EXPECT_TRUE (addToPool (full.files, { file ("more.jpg") }).label.isEmpty());

    // The same path is one file; another letter case is another file on this system.
    const juce::Array<juce::File> one { file ("Clip.mp4") };
    EXPECT_TRUE (addToPool (one, { file ("Clip.mp4") }).label.isEmpty());
    const auto other = addToPool (one, { file ("Clip.mp4"), file ("clip.MP4") });
    // One of the two offered is already held, so a single file is added, and a single file is
    // named in the label instead of counted.
    EXPECT_EQ (other.label, "POOL  + CLIP.MP4");
    EXPECT_EQ (other.files.size(), 2);
    EXPECT_TRUE (addToPool (one, {}).label.isEmpty());
}

TEST (PoolEdits, MovingNeedsTwoDifferentPlacesInsideTheList)
{
    const juce::Array<juce::File> files { juce::File ("/a.jpg"), juce::File ("/b.mov"), juce::File ("/c.png") };

    const auto moved = moveInPool (files, 0, 2);
    EXPECT_EQ (moved.label, "POOL  MOVE A.JPG");
    // The target is the index the file has after the move: A leaves 0, B and C close up, and A
    // lands at 2.
    EXPECT_EQ (moved.files, (juce::Array<juce::File> { juce::File ("/b.mov"), juce::File ("/c.png"), juce::File ("/a.jpg") }));

    for (auto [from, to] : { std::pair { 1, 1 }, std::pair { 0, 3 }, std::pair { -1, 0 } })
    {
        const auto same = moveInPool (files, from, to);
        EXPECT_TRUE (same.label.isEmpty());
        EXPECT_EQ (same.files, files);
    }
}

TEST (RememberedWords, WordsAreSplitUpperCasedAndKeptLatestLast)
{
    juce::StringArray remembered { "LUZ", "MAR" };
    // This splits into MAR, A, NIÑA, LUZ, ECO, LUZ and X. A and X are too short, and a repeated
    // word moves to the end, so the second LUZ puts it after ECO.
    rememberWords (remembered, juce::String::fromUTF8 ("mar, a\tniña; Luz! \"eco\"?luz\r\nx"));
    const juce::StringArray expected { juce::String ("MAR"), juce::String::fromUTF8 ("NIÑA"), juce::String ("ECO"), juce::String ("LUZ") };
    EXPECT_EQ (remembered, expected);

    // Two characters, counted as characters: "ÑA" is two, though four bytes.
    rememberWords (remembered, juce::String::fromUTF8 ("ña"));
    EXPECT_EQ (remembered[remembered.size() - 1], juce::String::fromUTF8 ("ÑA"));

    juce::StringArray many;
    for (int i = 0; i < 401; ++i)
        rememberWords (many, "w" + juce::String (i));
    // The list holds 400 words, so the 401st pushes out the oldest, W0.
    EXPECT_EQ (many.size(), 400);
    EXPECT_EQ (many[0], "W1");
    EXPECT_EQ (many[399], "W400");

    EXPECT_EQ (wordsFileText ({ "UNO", "DOS" }), "UNO\r\nDOS");
}

TEST (RememberedWords, LongAndStrangeTextsStayBounded)
{
    juce::StringArray remembered;
    juce::String huge;
    for (int i = 0; i < 2000; ++i)
        huge << "palabra" << i << ' ';
    huge << juce::String::repeatedString ("x", 100000);
    rememberWords (remembered, huge);
    EXPECT_EQ (remembered.size(), 400);
    // The limit is on the number of words, not on their length: the run of x is kept whole as the
    // latest entry, behind the last 399 numbered words.
    EXPECT_EQ (remembered[399].length(), 100000);

    juce::StringArray odd;
    rememberWords (odd, juce::String::fromUTF8 ("   \x01\x02  !!!  ... \xf0\x9f\x8e\xb5\xf0\x9f\x8e\xb5 e\xcc\x81"));
    // Which of these pieces count as words is left open. Only the minimum of two characters is
    // checked, and an empty result passes too.
    for (const auto& word : odd)
        EXPECT_GE (word.length(), 2);
}
