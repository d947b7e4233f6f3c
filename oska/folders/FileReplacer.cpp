/*
 * Replaces a file by writing a hidden temporary in the same folder and renaming it over the
 * target. resolveTarget decides which file is really meant, and canReplace asks it the same
 * question in advance. The rest deals with what surrounds a replacement: keeping an unreadable
 * file under a second name, and clearing temporaries whose writer has died. temporaryName and
 * writerOf are two halves of one name format, so a change to one needs the other.
 */
#include "oska/folders/FileReplacer.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oska::folders
{
namespace
{
// ".<name>.oska-<pid>-<8 hex digits>.part": hidden, and recognisable as ours afterwards,
// with the writer's process so that a live writer's file is never taken away.
constexpr const char* kMark = ".oska-";
// Written by temporaryName and searched for by writerOf; after a change, temporaries left under
// the old marks are no longer recognised.
constexpr const char* kEnd = ".part";

juce::String reasonOf (int error)
{
    switch (error)
    {
        case ENOSPC:
        case EDQUOT:  return "THE DISK IS FULL";
        case EROFS:   return "THE DISK IS READ-ONLY";
        case EACCES:
        case EPERM:   return "NO PERMISSION";
        case EISDIR:  return "IT IS A FOLDER";
        case ENOTDIR: return "ITS FOLDER CAN'T BE MADE";   // a file stands where a folder belongs
        default:      return "THE WRITE FAILED";
    }
}

// The plain file a target stands for: itself, or where its links lead; none when the
// target is there but is no plain file.
bool resolveTarget (const juce::File& target, juce::File& real, struct stat& info, bool& exists, juce::String& why)
{
    const auto path = target.getFullPathName();
    real = target;
    exists = false;

    // lstat comes first because it looks at the link itself: stat alone reports a link that leads
    // nowhere as missing, just like an empty place.
    struct stat own {};
    if (::lstat (path.toRawUTF8(), &own) != 0)
    {
        // Nothing there is a good answer: real stays the target, exists stays false and info is
        // not filled in.
        if (errno == ENOENT)
            return true;
        why = reasonOf (errno);
        return false;
    }

    if (::stat (path.toRawUTF8(), &info) != 0)
    {
        why = "IT IS NOT A PLAIN FILE";   // a link that leads nowhere
        return false;
    }

    if (S_ISDIR (info.st_mode))
    {
        why = "IT IS A FOLDER";
        return false;
    }

    if (! S_ISREG (info.st_mode))
    {
        why = "IT IS NOT A PLAIN FILE";
        return false;
    }

    // A rename onto a link would replace the link and leave the file behind it untouched, so the
    // real path is needed.
    if (S_ISLNK (own.st_mode))
    {
        char resolved[PATH_MAX];
        if (::realpath (path.toRawUTF8(), resolved) == nullptr)
        {
            why = "IT IS NOT A PLAIN FILE";
            return false;
        }
        real = juce::File (juce::CharPointer_UTF8 (resolved));
    }

    exists = true;
    return true;
}

// The hidden temporary's name: the target's name cut to fit a file name, never inside
// a character.
juce::String temporaryName (const juce::File& real)
{
    // The cut is made in bytes because file systems commonly limit names to 255 bytes. At 180 the
    // dot, marks, random digits and a ten-digit pid bring the name to 211 at most.
    auto name = real.getFileName();
    while (name.getNumBytesAsUTF8() > 180)
        name = name.dropLastCharacters (1);

    // Going through uint32 keeps a negative number from widening to 16 hex digits; writerOf
    // accepts exactly 8.
    const auto unique = (juce::uint32) juce::Random::getSystemRandom().nextInt();
    return "." + name + kMark + juce::String ((int) ::getpid()) + "-"
           + juce::String::toHexString ((juce::int64) unique).paddedLeft ('0', 8) + kEnd;
}

bool writeAll (int fd, const char* bytes, size_t size)
{
    while (size > 0)
    {
        // A write may take only part of the bytes, so the loop goes on from where it stopped. With
        // a size of 0 nothing is written and the pointer is never used.
        const auto n = ::write (fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // A write that returns 0 sets no errno, and the caller reads errno for its reason.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        bytes += n;
        size -= (size_t) n;
    }
    return true;
}

// The process a temporary of ours names; 0 when the name is not one of ours.
int writerOf (const juce::String& name)
{
    if (! name.startsWithChar ('.') || ! name.endsWith (kEnd))
        return 0;

    const auto body = name.dropLastCharacters ((int) std::strlen (kEnd));
    // ".map.xml.oska-412-0a1b2c3d.part" gives the tail "412-0a1b2c3d" and the result 412. The last
    // mark is taken, so a target whose own name contains ".oska-" still parses.
    const int mark = body.lastIndexOf (kMark);
    if (mark <= 1)
        return 0;

    const auto tail = body.substring (mark + (int) std::strlen (kMark));   // "<pid>-<hex>"
    const int dash = tail.indexOfChar ('-');
    const auto pid = tail.substring (0, dash);
    const auto hex = tail.substring (dash + 1);
    if (dash <= 0 || hex.length() != 8 || ! pid.containsOnly ("0123456789") || ! hex.containsOnly ("0123456789abcdef"))
        return 0;

    return pid.getIntValue();
}

bool isRunning (int pid)
{
    // Signal 0 sends nothing and only tests for the process; EPERM means it exists but belongs to
    // someone else. If a dead writer's pid has been reused, its file is kept.
    return pid == (int) ::getpid() || ::kill ((pid_t) pid, 0) == 0 || errno == EPERM;
}

// "MIDI Map_temp5cbd6175.xml", with or without leading dots, for the target "MIDI Map.xml";
// the framework's replace of such a temporary nested a second one in it
// ("..MIDI Map_temp5cbd6175_temp1f2e3d4c.xml").
bool isFormerTemporaryOf (const juce::String& name, const juce::String& target)
{
    // A dot at the very start does not begin an extension: ".settings" is all stem.
    const auto dot = target.lastIndexOfChar ('.');
    const auto stem = dot > 0 ? target.substring (0, dot) : target;
    const auto extension = dot > 0 ? target.substring (dot) : juce::String();

    auto plain = name;
    while (plain.startsWithChar ('.'))
        plain = plain.substring (1);

    if (! plain.startsWith (stem + "_temp") || ! plain.endsWith (extension))
        return false;

    // The 5 is the length of "_temp". For the nested name above, "5cbd6175_temp1f2e3d4c" is left,
    // which becomes two tokens, each of which must be one to eight lower-case hex digits.
    const auto numbers = juce::StringArray::fromTokens (
        plain.substring (stem.length() + 5, plain.length() - extension.length()).replace ("_temp", " "), " ", {});
    if (numbers.isEmpty())
        return false;
    for (const auto& hex : numbers)
        if (hex.isEmpty() || hex.length() > 8 || ! hex.containsOnly ("0123456789abcdef"))
            return false;
    return true;
}
}

bool replaceFile (const juce::File& target, const void* data, size_t size, juce::String& why)
{
    why.clear();

    juce::File real;
    struct stat info {};
    bool exists = false;
    if (! resolveTarget (target, real, info, exists, why))
        return false;

    const auto folder = real.getParentDirectory();
    if (! folder.isDirectory() && folder.createDirectory().failed())
    {
        why = "ITS FOLDER CAN'T BE MADE";
        return false;
    }

    const auto temporary = folder.getChildFile (temporaryName (real));
    const auto temporaryPath = temporary.getFullPathName();

    // O_EXCL makes the open fail if the name is already taken, so no existing file is ever
    // overwritten here. For a new target the mode is 0666 less the umask.
    const int fd = ::open (temporaryPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
    {
        why = reasonOf (errno);
        return false;
    }

    bool ok = writeAll (fd, static_cast<const char*> (data), size);
    // errno is saved at once, because the calls that follow, unlink among them, can change it
    // before the reason is made.
    int error = ok ? 0 : errno;

    // The replacement keeps the permissions the user gave the file.
    if (ok && exists)
        (void) ::fchmod (fd, info.st_mode & 07777);

    // The bytes must be on the disk before the rename; otherwise a crash could leave the target's
    // name on a file with missing contents.
    if (ok && ::fsync (fd) != 0)
    {
        ok = false;
        error = errno;
    }

    struct stat written {};
    if (ok && (::fstat (fd, &written) != 0 || (size_t) written.st_size != size))
    {
        ok = false;
        error = errno != 0 ? errno : EIO;
    }

    // close stands on the left so that it runs after a failure too. Some file systems report a
    // failed write only here.
    if (::close (fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }

    // Both names are in one folder, so the rename swaps the file in one step: a reader finds
    // either the old file or the new one.
    if (ok && std::rename (temporaryPath.toRawUTF8(), real.getFullPathName().toRawUTF8()) != 0)
    {
        ok = false;
        error = errno;
    }

    if (! ok)
    {
        ::unlink (temporaryPath.toRawUTF8());
        why = reasonOf (error);
        return false;
    }

    // The rename itself reaches the disk with its folder.
    const int folderFd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported, since the new file already stands in the target's place.
    if (folderFd >= 0)
    {
        (void) ::fsync (folderFd);
        ::close (folderFd);
    }
    return true;
}

bool replaceFile (const juce::File& target, const juce::String& text, juce::String& why)
{
    const auto* utf8 = text.toRawUTF8();
    // The length runs to the first null character, and that null is not written.
    return replaceFile (target, utf8, std::strlen (utf8), why);
}

bool canReplace (const juce::File& target, juce::String& why)
{
    why.clear();
    juce::File real;
    struct stat info {};
    bool exists = false;
    // Tests only what stands at the path; a full disk or a folder without write permission shows
    // up in replaceFile.
    return resolveTarget (target, real, info, exists, why);
}

// A second name is enough because replaceFile never writes into the old file: it renames a new one
// over the name, and the old bytes live on under the other.
bool keepAside (const juce::File& file, juce::String& why)
{
    why.clear();
    // For "map.xml" this is "map.xml.unreadable", then "map.xml2.unreadable" if the first is
    // taken.
    const auto aside = file.getSiblingFile (file.getFileName() + ".unreadable").getNonexistentSibling (false);

    // Followed through a link: the replace that comes next writes the file a link leads to.
    if (::linkat (AT_FDCWD, file.getFullPathName().toRawUTF8(), AT_FDCWD, aside.getFullPathName().toRawUTF8(),
                  AT_SYMLINK_FOLLOW) == 0)
        return true;

    // Reached when no link could be made, for instance on a file system without hard links; the
    // whole file then passes through memory.
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
    {
        why = "IT CAN'T BE KEPT ASIDE";
        return false;
    }
    return replaceFile (aside, bytes.getData(), bytes.getSize(), why);
}

juce::String notWrittenText (const juce::File& file, const juce::String& why)
{
    return "CAN'T WRITE " + file.getFileName().toUpperCase() + ": " + why;
}

bool isReplacerTemporary (const juce::File& file)
{
    return writerOf (file.getFileName()) > 0;
}

int removeLeftoverTemporaries (const juce::File& folder, const juce::StringArray& formerTargets)
{
    if (! folder.isDirectory())
        return 0;

    int removed = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
    {
        const auto& file = entry.getFile();
        const auto name = file.getFileName();

        bool leftover = false;
        // A name that carries a pid is judged by its process alone; the former targets are
        // compared only for names without one. Files of this very process count as running and
        // stay.
        if (const int pid = writerOf (name); pid > 0)
            leftover = ! isRunning (pid);
        else
            for (const auto& target : formerTargets)
                leftover = leftover || isFormerTemporaryOf (name, target);

        // Only files that really went are counted; one that can't be removed is passed over and
        // the sweep goes on.
        if (leftover && ::unlink (file.getFullPathName().toRawUTF8()) == 0)
            ++removed;
    }
    return removed;
}
}
