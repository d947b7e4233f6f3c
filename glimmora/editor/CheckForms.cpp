/*
 * Turns the results of checks into report files, console lines and fixed wording, sets parameters
 * through the host's gesture calls, and ends the run. Report lines are joined with bare newlines
 * and get their CR LF just before the file is replaced.
 */
#include "glimmora/editor/CheckForms.h"

#include "glimmora/door/EditorDoor.h"
#include "oska/folders/FileReplacer.h"

#include <juce_events/juce_events.h>

#include <cstdio>

namespace oska::glimmora::checks
{
juce::File fileOf (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path)
                                             : juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

juce::String crlf (const juce::String& text)
{
    // CR LF is folded to LF first; otherwise a line end that is already "\r\n" would come out as
    // "\r\r\n".
    return text.replace ("\r\n", "\n").replace ("\n", "\r\n");
}

bool writeReport (const juce::File& file, const juce::StringArray& lines)
{
    juce::String why;
    return oska::folders::replaceFile (file, crlf (lines.joinIntoString ("\n")), why);
}

void printLine (const juce::String& line)
{
    const auto text = line + "\n";
    std::fwrite (text.toRawUTF8(), 1, text.getNumBytesAsUTF8(), stdout);
    std::fflush (stdout);
}

juce::String rectText (juce::Rectangle<int> r)
{
    return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " "
         + juce::String (r.getHeight());
}

juce::String numberText (double value) { return juce::String (value); }

juce::String yesNO (bool answer) { return answer ? "yes" : "NO"; }
juce::String yesno (bool answer) { return answer ? "yes" : "no"; }

void setInGesture (EditorDoor& door, int row, float value)
{
    // A row without a parameter is passed over silently.
    if (auto* parameter = door.getRowParameter (row))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    }
}

RunEnd::RunEnd (std::function<bool()> q) : quit (std::move (q)) {}

bool RunEnd::end()
{
    // A false from quit leaves the run open, so a later call asks again; after a true it is not
    // called any more.
    if (! ended && quit)
        ended = quit();
    return ended;
}

bool quitApplication (bool standalone)
{
    auto* application = juce::JUCEApplicationBase::getInstance();
    if (! standalone || application == nullptr)
        return false;
    application->systemRequestedQuit();
    return true;
}
}
