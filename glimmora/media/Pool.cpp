#include "glimmora/media/Pool.h"
#include "glimmora/media/MediaReader.h"

#include <juce_events/juce_events.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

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

juce::Array<juce::File> Pool::expand (const juce::StringArray& paths)
{
    juce::Array<juce::File> result;

    const auto add = [&result] (const juce::File& file)
    {
        if (result.size() >= maxSlots || ! media::isPictureOrVideo (file))
            return;
        const auto path = file.getFullPathName();
        for (const auto& f : result)
            if (f.getFullPathName() == path)
                return;
        result.add (file);
    };

    for (const auto& path : paths)
    {
        if (result.size() >= maxSlots)
            break;

        // Absolute, with a leading ~ standing for the user's home folder.
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);

        if (path.isNotEmpty() && file.isDirectory())
        {
            auto found = file.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::noCycles);
            std::sort (found.begin(), found.end(), [] (const juce::File& a, const juce::File& b)
            {
                const auto& pa = a.getFullPathName();
                const auto& pb = b.getFullPathName();
                const int byName = pa.compareIgnoreCase (pb);
                return byName != 0 ? byName < 0 : pa.compare (pb) < 0;
            });
            for (const auto& f : found)
            {
                if (result.size() >= maxSlots)
                    break;
                add (f);
            }
        }
        else
        {
            add (file);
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
