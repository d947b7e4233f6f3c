#include "glimmora/state/ResetGroups.h"

namespace oska::glimmora::state
{
juce::String resetGroupOf (int row)
{
    const auto within = [row] (int first, int last) { return row >= first && row <= last; };

    if (within (0, 7) || row == 40 || row == 177 || row == 181 || row == 182 || within (264, 266)) return "CUT";
    if (within (8, 39) || within (248, 263) || within (268, 315))                                  return "STEPS";
    if (within (41, 45))                                                                           return "DISTORT";
    if (within (46, 50))                                                                           return "BEAM";
    if (within (51, 54))                                                                           return "AFTERGLOW";
    if (within (55, 58))                                                                           return "PAPER";
    if (within (59, 62) || row == 183)                                                             return "COLOR";
    if (within (63, 110) || within (184, 247))                                                     return "EARS";
    if (within (111, 120))                                                                         return "LISTEN";
    if (within (122, 125) || row == 173)                                                           return "SCREEN";
    if (within (138, 152))                                                                         return "LFO";
    if (within (153, 155) || within (174, 176) || row == 180 || row == 316)                        return "GEN";
    if (within (156, 172))                                                                         return "EFX";
    return {};
}

void resetGroups (ValueSet& values, const juce::StringArray& ids)
{
    for (int row = 0; row < kParamCount; ++row)
    {
        const auto group = resetGroupOf (row);
        if (group.isNotEmpty() && ids.contains (group, false))
            values[(size_t) row] = getParamSpec (row).def;
    }
}

juce::StringArray groupsReset (const juce::StringArray& ids, bool anyShore)
{
    juce::StringArray groups;
    for (const auto& id : ids)
        if (id != "SHORES" || anyShore)
            groups.add (id);
    return groups;
}
}
