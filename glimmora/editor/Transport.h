#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// START / PAUSE and REC: what starts the picture, pausing it by hand, films and their
// names. Message thread.
namespace oska::glimmora::actions
{
// START / PAUSE's click (SPACE in the standalone application): pauses or runs the picture
// when it runs by hand, else only says what starts it. Returns the status text.
juce::String togglePlay (EditorDoor& door);

// What starts the picture: in the standalone application BY HAND (1), MIDI CLOCK (2,
// with the tempo while a clock is heard), SOUND (3) and BACK TO BAR 1 (4); in a host the
// one disabled line (9).
juce::PopupMenu playMenu (bool standalone, int start, float clockTempo);
// Carries a choice of that menu out; the status text, empty for none.
juce::String playChosen (EditorDoor& door, int id);

// The films' folder, "OSKA GLIMMORA" in the user's videos folder, and how texts name it
// ("VIDEOS / OSKA GLIMMORA", after the folder's own name).
juce::File filmFolder();
juce::String filmFolderText();

// The film started at a time: "GLIMMORA 2026-03-01 21-07-05.mp4" in the folder, or with
// "_2", "_3" ... before ".mp4" where that name is taken.
juce::File filmFile (const juce::File& folder, juce::Time start);

// A film's length in whole seconds as m:ss ("1:05", "0:09").
juce::String filmLength (int seconds);

// The status texts of a film: started, refused, stopping, finished or not.
juce::String filmingText (const juce::File& film);
juce::String filmRefusedText (const juce::String& why);
juce::String filmStoppingText();
juce::String filmFinishedText (bool ok, const juce::File& film, int seconds);

// REC's menu: SHOW THE LAST FILM (1, only while it is a file) and OPEN THE FOLDER (2).
juce::PopupMenu recMenu (const juce::File& lastFilm);
}
