// Every press that opens no menu is one undo step, named at its release after what it
// changed ("GLOW  0.40 > 0.62"), unless a widget or an action named it first.

#include "glimmora/editor/OskaGlimmoraEditor.h"

void OskaGlimmoraEditor::beginGesture()
{
    gestureStart = processor.knobs();
    ++gestureCount;
    // What the parameters still hold is filed first, so that it never joins this step.
    processor.beginStep ({});
}

void OskaGlimmoraEditor::nameGesture()
{
    // The framework files moved parameters from a timer of its own: flushed now, the step
    // holds all that the gesture moved and nothing moved before it.
    processor.flushParameters();
    const auto& history = processor.getUndoManager();
    if (history.getNumActionsInCurrentTransaction() <= 0 || history.getCurrentTransactionName().isNotEmpty())
        return;
    processor.nameOpenStep (processor.changeLabel (gestureStart, processor.knobs()));
}
