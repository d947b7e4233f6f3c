/*
 * Carries out the choices of the palette and mood boxes and of the words dialog on the editor's
 * door. A choice copies the full set of row values, changes the rows concerned, opens a named step
 * and then applies the set, so that all its changes belong to that one step. The words functions
 * return the status text for success or failure.
 */
#include "glimmora/editor/ColourWords.h"

#include "glimmora/catalogue/Palettes.h"
#include "glimmora/catalogue/Rows.h"

#include <algorithm>

namespace oska::glimmora::actions
{
namespace
{
int current (EditorDoor& door, int row) { return (int) door.getRawValue (row); }
}

bool choosePalette (EditorDoor& door, int id)
{
    // Box ids start at 1, with 0 for no selection: id 3 is palette 2.
    const int p = id - 1;
    if (id < 1 || p == current (door, rows::colorPalette))
        return false;
    auto values = door.knobs();
    values[(size_t) rows::colorPalette] = (float) p;
    door.beginStep ("PALETTE  " + getColorPaletteNames()[p]);
    door.applyValues (values);
    return true;
}

bool chooseMood (EditorDoor& door, int id)
{
    const int m = id - 1;
    if (id < 1 || m == current (door, rows::colorMood))
        return false;
    auto values = door.knobs();
    values[(size_t) rows::colorMood] = (float) m;
    // Mood 0 changes neither palette nor bloom.
    if (m > 0)
    {
        const auto palettes = palettesInMood (m);
        const int palette = current (door, rows::colorPalette);
        // A palette that already belongs to the mood is kept; otherwise the mood's first one is
        // taken, unless the mood has none.
        if (! palettes.empty() && std::find (palettes.begin(), palettes.end(), palette) == palettes.end())
            values[(size_t) rows::colorPalette] = (float) palettes.front();
        // Moods above 15 share the bloom of mood 15.
        values[(size_t) rows::bloom] = moodBloom (juce::jmin (m, 15));
    }
    door.beginStep ("COLOR MOOD  " + getColorMoodNames()[m]);
    door.applyValues (values);
    return true;
}

juce::String wordsMessage (int remembered)
{
    return "Your own lines for DESCIFRE, one phrase per line. MOOD YOURS shows them as they are; every other mood "
           "weaves your words in (MEMORY). GLIMMORA remembers every word you give it, on this computer ("
         + juce::String (remembered) + " so far).";
}

juce::String keepWords (EditorDoor& door, const juce::String& text)
{
    juce::String why;
    if (! door.keepWords (text, why))
        return "WORDS  |  KEPT  |  " + why;
    return "WORDS  |  KEPT  |  " + juce::String (door.rememberedWords()->size()) + " WORDS REMEMBERED ON THIS COMPUTER";
}

juce::String forgetWords (EditorDoor& door)
{
    juce::String why;
    if (! door.forgetWords (why))
        return "WORDS  |  COULDN'T FORGET  |  " + EditorDoor::getWordsFile().getFullPathName();
    return "WORDS  |  FORGOTTEN: DESCIFRE REMEMBERS NOTHING YOU TYPED";
}
}
