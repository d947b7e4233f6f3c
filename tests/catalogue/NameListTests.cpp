/*
 * Guards the fixed name lists, effect tips and colour palettes, whose positions other tables rely
 * on. The step list is checked against the generator list, the tips against a parameter's choices,
 * and the moods against the palettes they own in both directions. Out-of-range numbers mostly fall
 * back to the nearest entry, but a palette mood past the last one gives an empty list.
 */
#include <gtest/gtest.h>
#include "glimmora/catalogue/EfxTips.h"
#include "glimmora/catalogue/NameLists.h"
#include "glimmora/catalogue/Palettes.h"
#include "glimmora/catalogue/ParamSpec.h"

#include <set>

using namespace oska::glimmora;

namespace
{
// Accented names need explicit decoding, as a plain juce::String built from char pointers expects
// ASCII.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

float luma (juce::uint32 argb)
{
    // The Rec. 709 weights are applied straight to the 0 to 255 channels, ignoring alpha, so white
    // gives 255. That is enough for ordering colours.
    return 0.2126f * (float) ((argb >> 16) & 255) + 0.7152f * (float) ((argb >> 8) & 255) + 0.0722f * (float) (argb & 255);
}
}

TEST (NameLists, LengthsAndOrder)
{
    EXPECT_EQ (getGeneratorNames().size(), 22);
    EXPECT_EQ (getColorPaletteNames().size(), 60);
    EXPECT_EQ (getMoodNames().size(), 10);
    EXPECT_EQ (getColorMoodNames().size(), 16);

    const auto steps = getStepPictureNames();
    // 87 is FOLLOW, 64 pictures and 22 generators, so generator g sits at 65 + g and the last at
    // 86.
    ASSERT_EQ (steps.size(), 87);
    EXPECT_EQ (steps[0], "FOLLOW");
    EXPECT_EQ (steps[1], "PICTURE 1");
    EXPECT_EQ (steps[64], "PICTURE 64");
    EXPECT_EQ (steps[65], "TEST CARD");
    EXPECT_EQ (steps[86], "SALTO");
    EXPECT_EQ (getParamSpec (264).choices.size(), 88);

    const auto generators = getGeneratorNames();
    EXPECT_EQ (generators[1], utf8 ("MOIR\xc3\x89"));
    EXPECT_EQ (generators[13], "DESCIFRE");
    EXPECT_EQ (generators[15], "ENGRANE");
    EXPECT_EQ (generators[17], utf8 ("RA\xc3\x8dZ"));
    for (int g = 0; g < 22; ++g)
        EXPECT_EQ (steps[65 + g], generators[g]);

    EXPECT_EQ (getMoodNames()[2], utf8 ("M\xc3\x81QUINA"));
    // The literal is split because A is a hex digit and would otherwise be read as part of the
    // \x91 escape.
    EXPECT_EQ (getMoodNames()[6], utf8 ("SE\xc3\x91" "AL"));
    EXPECT_EQ (getMoodNames()[9], "FOLLOW");
    EXPECT_EQ (getColorMoodNames()[13], utf8 ("SUE\xc3\x91O"));
    EXPECT_EQ (getColorMoodNames()[14], utf8 ("\xc3\x81" "CIDO"));
    EXPECT_EQ (getColorPaletteNames()[12], utf8 ("\xc3\x93XIDO"));
    EXPECT_EQ (getColorPaletteNames()[61 - 2], "LIMA");
}

TEST (NameLists, EarNamesAreClamped)
{
    const char* names[] = { "KICK", "SNARE", "HATS", "BASS", "ALL", "IN 2", "MIDI A", "MIDI B" };
    for (int ear = 0; ear < 8; ++ear)
        EXPECT_EQ (getEarName (ear), names[ear]);
    EXPECT_EQ (getEarName (-1), "KICK");
    EXPECT_EQ (getEarName (9), "MIDI B");
}

TEST (NameLists, EveryEfxTipNamesItsType)
{
    const auto& types = getParamSpec (157).choices;
    EXPECT_EQ (getEfxTip (0), "OFF");
    // Type 0 is left out because its tip is the bare word OFF, with no colon.
    for (int type = 1; type < 22; ++type)
        EXPECT_TRUE (getEfxTip (type).startsWith (types[type] + ": ")) << type;
    EXPECT_EQ (getEfxTip (30), getEfxTip (21));
    EXPECT_EQ (getEfxTip (-4), "OFF");
    EXPECT_TRUE (getEfxTip (21).endsWith ("a strobe trail"));
}

