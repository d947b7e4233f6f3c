#include "oska/folders/GuardedRead.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct Place
{
    Place() { folder.createDirectory(); }
    ~Place() { folder.deleteRecursively(); }

    juce::File file (const char* name) const { return folder.getChildFile (name); }

    juce::File bytes (const char* name, size_t size) const
    {
        const auto f = file (name);
        juce::MemoryBlock data (size);
        data.fillWith ('w');
        if (size == 0)
            f.create();
        else
            f.replaceWithData (data.getData(), data.getSize());
        return f;
    }

    // A file of that size that takes no room on the disk.
    juce::File sparse (const char* name, off_t size) const
    {
        const auto f = file (name);
        f.create();
        EXPECT_EQ (::truncate (f.getFullPathName().toRawUTF8(), size), 0);
        return f;
    }

    juce::File link (const char* name, const juce::File& to) const
    {
        const auto f = file (name);
        EXPECT_TRUE (to.createSymbolicLink (f, true));
        return f;
    }

    juce::File folder = juce::File::createTempFile ("guarded");
};
}

// Whatever stands at a file's place, the read returns at once: a regular file within the
// limit is read whole, anything else is refused with its reason and nothing is kept.
TEST (GuardedRead, ReadsOnlyRegularFilesWithinTheLimit)
{
    Place place;
    constexpr size_t limit = 1000;
    const auto fifo = place.file ("fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto inside = place.bytes ("inside", 10);

    struct Case { const char* what; juce::File file; const char* why; size_t size; };
    const std::vector<Case> cases {
        { "a file within the limit", inside, "", 10 },
        { "a file of 0 bytes", place.bytes ("empty", 0), "", 0 },
        { "a file of the limit", place.bytes ("limit", limit), "", limit },
        { "a link to a file", place.link ("link", inside), "", 10 },
        { "the limit and one byte", place.bytes ("over", limit + 1), "TOO LARGE", 0 },
        { "100 MB", place.sparse ("huge", 100 << 20), "TOO LARGE", 0 },
        { "a FIFO", fifo, "NOT A FILE", 0 },
        { "a link to the zero device", place.link ("zero", juce::File ("/dev/zero")), "NOT A FILE", 0 },
        { "a device", juce::File ("/dev/null"), "NOT A FILE", 0 },
        { "a link to a FIFO", place.link ("to fifo", fifo), "NOT A FILE", 0 },
        { "a folder", place.folder, "NOT A FILE", 0 },
        { "nothing", place.file ("missing"), "NOT A FILE", 0 },
        { "below a file", inside.getChildFile ("x"), "NOT A FILE", 0 },
    };

    for (const auto& c : cases)
    {
        juce::MemoryBlock data ("left over", 9);
        juce::String why;
        EXPECT_EQ (oska::folders::readGuarded (c.file, limit, data, why), juce::String (c.why).isEmpty()) << c.what;
        EXPECT_EQ (why, c.why) << c.what;
        EXPECT_EQ (data.getSize(), c.size) << c.what;
    }

    // Judged by what was opened: a file that can't be opened is not mistaken for none.
    if (::geteuid() != 0)
    {
        const auto locked = place.bytes ("locked", 10);
        ASSERT_TRUE (locked.setReadOnly (true));
        ::chmod (locked.getFullPathName().toRawUTF8(), 0);
        juce::MemoryBlock data;
        juce::String why;
        EXPECT_FALSE (oska::folders::readGuarded (locked, limit, data, why));
        EXPECT_EQ (why, "CAN'T BE OPENED");
    }
}

TEST (GuardedRead, TextLeavesOutTheByteOrderMark)
{
    Place place;
    const auto file = place.file ("text");
    const unsigned char bytes[] = { 0xef, 0xbb, 0xbf, 'L', 'U', 'Z', 0xc3, 0x91 };
    ASSERT_TRUE (file.replaceWithData (bytes, sizeof (bytes)));

    juce::String text, why;
    ASSERT_TRUE (oska::folders::readGuardedText (file, 100, text, why)) << why;
    EXPECT_EQ (text, juce::String::fromUTF8 ("LUZ\xc3\x91"));

    EXPECT_FALSE (oska::folders::readGuardedText (file, 7, text, why));
    EXPECT_EQ (why, "TOO LARGE");
    EXPECT_TRUE (text.isEmpty());
}
