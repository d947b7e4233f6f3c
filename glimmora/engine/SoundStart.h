#pragma once

namespace oska::glimmora
{
// SYNC start by sound, in the standalone application: the transport plays while
// sound is heard and stops after four seconds of quiet; a sound after such a pause
// starts again at bar 1. Audio thread only.
class SoundStart
{
public:
    static constexpr float kThreshold = 0.003f;    // compared with the float peak as it stands
    static constexpr double kSilenceSeconds = 4.0;

    // Once per block, with the peak heard in the block before and this block's length.
    // Returns whether the transport plays; backToBarOne turns true when a sound
    // begins after the pause.
    bool follow (float peak, int samples, double sampleRate, bool& backToBarOne) noexcept;

private:
    double silenceSeconds = 1e9;   // a sound at the very start counts as after a pause
    bool running = false;
};
}
