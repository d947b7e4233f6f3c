#include "oska/folders/GuardedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace oska::folders
{
namespace
{
struct Descriptor
{
    explicit Descriptor (int d) : fd (d) {}
    ~Descriptor() { if (fd >= 0) ::close (fd); }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;
    int fd;
};

bool refuse (juce::String& why, const char* reason)
{
    why = reason;
    return false;
}
}

bool readGuarded (const juce::File& file, size_t maxBytes, juce::MemoryBlock& data, juce::String& why)
{
    why.clear();
    data.reset();
    const auto* path = file.getFullPathName().toRawUTF8();

    // Judged before it is opened: opening a device can already do something (a tape
    // rewinds, a terminal becomes the controlling one).
    struct stat named {};
    if (::stat (path, &named) != 0)
        return refuse (why, errno == EACCES ? "CAN'T BE OPENED" : "NOT A FILE");
    if (! S_ISREG (named.st_mode))
        return refuse (why, "NOT A FILE");
    if ((unsigned long long) named.st_size > (unsigned long long) maxBytes)
        return refuse (why, "TOO LARGE");

    // Opened without waiting (a FIFO swapped in now would block an ordinary open until a
    // writer came), then judged again by what was opened, so nothing can slip in between.
    const Descriptor d (::open (path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (d.fd < 0)
        return refuse (why, errno == ENOENT || errno == ENOTDIR ? "NOT A FILE" : "CAN'T BE OPENED");

    struct stat opened {};
    if (::fstat (d.fd, &opened) != 0)
        return refuse (why, "CAN'T BE OPENED");
    if (! S_ISREG (opened.st_mode) || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return refuse (why, "NOT A FILE");
    if ((unsigned long long) opened.st_size > (unsigned long long) maxBytes)
        return refuse (why, "TOO LARGE");

    // The file may grow or shrink while it is read: what is there is read, but never
    // more than the limit; one byte beyond it refuses the whole file.
    juce::MemoryBlock bytes ((size_t) opened.st_size);
    size_t got = 0;
    for (;;)
    {
        char probe = 0;
        const size_t room = bytes.getSize() - got;
        const auto n = room > 0 ? ::read (d.fd, static_cast<char*> (bytes.getData()) + got, room)
                                : ::read (d.fd, &probe, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refuse (why, "CAN'T BE OPENED");
        if (n == 0)
            break;
        if (room == 0)
        {
            if (got >= maxBytes)
                return refuse (why, "TOO LARGE");
            bytes.setSize (std::min (maxBytes, std::max<size_t> (got * 2, 4096)));
            static_cast<char*> (bytes.getData())[got++] = probe;
            continue;
        }
        got += (size_t) n;
    }

    bytes.setSize (got);
    data.swapWith (bytes);
    return true;
}

bool readGuardedText (const juce::File& file, size_t maxBytes, juce::String& text, juce::String& why)
{
    text.clear();
    juce::MemoryBlock data;
    if (! readGuarded (file, std::min (maxBytes, (size_t) std::numeric_limits<int>::max()), data, why))
        return false;

    const auto* bytes = static_cast<const char*> (data.getData());
    auto size = data.getSize();
    if (size >= 3 && (unsigned char) bytes[0] == 0xef && (unsigned char) bytes[1] == 0xbb && (unsigned char) bytes[2] == 0xbf)
        bytes += 3, size -= 3;
    text = juce::String::fromUTF8 (bytes, (int) size);
    return true;
}
}
