// Any bytes as "MIDI Map.xml": read through the safe reader into a map; the map's own
// tree must then read back into the same links.
#include "MapParameters.h"
#include "oska/midimap/MidiMap.h"
#include "oska/xml/SafeXml.h"

#include <algorithm>
#include <cstdlib>

namespace
{
using Params = MapParameters;

bool sameLinks (const std::vector<oska::MidiMap::Link>& a, const std::vector<oska::MidiMap::Link>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].channel != b[i].channel || a[i].number != b[i].number || a[i].target != b[i].target
            || a[i].source != b[i].source || a[i].mode != b[i].mode || a[i].min != b[i].min || a[i].max != b[i].max
            || a[i].invert != b[i].invert || a[i].pickup != b[i].pickup || a[i].fromMap != b[i].fromMap)
            return false;
    return true;
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static Params params;

    juce::String why;
    const auto xml = oska::xml::parse (data, size, why);
    if (xml == nullptr)
        return 0;

    oska::MidiMap map (params.list, "OSKA FUZZ");
    map.setPersistent (false);
    map.fromTree (juce::ValueTree::fromXml (*xml), false);

    // The map file keeps a controller map's links only under its name: an unnamed
    // CONTROLLER_MAP element's links are read but never written.
    auto links = map.getLinks();
    if (map.getMapName().isEmpty())
        links.erase (std::remove_if (links.begin(), links.end(), [] (const oska::MidiMap::Link& l) { return l.fromMap; }),
                     links.end());
    const auto written = map.toTree().createXml();
    if (written == nullptr)
        std::abort();
    const auto reread = oska::xml::parse (written->toString(), why);
    if (reread == nullptr)
        std::abort();

    oska::MidiMap other (params.list, "OSKA FUZZ");
    other.setPersistent (false);
    other.fromTree (juce::ValueTree::fromXml (*reread), false);
    if (! sameLinks (links, other.getLinks()))
        std::abort();
    return 0;
}
