/*
 * Acts on the play and record controls: it reads or changes the start mode and pause through the
 * door, builds the two menus, and names the films. Actions return the status text for the caller
 * to show. The item ids are the contract between playMenu and playChosen, so a changed id must
 * change in both. The film functions only work out paths and texts; none of them creates a folder
 * or a file.
 */
#include "glimmora/editor/Transport.h"

#include "oska/folders/UserFolders.h"

namespace oska::glimmora::actions
{
juce::String togglePlay (EditorDoor& door)
{
    // The host is asked about first, so inside a DAW neither the start mode nor the pause is
    // touched.
    if (! door.isStandalone())
        return "START  |  IN A DAW THE PICTURE FOLLOWS THE DAW'S PLAY / STOP";
    const int start = door.getSync().start();
    if (start == SyncSettings::midiClock)
        return "START  |  MIDI CLOCK: YOUR SEQUENCER STARTS AND STOPS IT  |  RIGHT-CLICK: BY HAND";
    if (start == SyncSettings::sound)
        return "START  |  SOUND: IT STARTS WHEN SOUND COMES  |  RIGHT-CLICK: BY HAND";

    EditorReadout now;
    door.readout (now);
    // The pause is flipped from a fresh readout. The text below is chosen by the state before the
    // flip, so a picture that was paused gets the START text.
    door.setPaused (! now.paused);
    return now.paused ? "START  |  SPACE PAUSES  |  RIGHT-CLICK: BACK TO BAR 1, MIDI CLOCK, SOUND"
                      : "PAUSE  |  THE PICTURE STANDS STILL  |  SPACE GOES ON";
}

juce::PopupMenu playMenu (bool standalone, int start, float clockTempo)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("WHAT STARTS THE PICTURE");
    if (! standalone)
    {
        // Disabled but ticked: it tells what is in force and can't be chosen. playChosen has no
        // case for 9.
        menu.addItem (9, "IN A DAW: THE DAW'S PLAY / STOP (AND ITS TEMPO)", false, true);
        return menu;
    }
    menu.addItem (1, "BY HAND  (START / PAUSE, SPACE)", true, start == SyncSettings::byHand);
    // The tempo appears with one decimal, and only above 0; otherwise the bracket just closes.
    menu.addItem (2,
                  "MIDI CLOCK  (A SEQUENCER'S START / STOP, ITS TEMPO"
                      + (clockTempo > 0.0f ? ": " + juce::String (clockTempo, 1) + " BPM)" : juce::String (")")),
                  true, start == SyncSettings::midiClock);
    menu.addItem (3, "SOUND  (STARTS WHEN SOUND COMES, PAUSES AFTER 4 S OF SILENCE)", true, start == SyncSettings::sound);
    menu.addSeparator();
    // Disabled under MIDI clock, where the sequencer starts and stops the picture.
    menu.addItem (4, "BACK TO BAR 1", start != SyncSettings::midiClock, false);
    return menu;
}

juce::String playChosen (EditorDoor& door, int id)
{
    switch (id)
    {
        case 1:
            door.setStart (SyncSettings::byHand);
            // Clears the pause as well, so that choosing BY HAND sets the picture going instead of
            // leaving it in an earlier pause.
            door.setPaused (false);
            return "START  |  BY HAND: START / PAUSE OR SPACE";
        case 2:
            door.setStart (SyncSettings::midiClock);
            return "START  |  MIDI CLOCK: SEND CLOCK FROM YOUR SEQUENCER (ITS MIDI IN THE APP'S SETTINGS); ITS START "
                   "STARTS THE PICTURE";
        case 3:
            door.setStart (SyncSettings::sound);
            return "START  |  SOUND: THE PICTURE STARTS WITH THE FIRST SOUND (BAR 1) AND PAUSES AFTER 4 S OF SILENCE";
        case 4:
            door.returnToBarOne();
            return "BACK TO BAR 1";
        // Also takes 0, which a JUCE menu gives when it is dismissed without a choice.
        default:
            return {};
    }
}

juce::File filmFolder() { return oska::folders::movies().getChildFile ("OSKA GLIMMORA"); }

juce::String filmFolderText()
{
    // Takes only the last part of the videos path, so the text follows the folder's name on this
    // system and shows no full path.
    return oska::folders::movies().getFileName().toUpperCase() + " / OSKA GLIMMORA";
}

juce::File filmFile (const juce::File& folder, juce::Time start)
{
    // Hyphens stand in the time because Windows allows no colon in a file name.
    const auto stem = "GLIMMORA " + start.formatted ("%Y-%m-%d %H-%M-%S");
    auto film = folder.getChildFile (stem + ".mp4");
    // A link whose target is gone doesn't count as existing, yet its name is taken, hence the
    // second test. The count starts at 2, so the second film of the same second ends in _2.
    for (int n = 2; film.exists() || film.isSymbolicLink(); ++n)
        film = folder.getChildFile (stem + "_" + juce::String (n) + ".mp4");
    return film;
}

juce::String filmLength (int seconds)
{
    seconds = juce::jmax (0, seconds);
    // Minutes don't roll over into hours: 65 gives 1:05 and 3600 gives 60:00. Negative lengths
    // read as 0:00.
    return juce::String (seconds / 60) + ":" + juce::String (seconds % 60).paddedLeft ('0', 2);
}

juce::String filmingText (const juce::File& film)
{
    return "REC  |  FILMING THE PICTURE AND THE SOUND  |  " + filmFolderText() + " / " + film.getFileName()
         + "  |  REC AGAIN OR ESC STOPS";
}

juce::String filmRefusedText (const juce::String& why) { return "REC  |  " + why; }

juce::String filmStoppingText() { return "REC  |  STOPPED  |  FINISHING THE FILM ..."; }

juce::String filmFinishedText (bool ok, const juce::File& film, int seconds)
{
    if (! ok)
        return "THE FILM COULD NOT BE FINISHED  |  RIGHT-CLICK REC: OPEN THE FOLDER";
    return "FILM SAVED  |  " + filmFolderText() + " / " + film.getFileName() + "  |  " + filmLength (seconds)
         + "  |  THE FILE MANAGER SHOWS IT";
}

juce::PopupMenu recMenu (const juce::File& lastFilm)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("REC  (1280 x 720, H.264 + AAC)");
    // Looked up when the menu is built, so a film moved or deleted since then leaves the item
    // disabled and without a name.
    const bool there = lastFilm.existsAsFile();
    menu.addItem (1, "SHOW THE LAST FILM" + (there ? "  (" + lastFilm.getFileName() + ")" : juce::String()), there, false);
    menu.addItem (2, "OPEN THE FOLDER  (" + filmFolderText() + ")", true, false);
    return menu;
}
}
