/*
 * Tests replaceFile and the removal of its temporaries against a real disk, with each test in its
 * own folder under the home folder. The replacement has to be all or nothing: after a refused
 * write or a killed process the place holds one whole content. A writer can leave a temporary
 * behind when it dies, so removeLeftoverTemporaries is the second half of the contract and must
 * tell leftovers from files still in use.
 */
#include "oska/folders/FileReplacer.h"

#include "common/DiskCases.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace oska::testing;

namespace
{
// Deletes anything already standing under that name in the home folder, so a name must belong to
// one test alone.
juce::File freshFolder (const juce::String& name)
{
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

// One repeated byte, so a file mixed from two patterns equals neither.
juce::MemoryBlock pattern (char c, size_t size)
{
    juce::MemoryBlock block (size);
    block.fillWith ((juce::uint8) c);
    return block;
}

// A missing or unreadable file gives an empty block, which matches neither pattern and so fails
// the comparison.
juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}
}

TEST (FileReplacer, ReplacesWholeKeepingPermissionsAndLinks)
{
    const auto folder = freshFolder ("replacer");
    const auto file = folder.getChildFile ("deep").getChildFile ("MIDI Map.xml");
    juce::String why;

    // A missing folder is made; the file is the bytes, nothing more.
    ASSERT_TRUE (oska::folders::replaceFile (file, juce::String ("<a/>"), why)) << why;
    EXPECT_EQ (file.loadFileAsString(), "<a/>");

    // Permissions no new file would get under a usual umask, so finding them afterwards shows they
    // were carried over.
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (oska::folders::replaceFile (file, juce::String ("<b/>"), why)) << why;
    struct stat info {};
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    EXPECT_EQ (file.loadFileAsString(), "<b/>");

    // A link to a plain file stays a link; the file it leads to is replaced.
    const auto real = folder.getChildFile ("real.xml");
    ASSERT_TRUE (real.replaceWithText ("old"));
    const auto link = folder.getChildFile ("link.xml");
    // The link is the argument and the file it leads to is the object; true overwrites a link
    // already there.
    ASSERT_TRUE (real.createSymbolicLink (link, true));
    ASSERT_TRUE (oska::folders::replaceFile (link, juce::String ("new"), why)) << why;
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (real.loadFileAsString(), "new");

    // An empty content is a file of no bytes, not a failure.
    ASSERT_TRUE (oska::folders::replaceFile (file, nullptr, 0, why)) << why;
    EXPECT_EQ (file.getSize(), 0);
    EXPECT_EQ (temporariesIn (file.getParentDirectory()), 0);
    // The two targets lie in different folders, so both are searched for temporaries.
    EXPECT_EQ (temporariesIn (folder), 0);
}

TEST (FileReplacer, EveryDiskCaseLeavesWhatWasThere)
{
    const auto folder = freshFolder ("replacer-disk");
    const auto file = folder.getChildFile ("place").getChildFile ("Pad Templates.xml");
    const auto big = pattern ('n', 64 * 1024);

    // The target, a step that puts the old file in place, and the write under test with its
    // reason. The ASSERT in the first lambda leaves only that lambda, not the test.
    WriterUnderTest writer { file,
        [&] { juce::String why; ASSERT_TRUE (oska::folders::replaceFile (file, juce::String ("the old file"), why)) << why; },
        [&] (juce::String& reason) { return oska::folders::replaceFile (file, big.getData(), big.getSize(), reason); } };

    if (! expectEveryDiskCaseRefused (writer))
        GTEST_SKIP() << kNeedsRoot;
}

