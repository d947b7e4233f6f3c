#pragma once

#include "glimmora/door/Frame.h"
#include "glimmora/state/Held.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace oska::glimmora
{
// What the editor's tick reads of the processor once per tick, in one go. Every field
// comes from what is already safe to read beside the audio thread (the frame ring, the
// values as heard, atomics the audio thread stores) or from what only the message
// thread writes; nothing here waits for the audio thread.
struct EditorReadout
{
    Frame frame;                    // the frame due now (clip, step, bar, playing, levels, waveform)

    bool playing = false;           // the picture's transport runs
    bool heardSomething = false;    // sound or a note has reached the instrument
    bool heardFresh = false;        // the values as heard are less than 400 ms old
    bool paused = false;            // the by-hand transport stands still
    float clockTempo = 0.0f;        // tempo measured from MIDI clock; 0 without a clock

    int lockEditStep = -1;          // the step whose lock edit is open, -1 none
    int shoreEditPlace = -1;        // the shore under a BY HAND edit (1..7), -1 none
    Held held;                      // the preset shown as current

    juce::String undoLabel;         // what UNDO would take back, as the user reads it; empty: nothing
    juce::String redoLabel;         // what REDO would do again; empty: nothing

    // Counters that move whenever their part changes, so the tick repaints only what did.
    std::uint32_t poolChanges = 0;
    std::uint32_t padChanges = 0;
    std::uint32_t mapChanges = 0;
    std::uint32_t shoreChanges = 0;
    std::uint32_t lockChanges = 0;
    std::uint32_t stateChanges = 0; // a restored state replaced everything

    bool recording = false;         // a film is being recorded
    double filmSeconds = 0.0;       // how long the running film is
    bool hearing = false;           // the system's sound replaces the input
    float hearPeak = 0.0f;          // its level
    juce::String hearLost;          // why hearing stopped by itself; empty while it runs or was stopped
    juce::String hearApp;           // the application heard alone; empty for the whole system or the input

    int learnTarget = -1;           // the MIDI target being learned, -1 while learn is not armed
    bool rollRequested = false;     // MIDI asked for RANDOM (left for the editor to take)
    bool originalHeld = false;      // RANDOM keeps the values from before its first roll
    bool originalShowing = false;   // ... and those values play now

    float lfo[3] = {};              // each LFO's latest output
    float ferry = 0.0f;             // the route position the VAIVÉN blend used
    float padX = 0.5f;              // the pad point it used
    float padY = 0.5f;
};
}
