#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the editor makes of the keys that reach it, of ESC and of files dropped on it, as
// rules over plain values.
namespace oska::glimmora
{
// What a key asks of the editor. ESC and SPACE count only without shift, ctrl, alt and
// the command key; the undo and redo keys need exactly the keys named and nothing else
// held (the command key is ctrl here): ctrl-Z undoes, ctrl-Y and ctrl-shift-Z redo.
// SPACE starts and pauses only in the standalone application: inside a host it is the
// host's.
enum class KeyUse
{
    none,
    escape,
    startPause,
    undo,
    redo
};
KeyUse keyUse (const juce::KeyPress& key, bool standalone) noexcept;

// What is open or armed when ESC comes, each as the ESC chain asks it.
struct EscOpen
{
    bool learnArmed = false;     // MIDI learn waits for a control
    bool shoreEdit = false;      // a BY HAND shore edit
    bool lockEdit = false;       // a step-lock edit
    bool projector = false;      // the projector window
    bool randomDock = false;
    bool resetDock = false;
    bool padPanel = false;
    bool history = false;
    bool credits = false;        // the credits page shows
    bool help = false;           // the help column
    bool recording = false;      // a film is being recorded
    bool quieto = false;         // QUIETO holds the picture
    bool padDriven = false;      // the pad is on with its DRIVE or its HOLD
};

// What one ESC does: the nearest thing it cancels, closes or lets go, in the chain's
// order; nothing when nothing is open (ESC is used all the same).
enum class EscStep
{
    nothing,
    cancelLearn,
    endShoreEdit,
    endLockEdit,
    closeProjector,
    closeRandomDock,
    closeResetDock,
    closePadPanel,
    closeHistory,
    closeCredits,
    closeHelp,
    stopFilm,
    letGo,
    padOff
};
EscStep escStep (const EscOpen& open) noexcept;

// The status texts of the ESC chain's steps that speak for themselves.
juce::String learnCancelledText();
juce::String shoreEditEndedText();
juce::String lockEditEndedText (int step, int locksKept);
juce::String letGoText();
juce::String padOffText();

// Whether a drag brings anything the pool could take: true as soon as one path is an
// existing folder or has a picture or video extension (ignoring case).
bool wantsDrop (const juce::StringArray& paths);

// The status text after a drop whose paths yielded this many picture and video files,
// of which the pool held alreadyThere before and took added. Only a drop that added
// something promises an UNDO: nothing added was either all in the pool already or found
// it full.
juce::String dropReport (int yielded, int added, int alreadyThere);
}
