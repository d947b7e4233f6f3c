#include "glimmora/catalogue/Rows.h"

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
        std::unordered_map<juce::String, int> byId;
        for (int row = 0; row < kParamCount; ++row)
            byId.emplace (getParamSpec (row).id, row);
        return byId;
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

bool isLockable (int row) noexcept
{
    return (row >= 3 && row <= 7)
        || (row >= 41 && row <= 62)
        || (row >= 95 && row <= 110)
        || (row >= 122 && row <= 125)
        || (row >= 138 && row <= 247)
        || (row >= 264 && row <= 267)
        || row == 316;
}

bool vaivenNeverMoves (int row) noexcept
{
    return row == rows::quieto
        || (row >= rows::earSource && row <= rows::earNote + 7)
        || row == rows::notesPick
        || (row >= rows::vaivenOn && row <= rows::mixLock);
}

bool isPadTarget (int row)
{
    if (row < 0 || row >= kParamCount)
        return false;

    const int kind = getParamSpec (row).kind;
    if (kind != kindReal && kind != kindWhole)
        return false;

    if (row >= 138 && row <= 152)
        return row == 142 || row == 147 || row == 152;

    const bool excluded = row == 2 || (row >= 8 && row <= 39) || (row >= 63 && row <= 121)
                          || (row >= 126 && row <= 137) || (row >= 184 && row <= 247)
                          || (row >= 268 && row <= 299);
    return ! excluded;
}

std::vector<int> getPadTargetRows()
{
    std::vector<int> rows;
    for (int row = 0; row < kParamCount; ++row)
        if (isPadTarget (row))
            rows.push_back (row);
    return rows;
}

juce::String sectionNameOfRow (int r)
{
    auto in = [r] (int a, int b) { return r >= a && r <= b; };

    if (in (0, 39) || r == 182 || in (268, 299))   return "CUT";
    if (in (41, 45))                                return "DISTORT";
    if (in (46, 50))                                return "BEAM";
    if (in (51, 54))                                return "AFTERGLOW";
    if (in (55, 58))                                return "PAPER";
    if (in (59, 62))                                return "COLOR";
    if (in (63, 110) || in (184, 247))              return "EARS";
    if (in (122, 125))                              return "THE SCREEN";
    if (in (138, 152))                              return "LFO";
    if (in (153, 155) || r == 174 || r == 175 || r == 176 || r == 180 || r == 316)
        return "GENERATOR";
    if (in (156, 172))                              return "EFX";
    return {};
}
}
