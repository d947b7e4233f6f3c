/*
 * Finds a catalogue row by its id text through a hash map that is filled from the parameter table
 * on the first lookup.
 */
#include "glimmora/state/CatalogueIds.h"

#include "glimmora/catalogue/ParamSpec.h"

#include <unordered_map>

namespace oska::glimmora
{
namespace
{
const std::unordered_map<juce::String, int>& getRowsById()
{
    static const std::unordered_map<juce::String, int> kRows = []
    {
        std::unordered_map<juce::String, int> rows;
        // emplace keeps the entry already there, so the lowest row would answer for a repeated id.
        for (int row = 0; row < kParamCount; ++row)
            rows.emplace (getParamSpec (row).id, row);
        return rows;
    }();
    return kRows;
}
}

int rowOfCatalogueId (const juce::String& id)
{
    const auto& rows = getRowsById();
    const auto found = rows.find (id);
    return found != rows.end() ? found->second : -1;
}
}
