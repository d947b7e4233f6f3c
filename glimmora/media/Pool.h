#pragma once

#include "glimmora/media/Media.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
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

    Pool();
    ~Pool();

    // Replaces the list (message thread); reads nothing on the calling thread.
    void setFiles (const juce::Array<juce::File>& files);

    // Every slot's file in list order, copied under the lock.
    juce::Array<juce::File> getFiles() const;

    // A copy of slot i taken under the lock; a default slot when i is out of range.
    Slot getSlot (int i) const;

    // Dropped, chosen or command-line paths (files or folders, searched recursively and
    // sorted) as at most 64 picture and video files, no file twice.
    static juce::Array<juce::File> expand (const juce::StringArray& paths);

    // Called on the message thread after every change of a slot; may be empty. The owner
    // assigns it before the first setFiles.
    std::function<void()> onChange;

    // Guards slots (and the cache). Readers outside the pool take it for one short copy
    // only: the slot count, or one slot's media pointer.
    juce::CriticalSection lock;
    std::vector<Slot> slots;

private:
    class ReadJob;

    void read (const juce::File& file);
    void publish (const juce::File& file, bool ok, const std::shared_ptr<const Media>& record, const juce::String& why);
    void changed();
    void changed (const std::weak_ptr<std::atomic<bool>>& aliveFlag);

    std::map<juce::String, std::shared_ptr<const Media>> cache;
    juce::ThreadPool readers { 2 };   // its threads are named "Pool"
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    JUCE_DECLARE_NON_COPYABLE (Pool)
};
}
