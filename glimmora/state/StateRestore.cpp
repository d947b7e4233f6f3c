#include "glimmora/state/StateRestore.h"

#include "glimmora/state/PresetValues.h"

#include <map>

namespace oska::glimmora::state
{
namespace
{
// The parameter tree a restore puts in place holds only what the parameter state reads:
// the three root attributes, one PARAM of every host parameter (its id and value) and the
// first PAD (its settings). Of two PARAMs with one id the framework's replace takes the
// later value, as it always has; the two never stay, or the earlier would come back at
// the next restore. Anything unknown would be carried, and paid for, for ever.
juce::ValueTree keptParameters (const juce::ValueTree& root, const std::function<bool (const juce::String&)>& isParameter)
{
    juce::ValueTree kept (root.getType());
    for (const char* name : { "presetName", "factory", "version" })
        if (root.hasProperty (name))
            kept.setProperty (name, root.getProperty (name), nullptr);

    std::map<juce::String, juce::ValueTree> byId;
    bool padSeen = false;
    for (const auto& child : root)
    {
        if (child.hasType ("PARAM"))
        {
            const auto id = child.getProperty ("id").toString();
            if (! isParameter (id))
                continue;

            auto& param = byId[id];
            if (! param.isValid())
            {
                param = juce::ValueTree ("PARAM");
                param.setProperty ("id", id, nullptr);
                kept.appendChild (param, nullptr);
            }
            if (child.hasProperty ("value"))
                param.setProperty ("value", child.getProperty ("value"), nullptr);
        }
        else if (child.hasType ("PAD") && ! padSeen)
        {
            padSeen = true;
            juce::ValueTree pad ("PAD");
            pad.copyPropertiesFrom (child, nullptr);
            kept.appendChild (pad, nullptr);
        }
    }
    return kept;
}
}

RestorePlan planRestore (const juce::ValueTree& root, int factoryCount,
                         const std::function<bool (const juce::String&)>& isParameter)
{
    RestorePlan plan;
    plan.ownProduct = root.hasType (rootType());

    // The first of each element is read; none of them is carried into the parameters.
    const auto first = [&root] (const char* type) { return root.getChildWithName (type); };

    if (auto map = first ("MIDI_MAP"); map.isValid())
        plan.midiMap = map.createCopy();

    plan.midi = readMidiSettings (first ("MIDI_SETTINGS"));

    if (auto words = first ("WORDS"); words.isValid())
        plan.words = readWords (words);
    else if (plan.ownProduct)
        plan.words = juce::String();

    plan.sync = readSync (first ("SYNC"));

    if (auto pool = first ("POOL"); pool.isValid())
        plan.pool = readPool (pool);
    else if (plan.ownProduct)
        plan.pool = juce::StringArray();

    if (plan.ownProduct)
    {
        plan.heldName = root.getProperty ("presetName", "INIT").toString();
        plan.heldFactory = readWhole (root.getProperty ("factory"), 0, 0, juce::jmax (1, factoryCount) - 1);
        plan.locks = locksFromTree (first ("LOCKS"));

        auto parameters = keptParameters (root, isParameter);
        const auto version = root.getProperty ("version", "0.0").toString();
        if (versionBefore (version, "0.9"))
            updateOldEarBands (parameters);
        plan.parameters = parameters;
    }

    if (auto vaiven = first ("VAIVEN"); vaiven.isValid())
        plan.shores = readShores (vaiven);
    else if (plan.ownProduct)
        plan.shores = StoredShores {};

    return plan;
}
}
