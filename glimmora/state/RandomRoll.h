#pragma once

#include "glimmora/state/FactoryPresets.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace oska::glimmora::state
{
// The thirteen groups RANDOM knows, in the order a roll applies them.
const juce::StringArray& getRandomGroups();

// One roll over the chosen groups on a working value set (row units): each group's own
// rules, in the fixed group order, every draw from random in program order. Ids that name
// no group change nothing; the amount is clamped to 0..1. Rows no rule names keep their
// values.
void rollGroups (ValueSet& values, const juce::StringArray& ids, float amount, juce::Random& random);

// What RANDOM remembers so that ORIGINAL can go back to the knobs before the first roll
// and BACK TO RANDOM to the last roll.
struct RandomMemory
{
    struct HeldPreset
    {
        juce::String name { "INIT" };
        int factory = 0;
    };

    std::optional<ValueSet> preRoll;
    std::optional<HeldPreset> preRollPreset;
    ValueSet rollValues {};
    HeldPreset rollPreset;
    bool showingPreRoll = false;

    // Before a roll: the knobs become the pre-roll values when none are held or when
    // ORIGINAL is showing them.
    void beforeRoll (const ValueSet& knobs, const HeldPreset& held);
    // After a roll: what it applied and the preset held then.
    void afterRoll (const ValueSet& applied, const HeldPreset& held);
    // A preset load, KEEP or a restored state forgets the way back.
    void forget() noexcept;
};
}
