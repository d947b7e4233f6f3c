#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// The kinds of thing that may stand where the instrument reads a file, for the tables of
// tests that put each at a reader's place.
namespace oska::test
{
enum class Hostile { fifo, linkToZero, device, folder, empty, limitAndOne, hundredMegabytes };

inline constexpr Hostile kHostileKinds[] = { Hostile::fifo, Hostile::linkToZero, Hostile::device, Hostile::folder,
                                             Hostile::empty, Hostile::limitAndOne, Hostile::hundredMegabytes };

inline juce::String nameOf (Hostile kind)
{
    switch (kind)
    {
        case Hostile::fifo: return "a FIFO";
        case Hostile::linkToZero: return "a link to the zero device";
        case Hostile::device: return "a device";
        case Hostile::folder: return "a folder";
        case Hostile::empty: return "0 bytes";
        case Hostile::limitAndOne: return "the limit and one byte";
        case Hostile::hundredMegabytes: return "100 MB";
    }
    return {};
}

// Whether the kind is a regular file (of no use to the reader, but a file).
inline bool isRegular (Hostile kind)
{
    return kind == Hostile::empty || kind == Hostile::limitAndOne || kind == Hostile::hundredMegabytes;
}

// Puts the thing at file's place, replacing what was there; limit is the reader's size
// limit there. The large files take no room on the disk. False when it could not be made.
inline bool putHostile (const juce::File& file, Hostile kind, size_t limit)
{
    file.deleteRecursively();
    file.getParentDirectory().createDirectory();
    const auto* path = file.getFullPathName().toRawUTF8();
    switch (kind)
    {
        case Hostile::fifo: return ::mkfifo (path, 0600) == 0;
        case Hostile::linkToZero: return juce::File ("/dev/zero").createSymbolicLink (file, true);
        case Hostile::device:
            // The null device itself where one may be made, else one reached by a link.
            return ::mknod (path, S_IFCHR | 0600, makedev (1, 3)) == 0
                || juce::File ("/dev/null").createSymbolicLink (file, true);
        case Hostile::folder: return file.createDirectory().wasOk();
        case Hostile::empty: return file.create().wasOk();
        case Hostile::limitAndOne:
        case Hostile::hundredMegabytes:
            return file.create().wasOk()
                && ::truncate (path, kind == Hostile::limitAndOne ? (off_t) limit + 1 : (off_t) 100 << 20) == 0;
    }
    return false;
}

// What stands at the place, to tell whether a reader left it as it was.
inline juce::String whatIsAt (const juce::File& file)
{
    struct stat info {};
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return "nothing";
    if (S_ISLNK (info.st_mode))
        return "a link";
    if (S_ISFIFO (info.st_mode))
        return "a FIFO";
    if (S_ISCHR (info.st_mode))
        return "a device";
    if (S_ISDIR (info.st_mode))
        return "a folder";
    return "a file of " + juce::String ((juce::int64) info.st_size) + " bytes";
}
}
