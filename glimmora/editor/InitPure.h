#pragma once

#include "glimmora/editor/CheckForms.h"
#include "glimmora/state/FactoryPresets.h"

namespace oska::glimmora
{
class EditorDoor;
}

// GLIMMORA_INIT_PURE: everything moved away, then INIT, which must leave nothing behind,
// then one UNDO, which must bring everything back.
namespace oska::glimmora::checks
{
// The words the scramble puts up.
juce::String scrambleWords();

// Where the scramble moves a row, from its catalogue default: a whole-number, switch
// or choice row one up (to its minimum when the default is its maximum); a real row to
// the end of its range farther from the default (the minimum when the default lies
// above the middle).
float scrambledValue (const ParamSpec& spec);

// The lines of what INIT left behind, counted into wrong: each row more than 0.0001 from
// the INIT preset's value ("NOT INIT: "), each step whose action is not HOLD ("STEP n
// STILL PLAYS"), each reaction of an ear (ROLE, DO B, DO C) that is not NONE ("EAR n
// STILL DOES SOMETHING").
int notInit (const ValueSet& now, const ValueSet& init, juce::StringArray& lines);

// The number of rows more than 0.0001 from where they were before INIT; the first 12
// of them add a "NOT BACK: " line.
int notBack (const ValueSet& now, const ValueSet& before, juce::StringArray& lines);

// The report's first line.
juce::String initPureHeadline (int wrong, bool cleared, int notBackCount, bool back);

class InitPure
{
public:
    static constexpr int kScrambleTick = 40, kInitTick = 70, kCompareTick = 100, kBackTick = 130;

    // path: where the report goes; empty leaves the mode off.
    explicit InitPure (const juce::String& path);

    bool isOn() const noexcept { return on; }
    int ticks() const noexcept { return initTicks; }

    // One tick; true when the report was written (and the run ended) this tick.
    bool tick (EditorDoor& door, RunEnd& runEnd);

private:
    void scramble (EditorDoor& door);
    void compareWithInit (EditorDoor& door);
    void compareWithBefore (EditorDoor& door);

    juce::File report;
    bool on;
    int initTicks = 0;
    ValueSet initMoved {};
    juce::StringArray initReport;
    int initWrong = 0;
    bool initBeside = false;
};
}
