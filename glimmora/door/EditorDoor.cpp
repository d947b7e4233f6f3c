/*
 * Holds the parts of the door that need no processor: where the user's files live, reading a
 * preset file into values, and the list of listeners. Status texts, pool changes and restored
 * states all reach the listeners through tell, one after another, before the telling call returns.
 * The list holds plain pointers it does not own, so a listener has to be removed before it is
 * destroyed.
 */
#include "glimmora/door/EditorDoor.h"

#include "glimmora/state/PresetValues.h"
#include "oska/folders/UserFolders.h"
#include "oska/xml/SafeXml.h"

#include <algorithm>

namespace oska::glimmora
{
juce::File EditorDoor::getUserPresetFolder()
{
    return oska::folders::music().getChildFile ("Ombrel Works").getChildFile ("OSKA GLIMMORA")
        .getChildFile ("Presets");
}

juce::File EditorDoor::getWordsFile()
{
    return oska::folders::library().getChildFile ("OMBREL WORKS").getChildFile ("OSKA GLIMMORA words.txt");
}

std::optional<ValueSet> EditorDoor::filePresetValues (const juce::File& file)
{
    juce::String whyNot;
    return filePresetValues (file, whyNot);
}

std::optional<ValueSet> EditorDoor::filePresetValues (const juce::File& file, juce::String& whyNot)
{
    whyNot = {};
    juce::String why;
    const auto xml = oska::xml::read (file, why);
    auto values = xml != nullptr ? state::presetValues (*xml) : std::nullopt;
    // A readable file Mine.glimmora that holds no preset gives "PRESET  |  MINE  |  NOT A PRESET
    // OF THIS INSTRUMENT"; an unreadable one ends with the reader's own reason.
    if (! values.has_value())
        whyNot = "PRESET  |  " + file.getFileNameWithoutExtension().toUpperCase() + "  |  "
               + (xml == nullptr ? why : juce::String ("NOT A PRESET OF THIS INSTRUMENT"));
    return values;
}

LockTable EditorDoor::locksFromTree (const juce::ValueTree& tree)
{
    // The full qualification reaches the free function; the bare name would find this member and
    // recurse.
    return oska::glimmora::locksFromTree (tree);
}

void EditorDoor::addListener (DoorListener* listener)
{
    // Null and repeated pointers are ignored, so nobody is told twice in a round.
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void EditorDoor::removeListener (DoorListener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

template <typename Call>
void EditorDoor::tell (Call&& call)
{
    // A listener may add or remove listeners while it is told: the round goes over the
    // list as it was, skipping whoever has left meanwhile.
    const auto round = listeners;
    // Looking each one up in the live list avoids calling a listener that an earlier one removed;
    // one added meanwhile waits for the next round.
    for (auto* listener : round)
        if (std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
            call (*listener);
}

void EditorDoor::say (const juce::String& text)
{
    tell ([&text] (DoorListener& l) { l.doorSays (text); });
}

void EditorDoor::tellPoolChanged()
{
    tell ([] (DoorListener& l) { l.poolChanged(); });
}

void EditorDoor::tellStateReplaced()
{
    tell ([] (DoorListener& l) { l.stateReplaced(); });
}
}
