/*
 * Builds the text lists for generators, step pictures, word moods and ears. Accented names pass
 * through fromUtf8, because a juce::String made directly from a char pointer expects plain ASCII.
 */
#include "glimmora/catalogue/NameLists.h"

namespace oska::glimmora
{
namespace
{
juce::StringArray fromUtf8 (std::initializer_list<const char*> items)
{
    juce::StringArray result;
    for (auto* item : items)
        result.add (juce::String::fromUTF8 (item));
    return result;
}
}

juce::StringArray getGeneratorNames()
{
    return fromUtf8 ({
        "TEST CARD", "MOIRÉ", "GRID", "CODE", "SINE", "LASER", "MACHINE", "TERRAIN", "BODY",
        "STRANDS", "LEDGES", "SUN", "GLITCH", "DESCIFRE", "ESTALLIDO", "ENGRANE", "TRAZO", "RAÍZ",
        "CATEDRAL", "HUSO", "MADRUGADA", "SALTO"
    });
}

juce::StringArray getStepPictureNames()
{
    // "FOLLOW" takes index 0, so picture n sits at index n and generator g at 65 + g; reordering
    // the generators moves the choices here too.
    juce::StringArray names ("FOLLOW");
    for (int picture = 1; picture <= 64; ++picture)
        names.add ("PICTURE " + juce::String (picture));
    names.addArray (getGeneratorNames());
    return names;
}

juce::StringArray getMoodNames()
{
    return fromUtf8 ({
        "NOCHE", "MAR", "MÁQUINA", "CIUDAD", "NIEVE", "CUERPO", "SEÑAL", "LUZ", "YOURS", "FOLLOW"
    });
}

juce::String getEarName (int ear)
{
    static constexpr const char* kEarNames[8] = {
        "KICK", "SNARE", "HATS", "BASS", "ALL", "IN 2", "MIDI A", "MIDI B"
    };
    return kEarNames[juce::jlimit (0, 7, ear)];
}
}
