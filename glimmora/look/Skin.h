#pragma once

#include <juce_graphics/juce_graphics.h>

namespace oska::glimmora
{
// The three skins. A skin is nothing but a palette; the value is kept as an int in the
// editor's settings ("skin2").
enum class Skin : int
{
    oska = 0,
    nocturno = 1,
    abisal = 2
};

// The current skin, one process-wide value (ABISAL until the editor's settings say
// otherwise). Message thread only.
Skin& currentSkin();

// The colours of one skin by role, all opaque, and its two flags.
struct SkinPalette
{
    juce::Colour window, panel, edge, well, button, metal, outline, dim, ink, accent, accent2, warning;
    bool displayHeadings;  // headings in the wide display face
    bool raised;           // shadows, gradients, grain and screws instead of flat fills
};

// The palette of a skin: 2 ABISAL, 1 NOCTURNO, anything else OSKA. Painters ask for it
// at the start of every paint and keep no copy.
const SkinPalette& getPalette (Skin skin);

// The palette of the current skin.
const SkinPalette& currentPalette();

// The skin a "skin2" setting names: 0 OSKA, 1 NOCTURNO, anything else ABISAL.
Skin skinFromSetting (int value);

// The "skin2" value written for a skin: 2 ABISAL, 1 NOCTURNO, 0 for any other.
int settingForSkin (Skin skin);

// The skin's name as the VIEW menu shows it.
juce::String skinName (Skin skin);
}
