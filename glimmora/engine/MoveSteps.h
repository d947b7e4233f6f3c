#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

namespace oska::glimmora
{
// Parameters that MIDI or the pad move reach the parameter tree later, whenever the
// framework writes the parameters into it, and would join whichever undo step is open
// then: the last one the user named. Such a move gets an undo step of its own instead:
// a run of moves with no other step between them is one step, named as the editor names
// a gesture ("STRETCH  0.10 > 0.50", "STRETCH + 2 MORE"). A move joins an open lock or
// BY HAND edit, which takes whatever the knobs do, and the step of the program's own
// that is writing the tree at that moment.
//
// It watches the parameter tree: message thread only.
class MoveSteps : private juce::ValueTree::Listener
{
public:
    struct Hooks
    {
        // Whether MIDI or the pad moved host parameter `index` since it was last asked
        // (the mark is used up).
        std::function<bool (int index)> takeMoved;
        // Whether a lock or BY HAND edit is open.
        std::function<bool()> editOpen;
        // The label of a change from one set of the host parameters' values to another.
        std::function<juce::String (const std::vector<float>& before, const std::vector<float>& after)> label;
    };

    MoveSteps (juce::AudioProcessorValueTreeState& state, juce::UndoManager& undo, Hooks hooks);
    ~MoveSteps() override;

    // Before a step of the program's own is named: the moves that have not reached the
    // tree yet go into their own step now, and marks that no longer stand for a move
    // are forgotten.
    void settle();

    // While the program writes its own step into the tree, moves that land join it.
    struct OwnWrite
    {
        explicit OwnWrite (MoveSteps& m) : steps (m) { ++steps.ownWrites; }
        ~OwnWrite() { --steps.ownWrites; }
        MoveSteps& steps;
    };

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

    int indexOf (const juce::ValueTree& param) const;
    void readTree();
    bool runIsOpen() const;

    juce::AudioProcessorValueTreeState& state;
    juce::UndoManager& undoManager;
    Hooks hooks;
    std::vector<float> inTree;     // every host parameter's value as the tree holds it
    std::vector<float> runStart;   // the values before the open run
    juce::String runName;          // the undo name of the open run; empty for none
    juce::String runLabel;
    int ownWrites = 0;

    JUCE_DECLARE_NON_COPYABLE (MoveSteps)
};
}
