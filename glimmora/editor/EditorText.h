#pragma once

#include "oska/folders/UserFolders.h"

#include <juce_graphics/juce_graphics.h>

// Small things the editor's files share: texts written in UTF-8 in the source, and the
// strips of the page that several parts repaint.
namespace oska::glimmora::editortext
{
// A text of the source, read as UTF-8 (the framework reads a plain char text as ASCII).
inline juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// The status line's strip, in page units.
inline const juce::Rectangle<int> kStatusStrip (200, 48, 840, 15);

// The header's icon keys: each one's tooltip is also its name.
inline constexpr const char* kMidiTip = "MIDI: what your controller is linked to. Right-click any knob, switch or "
                                        "fader > MIDI LEARN; PROGRAM CHANGE picks a preset";
inline constexpr const char* kRandomTip = "RANDOM: pick what changes (CUT, STEPS, DISTORT, BEAM, AFTERGLOW, PAPER, "
                                          "COLOR, EARS, LISTEN, SCREEN, LFO) and how much, then ROLL. ORIGINAL takes "
                                          "you back. THE POOL never changes";
inline constexpr const char* kUndoTip = "UNDO (ctrl-Z)";
inline constexpr const char* kRedoTip = "REDO (ctrl-shift-Z)";
inline constexpr const char* kHistoryTip = "HISTORY: every change, newest at the top; click one to go back to it";
inline constexpr const char* kResetTip = "RESET: choose what goes back to the start, part by part. Everything else "
                                         "stays; UNDO takes it back";
inline constexpr const char* kPadTip = "WXYZ: the OSKA PAD. X, Y, Z and W each move a control of GLIMMORA (or four "
                                       "corners blend), with TEMPLATES, HOLD, DRIVE and MIDI LEARN. Not VAIVEN's PAD: "
                                       "that one crosses between shores";
inline constexpr const char* kHelpTip = "HELP: a panel at the side that explains whatever the mouse is over. Click "
                                        "again to close it";
inline constexpr const char* kStartTip = "START / PAUSE (space): the picture runs or stands still. Right-click: what "
                                         "starts it (by hand, a sequencer's MIDI CLOCK, or the SOUND) and BACK TO BAR "
                                         "1. In a DAW it follows the DAW's play / stop";
inline constexpr const char* kStartHostTip = "START / PAUSE: the song plays it: press play in the DAW. Right-click: "
                                             "what starts it";
// The films' folder is named as the user's videos folder is called.
inline juce::String recTip()
{
    return "REC: film the picture and the sound you hear, together, to an .mp4 in "
           + oska::folders::movies().getFileName()
           + " / OSKA GLIMMORA. REC again stops. Right-click: show the last film, open the folder";
}
inline constexpr const char* kSkinTip = "SKIN (ABISAL / NOCTURNO / OSKA) and SIZE (70 to 175 %). You can also drag "
                                        "the bottom-right corner.";
}
