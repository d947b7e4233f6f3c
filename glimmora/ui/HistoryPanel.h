#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace oska::glimmora::ui
{
// HISTORY: the undo history as a list, the steps UNDO would take back below the one in
// force and those REDO would bring back above it; a click goes to any of them by
// undoing or redoing step by step. It also makes and reads every step's name.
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
};
}
