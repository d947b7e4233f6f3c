#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace oska::glimmora::ui
{
// HISTORY: the undo history as a list, the steps UNDO would take back below the one in
// force and those REDO would bring back above it; a click goes to any of them by
// undoing or redoing step by step. It also makes and reads every step's name.
//
// The rows, top to bottom: the redo steps, the furthest first; "NOW   " and the newest
// step (the state in force); the older steps; "OPENED", the state before the oldest
// step kept.
class HistoryPanel : public juce::Component,
                     public juce::ListBoxModel,
                     public juce::Timer
{
public:
    // The name of a step with this label, made now (label, U+001F, milliseconds since
    // 1970), and the label of a name ("CHANGE" when empty): what every part of the
    // editor hands to the undo history and shows of it.
    static juce::String name (const juce::String& label);
    static juce::String labelOf (const juce::String& name);

    // Reads the history through the door and goes back and forth through the door's
    // UNDO and REDO, which end an open lock or BY HAND edit first as the keys do.
    explicit HistoryPanel (EditorDoor& door);
    ~HistoryPanel() override;

    // Asks the owner to close the panel; the status line. Either may be empty.
    std::function<void()> onClose;
    std::function<void (const juce::String&)> onSay;

    // Reads the step names again; refreshes the list, with the NOW row in sight, only
    // when they changed. True when they had.
    bool reload();

    // One row as it is shown: its text ("NOW   " before the current one), its time of
    // day ("%H:%M:%S", empty without one), whether it is the current row and whether
    // REDO would bring it back.
    struct Row
    {
        juce::String text;
        juce::String time;
        bool current = false;
        bool redo = false;
    };
    Row rowAt (int row) const;

    // Goes to the state of a row by undoing or redoing step by step, stops at the first
    // that fails, and tells how many it took.
    void goTo (int row);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void timerCallback() override;

    // The time of day a step name carries, empty when it carries none that is a time.
    static juce::String timeOf (const juce::String& name);

private:
    EditorDoor& door;
    juce::ListBox list;
    juce::TextButton closeKey { "CLOSE" };
    juce::StringArray undoNames;   // newest first
    juce::StringArray redoNames;   // the next redo first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryPanel)
};
}
