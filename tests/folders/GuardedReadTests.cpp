/*
 * Puts regular files, links, devices and other obstacles at a path and checks what readGuarded and
 * readGuardedText make of each. Both return success or a reason, and the tests also look at the
 * output: a refused read must leave it empty even if it held something before. The size limit is
 * inclusive and counts bytes on disk.
 */
#include "common/HostileFiles.h"
#include "oska/folders/GuardedRead.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::File bytes (const juce::File& file, size_t size)
{
    juce::MemoryBlock data (size);
    data.fillWith ('w');
    // replaceWithData with no bytes deletes the file in JUCE, so an empty file has to be made with
    // create().
    if (size == 0)
        file.create();
    else
        file.replaceWithData (data.getData(), data.getSize());
    return file;
}
}

// Whatever stands at a file's place, the read returns at once: a regular file within the
// limit is read whole, anything else is refused with its reason and nothing is kept.
TEST (GuardedRead, ReadsOnlyRegularFilesWithinTheLimit)
{
    using namespace oska::test;
    constexpr size_t limit = 1000;
    // createTempFile only picks an unused name; the folder is made on the next line.
    const auto folder = juce::File::createTempFile ("guarded");
    ASSERT_TRUE (folder.createDirectory());

    struct Case { juce::String what; juce::File file; const char* why; size_t size; };
    std::vector<Case> cases;
    for (const auto kind : kHostileKinds)
    {
        const auto file = folder.getChildFile ("hostile " + juce::String ((int) kind));
        ASSERT_TRUE (putHostile (file, kind, limit)) << nameOf (kind);
        // An empty file is a good read of no bytes. Other regular kinds are over the limit, and
        // the rest are refused for not being regular files.
        cases.push_back ({ nameOf (kind), file, kind == Hostile::empty ? "" : isRegular (kind) ? "TOO LARGE" : "NOT A FILE", 0 });
    }
    const auto inside = bytes (folder.getChildFile ("inside"), 10);
    // Relies on the FIFO being the kind numbered 0; reordering the kinds would change what the
    // link case below tests.
    const auto fifo = folder.getChildFile ("hostile 0");
    const auto linkTo = [&] (const char* name, const juce::File& target)
    {
        const auto link = folder.getChildFile (name);
        EXPECT_TRUE (target.createSymbolicLink (link, true));
        return link;
    };
    cases.push_back ({ "a file within the limit", inside, "", 10 });
    // Exactly 1000 bytes against a limit of 1000 is still read whole.
    cases.push_back ({ "a file of the limit", bytes (folder.getChildFile ("limit"), limit), "", limit });
    cases.push_back ({ "a link to a file", linkTo ("to inside", inside), "", 10 });
    cases.push_back ({ "a link to a FIFO", linkTo ("to fifo", fifo), "NOT A FILE", 0 });
    cases.push_back ({ "the null device itself", juce::File ("/dev/null"), "NOT A FILE", 0 });
    cases.push_back ({ "nothing", folder.getChildFile ("missing"), "NOT A FILE", 0 });
    cases.push_back ({ "below a file", inside.getChildFile ("x"), "NOT A FILE", 0 });

    for (const auto& c : cases)
    {
        // Starts with nine bytes, so a refusal that forgets to clear the block shows up as size 9
        // instead of 0.
        juce::MemoryBlock data ("left over", 9);
        juce::String why;
        // The reason column decides both checks: an empty reason means the read must succeed.
        EXPECT_EQ (oska::folders::readGuarded (c.file, limit, data, why), juce::String (c.why).isEmpty()) << c.what;
        EXPECT_EQ (why, c.why) << c.what;
        EXPECT_EQ (data.getSize(), c.size) << c.what;
    }

    // Judged by what was opened: a file that can't be opened is not mistaken for none.
    if (::geteuid() != 0)
    {
        const auto locked = bytes (folder.getChildFile ("locked"), 10);
        ::chmod (locked.getFullPathName().toRawUTF8(), 0);
        juce::MemoryBlock data;
        juce::String why;
        EXPECT_FALSE (oska::folders::readGuarded (locked, limit, data, why));
        EXPECT_EQ (why, "CAN'T BE OPENED");
    }
    folder.deleteRecursively();
}

TEST (GuardedRead, TextLeavesOutTheByteOrderMark)
{
    const auto file = juce::File::createTempFile ("guarded.txt");
    // Three bytes of mark and five of text, the last two being one letter: eight bytes in all.
    const unsigned char utf8[] = { 0xef, 0xbb, 0xbf, 'L', 'U', 'Z', 0xc3, 0x91 };
    ASSERT_TRUE (file.replaceWithData (utf8, sizeof (utf8)));

    juce::String text, why;
    ASSERT_TRUE (oska::folders::readGuardedText (file, 100, text, why)) << why;
    EXPECT_EQ (text, juce::String::fromUTF8 ("LUZ\xc3\x91"));

    // The mark counts towards the limit: the text alone is five bytes, but the file's eight exceed
    // seven.
    EXPECT_FALSE (oska::folders::readGuardedText (file, 7, text, why));
    EXPECT_EQ (why, "TOO LARGE");
    // The text still held the first read's result, so this shows that a refusal clears it.
    EXPECT_TRUE (text.isEmpty());
    file.deleteFile();
}
