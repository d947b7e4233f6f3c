#pragma once

#include "glimmora/door/Frame.h"

namespace oska::glimmora
{
// When a block's sound will be heard, in milliseconds of the high-resolution clock:
// now + (latency + block length) x 1000 / sr + nudge - 14, so a frame is due when its
// sound leaves the output, shifted by the SYNC nudge and drawn 14 ms early.
// sampleRate at 0 or below counts as 48000. Once per block, on the audio thread.
double blockStamp (double nowMs, int latencySamples, int blockSamples, double sampleRate,
                   int nudgeMs) noexcept;

// The stamp of the sub-block that starts at startSample of the block.
double subBlockStamp (double blockStampMs, int startSample, double sampleRate) noexcept;

// Sets the frame's stamp to the sub-block's stamp, or to nowMs when that stamp is 0
// or less, and ms to the stamp rounded to the nearest whole millisecond (low 32 bits).
void stampFrame (Frame& frame, double subBlockStampMs, double nowMs) noexcept;
}
