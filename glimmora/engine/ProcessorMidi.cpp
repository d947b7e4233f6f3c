// What MIDI asks of the message thread: learn results and hints, program changes and
// the eight MIDI actions. The audio thread only leaves single values in the map's slots,
// so a storm of messages costs nothing here but the last of them.

#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/FactoryPresets.h"
#include "glimmora/state/StepNames.h"
#include "oska/pad/Template.h"

#include <cmath>
#include <cstdint>

using namespace oska::glimmora;

namespace
{
// The order is fixed by two other places: kNames below is indexed by it, and the job table in
// ProcessorJobs.cpp adds the same numbers to kActionBase.
enum Action { actionRandom, actionNext, actionPrevious, actionQuieto, actionTide, actionCut, actionUndo, actionRedo, actionCount };

enum Order { orderInOrder, orderRandom, orderPingPong };
}

juce::String OskaGlimmoraProcessor::getMidiActionName (int action)
{
    static const char* const kNames[actionCount] = { "RANDOM", "NEXT PRESET", "PREVIOUS PRESET", "QUIETO",
                                                     "TIDE", "CUT NOW", "UNDO", "REDO" };
    return action >= 0 && action < actionCount ? juce::String (kNames[action]) : juce::String();
}

// Targets share one number line: parameter rows from 0, pad axes from kRows up to kHostParameters,
// actions from kActionBase. A number in none of these ranges gives an empty string.
juce::String OskaGlimmoraProcessor::describeMidiTarget (int target) const
{
    if (target >= oska::MidiMap::kActionBase)
        return getMidiActionName (target - oska::MidiMap::kActionBase);
    if (target >= kRows && target < kHostParameters)
        return "WXYZ " + oska::pad::axisLetter (target - kRows);
    if (target >= 0 && target < kRows)
        return getParamSpec (target).name.toUpperCase();
    return {};
}

// Picks the clip for an immediate cut, or -1 when the pool is empty. The current clip is clamped
// first, so an index left over from a longer pool still gives a valid result.
int OskaGlimmoraProcessor::cutNowClip (int order, int count, int current, int randomInt) noexcept
{
    if (count <= 0)
        return -1;

    const int cur = juce::jlimit (0, count - 1, current);
    if (count == 1)
        return 0;

    switch (order)
    {
        case orderInOrder:
            return (cur + 1) % count;

        case orderRandom:
        {
            // Hashing the generator's int spreads its low bits, so the step never
            // favours a neighbour; a step of 1..n-1 never lands on the same clip.
            auto z = (std::uint64_t) (std::int64_t) randomInt * 0x9E3779B97F4A7C15ull;
            z ^= 0xB6BC7F62DA154727ull;
            z ^= z >> 31;
            z *= 0x94D049BB133111EBull;
            // The top 24 bits divided by 2 to the 24th give a fraction from 0 to just under 1,
            // which a float holds exactly.
            const float f = (float) (z >> 40) / 16777216.0f;
            // With 5 clips and f = 0.6, 4 * 0.6 = 2.4 gives step 3, and from clip 4 that leads to
            // clip 2. The upper limit keeps a product rounded up to count - 1 from becoming a full
            // circle back to the same clip.
            const int step = juce::jmin (count - 1, (int) std::floor ((float) (count - 1) * f) + 1);
            return (cur + step) % count;
        }

        case orderPingPong:
            // The last clip steps back and the others go forward: of four, 3 goes to 2 and 1 goes
            // to 2. With at least two clips here, cur - 1 can't be negative.
            return cur + 1 == count ? cur - 1 : cur + 1;

        default:
            return cur;   // NOTES ONLY: the same clip starts again
    }
}

// Reading clears the request, so one MIDI RANDOM leads to one roll. The readout shows the flag
// without clearing it.
bool OskaGlimmoraProcessor::takeRollRequest() noexcept
{
    const bool asked = rollRequest;
    rollRequest = false;
    return asked;
}

