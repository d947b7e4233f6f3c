/*
 * Turns a mood number and a seed into a short phrase, and two sound values and a seed into a mood
 * number that can be passed on as that mood. Both functions depend on nothing but their arguments
 * and the constant tables, so equal input gives equal output. The seed is scrambled by unsigned
 * arithmetic, whose wrap-around is well defined.
 */
#include "glimmora/catalogue/WordBanks.h"

#include <cstdint>
#include <cstring>

namespace oska::glimmora
{
namespace
{
// Words 0..7 of a bank are its nouns, words 8..15 its qualifiers.
constexpr const char* kWordBanks[8][16] = {
    {
        "NOCHE", "SOMBRA", "FARO", "CENIZA", "VELA", "OJOS", "HUMO", "ECO",
        "SIN LUZ", "LEJANA", "DESPIERTA", "QUIETA", "AFTER HOURS", "3 A.M.", "SLOW",
        "SIN NOMBRE"
    },
    {
        "MAR", "OLA", "SAL", "FONDO", "CORRIENTE", "ABISMO", "TIDE", "DEEP",
        "PROFUNDO", "NEGRO", "SIN FONDO", "VERDE", "QUE VUELVE", "BAJO CERO", "ADENTRO",
        "LENTO"
    },
    {
        "MÁQUINA", "ENGRANE", "PULSO", "VOLTAJE", "CIRCUITO", "LOOP", "MOTOR", "SIGNAL",
        "SIN ROSTRO", "EN BUCLE", "909", "ROTO", "AUTOMÁTICO", "FRÍO", "SIN FIN", "MACHINE"
    },
    {
        "CIUDAD", "CALLE", "NEÓN", "ASFALTO", "METRO", "BARRIO", "LOWRIDER", "AZOTEA",
        "DE NOCHE", "MOJADA", "INMENSA", "3 A.M.", "SIN DORMIR", "EN ROJO", "LEJOS", "CROMO"
    },
    {
        "NIEVE", "FIORDO", "HIELO", "SNØ", "STILLE", "VIENTO", "NORTE", "NORD",
        "SIN HUELLAS", "ETERNA", "QUIETO", "BLANCO", "POLAR", "CALLADO", "DE CRISTAL", "LENTA"
    },
    {
        "CUERPO", "PIEL", "HUESO", "ALIENTO", "SANGRE", "MANOS", "NERVIO", "PULSO",
        "ESTIRADO", "EN TRANCE", "VIVO", "ROTO", "DE GOMA", "SIN PESO", "CALIENTE", "ABIERTO"
    },
    {
        "SEÑAL", "RUIDO", "ESTÁTICA", "FRECUENCIA", "ONDA", "DATO", "0101", "CARRIER",
        "PERDIDA", "LEJANA", "SIN DUEÑO", "440 HZ", "CORTADA", "EN BUCLE", "FANTASMA",
        "SIN VOZ"
    },
    {
        "LUZ", "ALBA", "GRACIA", "CALMA", "FUEGO", "AMANECER", "RAYO", "PAZ",
        "QUIETA", "NUEVA", "SIEMPRE", "SIN FIN", "QUE LLEGA", "ADENTRO", "DE LEJOS", "TEMPRANO"
    },
};

// Bright or dark sound (tilt) against busy or calm (drive): three moods each.
constexpr int kWeathers[4][3] = {
    { 0, 2, 6 },
    { 1, 4, 0 },
    { 3, 5, 6 },
    { 7, 4, 1 },
};
}

juce::String moodPhrase (int mood, unsigned seed)
{
    const auto m = (std::uint32_t) juce::jlimit (0, 7, mood);
    // The mood goes into the hash too, so one seed does not pick the same positions in every bank.
    // The shifts and multiplications then spread the seed's bits down to the low ones read below.
    std::uint32_t h = m * 97u + (std::uint32_t) seed * 0x9E3779B1u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;

    // Separate bits of h make each choice: bits 0..2 the first noun, 3..5 the second, 6..8 the
    // qualifier, and the rest the form of the phrase. Mood 0 with seed 0 leaves h at 0 and gives
    // "NOCHE".
    const auto* bank = kWordBanks[m];
    const auto a = juce::String::fromUTF8 (bank[h & 7u]);
    const auto* b = bank[(h >> 3) & 7u];
    const auto c = juce::String::fromUTF8 (bank[8u + ((h >> 6) & 7u)]);

    switch ((h >> 9) % 5u)
    {
        case 0: return a;
        case 1: return a + " " + c;
        case 2:
            // Never the same noun twice.
            if (std::strcmp (b, bank[h & 7u]) == 0)
                return a + " " + c;
            // The texts differ here; b stayed a raw pointer for the comparison and is decoded as
            // UTF-8 only now.
            return a + " / " + juce::String::fromUTF8 (b);
        case 3: return c;
        default: return a + juce::String::fromUTF8 (" \xc2\xb7 ") + c;
    }
}

int moodFromSound (float tilt, float drive, unsigned seed) noexcept
{
    // The two thresholds number the table's rows 0..3: tilt 0.6 with drive 0.2 gives 0 + 1, so the
    // moods 1, 4 and 0 are the candidates, and seed 0 takes the first, 1.
    const int row = (tilt < 0.55f ? 2 : 0) + (drive < 0.35f ? 1 : 0);
    std::uint32_t h = (std::uint32_t) seed * 0x85EBCA77u;
    h ^= h >> 15;
    return kWeathers[row][h % 3u];
}
}
