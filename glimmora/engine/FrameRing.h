#pragma once

#include "glimmora/door/Frame.h"

#include <juce_core/juce_core.h>

namespace oska::glimmora
{
// The hand-over of frames from the audio thread to the picture.
//
// The audio thread fills one frame per sub-block and publishes it into 96 slots,
// each with the stamp of the moment its sound is heard. Readers (render threads,
// the editor's tick) copy the newest frame that is due. One spin lock guards the
// current frame, the slots, their stamps, the write index and the count: readers
// and prepareToPlay enter it; the audio thread only tries it once and drops the
// whole hand-over of that sub-block when a reader holds it.
//
// Merging rule (when a frame opens a new slot and when it replaces the newest):
// each slot remembers the stamp it was opened with, its anchor. A frame opens a
// new slot when its stamp is at least kSlotSpacingMs after the newest slot's
// anchor, or when it lies more than kRestartMs before the newest slot's stamp (the
// clock or the stream restarted); otherwise it overwrites the newest slot, whose
// stamp (the one readers compare) it renews. A smaller step back pulls the anchor
// down with it so the spacing carries on from there. So consecutive slots lie at
// least 3 ms apart however short the sub-blocks are, and the 96 slots hold at least
// 95 x 3 = 285 ms of stamped history (about 380 ms with 64-sample sub-blocks at
// 48000 Hz). A reader needs history back to the newest stamp minus 20 ms; the
// newest stamp leads the clock by at most latency + two blocks + nudge - 14 ms, so
// 25 ms of latency and an 80 ms nudge leave room for blocks of about 100 ms (4096
// samples at 44100 Hz) even at the tightest spacing.
class FrameRing
{
public:
    static constexpr int kSlots = 96;
    static constexpr double kSlotSpacingMs = 3.0;
    static constexpr double kRestartMs = 500.0;
    static constexpr double kDueAheadMs = 20.0;

    FrameRing() noexcept = default;

    // Audio thread. Tries the frame lock once; when it is free, calls fill with the
    // current frame (Frame&), then publishes that frame by the merging rule, using
    // the stamp fill left in it. Returns false, without calling fill, when a reader
    // holds the lock: the sub-block's frame is dropped.
    template <typename Fill>
    bool tryPublish (Fill&& fill) noexcept
    {
        if (! lock.tryEnter())
            return false;

        fill (current);
        publishLocked();
        lock.exit();
        return true;
    }

    // Any thread but the audio thread. Copies the frame due at nowMs (milliseconds of
    // the high-resolution clock): the newest published frame stamped at most
    // nowMs + 20 ms, else the oldest published one; the current frame while nothing
    // is published. Waits for the lock, which the audio thread holds for one copy.
    void copyFrame (Frame& out, double nowMs) const noexcept;

    // The same, reading the high-resolution millisecond clock itself.
    void copyFrame (Frame& out) const noexcept;

    // prepareToPlay (message thread, audio stopped): forgets every published frame.
    // The slots keep their contents but are no longer read; the current frame stays.
    void empty() noexcept;

    int count() const noexcept;
    int writeIndex() const noexcept;

    // The frame lock, for readers that need to hold it themselves.
    const juce::SpinLock& frameLock() const noexcept { return lock; }

private:
    void publishLocked() noexcept;

    Frame current;
    Frame slots[kSlots];
    double stamps[kSlots] = {};
    double anchor = 0.0;        // stamp the newest slot was opened with
    int write = -1;
    int published = 0;
    juce::SpinLock lock;
};
}
