#pragma once

#include "glimmora/media/Media.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace oska::glimmora
{
// The ordered list of the user's pictures, videos and generator entries (at most 64),
// whose positions the cuts, the steps and ORDER address. A new list becomes slots at
// once (known files from the cache, generator entries without reading, missing files
// marked); new files are read on two "Pool" threads, and every change of a slot is
// announced to onChange on the message thread.
//
// Files are told apart by their exact full path: on a file system that distinguishes
// letter case, "a.jpg" and "A.jpg" are two files, each read and shown on its own.
//
// Going away never kills a thread and never waits long: the reads are asked to stop,
// the destructor waits at most stopWaitMs for them, and a read that still runs then
// ends on its own against state it shares with the pool, which outlives the pool.
class Pool
{
public:
    struct Slot
    {
        juce::File file;                        // as the user gave it; a pseudo file for a generator entry
        std::shared_ptr<const Media> media;     // null while there is none
        juce::String why;                       // "" while media is set, else the reason
    };

    static constexpr int maxSlots = 64;
    static constexpr int stopWaitMs = 1000;

    Pool();
    ~Pool();

    // Replaces the list (message thread); reads nothing on the calling thread.
    void setFiles (const juce::Array<juce::File>& files);

    // Replaces the list with slots already made, as they are: nothing is read, the
    // records go into no cache. At most 64 are kept. Message thread.
    void setSlots (std::vector<Slot> newSlots);

    // Every slot's file in list order.
    juce::Array<juce::File> getFiles() const;

    // A copy of slot i; a default slot when i is out of range.
    Slot getSlot (int i) const;

    // The number of slots, and slot i's record (null out of range or while there is
    // none). Each takes the pool's lock for one short copy; any thread but the audio thread.
    int size() const;
    std::shared_ptr<const Media> getMedia (int i) const;

    // Dropped, chosen or command-line paths (files or folders, searched recursively and
    // sorted) as at most 64 picture and video files, no file twice. A folder's files come in
    // the order of their full paths (ignoring case first), the way a sort of its whole tree
    // would give them. The walk runs on the caller's thread, so it looks at no more than
    // walkEntries entries in all and goes no deeper than walkDepth folders below a folder
    // given: a drop of "/" or of the home folder gives the first pictures in that order that
    // it found by then instead of holding the caller up (a folder it can't list whole ends
    // the walk, so that nothing it gives could have been preceded by one it didn't see). No
    // folder is listed twice, so a link back up the tree ends there.
    static constexpr int walkEntries = 50000;
    static constexpr int walkDepth = 16;
    static juce::Array<juce::File> expand (const juce::StringArray& paths);

    // The same, for up to limit files and within the bounds of the walk.
    struct Walk
    {
        int entries;   // entries looked at, in all
        int depth;     // folders below a folder given
    };
    static juce::Array<juce::File> expand (const juce::StringArray& paths, int limit, Walk walk);

    // Called on the message thread after every change of a slot; may be empty. The owner
    // assigns it before the first setFiles.
    std::function<void()> onChange;

private:
    struct Shared;

    void changed();

    std::shared_ptr<Shared> shared;
    std::vector<std::thread> readers;

    JUCE_DECLARE_NON_COPYABLE (Pool)
};
}
