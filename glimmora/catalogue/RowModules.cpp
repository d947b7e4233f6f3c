/*
 * Assigns each catalogue row to a module and to a heading in the pad's menu, and moves single
 * values at random. One table of row spans feeds the lookups, and a compile-time check ties it to
 * the catalogue's row count. nudge doesn't use that table: it takes limits, kind and skew from the
 * row's ParamSpec and range.
 */
#include "glimmora/catalogue/RowModules.h"
#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"

#include <cmath>
#include <cstring>

namespace oska::glimmora
{
namespace
{
struct ModuleSpan
{
    RowSpan rows;
    const char* module;       // empty for rows of no module
    const char* padSection;   // the heading of these rows in the pad's target menu, empty for none
};

// Every catalogue row exactly once, in row order. The pad's menu heads the steps with
// the cut they play and leaves unheaded the rows it files under no section.
constexpr ModuleSpan kModuleSpans[] = {
    { spans::cutTiming, "CUT", "CUT" },
    { spans::cutPlayback, "CUT", "CUT" },
    { spans::steps, "STEPS", "CUT" },
    { rows::quieto, "CUT", "" },
    { spans::distort, "DISTORT", "DISTORT" },
    { spans::beam, "BEAM", "BEAM" },
    { spans::afterglow, "AFTERGLOW", "AFTERGLOW" },
    { spans::paper, "PAPER", "PAPER" },
    { spans::color, "COLOR", "COLOR" },
    { spans::earRouting, "EARS", "EARS" },
    { spans::earReactions, "EARS", "EARS" },
    { spans::listen, "LISTEN", "" },
    { rows::notesPick, "", "" },
    { spans::theScreen, "SCREEN", "THE SCREEN" },
    { spans::vaivenAndPad, "", "" },
    { spans::lfos, "LFO", "LFO" },
    { spans::genControls, "GEN", "GENERATOR" },
    { spans::efx, "EFX", "EFX" },
    { rows::react, "SCREEN", "" },
    { spans::genPick, "GEN", "GENERATOR" },
    { rows::mutate, "CUT", "" },
    { spans::words, "", "" },
    { rows::genGrow, "GEN", "GENERATOR" },
    { rows::morphWay, "CUT", "" },
    { rows::drift, "CUT", "CUT" },
    { rows::paletteTurn, "COLOR", "" },
    { spans::earMoreReactions, "EARS", "EARS" },
    { spans::stepPictures, "STEPS", "" },
    { spans::showToChaos, "CUT", "" },
    { rows::colorMood, "", "" },
    { spans::steps17, "STEPS", "CUT" },
    { spans::stepPictures17, "STEPS", "" },
    { rows::genDimension, "GEN", "GENERATOR" },
};

// Each span must start right after the previous one ended: after a span ending at row 9, the next
// must start at 10. Gaps, overlaps and reversed spans all fail.
constexpr bool tilesTheCatalogue()
{
    int next = 0;
    for (const auto& span : kModuleSpans)
    {
        if (span.rows.first != next || span.rows.last < span.rows.first)
            return false;
        next = span.rows.last + 1;
    }
    return next == kParamCount;
}
static_assert (tilesTheCatalogue(), "the module spans must hold every row once, in row order");

// The spans don't overlap, so the first match is the only one. Null means the row is outside the
// catalogue.
const ModuleSpan* spanOf (int row) noexcept
{
    for (const auto& span : kModuleSpans)
        if (span.rows.holds (row))
            return &span;
    return nullptr;
}
}

juce::String partOf (int row)
{
    const auto* span = spanOf (row);
    return span != nullptr ? span->module : "";
}

// A module may own several spans, such as "CUT"; going through them in table order keeps the rows
// ascending. An empty name returns the rows of no module.
std::vector<int> rowsOf (const juce::String& module)
{
    std::vector<int> rows;
    for (const auto& span : kModuleSpans)
        if (module == span.module)
            for (int row = span.rows.first; row <= span.rows.last; ++row)
                rows.push_back (row);
    return rows;
}

juce::String sectionNameOfRow (int row)
{
    const auto* span = spanOf (row);
    return span != nullptr ? span->padSection : "";
}

bool isGenParam (int row) noexcept
{
    const auto* span = spanOf (row);
    // Compares the text, since equal string literals need not share one address.
    return span != nullptr && std::strcmp (span->module, "GEN") == 0;
}

// Works on the row's skewed 0..1 scale, so a step feels alike across the range, then converts
// back. Each call takes exactly one number from random.
float nudge (float value, int row, float amount, juce::Random& random)
{
    const auto& entry = getParamSpec (row);
    const float skew = getRange (row).skew;

    value = juce::jlimit (entry.min, entry.max, value);
    float p = juce::jlimit (0.0f, 1.0f, (value - entry.min) / (entry.max - entry.min));
    if (skew != 1.0f)
        p = std::pow (p, skew);

    const float u = random.nextFloat();
    // The reach grows from 0.12 at amount 0 to the full scale at amount 1. With amount 0.5 it is
    // 0.56, so u = 0.75 moves p up by 0.28.
    float q = juce::jlimit (0.0f, 1.0f, p + (0.88f * amount + 0.12f) * (2.0f * u - 1.0f));
    // Undoes the power above; 0 is left out because its logarithm is infinite, and it maps to 0
    // anyway.
    if (skew != 1.0f && q > 0.0f)
        q = std::exp (std::log (q) / skew);

    float result = entry.min + (entry.max - entry.min) * q;
    // Whole numbers, switches and choices land on whole values, so a small step may change
    // nothing: on an unskewed 0..1 switch, amount 0 moves at most 0.12 and rounds back.
    if (entry.kind != kindReal)
        result = std::round (result);
    return juce::jlimit (entry.min, entry.max, result);
}
}
