#include "glimmora/media/Pool.h"
#include "glimmora/media/MediaReader.h"

#include <juce_events/juce_events.h>

#include <dirent.h>
#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <queue>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace oska::glimmora
{
// What the pool shares with its reader threads. Each reader holds it, so that a read
// still running when the pool goes away finishes against state that is still there.
struct Pool::Shared
{
    static constexpr int kReaders = 2;

    // Slots and cache (the pool's lock): readers outside the pool hold it for one short copy.
    juce::CriticalSection lock;
    std::vector<Slot> slots;
    std::map<juce::String, std::shared_ptr<const Media>> cache;

    // The reads to do, and the readers' lives.
    std::mutex queueLock;
    std::condition_variable wake;       // work came, or stop
    std::condition_variable ended;      // a reader ended
    std::deque<juce::File> queue;
    int readersRunning = 0;
    std::atomic<bool> stopping { false };

    // The pool that announces changes, null once it is gone (atomic: the pool may go on
    // another thread than the one its announcements run on).
    std::atomic<Pool*> owner { nullptr };

    void publish (const juce::File& file, bool ok, const std::shared_ptr<const Media>& record, const juce::String& why)
    {
        const juce::ScopedLock sl (lock);
        const auto path = file.getFullPathName();
        if (ok)
            cache[path] = record;   // failed reads are not kept, so a later list reads the file again

        for (auto& slot : slots)
        {
            if (slot.file.getFullPathName() != path)
                continue;
            slot.media = ok ? record : nullptr;
            slot.why = ok ? juce::String() : why;
        }
    }

    static void announce (const std::weak_ptr<Shared>& weak)
    {
        auto* messages = juce::MessageManager::getInstanceWithoutCreating();
        if (messages == nullptr || messages->hasStopMessageBeenSent())
            return;

        juce::MessageManager::callAsync ([weak]
        {
            const auto self = weak.lock();
            auto* pool = self != nullptr ? self->owner.load() : nullptr;
            if (pool != nullptr && pool->onChange)
                pool->onChange();
        });
    }

    static void readLoop (std::shared_ptr<Shared> self)
    {
        pthread_setname_np (pthread_self(), "Pool");
        const auto shouldStop = [raw = self.get()] { return raw->stopping.load(); };

        for (;;)
        {
            juce::File file;
            {
                std::unique_lock<std::mutex> l (self->queueLock);
                self->wake.wait (l, [&] { return self->stopping.load() || ! self->queue.empty(); });
                if (self->stopping.load())
                    break;
                file = self->queue.front();
                self->queue.pop_front();
            }

            std::shared_ptr<const Media> record;
            juce::String why;
            const bool ok = media::readMedia (file, shouldStop, record, why);

            if (self->stopping.load())
                break;   // the pool is going away: the result is dropped

            self->publish (file, ok, record, why);
            announce (self);
        }

        {
            const std::lock_guard<std::mutex> l (self->queueLock);
            --self->readersRunning;
        }
        self->ended.notify_all();
    }
};

Pool::Pool() : shared (std::make_shared<Shared>())
{
    shared->owner.store (this);
    shared->readersRunning = Shared::kReaders;
    for (int i = 0; i < Shared::kReaders; ++i)
        readers.emplace_back (Shared::readLoop, shared);
}

Pool::~Pool()
{
    // Queued reads go; running ones are asked to stop (a video at its next frame, a
    // picture at libvips' next tile) and waited for a moment only.
    shared->owner.store (nullptr);
    {
        const std::lock_guard<std::mutex> l (shared->queueLock);
        shared->stopping.store (true);
        shared->queue.clear();
    }
    shared->wake.notify_all();

    bool allEnded = false;
    {
        std::unique_lock<std::mutex> l (shared->queueLock);
        allEnded = shared->ended.wait_for (l, std::chrono::milliseconds (stopWaitMs),
                                           [this] { return shared->readersRunning == 0; });
    }

    // Readers that have ended are past their last use of anything: joining them is
    // immediate. One still reading is let go; it holds the shared state it needs.
    for (auto& reader : readers)
    {
        if (allEnded)
            reader.join();
        else
            reader.detach();
    }
}

void Pool::setFiles (const juce::Array<juce::File>& files)
{
    juce::Array<juce::File> toRead;
    {
        const juce::ScopedLock sl (shared->lock);
        auto& cache = shared->cache;
        const auto& slots = shared->slots;
        std::vector<Slot> list;
        list.reserve ((size_t) std::min (files.size(), maxSlots));

        for (const auto& file : files)
        {
            if ((int) list.size() >= maxSlots)
                break;

            Slot slot;
            slot.file = file;
            const auto path = file.getFullPathName();

            if (const auto known = cache.find (path); known != cache.end())
            {
                slot.media = known->second;
            }
            else if (media::isGeneratorFile (file))
            {
                auto entry = media::makeGeneratorEntry (file);
                cache[path] = entry;
                slot.media = std::move (entry);
            }
            else if (path.isEmpty() || ! file.existsAsFile())
            {
                slot.why = "NOT FOUND";
            }
            else
            {
                slot.why = "READING";

                // A file still being read for the list being replaced gets that read's result.
                const bool beingRead = std::any_of (slots.begin(), slots.end(), [&path] (const Slot& s)
                {
                    return s.media == nullptr && s.why == "READING" && s.file.getFullPathName() == path;
                });
                const bool queued = std::any_of (toRead.begin(), toRead.end(), [&path] (const juce::File& f)
                {
                    return f.getFullPathName() == path;
                });
                if (! beingRead && ! queued)
                    toRead.add (file);
            }

            list.push_back (std::move (slot));
        }

        shared->slots = std::move (list);
    }

    if (! toRead.isEmpty())
    {
        {
            const std::lock_guard<std::mutex> l (shared->queueLock);
            for (const auto& file : toRead)
                shared->queue.push_back (file);
        }
        shared->wake.notify_all();
    }

    changed();
}

void Pool::setSlots (std::vector<Slot> newSlots)
{
    if (newSlots.size() > (size_t) maxSlots)
        newSlots.resize ((size_t) maxSlots);
    {
        const juce::ScopedLock sl (shared->lock);
        shared->slots = std::move (newSlots);
    }
    changed();
}

int Pool::size() const
{
    const juce::ScopedLock sl (shared->lock);
    return (int) shared->slots.size();
}

std::shared_ptr<const Media> Pool::getMedia (int i) const
{
    const juce::ScopedLock sl (shared->lock);
    if (i < 0 || i >= (int) shared->slots.size())
        return {};
    return shared->slots[(size_t) i].media;
}

juce::Array<juce::File> Pool::getFiles() const
{
    const juce::ScopedLock sl (shared->lock);
    juce::Array<juce::File> files;
    files.ensureStorageAllocated ((int) shared->slots.size());
    for (const auto& slot : shared->slots)
        files.add (slot.file);
    return files;
}

Pool::Slot Pool::getSlot (int i) const
{
    const juce::ScopedLock sl (shared->lock);
    if (i < 0 || i >= (int) shared->slots.size())
        return {};
    return shared->slots[(size_t) i];
}

namespace
{
// One entry met on the walk, by its place in the order the pool lists a folder's files in
// (by full path ignoring case, then exactly): a folder's place is its path with a
// separator after it, where everything inside it follows. The place is kept in capitals too,
// which compared exactly give the order ignoring case without folding a letter at each look.
struct Met
{
    Met (const juce::String& p, bool isFolder, int d)
        : place (p), capitals (p.toUpperCase().toStdString()), folder (isFolder), depth (d) {}

    juce::String place;
    std::string capitals;   // UTF-8, whose bytes sort as its characters do
    bool folder;
    int depth;
};

struct ListedLater
{
    bool operator() (const Met& a, const Met& b) const
    {
        const int byName = a.capitals.compare (b.capitals);
        return byName != 0 ? byName > 0 : a.place.compare (b.place) > 0;
    }
};

// Which folder a path leads to, links followed, to list no folder twice.
bool identityOf (const juce::File& folder, std::pair<dev_t, ino_t>& identity)
{
    struct stat info {};
    if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return false;
    identity = { info.st_dev, info.st_ino };
    return true;
}

using WalkQueue = std::priority_queue<Met, std::vector<Met>, ListedLater>;

// Puts the folder's entries on the queue, each of the kind its folder lists it as (a link or
// an entry of unknown kind by what it leads to), so that a plain entry costs no call of its
// own. False when the folder held more entries than the walk may still look at.
bool listFolder (const juce::File& folder, int depth, int& entriesLeft, WalkQueue& queue)
{
    const auto parent = juce::File::addTrailingSeparator (folder.getFullPathName());
    DIR* listing = ::opendir (parent.toRawUTF8());
    if (listing == nullptr)
        return true;   // a folder that can't be opened holds nothing the pool could read

    bool whole = true;
    while (const auto* entry = ::readdir (listing))
    {
        if (std::strcmp (entry->d_name, ".") == 0 || std::strcmp (entry->d_name, "..") == 0)
            continue;
        if (entriesLeft <= 0)
        {
            whole = false;
            break;
        }
        --entriesLeft;

        const auto path = parent + juce::String (juce::CharPointer_UTF8 (entry->d_name));
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
        {
            struct stat info {};
            isFolder = ::stat (path.toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode);
        }
        if (isFolder)
            queue.push ({ path + "/", true, depth });
        else
            queue.push ({ path, false, depth });
    }
    ::closedir (listing);
    return whole;
}

// Walks the folder's tree in the pool's order, handing each file found to take until it
// says it wants no more. Entries come out of a queue ordered by place, and a folder is
// listed only when its turn comes: everything inside it sorts after it, so the files come
// out in the order a sort of the whole tree would give them. entriesLeft is what the walk
// may still look at; a folder it can't list whole ends the walk there, as anything after
// it might sort after something inside it, so what was found is always the first files of
// the tree. False when the walk was cut short so.
bool walkInOrder (const juce::File& top, int& entriesLeft, int maxDepth, const std::function<bool (const juce::File&)>& take)
{
    WalkQueue queue;
    std::set<std::pair<dev_t, ino_t>> listed;
    queue.push ({ juce::File::addTrailingSeparator (top.getFullPathName()), true, 0 });

    while (! queue.empty())
    {
        const auto met = queue.top();
        queue.pop();
        if (! met.folder)
        {
            if (! take (juce::File::createFileWithoutCheckingPath (met.place)))
                return true;
            continue;
        }

        const auto folder = juce::File::createFileWithoutCheckingPath (met.place.length() > 1 ? met.place.dropLastCharacters (1)
                                                                                               : met.place);
        std::pair<dev_t, ino_t> identity;
        if (met.depth > maxDepth || ! identityOf (folder, identity) || ! listed.insert (identity).second)
            continue;

        if (! listFolder (folder, met.depth + 1, entriesLeft, queue))
            return false;
    }
    return true;
}
}

juce::Array<juce::File> Pool::expand (const juce::StringArray& paths)
{
    return expand (paths, maxSlots, { walkEntries, walkDepth });
}

juce::Array<juce::File> Pool::expand (const juce::StringArray& paths, int limit, Walk walk)
{
    juce::Array<juce::File> result;
    std::set<juce::String> taken;

    // False once the list is full.
    const auto take = [&] (const juce::File& file)
    {
        if (result.size() >= limit)
            return false;
        if (media::isPictureOrVideo (file) && taken.insert (file.getFullPathName()).second)
            result.add (file);
        return result.size() < limit;
    };

    int entriesLeft = walk.entries;
    for (const auto& path : paths)
    {
        if (result.size() >= limit)
            break;

        // Absolute, with a leading ~ standing for the user's home folder.
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);

        if (path.isNotEmpty() && file.isDirectory())
        {
            if (! walkInOrder (file, entriesLeft, walk.depth, take))
                break;
        }
        else
        {
            take (file);
        }
    }
    return result;
}

void Pool::changed()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (onChange)
            onChange();
        return;
    }
    Shared::announce (shared);
}
}
