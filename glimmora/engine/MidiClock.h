#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace oska::glimmora
{
// A sequencer's MIDI clock as the standalone application follows it: 24 clock
// messages a beat, Start, Continue, Stop and the song position pointer. The tick
// period is smoothed and ignores intervals under 0.5 ms or over 250 ms, so jitter
// bursts and gaps cannot drag the tempo; the clock counts as lost after 2 s without
// a clock message. Malformed or foreign bytes of any kind are ignored. Audio thread
// only; never allocates.
class MidiClock
{
public:
    static constexpr double kLostSeconds = 2.0;

    // Reads the clock messages of one block's unfiltered MIDI buffer. sampleCounter
    // is the number of samples processed before this block; sr the sample rate (48000
    // when not positive).
    void read (const juce::MidiBuffer& midi, int64_t sampleCounter, double sr) noexcept;

    // Whether a clock message has arrived within the last 2 s.
    bool present() const noexcept { return lastClockTime >= 0; }
    bool running() const noexcept { return isRunning; }
    int64_t ticks() const noexcept { return tickCount; }
    double tickPeriod() const noexcept { return period; }

    // 60 / (tick period x 24), within 20..400 BPM.
    double tempo() const noexcept;

    // The position in beats at sampleCounter: the tick count, refined by the time since
    // the last clock message while running (never reaching the next tick; before the
    // last tick when that message lies after sampleCounter).
    double position (int64_t sampleCounter, double sr) const noexcept;

private:
    void handle (const juce::uint8* data, int size, int64_t time, double sr) noexcept;

    bool isRunning = false;
    int64_t tickCount = 0;
    int64_t lastClockTime = -1;
    double period = 1.0 / 48.0;
};
}
