#include "glimmora/engine/MoveSteps.h"

#include "glimmora/state/StepNames.h"

namespace oska::glimmora
{
namespace
{
const juce::Identifier kParam ("PARAM");
const juce::Identifier kId ("id");
const juce::Identifier kValue ("value");
}

MoveSteps::MoveSteps (juce::AudioProcessorValueTreeState& s, juce::UndoManager& undo, Hooks h)
    : state (s), undoManager (undo), hooks (std::move (h))
{
    inTree.assign ((size_t) state.processor.getParameters().size(), 0.0f);
    readTree();
    state.state.addListener (this);
}

MoveSteps::~MoveSteps()
{
    state.state.removeListener (this);
}

int MoveSteps::indexOf (const juce::ValueTree& param) const
{
    if (auto* parameter = state.getParameter (param.getProperty (kId).toString()))
        return parameter->getParameterIndex();
    return -1;
}

void MoveSteps::readTree()
{
    for (const auto& child : state.state)
        if (child.hasType (kParam))
            if (const int index = indexOf (child); index >= 0 && index < (int) inTree.size())
                inTree[(size_t) index] = (float) child.getProperty (kValue);
}

bool MoveSteps::runIsOpen() const
{
    // The run is open while its step is the newest one and nothing else has begun since.
    return runName.isNotEmpty() && undoManager.getNumActionsInCurrentTransaction() > 0
           && undoManager.getUndoDescription() == runName;
}

void MoveSteps::settle()
{
    (void) state.copyState();
    for (int index = 0; index < (int) inTree.size(); ++index)
        (void) hooks.takeMoved (index);
}

void MoveSteps::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != kValue || ! tree.hasType (kParam) || tree.getParent() != state.state)
        return;

    const int index = indexOf (tree);
    if (index < 0 || index >= (int) inTree.size())
        return;

    const float before = inTree[(size_t) index];
    inTree[(size_t) index] = (float) tree.getProperty (kValue);

    // Undo and redo write the tree themselves; the program's own steps and open edits
    // take the moves that land while they write.
    if (undoManager.isPerformingUndoRedo() || ! hooks.takeMoved (index) || ownWrites > 0 || hooks.editOpen())
        return;

    if (! runIsOpen())
    {
        runStart = inTree;
        runStart[(size_t) index] = before;
        runLabel = {};
    }

    // Named now, inside the write: the step the write is about to join is decided only
    // once the write has been made, so a new name here gives the move a step of its own.
    const auto label = hooks.label (runStart, inTree);
    if (label != runLabel || ! runIsOpen())
    {
        const bool open = runIsOpen();
        runLabel = label;
        runName = stepName (label);
        if (open)
            undoManager.setCurrentTransactionName (runName);
        else
            undoManager.beginNewTransaction (runName);
    }
}

void MoveSteps::valueTreeRedirected (juce::ValueTree&)
{
    readTree();
    runName = {};
}
}
