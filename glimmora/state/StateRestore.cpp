#include "glimmora/state/StateRestore.h"

#include "glimmora/state/PresetValues.h"

namespace oska::glimmora::state
{
RestorePlan planRestore (const juce::ValueTree& source, int factoryCount)
{
    RestorePlan plan;
    auto root = source.createCopy();
    plan.ownProduct = root.hasType (rootType());

    const auto takeOut = [&root] (const char* type)
    {
        auto child = root.getChildWithName (type);
        if (child.isValid())
            root.removeChild (child, nullptr);
        return child;
    };

    if (auto map = takeOut ("MIDI_MAP"); map.isValid())
        plan.midiMap = map;

    plan.midi = readMidiSettings (takeOut ("MIDI_SETTINGS"));

    const auto vaiven = takeOut ("VAIVEN");

    if (auto words = takeOut ("WORDS"); words.isValid())
        plan.words = readWords (words);
    else if (plan.ownProduct)
        plan.words = juce::String();

    plan.sync = readSync (takeOut ("SYNC"));

    if (auto pool = takeOut ("POOL"); pool.isValid())
        plan.pool = readPool (pool);
    else if (plan.ownProduct)
        plan.pool = juce::StringArray();

    if (plan.ownProduct)
    {
        plan.heldName = root.getProperty ("presetName", "INIT").toString();
        plan.heldFactory = readWhole (root.getProperty ("factory"), 0, 0, juce::jmax (1, factoryCount) - 1);

        plan.locks = locksFromTree (takeOut ("LOCKS"));

        const auto version = root.getProperty ("version", "0.0").toString();
        if (versionBefore (version, "0.9"))
            updateOldEarBands (root);

        plan.parameters = root;
    }

    if (vaiven.isValid())
        plan.shores = readShores (vaiven);
    else if (plan.ownProduct)
        plan.shores = StoredShores {};

    return plan;
}
}
