/*
 * Writes catalogue defaults over the rows of the named groups, and filters which requested groups
 * count as reset.
 */
#include "glimmora/state/ResetGroups.h"

#include "glimmora/catalogue/RowModules.h"

namespace oska::glimmora::state
{
void resetGroups (ValueSet& values, const juce::StringArray& ids)
{
    for (const auto& id : ids)
        if (id.isNotEmpty())   // the empty name stands for the rows RESET never touches
            for (int row : rowsOf (id))
                values[(size_t) row] = getParamSpec (row).def;
}

juce::StringArray groupsReset (const juce::StringArray& ids, bool anyShore)
{
    juce::StringArray groups;
    // Ids other than SHORES pass unchecked, repeats and unknown names included.
    for (const auto& id : ids)
        if (id != "SHORES" || anyShore)
            groups.add (id);
    return groups;
}
}
