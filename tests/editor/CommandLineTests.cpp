/*
 * Checks the command line from its words to its effect. readCommandLine turns the arguments and a
 * home folder into a plan of steps, page, paths, generator clips and ignored words. poolOpeningOf
 * makes the plan's paths and clips into one list of files, opensNewPool tells whether that list
 * differs from the pool as it stands, and commandLineReport writes the status text.
 * applyCommandLine runs a whole plan against a door and returns that text. Tests that need files
 * build them in a fresh folder and delete it on their last line, so a failed ASSERT leaves the
 * folder behind.
 */
#include "glimmora/editor/CommandLine.h"
#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/media/Pool.h"
#include "glimmora/state/FactoryPresets.h"

#include "common/FakeDoor.h"

#include "common/FreshFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace oska::glimmora;

namespace
{
// Accented names are spelled as UTF-8 bytes in the literals and must be decoded here, because
// juce::String's plain const char* constructor expects ASCII.
juce::String u (const char* utf8) { return juce::String::fromUTF8 (utf8); }

// The plan in one line: its steps by id or preset name, its page, its clips and what it ignored.
juce::String describe (const CommandLinePlan& plan)
{
    juce::StringArray steps;
    // Steps stay in plan order, so a swapped "--set" and "--preset" gives a different text. A
    // preset step is looked up by its preset index, any other by its row.
    for (const auto& step : plan.steps)
        steps.add (step.kind == CommandLineStep::Kind::loadPreset ? "preset " + getFactoryPresets()[(size_t) step.preset].name
                                                                  : getParamSpec (step.row).id + "=" + juce::String (step.value));
    juce::StringArray clips;
    for (const auto& clip : plan.generatorClips)
        clips.add (clip.getFileName());
    juce::StringArray parts;
    if (! steps.isEmpty())
        parts.add (steps.joinIntoString (", "));
    // A negative page means none was asked for; 0 is a real page, as "--page -3" giving "page 0"
    // shows.
    if (plan.page >= 0)
        parts.add ("page " + juce::String (plan.page));
    if (! clips.isEmpty())
        parts.add ("clips " + clips.joinIntoString (", "));
    if (! plan.ignored.isEmpty())
        parts.add ("ignored " + plan.ignored.joinIntoString (", "));
    // Parts with nothing in them were never added, so an empty plan gives an empty text. The
    // plan's paths are not described, so a test about paths has to compare plan.paths itself.
    return parts.joinIntoString (" | ");
}
}

