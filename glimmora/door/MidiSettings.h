#pragma once

#include <atomic>

namespace oska::glimmora
{
// What the MIDI side listens to and sends on; the saved state may change it. The
// audio thread reads the receive channel and the program-change switch without locks.
class MidiSettings
{
public:
    // 0 listens on every channel, 1..16 on one.
    void setReceiveChannel (int channel) noexcept { receive.store (channel, std::memory_order_relaxed); }
    int receiveChannel() const noexcept { return receive.load (std::memory_order_relaxed); }

    void setProgramChange (bool listen) noexcept { programChanges.store (listen, std::memory_order_relaxed); }
    bool programChange() const noexcept { return programChanges.load (std::memory_order_relaxed); }

    // Message thread only.
    void setOutChannel (int channel) noexcept { out = channel; }
    int outChannel() const noexcept { return out; }
    void setThru (bool on) noexcept { thruOn = on; }
    bool thru() const noexcept { return thruOn; }

private:
    std::atomic<int> receive { 0 };
    std::atomic<bool> programChanges { true };
    int out = 1;
    bool thruOn = false;
};
}
