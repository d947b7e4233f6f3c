#include "glimmora/editor/CheckForms.h"

#include "CheckRig.h"

#include <gtest/gtest.h>

using namespace oska::glimmora::checks;

namespace
{
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}
}

// A report replaces what stood there whole, every line end CR LF, nothing after the last
// line and no byte order mark; one that can't be written says so and leaves things be.
TEST (CheckForms, ReportsAreReplacedWholeWithCrLf)
{
    const auto folder = checkFolder ("forms");
    const auto report = folder.getChildFile ("r\xc3\xa9port with blanks.txt");
    report.replaceWithText ("an older and much longer report that must go entirely\n");

    ASSERT_TRUE (writeReport (report, { "FAIL  2 problems", "PAGE 0  OUTSIDE  x", "a\nb", "c\r\nd" }));
    const auto bytes = bytesOf (report);
    const juce::String expected ("FAIL  2 problems\r\nPAGE 0  OUTSIDE  x\r\na\r\nb\r\nc\r\nd");
    EXPECT_EQ (bytes.toString(), expected);
    EXPECT_EQ ((int) bytes.getSize(), expected.getNumBytesAsUTF8());

    EXPECT_TRUE (writeReport (report, { "PASS  0 problems" }));
    EXPECT_EQ (bytesOf (report).toString(), "PASS  0 problems");

    // Where it can't go: a folder standing at the path, a name far too long.
    const auto standing = folder.getChildFile ("standing");
    standing.createDirectory();
    EXPECT_FALSE (writeReport (standing, { "PASS" }));
    EXPECT_TRUE (standing.isDirectory());
    EXPECT_FALSE (writeReport (folder.getChildFile (juce::String::repeatedString ("n", 10240)), { "PASS" }));
}

// A launch value names a file from the root, the home folder or the folder the
// application was started in.
TEST (CheckForms, PathsOfLaunchValues)
{
    EXPECT_EQ (fileOf ("/tmp/a b/shot.png").getFullPathName(), "/tmp/a b/shot.png");
    EXPECT_EQ (fileOf ("~/shot.png"), juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("shot.png"));
    EXPECT_EQ (fileOf ("out/shot.png"), juce::File::getCurrentWorkingDirectory().getChildFile ("out/shot.png"));
}

TEST (CheckForms, RectanglesNumbersAndAnswers)
{
    EXPECT_EQ (rectText ({ -1, 20, 300, 4 }), "-1 20 300 4");
    EXPECT_EQ (numberText (0.5), "0.5");
    EXPECT_EQ (numberText (0.0), "0");
    EXPECT_EQ (numberText (-0.25), "-0.25");
    EXPECT_EQ (yesNO (true) + yesNO (false), "yesNO");
    EXPECT_EQ (yesno (true) + yesno (false), "yesno");
}

// A printed line is in the output as soon as printLine returns, before anything flushes it.
TEST (CheckForms, PrintedLinesAreFlushedAtOnce)
{
    juce::String seen;
    {
        CapturedOutput output;
        printLine ("OSKA LOCK CHECK  knob back yes");
        seen = output.works() ? output.text() : "NOT CAPTURED";
    }
    EXPECT_EQ (seen, "OSKA LOCK CHECK  knob back yes\n");
}

// The first check to end the run ends it; one that can't (inside a host) leaves it going.
TEST (CheckForms, TheFirstToEndTheRunEndsIt)
{
    int quits = 0;
    RunEnd ends ([&] { ++quits; return true; });
    EXPECT_FALSE (ends.hasEnded());
    EXPECT_TRUE (ends.end());
    EXPECT_TRUE (ends.end());
    EXPECT_EQ (quits, 1);

    RunEnd host ([&] { ++quits; return false; });
    EXPECT_FALSE (host.end());
    EXPECT_FALSE (host.end());
    EXPECT_EQ (quits, 3);

    // No application here: the quit road does nothing, in the standalone or a host.
    EXPECT_FALSE (quitApplication (true));
    EXPECT_FALSE (quitApplication (false));
}
