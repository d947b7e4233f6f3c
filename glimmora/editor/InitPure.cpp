/*
 * Moves the controls away from their defaults, loads factory preset 0, undoes that once and
 * reports what stayed behind and what failed to return. tick runs the four stages at fixed counts,
 * and free functions compare the value sets and add the lines. The knobs taken just before INIT
 * are the measure for UNDO. The results of the INIT comparison wait in members until the last
 * stage, which writes the report.
 */
#include "glimmora/editor/InitPure.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/door/EditorDoor.h"

#include <cmath>

namespace oska::glimmora::checks
{
namespace
{
constexpr float kSame = 0.0001f;
constexpr int kMostNotBackLines = 12;
constexpr int kEars = 8;
constexpr int kSteps = 32;
constexpr int kShoreB = 1;

bool differs (float a, float b) { return std::abs (a - b) > kSame; }

juce::String valueText (float v) { return numberText ((double) v); }

// indexOf gives -1 for a text that is not among the row's choices, so HOLD and NONE must match the
// catalogue's spelling exactly.
int choiceIndex (int row, const char* text) { return getParamSpec (row).choices.indexOf (text); }

// Choices are held as floats; rounding lets 1.9999 still match index 2.
bool isChoice (float value, int index) { return (int) std::lround (value) == index; }
}

juce::String scrambleWords() { return "NIEVE SOBRE EL MAR"; }

float scrambledValue (const ParamSpec& spec)
{
    // In a range of 0 to 10 a default of 7 goes to 0, while a default of 5 or less goes to 10.
    if (spec.kind == kindReal)
        return spec.def > (spec.min + spec.max) * 0.5f ? spec.min : spec.max;
    return spec.def >= spec.max ? spec.min : spec.def + 1.0f;
}

int notInit (const ValueSet& now, const ValueSet& init, juce::StringArray& lines)
{
    int wrong = 0;
    for (int row = 0; row < kParamCount; ++row)
        if (differs (now[(size_t) row], init[(size_t) row]))
        {
            ++wrong;
            lines.add ("NOT INIT: " + getParamSpec (row).id + " = " + valueText (now[(size_t) row]) + " (INIT "
                       + valueText (init[(size_t) row]) + ")");
        }

    // This test does not look at the INIT preset, so a step that differs from it and also plays is
    // counted twice, once here and once above.
    const int hold = choiceIndex (rows::stepAction, "HOLD");
    for (int step = 0; step < kSteps; ++step)
        if (! isChoice (now[(size_t) rows::actionOfStep (step)], hold))
        {
            ++wrong;
            lines.add ("STEP " + juce::String (step + 1) + " STILL PLAYS");
        }

    const int none = choiceIndex (rows::earRoleA, "NONE");
    // Each of the three first rows starts a run of eight, one row per ear, so first + 2 belongs to
    // EAR 3.
    for (int ear = 0; ear < kEars; ++ear)
        for (const int first : { rows::earRoleA, rows::earRoleB, rows::earRoleC })
            if (! isChoice (now[(size_t) (first + ear)], none))
            {
                ++wrong;
                lines.add ("EAR " + juce::String (ear + 1) + " STILL DOES SOMETHING");
            }
    return wrong;
}

int notBack (const ValueSet& now, const ValueSet& before, juce::StringArray& lines)
{
    int count = 0;
    // The count rises for each differing row before the limit is tested: 20 changed rows add 12
    // lines and still return 20.
    for (int row = 0; row < kParamCount; ++row)
        if (differs (now[(size_t) row], before[(size_t) row]) && ++count <= kMostNotBackLines)
            lines.add ("NOT BACK: " + getParamSpec (row).id + " = " + valueText (now[(size_t) row]) + " (was "
                       + valueText (before[(size_t) row]) + ")");
    return count;
}

juce::String initPureHeadline (int wrong, bool cleared, int notBackCount, bool back)
{
    const bool pass = wrong == 0 && cleared && notBackCount == 0 && back;
    return juce::String (pass ? "PASS" : "FAIL") + "  controls not default after INIT: " + juce::String (wrong)
         + "  | shores/words/start cleared: " + yesNO (cleared) + "  | not back after UNDO: " + juce::String (notBackCount)
         + "  | shores/words/start back: " + yesNO (back);
}

InitPure::InitPure (const juce::String& path) : report (path.isNotEmpty() ? fileOf (path) : juce::File()), on (path.isNotEmpty()) {}

bool InitPure::tick (EditorDoor& door, RunEnd& runEnd)
{
    if (! on)
        return false;

    switch (++initTicks)
    {
        case kScrambleTick: scramble (door); break;
        case kInitTick:
            // Read back from the door instead of computed, so UNDO is measured against the values
            // the door held, not those the scramble asked for.
            initMoved = door.knobs();
            door.loadFactoryPreset (0);
            break;
        case kCompareTick: compareWithInit (door); break;
        case kBackTick:
            compareWithBefore (door);
            writeReport (report, initReport);
            runEnd.end();
            return true;
        default: break;
    }
    return false;
}

void InitPure::scramble (EditorDoor& door)
{
    door.beginStep ("SCRAMBLE");
    for (int row = 0; row < kParamCount; ++row)
        setInGesture (door, row, scrambledValue (getParamSpec (row)));
    door.flushParameters();

    door.takeShoreFromKnobs (kShoreB);
    door.setWords (scrambleWords());
    door.setStart (SyncSettings::sound);
}

void InitPure::compareWithInit (EditorDoor& door)
{
    initWrong = notInit (door.knobs(), getFactoryPresets().front().values, initReport);
    initBeside = ! door.copyShores()[(size_t) kShoreB].has_value() && door.words().isEmpty()
              && door.getSync().start() == SyncSettings::byHand;
    // Undone only after the INIT state has been read; compareWithBefore looks at the result 30
    // ticks later.
    door.undo();
}

void InitPure::compareWithBefore (EditorDoor& door)
{
    juce::StringArray lines;
    const int notBackCount = notBack (door.knobs(), initMoved, lines);
    const bool back = door.copyShores()[(size_t) kShoreB].has_value() && door.words() == scrambleWords()
                   && door.getSync().start() == SyncSettings::sound;

    initReport.addArray (lines);
    // The headline needs the results of both comparisons, so it is put on top last; below it the
    // NOT INIT lines stay ahead of the NOT BACK lines.
    initReport.insert (0, initPureHeadline (initWrong, initBeside, notBackCount, back));
}
}
