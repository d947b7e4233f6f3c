/*
 * Maps a catalogue row to the number of the panel its control stands in. Exceptions are tested
 * first, then the catalogue's part name is looked up in a table, and what matches nothing falls to
 * PICTURE.
 */
#include "glimmora/editor/ModuleTints.h"
#include "glimmora/catalogue/RowModules.h"
#include "glimmora/catalogue/Rows.h"

namespace oska::glimmora
{
int moduleOf (int row)
{
    if (row < 0)
        return modules::cut;

    // The rows that a panel holds apart from the catalogue's module.
    if (spans::showToChaos.holds (row) || spans::stepPictures.holds (row) || spans::stepPictures17.holds (row))
        return modules::picture;
    // Must come before the table, which would otherwise place the row by its catalogue part.
    if (row == rows::notesPick)
        return modules::listen;
    if (row == rows::wordsMood)
        return modules::generator;

    struct Part { const char* name; int module; };
    static constexpr Part kParts[] = {
        { "CUT", modules::cut },           { "STEPS", modules::cut },      { "DISTORT", modules::distort },
        { "BEAM", modules::beam },         { "AFTERGLOW", modules::afterglow }, { "PAPER", modules::paper },
        { "COLOR", modules::color },       { "EARS", modules::ears },      { "LISTEN", modules::listen },
        { "LFO", modules::lfo },           { "GEN", modules::generator },  { "EFX", modules::efx },
    };
    // Names must match exactly. Two parts may share a module: "CUT" and "STEPS" both give cut.
    const auto part = partOf (row);
    for (const auto& p : kParts)
        if (part == p.name)
            return p.module;
    return modules::picture;   // THE SCREEN, rows of no module, rows past the catalogue
}
}
