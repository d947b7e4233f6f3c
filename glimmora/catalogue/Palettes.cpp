/*
 * Holds the palettes and colour moods in two constant tables and answers questions about them by
 * index. Each palette row carries the number of its mood, which is a position in the mood table,
 * so a caller can go from a palette to its mood and on to that mood's bloom. The public functions
 * reach the tables through two clamping accessors and return copies. Nothing changes at run time.
 */
#include "glimmora/catalogue/Palettes.h"

namespace oska::glimmora
{
namespace
{
// The name is UTF-8 and needs fromUTF8 when it becomes a juce::String. The mood is an index into
// the table in colourMoodRow, and no row uses 0, the "ALL" entry.
struct PaletteRow
{
    const char* name;
    int mood;
    juce::uint32 colours[4];
};

struct ColourMoodRow
{
    const char* name;
    float bloom;
};

// These counts size the tables, limit the clamps and end the loops below. Extra rows beyond a
// count fail to compile, but a count larger than its table would leave zero-filled rows with a
// null name.
constexpr int kPaletteCount = 60;
constexpr int kColourMoodCount = 16;

// The reference points to static constant data, so it stays valid for the whole run. Numbers
// outside the table are clamped: -1 gives "TALAVERA" and 99 gives "LIMA".
const PaletteRow& paletteRow (int p)
{
    // The position is the palette number, and the rows are not grouped by mood: mood 14 has rows
    // 54, 55 and 59. A new palette put anywhere but the end would renumber the ones after it.
    static constexpr PaletteRow kPalettes[kPaletteCount] = {
        { "TALAVERA", 10, { 0xFF0B1A3Du, 0xFF1F4FA8u, 0xFF6F9AD8u, 0xFFF2EFE6u } },
        { "ROSA", 6, { 0xFF120810u, 0xFF8C1450u, 0xFFE4007Cu, 0xFFFFC2DFu } },
        { "VELADORA", 8, { 0xFF140904u, 0xFF7A2E08u, 0xFFE08A1Eu, 0xFFFFE2A0u } },
        { "MERCADO", 12, { 0xFF1A0F2Eu, 0xFFC8102Eu, 0xFFF2A900u, 0xFF2BB5A5u } },
        { "CANTERA", 6, { 0xFF2A1614u, 0xFF9A5A4Eu, 0xFFD9A091u, 0xFFF6E3D8u } },
        { "ABISMO", 2, { 0xFF010806u, 0xFF06302Au, 0xFF1F7A66u, 0xFFA8F0D8u } },
        { "NIEVE", 3, { 0xFF0A0F18u, 0xFF40556Eu, 0xFFA9BFD4u, 0xFFFAFCFFu } },
        { "LOWRIDER", 5, { 0xFF12041Cu, 0xFF5C1A8Cu, 0xFF1FB3B8u, 0xFFF0C24Au } },
        { "PASILLO", 5, { 0xFF0C0604u, 0xFF5A1208u, 0xFFC4451Cu, 0xFFE8C690u } },
        { "PERLA", 13, { 0xFF0E0C14u, 0xFF6B5C7Au, 0xFFD2B4C8u, 0xFFFFF4F0u } },
        { "AURORA", 3, { 0xFF020812u, 0xFF12584Au, 0xFF3EE08Au, 0xFFC9A6FFu } },
        { "SODIO", 5, { 0xFF03060Eu, 0xFF1A2236u, 0xFFD8801Eu, 0xFFFFD890u } },
        { "ÓXIDO", 4, { 0xFF100604u, 0xFF5E2A12u, 0xFFB06A2Au, 0xFF8CC4B0u } },
        { "CIANOTIPO", 4, { 0xFF020A24u, 0xFF0A3A8Cu, 0xFF5C9EE0u, 0xFFEAF2FFu } },
        { "TINTA", 1, { 0xFF0B0D14u, 0xFF1C2233u, 0xFF4A5470u, 0xFFE8E4D8u } },
        { "MEDIANOCHE", 1, { 0xFF04060Fu, 0xFF10204Au, 0xFF3A5AA8u, 0xFFC8D4F0u } },
        { "AZABACHE", 1, { 0xFF020203u, 0xFF12121Au, 0xFF3C3A4Au, 0xFF9A96A8u } },
        { "ECLIPSE", 1, { 0xFF010101u, 0xFF1A0D06u, 0xFFB4501Eu, 0xFFFFD9A0u } },
        { "MAREA", 2, { 0xFF020C12u, 0xFF0A3A4Au, 0xFF2A8A96u, 0xFFBFE8E0u } },
        { "ALGA", 2, { 0xFF030A06u, 0xFF123A22u, 0xFF3F7A3Cu, 0xFFB8D89Au } },
        { "SAL", 2, { 0xFF0A1214u, 0xFF3C5A62u, 0xFF9CC4C8u, 0xFFF6FBFAu } },
        { "FIORDO", 3, { 0xFF04080Eu, 0xFF1C3446u, 0xFF6F93A8u, 0xFFEEF4F6u } },
        { "GLACIAR", 3, { 0xFF020A14u, 0xFF0E4A6Au, 0xFF6FD0E8u, 0xFFF0FDFFu } },
        { "ESCARCHA", 3, { 0xFF0C0E12u, 0xFF4A5058u, 0xFFB8C0C8u, 0xFFFFFFFFu } },
        { "ACERO", 4, { 0xFF0A0C0Eu, 0xFF2E3438u, 0xFF7C868Cu, 0xFFDFE5E8u } },
        { "COBRE", 4, { 0xFF0E0603u, 0xFF4A1E0Cu, 0xFFB4622Cu, 0xFFF4C49Au } },
        { "CROMO", 4, { 0xFF040508u, 0xFF24303Cu, 0xFFA8B8C8u, 0xFFFFFFFFu } },
        { "NEÓN", 5, { 0xFF06020Cu, 0xFF3A0A5Au, 0xFFFF2EA0u, 0xFF42F0FFu } },
        { "METRO", 5, { 0xFF06080Au, 0xFF2A2E34u, 0xFFE0A020u, 0xFFF2F2EEu } },
        { "ASFALTO", 5, { 0xFF0A0A0Au, 0xFF2C2C2Au, 0xFF6A6A64u, 0xFFE6D35Au } },
        { "PIEL", 6, { 0xFF1A0E0Au, 0xFF6A3A2Au, 0xFFC08A6Cu, 0xFFF4DCC8u } },
        { "CARMÍN", 6, { 0xFF120406u, 0xFF6A0A14u, 0xFFC8102Eu, 0xFFF6B8B8u } },
        { "VENA", 6, { 0xFF0A0410u, 0xFF3A0A2Au, 0xFF8C1A3Cu, 0xFF5A7AC8u } },
        { "FÓSFORO", 7, { 0xFF010402u, 0xFF0A2A10u, 0xFF3CFF6Au, 0xFFD8FFE0u } },
        { "PRUEBA", 7, { 0xFF0A0A0Au, 0xFFC0C010u, 0xFF10B0C0u, 0xFFC010C0u } },
        { "ESTÁTICA", 7, { 0xFF050505u, 0xFF3A3A3Au, 0xFF9A9A9Au, 0xFFF0F0F0u } },
        { "MEDIODÍA", 8, { 0xFF1A1408u, 0xFF8A6A2Au, 0xFFF0D070u, 0xFFFFFBE8u } },
        { "CAL", 8, { 0xFF1C1A16u, 0xFF8C8678u, 0xFFE6E0D2u, 0xFFFFFFFFu } },
        { "ORO", 8, { 0xFF140C02u, 0xFF6A4A0Au, 0xFFD4A020u, 0xFFFFF0B0u } },
        { "BRASA", 9, { 0xFF080202u, 0xFF4A0A04u, 0xFFD8340Cu, 0xFFFFB040u } },
        { "INCENDIO", 9, { 0xFF0A0200u, 0xFF6A1000u, 0xFFFF5A00u, 0xFFFFF060u } },
        { "AZUFRE", 9, { 0xFF0A0A02u, 0xFF4A4A06u, 0xFFD8D020u, 0xFFFFFBB0u } },
        { "RETABLO", 10, { 0xFF0C0604u, 0xFF4A2008u, 0xFFB48A2Au, 0xFFF0DCA0u } },
        { "VITRAL", 10, { 0xFF040410u, 0xFF1A2A8Au, 0xFFC81A3Au, 0xFFF0C030u } },
        { "CERA", 10, { 0xFF0E0A06u, 0xFF5A4A32u, 0xFFD8C8A0u, 0xFFFFF8E8u } },
        { "OCRE", 11, { 0xFF120A04u, 0xFF6A3A12u, 0xFFC8842Eu, 0xFFF4D8A0u } },
        { "BARRO", 11, { 0xFF100604u, 0xFF5A2416u, 0xFFB45A3Au, 0xFFE8B8A0u } },
        { "SALVIA", 11, { 0xFF0A0C08u, 0xFF3A4632u, 0xFF8CA080u, 0xFFE4EAD8u } },
        { "JACARANDA", 12, { 0xFF0A0612u, 0xFF3A1A6Au, 0xFF8A6AD0u, 0xFFE8DCFFu } },
        { "BUGAMBILIA", 12, { 0xFF10020Au, 0xFF6A0A3Au, 0xFFE01A7Au, 0xFFFFD0E4u } },
        { "AMAPOLA", 12, { 0xFF0A0204u, 0xFF5A0A0Au, 0xFFE0281Cu, 0xFF2A3A1Au } },
        { "NÁCAR", 13, { 0xFF0E0C12u, 0xFF6A6A80u, 0xFFC8D0E0u, 0xFFFFF4F8u } },
        { "LAVANDA", 13, { 0xFF0C0A14u, 0xFF4A3A6Au, 0xFFA894D0u, 0xFFF4ECFFu } },
        { "HUMO", 13, { 0xFF0C0C0Eu, 0xFF4A4650u, 0xFF9C96A4u, 0xFFECE8F0u } },
        { "VENENO", 14, { 0xFF04060Au, 0xFF1A0A3Au, 0xFF8AFF1Au, 0xFFFF1AC8u } },
        { "PLASMA", 14, { 0xFF020008u, 0xFF2A00A0u, 0xFFFF00D0u, 0xFF00FFD0u } },
        { "HUESO", 15, { 0xFF0A0806u, 0xFF3A342Cu, 0xFFA89C88u, 0xFFF2EAD8u } },
        { "CARBÓN", 15, { 0xFF000000u, 0xFF141414u, 0xFF3A3A3Au, 0xFF8A8A8Au } },
        { "PLATA", 15, { 0xFF040406u, 0xFF2A2C30u, 0xFF8C9098u, 0xFFF4F6F8u } },
        { "LIMA", 14, { 0xFF040802u, 0xFF1E3A04u, 0xFFB4FF1Eu, 0xFFF4FFD0u } },
    };
    return kPalettes[juce::jlimit (0, kPaletteCount - 1, p)];
}

// The position is the mood number stored in PaletteRow. The order differs from getMoodNames, where
// "NIEVE" is 4 and not 3, so an index from one list must not be used in the other.
const ColourMoodRow& colourMoodRow (int m)
{
    static constexpr ColourMoodRow kColourMoods[kColourMoodCount] = {
        { "ALL", 0.4f },
        { "NOCHE", 0.25f },
        { "MAR", 0.4f },
        { "NIEVE", 0.55f },
        { "MÁQUINA", 0.2f },
        { "CIUDAD", 0.6f },
        { "CUERPO", 0.45f },
        { "SEÑAL", 0.5f },
        { "LUZ", 0.7f },
        { "FUEGO", 0.65f },
        { "TEMPLO", 0.55f },
        { "DESIERTO", 0.35f },
        { "FLOR", 0.5f },
        { "SUEÑO", 0.75f },
        { "ÁCIDO", 0.7f },
        { "LUTO", 0.1f },
    };
    return kColourMoods[juce::jlimit (0, kColourMoodCount - 1, m)];
}
}

// The position of a name is the number that paletteColours and paletteMood expect.
juce::StringArray getColorPaletteNames()
{
    juce::StringArray names;
    for (int p = 0; p < kPaletteCount; ++p)
        names.add (juce::String::fromUTF8 (paletteRow (p).name));
    return names;
}

juce::StringArray getColorMoodNames()
{
    juce::StringArray names;
    for (int m = 0; m < kColourMoodCount; ++m)
        names.add (juce::String::fromUTF8 (colourMoodRow (m).name));
    return names;
}

// Scans the whole table, as the palettes of a mood may lie apart: m = 14 returns 54, 55 and 59.
// Moods 1 to 15 each have at least one palette.
std::vector<int> palettesInMood (int m)
{
    std::vector<int> result;
    for (int p = 0; p < kPaletteCount; ++p)
        if (m <= 0 || paletteRow (p).mood == m)
            result.push_back (p);
    return result;
}

std::array<juce::uint32, 4> paletteColours (int p)
{
    const auto& row = paletteRow (p);
    // Copies the colours one by one because a built-in array can't be returned or converted to
    // std::array directly.
    return { row.colours[0], row.colours[1], row.colours[2], row.colours[3] };
}

// The result can go straight into moodBloom: palette 0 has mood 10, "TEMPLO", whose bloom is 0.55.
int paletteMood (int p)
{
    return paletteRow (p).mood;
}

// Mood 0, "ALL", has a bloom of its own, 0.4, rather than one worked out from the other moods.
float moodBloom (int m)
{
    return colourMoodRow (m).bloom;
}

juce::uint32 nightAccentColour (int i)
{
    static constexpr std::array<juce::uint32, 3> kAccents { 0xFF5FC4A2u, 0xFFD8ECF2u, 0xFFD6382Fu };
    // The clamp comes before the cast; a negative number cast to size_t first would become a huge
    // index.
    return kAccents[(size_t) juce::jlimit (0, 2, i)];
}
}
