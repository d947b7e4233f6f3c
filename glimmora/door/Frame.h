#pragma once

#include <cstdint>
#include <type_traits>

namespace oska::glimmora
{
// The audio thread's picture of one moment: everything the picture and the
// editor's tick need to know about the sound at the instant this frame is heard.
// A plain record with no pointers, copied whole (memory copy) between threads;
// readers may keep copies as long as they like.
struct Frame
{
    int32_t clip = -1;          // pool slot of clip A; -1 none
    int32_t previousClip = -1;  // clip B being faded out while the crossfade runs; -1 otherwise
    double clipPos = 0.0;       // clip A's playback position, seconds
    double previousPos = 0.0;   // clip B's playback position, seconds
    float rate = 0.0f;          // clip A's playback rate in this sub-block
    float previousRate = 0.0f;  // clip B's playback rate in this sub-block
    float morph = 1.0f;         // crossfade progress 0..1; 1 = finished
    float morphRate = 0.0f;     // crossfade progress per second while the clips advance, else 0
    int32_t morphWay = 1;       // crossfade pattern 1..8 (FLOW .. BURN)
    int32_t cutHash = 0;        // low 32 bits of the cut counter; seeds the renderer's cut randomness
    float black = 0.0f;         // BLACK level 0..1

    // Reaction levels.
    float flash = 0.0f;
    float stretch = 0.0f;
    float tear = 0.0f;
    float melt = 0.0f;
    float bloom = 0.0f;
    float paper = 0.0f;
    float punch = 0.0f;
    float shake = 0.0f;
    float invert = 0.0f;
    float ink = 0.0f;
    float strobe = 0.0f;

    // The eight ears.
    float earLevel[8] = {};     // level 0..1
    float earHitLevel[8] = {};  // decaying hit level
    int32_t earHits[8] = {};    // hit counters
    bool earListening[8] = {};  // let through by LISTEN in this bar

    int32_t tearSeed = 0;
    int32_t shakeSeed = 0;
    int32_t grows = 0;          // count of GROW reactions
    int32_t nextGens = 0;       // count of NEXT GEN reactions
    int32_t words = 0;          // count of WORD reactions
    int32_t generator = -1;     // generator 0..21 shown by the step or SHOW; -1 none
    int32_t step = 0;           // step within the pattern, 0..31
    int32_t bar = 0;            // bar index
    int32_t cuts = 0;           // cut counter
    float beatFraction = 0.0f;  // fraction of the current beat, 0..1
    double barPos = 0.0;        // song position in bars
    double bpm = 120.0;         // tempo
    bool playing = false;       // the transport plays
    bool quiet = false;         // QUIETO is on

    static constexpr int kWavePoints = 256;
    float wave[kWavePoints] = {}; // the last 1024 samples of THE MIX, every 4th, normalised, oldest first
    float tilt = 0.5f;          // spectral balance of THE MIX, 0 bright .. 1 dark; 0.5 when silent
    float drive = 0.0f;         // loudness and activity 0..1
    int32_t ms = 0;             // the stamp rounded to whole milliseconds (low 32 bits)
    double stamp = 0.0;         // high-resolution milliseconds at which this frame's sound is heard
};

static_assert (std::is_trivially_copyable_v<Frame>, "a frame is copied as plain memory");
static_assert (sizeof (Frame) == 1304, "the frame record is 1304 bytes");
}
