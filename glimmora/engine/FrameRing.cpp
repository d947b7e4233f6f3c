/*
 * Passes frames from one writer to its readers through a ring of stamped slots. tryPublish fills
 * the current frame and calls publishLocked with the lock already held; copyFrame takes the same
 * lock and walks back from the newest slot to the first one that is due. The published count tells
 * which slots hold valid frames.
 */
#include "glimmora/engine/FrameRing.h"

#include <algorithm>
#include <cstring>

namespace oska::glimmora
{
void FrameRing::publishLocked() noexcept
{
    const double stamp = current.stamp;
    // The first frame must skip the test below, because write is still -1 and is no index into
    // stamps.
    bool advance = published == 0;

    // With an anchor of 100, a stamp of 102 replaces the newest slot and 103 opens another.
    if (! advance)
        advance = stamp - anchor >= kSlotSpacingMs || stamp < stamps[write] - kRestartMs;

    if (advance)
    {
        write = (write + 1) % kSlots;
        published = std::min (published, kSlots - 1) + 1;
        anchor = stamp;
    }
    else if (stamp < anchor)
    {
        anchor = stamp;
    }

    std::memcpy (&slots[write], &current, sizeof (Frame));
    stamps[write] = stamp;
}

void FrameRing::copyFrame (Frame& out, double nowMs) const noexcept
{
    const juce::SpinLock::ScopedLockType hold (lock);

    if (published == 0)
    {
        std::memcpy (&out, &current, sizeof (Frame));
        return;
    }

    const double due = nowMs + kDueAheadMs;

    for (int i = 0; i < published; ++i)
    {
        const int slot = (write - i + kSlots) % kSlots;

        if (stamps[slot] <= due)
        {
            std::memcpy (&out, &slots[slot], sizeof (Frame));
            return;
        }
    }

    // Nothing is due yet, so the oldest frame serves: write = 2 with 3 published gives slot 0, and
    // a full ring gives write + 1.
    std::memcpy (&out, &slots[(write - published + kSlots + 1) % kSlots], sizeof (Frame));
}

void FrameRing::copyFrame (Frame& out) const noexcept
{
    copyFrame (out, juce::Time::getMillisecondCounterHiRes());
}

void FrameRing::empty() noexcept
{
    const juce::SpinLock::ScopedLockType hold (lock);
    write = -1;
    published = 0;
}

int FrameRing::count() const noexcept
{
    const juce::SpinLock::ScopedLockType hold (lock);
    return published;
}

int FrameRing::writeIndex() const noexcept
{
    const juce::SpinLock::ScopedLockType hold (lock);
    return write;
}
}