TEST (CommandLine, OptionsInTheOrderWritten)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    struct Case { juce::StringArray arguments; juce::String plan; };
    // Generator and preset names match whatever their case or accents, while options and ids must
    // be exact. Numbers are rounded and held to their range (2.6 gives page 3, 9 gives page 6),
    // and the last page wins. "0.7x" counts by its leading number, but nan, inf and 1e400, which
    // overflows a double, are ignored. Clips are numbered across all types, and an unknown name
    // uses up no number: after FOO, moire is still clip 1.
    const Case cases[] = {
        { { "--gen", "raiz" }, u ("genType=17 | clips RA\xc3\x8dZ 1") },
        { { "--gen", "MOIRE" }, u ("genType=1 | clips MOIR\xc3\x89 1") },
        { { "--gen", u ("moir\xc3\xa9") }, u ("genType=1 | clips MOIR\xc3\x89 1") },
        { { "--gen", u ("Ra\xc3\xadz"), "--gen", "test card" }, u ("genType=17, genType=0 | clips RA\xc3\x8dZ 1, TEST CARD 2") },
        { { "--gen", "FOO", "--gen", "moire" }, u ("genType=1 | clips MOIR\xc3\x89 1 | ignored --gen FOO") },
        { { "--gen" }, "ignored --gen" },                                             // trailing, without its name
        { { "--page", "4", "--page", "1" }, "page 1" },
        { { "--page", "9" }, "page 6" },
        { { "--page", "-3" }, "page 0" },
        { { "--page", "2.6" }, "page 3" },
        { { "--page", "abc" }, "ignored --page abc" },
        { { "--set", "cutRate", "4", "--preset", "init" }, "cutRate=4, preset INIT" },
        { { "--preset", "init", "--set", "cutRate", "4" }, "preset INIT, cutRate=4" },
        { { "--set", "glow", "0.7" }, "glow=0.7" },
        { { "--set", "glow", "0.7x" }, "glow=0.7" },
        { { "--set", "glow", "5" }, "glow=1" },                                       // into the row's range
        { { "--set", "glw", "3", "--gen", "FOO" }, "ignored --set glw 3, --gen FOO" },
        { { "--set", "Glow", "0.7" }, "ignored --set Glow 0.7" },                     // ids are exact
        { { "--set", "glow", "abc" }, "ignored --set glow abc" },
        { { "--set", "glow", "nan" }, "ignored --set glow nan" },
        { { "--set", "glow", "inf" }, "ignored --set glow inf" },
        { { "--set", "glow", "1e400" }, "ignored --set glow 1e400" },
        { { "--set", "cutRate" }, "ignored --set, cutRate" },                          // its value missing
        { { "--grow", "3" }, "genGrow=3" },
        { { "--grow", "99" }, "genGrow=7" },
        { { "--grow", "nan" }, "ignored --grow nan" },
        { { "--preset", "NEON" }, u ("preset Ne\xc3\xb3n") },
        { { "--preset", u ("ne\xc3\xb3n") }, u ("preset Ne\xc3\xb3n") },
        { { "--preset", "nothing" }, "ignored --preset nothing" },
        { { "hello", "--GEN", "raiz", "" }, "ignored hello, --GEN, raiz, " },
        { {}, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (describe (readCommandLine (c.arguments, home)), c.plan) << c.arguments.joinIntoString (" ");
}

// Paths join the pool when they name a folder or a picture or video file, exactly as written
// (spaces, quotes, "$(...)", a line break and bytes that are no UTF-8 are only characters);
// anything else on a path is ignored.
TEST (CommandLine, PathsNameFoldersPicturesAndVideos)
{
    // Passed as the home folder below, so "~" means this folder and not the user's own.
    const auto home = oska::test::freshFolder ("command-line-home");
    const auto pictures = home.getChildFile ("Pictures");
    // The byte e9 followed by a dot is no valid UTF-8, and MP4 in capitals checks that the case of
    // an extension doesn't matter.
    const char* const names[] = { "a b.jpg", "quote'\"s.png", "$(touch x).jpg", "line\nbreak.gif", "caf\xe9.jpg", "clip.MP4" };
    for (const char* name : names)
    {
        // The path is built as a std::string and opened with fopen so that the odd bytes reach the
        // file system unchanged.
        const std::string path = pictures.getFullPathName().toStdString() + "/" + name;
        pictures.createDirectory();
        FILE* out = std::fopen (path.c_str(), "wb");
        ASSERT_NE (out, nullptr) << name;
        // Nothing is written: an empty file is still accepted, so the content plays no part.
        std::fclose (out);
    }
    pictures.getChildFile ("notes.txt").create();
    // The name ends like a picture's but it is a pipe. Opening a pipe to read blocks until
    // something writes to it, so the kind of file has to be found out without opening it.
    const auto fifo = home.getChildFile ("pipe.jpg");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // Doubled and trailing slashes are dropped, and a folder named twice is listed twice.
    juce::StringArray arguments { "~", "~/Pictures", "~//Pictures/", "/" };
    juce::StringArray expected { home.getFullPathName(), pictures.getFullPathName(), pictures.getFullPathName(), "/" };
    for (const char* name : names)
    {
        const auto path = pictures.getFullPathName() + "/" + juce::String (juce::CharPointer_UTF8 (name));
        arguments.add (path);
        expected.add (path);
    }
    // In turn: a wrong extension, a pipe, a device, a missing file, a name differing only in case
    // (which needs a case-sensitive file system), a "~" with a user's name after it, and a path
    // where no file exists.
    const juce::StringArray refused { "~/Pictures/notes.txt", fifo.getFullPathName(), "/dev/null", "~/missing.jpg",
                                      pictures.getFullPathName() + "/A B.JPG", "~nobody/x.jpg", "/GLIMMORA GENERATOR/SUN 1" };
    arguments.addArray (refused);

    const auto plan = readCommandLine (arguments, home);
    EXPECT_EQ (plan.paths, expected);
    EXPECT_EQ (plan.ignored, refused);

    // The files themselves reach the pool's list by their bytes.
    const auto opening = poolOpeningOf ({ {}, -1, { pictures.getFullPathName() }, {}, {} });
    // The six names above; notes.txt is in the same folder and is left out.
    EXPECT_EQ (opening.files.size(), 6);
    for (const auto& file : opening.files)
        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
    home.deleteRecursively();
}

// The generator clips follow the files, numbered in order; past 64 the first are kept and the
// rest counted.
TEST (CommandLine, ThePoolItOpens)
{
    const auto folder = oska::test::freshFolder ("command-line-pool");
    // 63 files leave one place of the 64 for two clips. The padding makes name order and number
    // order agree, so index 62 is 62.jpg.
    for (int i = 0; i < 63; ++i)
        folder.getChildFile (juce::String (i).paddedLeft ('0', 2) + ".jpg").create();

    // The first "--gen" stands before the folder, yet its clip comes after the files. 63 files and
    // 2 clips make 65, so MOIRE is the one left out.
    const auto plan = readCommandLine ({ "--gen", "raiz", folder.getFullPathName(), "--gen", "MOIRE" }, folder);
    const auto opening = poolOpeningOf (plan);
    ASSERT_EQ (opening.files.size(), 64);
    EXPECT_EQ (opening.files[0].getFileName(), "00.jpg");
    EXPECT_EQ (opening.files[62].getFileName(), "62.jpg");
    EXPECT_EQ (opening.files[63].getFileName(), u ("RA\xc3\x8dZ 1"));
    EXPECT_EQ (opening.leftOut, 1);
    EXPECT_EQ (commandLineReport (plan, opening), "COMMAND LINE  |  THE POOL HOLDS 64: 1 LEFT OUT");

    // Clips are numbered among themselves: the file ahead of them doesn't count, so the first is
    // still 1.
    const auto few = poolOpeningOf (readCommandLine ({ folder.getChildFile ("01.jpg").getFullPathName(), "--gen", "raiz",
                                                       "--gen", "MOIRE" }, folder));
    juce::StringArray names;
    for (const auto& f : few.files)
        names.add (f.getFileName());
    EXPECT_EQ (names.joinIntoString ("|"), u ("01.jpg|RA\xc3\x8dZ 1|MOIR\xc3\x89 2"));
    EXPECT_EQ (few.leftOut, 0);
    folder.deleteRecursively();
}

TEST (CommandLine, OpensANewPoolOnlyWhenTheListDiffers)
{
    const juce::File a ("/tmp/a.jpg"), b ("/tmp/b.jpg"), upperA ("/tmp/A.jpg");
    struct Case { juce::Array<juce::File> files, pool; bool opens; };
    // An empty list never opens a pool: a command line without files leaves the present one alone.
    const Case cases[] = {
        { {}, { a }, false },
        { { a, b }, { a, b }, false },
        { { b, a }, { a, b }, true },              // the same files in another order
        { { upperA, b }, { a, b }, true },         // paths compare exactly
        { { a }, { a, b }, true },
        { { a }, {}, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (opensNewPool (c.files, c.pool), c.opens);
    EXPECT_EQ (poolOpenedLabel (3), "POOL  OPENED 3 FILES");
}

// One text for all that was ignored, readable whatever the arguments held, however many.
TEST (CommandLine, OneStatusTextForWhatWasIgnored)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_EQ (commandLineReport (readCommandLine ({ "--page", "2" }, home), {}), "");
    EXPECT_EQ (commandLineReport (readCommandLine ({ "--set", "glw", "3", "--gen", "FOO" }, home), {}),
               "COMMAND LINE  |  IGNORED: --set glw 3, --gen FOO");
    // The line break and the escape character each become a question mark, so the text stays on
    // one line and carries no terminal codes.
    EXPECT_EQ (commandLineReport (readCommandLine ({ "a\nb", "--set", "glow", "\x1b[31m" }, home), {}),
               "COMMAND LINE  |  IGNORED: a?b, --set glow ?[31m");

    juce::StringArray many;
    for (int i = 0; i < 10000; ++i)
        many.add (i % 2 == 0 ? juce::String ("word") + juce::String (i) : juce::String::repeatedString ("long", 100));
    // Valid options after ten thousand useless words must still be read.
    many.addArray ({ "--set", "glow", "0.25", "--page", "5" });
    const auto plan = readCommandLine (many, home);
    EXPECT_EQ (plan.ignored.size(), 10000);
    // Only steps and page are copied into this plan, which keeps the ignored words out of the
    // compared text.
    EXPECT_EQ (describe ({ plan.steps, plan.page, {}, {}, {} }), "glow=0.25 | page 5");
    const auto text = commandLineReport (plan, {});
    EXPECT_TRUE (text.startsWith ("COMMAND LINE  |  IGNORED: word0, longlonglonglonglonglonglonglonglonglong..., word2, "))
        << text;
    // Four are named, word0, a shortened long one, word2 and another long one, which leaves 10000
    // - 4 = 9996.
    EXPECT_TRUE (text.endsWith (" AND 9996 MORE")) << text;
    EXPECT_LT (text.length(), 200);
}

// Carried out through the door: the changes in the order written, one undo step for the pool,
// and none when the command line names the pool as it stands.
TEST (CommandLine, AppliedThroughTheDoor)
{
    const auto folder = oska::test::freshFolder ("command-line-apply");
    folder.getChildFile ("one.jpg").create();
    const auto plan = readCommandLine ({ "--set", "cutRate", "4", "--preset", "init", "--gen", "raiz", "--set", "glow", "0.7",
                                         folder.getFullPathName(), "--set", "glw", "1" }, folder);
    // Adds each beginStep to the same list as the door's other calls, so the test can see that the
    // undo step is opened before the pool is swapped.
    struct StepNotingDoor : FakeDoor
    {
        void beginStep (const juce::String& label) override
        {
            asked.add ("beginStep " + label);
            FakeDoor::beginStep (label);
        }
    } door;

    EXPECT_EQ (applyCommandLine (door, plan), "COMMAND LINE  |  IGNORED: --set glw 1");
    EXPECT_EQ (door.asked, juce::StringArray ({ "loadFactoryPreset 0", "beginStep POOL  OPENED 2 FILES", "swapPool" }));
    // Rows go by number here: 1 is cutRate, 175 is genType, set to 17 by "--gen raiz", and 52 is
    // glow.
    EXPECT_EQ (door.getRawValue (1), 4.0f);
    EXPECT_EQ (door.getRawValue (175), 17.0f);
    EXPECT_NEAR (door.getRawValue (52), 0.7f, 1e-6f);
    ASSERT_EQ (door.poolFiles.size(), 2);
    EXPECT_EQ (door.poolFiles[0].getFileName(), "one.jpg");
    EXPECT_EQ (door.poolFiles[1].getFileName(), u ("RA\xc3\x8dZ 1"));

    // Started again the same way: the pool stands as asked, so no step and no swap.
    door.asked.clear();
    EXPECT_EQ (applyCommandLine (door, plan), "COMMAND LINE  |  IGNORED: --set glw 1");
    // Only the pool is compared with what stands; the preset is loaded again on each run.
    EXPECT_EQ (door.asked, juce::StringArray ("loadFactoryPreset 0"));
    folder.deleteRecursively();
}
