#pragma once

#include <atomic>

namespace oska::glimmora
{
// SYNC: how the picture keeps time with the sound. Written by the message thread,
// read by the audio thread, all without locks.
class SyncSettings
{
public:
    enum Mode { live = 0, tight = 1 };
    enum Start { byHand = 0, midiClock = 1, sound = 2 };

    void setMode (int mode) noexcept { modeValue.store (mode, std::memory_order_relaxed); }
    int mode() const noexcept { return modeValue.load (std::memory_order_relaxed); }

    // Milliseconds the picture is moved against the sound, held to -80..80.
    void setNudge (int milliseconds) noexcept;
    int nudge() const noexcept { return nudgeValue.load (std::memory_order_relaxed); }

    // What starts the standalone application's transport.
    void setStart (int start) noexcept { startValue.store (start, std::memory_order_relaxed); }
    int start() const noexcept { return startValue.load (std::memory_order_relaxed); }

    // The latency a mode gives at a sample rate: 25 ms when TIGHT inside a host, none
    // in LIVE and none in the standalone application, which never sounds; 1200 samples
    // while there is no rate yet.
    static int latencyFor (int mode, double sampleRate, bool standalone) noexcept;

    // The latency last announced to the host, in samples.
    void setReportedLatency (int samples) noexcept { latency.store (samples); }
    int reportedLatency() const noexcept { return latency.load(); }

private:
    std::atomic<int> modeValue { tight };
    std::atomic<int> nudgeValue { 0 };
    std::atomic<int> startValue { byHand };
    std::atomic<int> latency { 0 };
};
}
