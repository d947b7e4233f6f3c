/*
 * Holds the selected skin and maps a skin to its palette, its stored number and its menu name.
 * Assigning through the reference from currentSkin() switches skins; nothing is notified, so the
 * new colours appear when a painter next calls currentPalette().
 */
#include "glimmora/look/Skin.h"

namespace oska::glimmora
{
Skin& currentSkin()
{
    static Skin current = Skin::abisal;
    return current;
}

const SkinPalette& getPalette (Skin skin)
{
    using C = juce::Colour;
    // Filled by position: twelve colours from window to warning, then displayHeadings and raised.
    // Reordering the colour fields of SkinPalette would still compile but swap roles in all three
    // tables.
    static const SkinPalette kOska { C (0xFF1A1917), C (0xFF1F1E1B), C (0xFF35342F), C (0xFF131211),
                                     C (0xFF242320), C (0xFF504F49), C (0xFF2E2D29), C (0xFF77756B),
                                     C (0xFFE4E2DA), C (0xFF9FB8BF), C (0xFFD2B77A), C (0xFFC9A35A),
                                     false, false };
    static const SkinPalette kNocturno { C (0xFF111615), C (0xFF171E1C), C (0xFF2B3834), C (0xFF0B0F0E),
                                         C (0xFF1E2725), C (0xFF46574F), C (0xFF25312D), C (0xFF7A8C84),
                                         C (0xFFE0E6E1), C (0xFF5FC4A2), C (0xFFC98A55), C (0xFFC7A25E),
                                         true, false };
    static const SkinPalette kAbisal { C (0xFF031A17), C (0xFF072A23), C (0xFF15594B), C (0xFF021411),
                                       C (0xFF0D3A30), C (0xFF23806B), C (0xFF0C3D35), C (0xFF7CC2B1),
                                       C (0xFFE2FFF7), C (0xFF00F0C8), C (0xFFFF4FD8), C (0xFFC6FF3D),
                                       true, true };

    // Switching on the int gives a value outside the enum a palette too: 7 lands on kOska.
    switch ((int) skin)
    {
        case 2:  return kAbisal;
        case 1:  return kNocturno;
        default: return kOska;
    }
}

const SkinPalette& currentPalette()
{
    return getPalette (currentSkin());
}

Skin skinFromSetting (int value)
{
    if (value == 0) return Skin::oska;
    if (value == 1) return Skin::nocturno;
    // An unknown number such as 7 becomes abisal, which settingForSkin then writes as 2, not 7.
    return Skin::abisal;
}

int settingForSkin (Skin skin)
{
    if (skin == Skin::abisal)   return 2;
    if (skin == Skin::nocturno) return 1;
    return 0;
}

juce::String skinName (Skin skin)
{
    if (skin == Skin::abisal)   return "ABISAL";
    if (skin == Skin::nocturno) return "NOCTURNO";
    return "OSKA";
}
}