TEST (Palettes, PalettesInMood)
{
    const std::vector<int> all = [] { std::vector<int> v; for (int p = 0; p < 60; ++p) v.push_back (p); return v; }();
    // Mood 0 and anything below it mean no filtering, so all 60 palettes come back in order.
    EXPECT_EQ (palettesInMood (0), all);
    EXPECT_EQ (palettesInMood (-3), all);
    EXPECT_EQ (palettesInMood (3), (std::vector<int> { 6, 10, 21, 22, 23 }));
    EXPECT_EQ (palettesInMood (5), (std::vector<int> { 7, 8, 11, 27, 28, 29 }));
    EXPECT_EQ (palettesInMood (14), (std::vector<int> { 54, 55, 59 }));
    EXPECT_TRUE (palettesInMood (16).empty());
    EXPECT_TRUE (palettesInMood (100).empty());

    // Every palette belongs to exactly one of the moods 1..15.
    std::multiset<int> owned;
    for (int m = 1; m <= 15; ++m)
        for (int p : palettesInMood (m))
        {
            // The multiset keeps repeats: 60 entries in total and 60 distinct ones together rule
            // out a palette listed under two moods.
            owned.insert (p);
            EXPECT_EQ (paletteMood (p), m);
        }
    EXPECT_EQ (owned.size(), 60u);
    EXPECT_EQ (std::set<int> (owned.begin(), owned.end()).size(), 60u);
}

TEST (Palettes, ColoursAreClampedOpaqueAndDarkFirst)
{
    EXPECT_EQ (paletteColours (-1), (std::array<juce::uint32, 4> { 0xFF0B1A3Du, 0xFF1F4FA8u, 0xFF6F9AD8u, 0xFFF2EFE6u }));
    EXPECT_EQ (paletteColours (60), (std::array<juce::uint32, 4> { 0xFF040802u, 0xFF1E3A04u, 0xFFB4FF1Eu, 0xFFF4FFD0u }));
    EXPECT_EQ (paletteColours (32)[3], 0xFF5A7AC8u);

    std::set<int> outOfOrder;
    for (int p = 0; p < 60; ++p)
    {
        const auto colours = paletteColours (p);
        for (auto c : colours)
            EXPECT_EQ (c >> 24, 0xFFu) << p;
        // Only the first colour has a fixed role: it must be darker than the other three, whatever
        // their order.
        for (int c = 1; c < 4; ++c)
            EXPECT_LT (luma (colours[0]), luma (colours[(size_t) c])) << p;
        for (int c = 0; c < 3; ++c)
            if (luma (colours[(size_t) c]) >= luma (colours[(size_t) c + 1]))
                outOfOrder.insert (p);
    }
    // These five palettes do not brighten steadily from colour to colour. The set is exact, so a
    // palette edit that adds or removes such a case must change it too.
    EXPECT_EQ (outOfOrder, (std::set<int> { 3, 10, 34, 50, 54 }));
}

TEST (Palettes, BloomAndAccentsAreClamped)
{
    EXPECT_FLOAT_EQ (moodBloom (0), 0.4f);
    EXPECT_FLOAT_EQ (moodBloom (1), 0.25f);
    EXPECT_FLOAT_EQ (moodBloom (13), 0.75f);
    EXPECT_FLOAT_EQ (moodBloom (15), 0.1f);
    // Mood 15 is the last, so 20 takes its 0.1.
    EXPECT_FLOAT_EQ (moodBloom (20), 0.1f);
    EXPECT_FLOAT_EQ (moodBloom (-1), 0.4f);
    EXPECT_EQ (nightAccentColour (0), 0xFF5FC4A2u);
    EXPECT_EQ (nightAccentColour (1), 0xFFD8ECF2u);
    EXPECT_EQ (nightAccentColour (2), 0xFFD6382Fu);
    // There are three accents, so 5 falls back to number 2.
    EXPECT_EQ (nightAccentColour (5), 0xFFD6382Fu);
    EXPECT_EQ (nightAccentColour (-1), 0xFF5FC4A2u);
}
