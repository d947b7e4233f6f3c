#pragma once

namespace oska::glimmora
{
// The block's musical time as the transport stage settled it; the engine reads it for every
// sub-block of the block and moves the position on by the sub-block's first sample itself.
struct Transport
{
    double tempo = 120.0;        // BPM, always above 1
    double position = 0.0;       // beats at the block's first sample
    int beatsPerBar = 4;         // at least 1
    bool playing = false;
    bool outsidePosition = false; // true: the host's play head or the MIDI clock gives the position;
                                  // false: the engine keeps the position itself
};
}