void OskaGlimmoraProcessor::runMidi()
{
    runMidi (juce::Time::getMillisecondCounter());
}

// The pending slots are emptied before any of them is acted on. A program change then goes before
// an action, so NEXT PRESET arriving with one steps on from the newly loaded program.
void OskaGlimmoraProcessor::runMidi (juce::uint32 nowMs)
{
    if (midiMap == nullptr)
        return;

    auto& map = *midiMap;
    const auto hint = map.nextLearnHint (nowMs);
    const auto learnedLink = map.takeLearnedLink();   // saves the map file when there was one
    const int action = map.takePendingAction();
    const int program = map.takePendingProgram();

    if (learnedLink.has_value())
    {
        auto text = oska::MidiMap::learnedLinkText (describeMidiTarget (learnedLink->target), *learnedLink);
        if (map.getSaveProblem().isNotEmpty())
            text << "  |  " << map.getSaveProblem();
        say (text);
    }

    if (hint != oska::MidiMap::LearnHint::NONE)
        say (oska::MidiMap::learnHintText (hint, map.getProductName(), midiSettings.receiveChannel(),
                                           oska::MidiMap::hostFamily (isStandalone())));

    const int presetCount = (int) getFactoryPresets().size();

    if (program >= 0 && program < presetCount)
    {
        loadFactoryPreset (program);
        say ("MIDI  |  PROGRAM " + juce::String (program) + "  |  " + held.name.toUpperCase());
    }

    switch (action)
    {
        case actionRandom:
            rollRequest = true;
            break;

        case actionNext:
        case actionPrevious:
        {
            // An index outside the factory list is clamped, so from -1 NEXT goes to preset 1.
            const int from = juce::jlimit (0, presetCount - 1, held.factoryIndex);
            // PREVIOUS adds presetCount - 1 where subtracting 1 could go negative: with 10
            // presets, 0 leads to 9.
            loadFactoryPreset ((from + (action == actionNext ? 1 : presetCount - 1)) % presetCount);
            say ("MIDI  |  " + held.name.toUpperCase());
            break;
        }

        case actionQuieto:
            toggleFreeze();
            // Read after the toggle, so the message tells the new state.
            say (getRawValue (rows::quieto) > 0.5f ? "MIDI  |  QUIETO  |  THE PICTURE STANDS STILL"
                                                   : "MIDI  |  QUIETO LET GO  |  THE PICTURE MOVES AGAIN");
            break;

        case actionTide:
        {
            // Its own step, as QUIETO's: never a part of whatever step came before.
            const bool on = getRawValue (rows::vaivenTide) <= 0.5f;
            beginStep (on ? "TIDE  ON" : "TIDE  OFF");
            setRow (rows::vaivenTide, on ? 1.0f : 0.0f);
            flushParameters();
            say (on ? "MIDI  |  TIDE ON" : "MIDI  |  TIDE OFF");
            break;
        }

        case actionCut:
        {
            const int count = poolSize();
            if (count <= 0)
                break;
            Frame frame;
            copyFrame (frame);
            const int order = (int) getRawValue (rows::order);
            // The exchange replaces a cut that hasn't been picked up yet, so several quick
            // requests end in the latest one.
            engine.cutRequest.exchange (cutNowClip (order, count, frame.clip, juce::Random::getSystemRandom().nextInt()));
            say ("MIDI  |  CUT");
            break;
        }

        case actionUndo:
        {
            juce::String label;
            // undo fills the label before the chosen branch reads it, since ?: finishes its
            // condition first.
            say (undo (label) ? "MIDI  |  UNDO  |  " + label : juce::String ("MIDI  |  NOTHING TO UNDO"));
            break;
        }

        case actionRedo:
        {
            juce::String label;
            say (redo (label) ? "MIDI  |  REDO  |  " + label : juce::String ("MIDI  |  NOTHING TO REDO"));
            break;
        }

        default:
            break;   // no such action
    }
}
