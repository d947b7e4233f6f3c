// Any bytes as a controller-map file: through the one JSON reader (the size and depth
// check, then the framework's parser on the same text) into loadControllerMap. A refused
// map must leave the map as it was; a loaded one must say what it loaded and survive the
// map file's round trip.
#include "MapParameters.h"
#include "oska/midimap/MidiMap.h"
#include "oska/xml/JsonLimits.h"
#include "oska/xml/SafeXml.h"

#include <cstdio>
#include <cstdlib>

namespace
{
using Params = MapParameters;

std::unique_ptr<oska::MidiMap> makeMap (const Params& params)
{
    auto map = std::make_unique<oska::MidiMap> (params.list, "OSKA FUZZ");
    map->setPersistent (false);
    map->setJobs ({ { "MAIN 1", 0 }, { "switch 1", 2 }, { "RANDOM", 100000 }, { "FREEZE", 100003 } });
    return map;
}

int mapLinks (const oska::MidiMap& map)
{
    int n = 0;
    for (const auto& link : map.getLinks())
        n += link.fromMap ? 1 : 0;
    return n;
}

void fail (int line)
{
    std::fprintf (stderr, "controllermap: check on line %d failed\n", line);
    std::abort();
}
}

#define check(condition) ((condition) ? (void) 0 : fail (__LINE__))

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static Params params;

    juce::String why;
    juce::var json;
    if (! oska::xml::parseJson (data, size, json, why))
        return 0;

    // A map that already holds a user link and a controller map, to be kept or replaced.
    auto map = makeMap (params);
    map->linkUser (oska::MidiMap::CC, 1, 1, 0);
    juce::ValueTree withName = map->toTree();
    juce::ValueTree controllerMap ("CONTROLLER_MAP");
    controllerMap.setProperty ("name", "BEFORE", nullptr);
    controllerMap.appendChild (juce::ValueTree ("LINK").setProperty ("channel", 2, nullptr).setProperty ("cc", 2, nullptr)
                                   .setProperty ("action", 0, nullptr).setProperty ("source", "note", nullptr), nullptr);
    withName.appendChild (controllerMap, nullptr);
    map->fromTree (withName, false);
    const auto before = map->toTree();

    const bool fits = map->fitsProduct (json);
    const auto result = map->loadControllerMap (json, "fallback");

    check (result.message.isNotEmpty() && result.skipped >= 0);
    check (result.ok == (result.loaded > 0));
    check (! result.ok || fits);

    if (result.ok)
    {
        check (map->getMapName() == result.name && result.name.trim().isNotEmpty());
        check (mapLinks (*map) == result.loaded);
        check (result.message.startsWith (result.name.toUpperCase() + "  |  " + juce::String (result.loaded) + " CONTROLS"));
        check (map->canUndo() && map->getUndoSnapshot().isEquivalentTo (before));
    }
    else
    {
        // Refused, or nothing fitted: either nothing changed, or the controller map is gone.
        check (map->toTree().isEquivalentTo (before) || (mapLinks (*map) == 0 && map->getMapName().isEmpty()));
    }
    check (map->getTarget (oska::MidiMap::USER, oska::MidiMap::CC, 1, 1) == 0);

    // What the map file would keep reads back into the same links.
    const auto written = map->toTree().createXml();
    check (written != nullptr);
    const auto reread = oska::xml::parse (written->toString(), why);
    check (reread != nullptr);
    auto other = makeMap (params);
    other->fromTree (juce::ValueTree::fromXml (*reread), false);
    const auto a = map->getLinks();
    const auto b = other->getLinks();
    check (a.size() == b.size());
    for (size_t i = 0; i < a.size(); ++i)
        check (a[i].channel == b[i].channel && a[i].number == b[i].number && a[i].target == b[i].target
               && a[i].source == b[i].source && a[i].mode == b[i].mode && a[i].min == b[i].min && a[i].max == b[i].max
               && a[i].invert == b[i].invert && a[i].pickup == b[i].pickup && a[i].fromMap == b[i].fromMap);
    check (other->getMapName() == map->getMapName());
    return 0;
}