// A writer killed at any moment leaves the old file or the new one, whole; the next
// start takes away the temporary it may have left.
TEST (FileReplacer, AKilledWriterLeavesTheOldOrTheNewFileAndNoTemporaryAfterTheNextStart)
{
    const auto folder = freshFolder ("replacer-kill");
    const auto file = folder.getChildFile ("MIDI Map.xml");
    // The two contents differ in both letter and length, so a cut or mixed file can't pass for
    // either.
    const auto first = pattern ('a', 256 * 1024);
    const auto second = pattern ('b', 300 * 1024);
    juce::String why;
    ASSERT_TRUE (oska::folders::replaceFile (file, first.getData(), first.getSize(), why));

    // A fixed seed repeats the same delays in each run, though where a kill lands still depends on
    // the machine.
    juce::Random random (7);
    int leftBehind = 0;
    for (int kill = 0; kill < 30; ++kill)
    {
        const pid_t child = ::fork();
        ASSERT_GE (child, 0);
        if (child == 0)
        {
            // The child never leaves this loop, so it can't run on into the rest of the test;
            // SIGKILL ends it 2 to 22 ms after the fork.
            for (int i = 0;; ++i)
            {
                const auto& bytes = i % 2 == 0 ? second : first;
                juce::String ignored;
                oska::folders::replaceFile (file, bytes.getData(), bytes.getSize(), ignored);
            }
        }

        ::usleep ((useconds_t) (2000 + random.nextInt (20000)));
        ::kill (child, SIGKILL);
        // Reaping comes before the checks: no write is then under way, and the process id is gone,
        // which matters because temporaries of a live process are kept.
        int status = 0;
        ::waitpid (child, &status, 0);

        const auto now = contentOf (file);
        EXPECT_TRUE (now == first || now == second) << "a file of " << now.getSize() << " bytes after kill " << kill;
        leftBehind += temporariesIn (folder);

        oska::folders::removeLeftoverTemporaries (folder);
        EXPECT_EQ (temporariesIn (folder), 0);
    }
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    // Recorded and not checked, since the number depends on where the kills happen to land.
    RecordProperty ("temporaries left by kills", leftBehind);
}

TEST (FileReplacer, OnlyLeftoversOfDeadWritersAndFormerTemporariesAreRemoved)
{
    const auto folder = freshFolder ("replacer-leftovers");
    const auto make = [&] (const juce::String& name) { auto f = folder.getChildFile (name); f.replaceWithText ("x"); return f; };

    // A process that can't be running any more, and this one, which is.
    const auto dead = make (".MIDI Map.xml.oska-2147480000-0badf00d.part");
    // Carries this process's own id, so its writer counts as alive and the file has to stay.
    const auto live = make (".MIDI Map.xml.oska-" + juce::String ((int) ::getpid()) + "-0badf00d.part");
    const auto former = make ("MIDI Map_temp5cbd6175.xml");
    const auto formerHidden = make (".Pad Templates_temp1a.xml");
    // Former names can be nested: taking off one dot and one _temp part gives .OSKA GLIMMORA
    // words_temp1234.txt, and a second round gives the listed name.
    const auto formerNested = make ("..OSKA GLIMMORA words_temp1234_tempfedcba98.txt");
    // Near misses that must stay: a name not in the list, a suffix that is not hex, seven hex
    // digits instead of eight, and no leading dot.
    const std::vector<juce::File> kept {
        make ("MIDI Map.xml"), make ("My Map_temp5cbd6175.xml"), make ("MIDI Map_tempest.xml"),
        make (".MIDI Map.xml.oska-12-0badf00.part"), make ("MIDI Map.xml.oska-12-0badf00d.part"), live };

    EXPECT_TRUE (oska::folders::isReplacerTemporary (dead));
    EXPECT_FALSE (oska::folders::isReplacerTemporary (kept[3]));
    // Four are the dead writer's file and the three former ones. Former temporaries are matched
    // against the names given here.
    EXPECT_EQ (oska::folders::removeLeftoverTemporaries (folder, { "MIDI Map.xml", "Pad Templates.xml",
                                                                   "OSKA GLIMMORA words.txt" }), 4);
    for (const auto& gone : { dead, former, formerHidden, formerNested })
        EXPECT_FALSE (gone.exists()) << gone.getFileName();
    for (const auto& stays : kept)
        EXPECT_TRUE (stays.existsAsFile()) << stays.getFileName();
    EXPECT_EQ (oska::folders::removeLeftoverTemporaries (folder.getChildFile ("missing")), 0);
}
