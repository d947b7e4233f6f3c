/*
 * Finds catalogue rows by their text id and decides, row by row, which features may touch a row.
 * The lookup reads an index built from the parameter specs, while the rules compare row numbers
 * with the named spans. A new row that no span holds is therefore lockable, and a pad target if
 * its kind fits.
 */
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
        // emplace keeps the entry already there, so if two rows shared an id the lower row would
        // win.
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
    // The rule below is a negation: without this check a row outside the catalogue, held by no
    // span, would count as lockable.
    if (row < 0 || row >= kParamCount)
        return false;
    // What a step cannot change: the cut's timing and its steps, QUIETO, the ears'
    // routing, LISTEN with NOTES PICK, the VAIVÉN and PAD rows and the step pictures.
    return ! (spans::cutTiming.holds (row) || spans::steps.holds (row) || row == rows::quieto
              || spans::earRouting.holds (row) || spans::listen.holds (row) || row == rows::notesPick
              || spans::vaivenAndPad.holds (row) || spans::stepPictures.holds (row) || spans::steps17.holds (row)
              || spans::stepPictures17.holds (row));
}

bool vaivenNeverMoves (int row) noexcept
{
    return row == rows::quieto || spans::earRouting.holds (row) || row == rows::notesPick
        || spans::vaivenAndPad.holds (row);
}

bool takenShoreLeavesEmpty (int row) noexcept
{
    // Builds on the rule above, so a row added there is left empty here too.
    return vaivenNeverMoves (row) || spans::theScreen.holds (row) || spans::lfos.holds (row) || row == rows::react
        || row == rows::genSource;
}

bool isPadTarget (int row)
{
    if (row < 0 || row >= kParamCount)
        return false;

    const int kind = getParamSpec (row).kind;
    if (kind != kindReal && kind != kindWhole)
        return false;

    // The depth is the last of an LFO's five rows: row 142 gives (142 - 138) % 5 = 4 and passes,
    // row 141 gives 3 and does not.
    if (spans::lfos.holds (row))
        return (row - rows::lfoOn) % rows::lfoRows == rows::lfoRows - 1;   // the depths

    const bool excluded = row == rows::length || spans::steps.holds (row) || spans::earRouting.holds (row)
                          || spans::earReactions.holds (row) || spans::listen.holds (row) || row == rows::notesPick
                          || spans::vaivenAndPad.holds (row) || spans::earMoreReactions.holds (row)
                          || spans::steps17.holds (row);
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
}
