#include "glimmora/media/Pool.h"
#include "glimmora/media/MediaReader.h"

#include <juce_events/juce_events.h>

#include <algorithm>

namespace oska::glimmora
{
// One file read on a reader thread, then published unless the pool is going away.
class Pool::ReadJob final : public juce::ThreadPoolJob
{
public:
    ReadJob (Pool& p, const juce::File& f, std::weak_ptr<std::atomic<bool>> a)
        : juce::ThreadPoolJob ("Pool read"), pool (p), file (f), alive (std::move (a)) {}

    JobStatus runJob() override
    {
        const auto stop = [weak = alive]
        {
            const auto flag = weak.lock();
            return flag == nullptr || ! flag->load();
        };

        std::shared_ptr<const Media> record;
        juce::String why;
        const bool ok = media::readMedia (file, stop, record, why);

        const auto flag = alive.lock();
        if (flag == nullptr || ! flag->load())
            return jobHasFinished;   // the pool is being destroyed: drop the result

        pool.publish (file, ok, record, why);
        pool.changed (alive);
        return jobHasFinished;
    }

private:
    Pool& pool;
    const juce::File file;
    const std::weak_ptr<std::atomic<bool>> alive;
};

Pool::Pool() = default;

Pool::~Pool()
{
    alive->store (false);
    // Queued reads go; a video being read stops at its next frame, a picture finishes
    // and is dropped.
    readers.removeAllJobs (true, 20000);
    alive.reset();
}

void Pool::setFiles (const juce::Array<juce::File>& files)
{
    juce::Array<juce::File> toRead;
    {
        const juce::ScopedLock sl (lock);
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

        slots = std::move (list);
    }

    for (const auto& file : toRead)
        read (file);

    changed();
}

juce::Array<juce::File> Pool::getFiles() const
{
    const juce::ScopedLock sl (lock);
    juce::Array<juce::File> files;
    files.ensureStorageAllocated ((int) slots.size());
    for (const auto& slot : slots)
        files.add (slot.file);
    return files;
}

Pool::Slot Pool::getSlot (int i) const
{
    const juce::ScopedLock sl (lock);
    if (i < 0 || i >= (int) slots.size())
        return {};
    return slots[(size_t) i];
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

void Pool::read (const juce::File& file)
{
    readers.addJob (new ReadJob (*this, file, alive), true);
}

void Pool::publish (const juce::File& file, bool ok, const std::shared_ptr<const Media>& record, const juce::String& why)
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

void Pool::changed()
{
    changed (alive);
}

void Pool::changed (const std::weak_ptr<std::atomic<bool>>& aliveFlag)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (onChange)
            onChange();
        return;
    }

    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || messages->hasStopMessageBeenSent())
        return;

    // onChange is read on the message thread only, where the owner assigns it.
    juce::MessageManager::callAsync ([this, aliveFlag]
    {
        const auto flag = aliveFlag.lock();
        if (flag != nullptr && flag->load() && onChange)
            onChange();
    });
}
}
