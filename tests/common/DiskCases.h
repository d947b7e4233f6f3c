#pragma once

// The places a writer of the user's files may meet instead of a disk with room: a disk
// that is full or nearly full, a read-only one (a small tmpfs mounted over the file's
// folder, which needs root), and a FIFO, a link to the zero device or a folder where
// the file belongs (which need nothing). Every writer is run through all of them.

#include "oska/folders/FileReplacer.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace oska::testing
{
enum class Disk { full, fourKilobytesFree, readOnly, fifo, linkToZero, folder };

struct DiskCase
{
    Disk disk;
    const char* what;
    bool mounts;   // needs a small tmpfs, so root
};

inline const std::vector<DiskCase>& diskCases()
{
    static const std::vector<DiskCase> cases {
        { Disk::full, "a full disk", true },
        { Disk::fourKilobytesFree, "4096 bytes free", true },
        { Disk::readOnly, "a read-only disk", true },
        { Disk::fifo, "a FIFO at the file's place", false },
        { Disk::linkToZero, "a link to /dev/zero at the file's place", false },
        { Disk::folder, "a folder at the file's place", false },
    };
    return cases;
}

// A small tmpfs over a folder for the life of the object.
class SmallDisk
{
public:
    static bool canMount() { return ::geteuid() == 0; }

    explicit SmallDisk (const juce::File& where) : folder (where)
    {
        folder.createDirectory();
        mounted = ::mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=1m,mode=0755") == 0;
    }

    ~SmallDisk()
    {
        if (mounted)
            ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
    }

    bool isMounted() const noexcept { return mounted; }

    // Fills the disk with one file until only `free` bytes (a whole number of pages) are left.
    void fill (size_t free)
    {
        const auto filler = folder.getChildFile ("filler").getFullPathName();
        const int fd = ::open (filler.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE (fd, 0);
        std::vector<char> chunk (4096, 'f');
        off_t written = 0;
        for (;;)
        {
            const auto n = ::write (fd, chunk.data(), chunk.size());
            if (n <= 0)
                break;
            written += n;
        }
        if (free > 0)
        {
            ASSERT_EQ (::ftruncate (fd, written - (off_t) free), 0);
        }
        ::close (fd);

        struct statvfs info {};
        ASSERT_EQ (::statvfs (folder.getFullPathName().toRawUTF8(), &info), 0);
        ASSERT_EQ ((size_t) info.f_bavail * info.f_bsize, free);
    }

    void makeReadOnly()
    {
        ASSERT_EQ (::mount (nullptr, folder.getFullPathName().toRawUTF8(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror (errno);
    }

private:
    juce::File folder;
    bool mounted = false;
};

// What stands at a file's place, to compare before and after a write.
inline juce::String whatIsAt (const juce::File& file)
{
    struct stat info {};
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return "nothing";
    if (S_ISLNK (info.st_mode))
        return "link to " + file.getLinkedTarget().getFullPathName();
    if (S_ISFIFO (info.st_mode))
        return "fifo";
    if (S_ISDIR (info.st_mode))
        return "folder of " + juce::String (file.getNumberOfChildFiles (juce::File::findFilesAndDirectories)) + " entries";
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    juce::uint64 hash = 14695981039346656037ull;
    for (size_t i = 0; i < bytes.getSize(); ++i)
        hash = (hash ^ (juce::uint8) bytes[i]) * 1099511628211ull;
    return "file of " + juce::String ((juce::int64) bytes.getSize()) + " bytes, hash " + juce::String::toHexString ((juce::int64) hash);
}

// The temporaries a writer left in a folder.
inline int temporariesIn (const juce::File& folder)
{
    int count = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        count += oska::folders::isReplacerTemporary (entry.getFile()) ? 1 : 0;
    return count;
}

// A writer under test: `putOld` makes the file as it stands before the write (through
// the writer or by hand) on a disk with room; `write` writes a new, larger content and
// returns whether it says it succeeded, with its reason; `reason` the text the user sees.
struct WriterUnderTest
{
    juce::File file;
    std::function<void()> putOld;
    std::function<bool (juce::String& reason)> write;
};

// Turns a file's place into the case: the disk (mounted over its folder) full, nearly
// full or read-only, or a FIFO, a link to /dev/zero or a folder where the file was.
inline void makeCase (Disk what, const juce::File& file, std::optional<SmallDisk>& disk)
{
    switch (what)
    {
        case Disk::full:               disk->fill (0); break;
        case Disk::fourKilobytesFree:  disk->fill (4096); break;
        case Disk::readOnly:           disk->makeReadOnly(); break;
        case Disk::fifo:
            file.deleteRecursively();
            EXPECT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0644), 0);
            break;
        case Disk::linkToZero:
            file.deleteRecursively();
            EXPECT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file, true));
            break;
        case Disk::folder:
            file.deleteRecursively();
            EXPECT_TRUE (file.getChildFile ("kept.txt").create().wasOk());
            break;
    }
}

// Runs the body for every case this user can make; false when the cases that mount a
// disk were left out (not root), so that the caller can skip with kNeedsRoot.
inline bool forEachDiskCase (const std::function<void (const DiskCase&)>& body)
{
    bool allRun = true;
    for (const auto& c : diskCases())
    {
        SCOPED_TRACE (c.what);
        if (c.mounts && ! SmallDisk::canMount())
            allRun = false;
        else
            body (c);
    }
    return allRun;
}

// Runs the writer through every case: each write must fail with a reason, leave what
// stood at the file's place as it was and leave no temporary behind.
inline bool expectEveryDiskCaseRefused (const WriterUnderTest& writer)
{
    const auto folder = writer.file.getParentDirectory();
    return forEachDiskCase ([&] (const DiskCase& c)
    {
        folder.deleteRecursively();
        folder.createDirectory();
        std::optional<SmallDisk> disk;
        if (c.mounts)
        {
            disk.emplace (folder);
            if (! disk->isMounted())
            {
                ADD_FAILURE() << "a small tmpfs would not mount at " << folder.getFullPathName();
                return;
            }
        }

        writer.putOld();
        makeCase (c.disk, writer.file, disk);

        const auto before = whatIsAt (writer.file);
        juce::String reason;
        EXPECT_FALSE (writer.write (reason)) << "reported as written";
        EXPECT_TRUE (reason.isNotEmpty()) << "no reason given";
        EXPECT_EQ (whatIsAt (writer.file), before);
        EXPECT_EQ (temporariesIn (folder), 0);

        disk.reset();
        folder.deleteRecursively();
    });
}

constexpr const char* kNeedsRoot = "the full, nearly full and read-only disk cases need root to mount a small tmpfs";
}
