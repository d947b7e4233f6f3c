#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

namespace oska::glimmora
{
class EditorDoor;
}

// The forms every self-check shares: how a report is written, how a line is printed,
// how rectangles, numbers and answers read, and how a check ends the run.
namespace oska::glimmora::checks
{
// The file a check's launch value names: an absolute path (a leading "~" meaning the
// home folder) or one taken from the folder the application was started in.
juce::File fileOf (const juce::String& path);

// Replaces the file whole with the lines, each line end written as CR LF and no line
// end after the last, in UTF-8 without a byte order mark, through the one writer of the
// user's files. A report that can't be written is lost without a word: false.
bool writeReport (const juce::File& file, const juce::StringArray& lines);

// The text with every line end as CR LF ("\n" and "\r\n" alike).
juce::String crlf (const juce::String& text);

// One line on standard output, ended by a newline and flushed at once, so that whoever
// watches the run reads it before the run ends.
void printLine (const juce::String& line);

// "x y w h".
juce::String rectText (juce::Rectangle<int> r);
// A number as the framework writes a double.
juce::String numberText (double value);
// The reports' answers: "yes" or "NO"; the window line's: "yes" or "no".
juce::String yesNO (bool answer);
juce::String yesno (bool answer);

// Sets a catalogue row to a value in its own units inside a change gesture, as a hand
// on its control would.
void setInGesture (EditorDoor& door, int row, float value);

// How a check ends the run. A check that is done asks to end it; the first to ask
// ends it and from then on the checks stand still. quit() does the ending and says
// whether the run really ends (never inside a plug-in host). Shared, so that a film
// that finishes after the editor went can still end the run.
class RunEnd
{
public:
    explicit RunEnd (std::function<bool()> quit);

    // Ends the run unless it has ended already; true when it has ended.
    bool end();
    bool hasEnded() const noexcept { return ended; }

private:
    std::function<bool()> quit;
    bool ended = false;
};
using SharedRunEnd = std::shared_ptr<RunEnd>;

// The standalone application's quit: through the application's own quit road, which
// keeps the shell's state first, as a quit from its menu would. Inside a host (or with
// no application) nothing happens: false.
bool quitApplication (bool standalone);
}
