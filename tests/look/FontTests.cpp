/*
 * Pins down the three type styles of the look, font, data and heading, by asking LookAndFeel for a
 * size and measuring the font that comes back. The first two tests fix heights, kerning and face
 * names, once for the plain skin and once for the two skins with display headings. The last goes
 * below the styles to the embedded font files: it asks which characters they hold, then renders
 * those they lack to see what the fallback draws. A SkinScope comes first in each test, because
 * the same call gives another font under another skin.
 */
#include "LookRig.h"

#include "glimmora/look/EmbeddedFace.h"

#include <GlimmoraFonts.h>

using namespace looktest;
using oska::glimmora::LookAndFeel;

TEST (Fonts, HeightsFollowTheRules)
{
    SkinScope scope (Skin::oska);
    struct Case { float size, font, data, heading; };
    // Heights are 1.12 times the size, with a floor of 14 for font and 10 for data, so font(12) is
    // 14 * 1.12 = 15.68 and data(12) is 13.44. Below 16 a heading is enlarged 1.3 times before the
    // floor applies: 10 becomes 13, still under 14, hence 15.68.
    const Case cases[] = {
        { 8.5f, 15.68f, 11.2f, 1.12f * 1.3f * 8.5f < 15.68f ? 15.68f : 1.12f * 1.3f * 8.5f },
        { 10.0f, 15.68f, 11.2f, 15.68f },
        { 11.0f, 15.68f, 12.32f, 16.016f },   // heading(11) is font(14.3)
        { 12.0f, 15.68f, 13.44f, 17.472f },
        { 14.0f, 15.68f, 15.68f, 20.384f },
        { 15.0f, 16.8f, 16.8f, 21.84f },      // heading(15) is taller than heading(16)
        { 16.0f, 17.92f, 17.92f, 17.92f },
        { 20.0f, 22.4f, 22.4f, 22.4f },
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (LookAndFeel::font (c.size).getHeight(), c.font, 1e-4f) << c.size;
        EXPECT_NEAR (LookAndFeel::data (c.size).getHeight(), c.data, 1e-4f) << c.size;
        EXPECT_NEAR (LookAndFeel::heading (c.size).getHeight(), c.heading, 1e-4f) << c.size;
    }
    EXPECT_FLOAT_EQ (LookAndFeel::font (12).getExtraKerningFactor(), 0.05f);
    EXPECT_FLOAT_EQ (LookAndFeel::data (12).getExtraKerningFactor(), 0.04f);
    EXPECT_EQ (LookAndFeel::font (12).getTypefacePtr()->getName(), "Saira Condensed SemiBold");
    EXPECT_TRUE (LookAndFeel::data (12).getTypefacePtr()->getName().startsWith ("DejaVu Sans Mono"));
}

TEST (Fonts, DisplayHeadingsUseTheWideFaceWithItsStep)
{
    for (auto skin : { Skin::nocturno, Skin::abisal })
    {
        SkinScope scope (skin);
        struct Case { float size, height; };
        // Height here is 0.8064 times the size, so 15 gives 12.096, but never under 9.69697. Size
        // 12 would give 9.6768 and therefore lands on the floor with 10.5 and 11.
        for (const auto& c : { Case { 10.5f, 9.69697f }, Case { 11.0f, 9.69697f }, Case { 12.0f, 9.69697f },
                               Case { 15.0f, 12.096f }, Case { 20.0f, 16.128f } })
            EXPECT_NEAR (LookAndFeel::heading (c.size).getHeight(), c.height, 1e-4f) << c.size;
        EXPECT_FLOAT_EQ (LookAndFeel::heading (11).getExtraKerningFactor(), 0.2f);
        EXPECT_EQ (LookAndFeel::heading (11).getTypefacePtr()->getName(), "Syncopate");
    }
}

// Every character the instrument's own texts use is in the embedded faces; what they
// lack (the dot of a playing application, symbols, other scripts) comes from the
// fallback face and is drawn, never a box.
TEST (Fonts, EveryCharacterTheTextsUseIsInTheFacesOrFallsBack)
{
    SkinScope scope (Skin::abisal);
    const juce::String ours = juce::String (juce::CharPointer_UTF8 (
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 !\"#%&'()*+,-./:;<=>?[]_|"
        "\xc3\x81\xc3\x89\xc3\x8d\xc3\x93\xc3\x9a\xc3\x91\xc3\x98\xc3\xa1\xc3\xa9\xc3\xad\xc3\xb3\xc3\xba\xc3\xb1"
        "\xc3\x9c\xc3\xbc\xc2\xb7\xc3\x97\xe2\x80\xa6\xe2\x80\x93\xe2\x80\x94\xe2\x86\x91\xe2\x86\x93"));
    const juce::String fallback = juce::String (juce::CharPointer_UTF8 ("\xe2\x97\x8f\xe2\x86\x92\xe2\x86\x90\xe2\x96\xb6\xd0\x96"));

    oska::glimmora::EmbeddedFace body (BinaryData::SairaCondensedSemiBold_ttf, (size_t) BinaryData::SairaCondensedSemiBold_ttfSize);
    oska::glimmora::EmbeddedFace display (BinaryData::SyncopateBold_ttf, (size_t) BinaryData::SyncopateBold_ttfSize);
    for (auto c : ours)
    {
        EXPECT_TRUE (body.holds (c)) << std::hex << (int) c;
        // The display face is not asked for lowercase letters or for the two arrows; the body face
        // must hold them all.
        if (c != 0x2191 && c != 0x2193 && ! juce::CharacterFunctions::isLowerCase (c))
        {
            EXPECT_TRUE (display.holds (c)) << std::hex << (int) c;
        }
    }

    // A character the faces lack still draws: some ink, and not the file's box.
    const auto inkOf = [] (const juce::String& text)
    {
        const auto image = render (60, 40, juce::Colours::black, [&] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::white);
            g.setFont (LookAndFeel::font (20.0f));
            g.drawText (text, 0, 0, 60, 40, juce::Justification::centred, false);
        });
        // Counts the pixels brighter than half, which leaves out the faint edges of the
        // antialiasing.
        int lit = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                lit += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
        return lit;
    };
    // U+E000 is a private use code point with no standard character, so its ink count stands for
    // the missing-glyph box that the fallback characters must differ from.
    const int box = inkOf (juce::String::charToString (0xE000));
    for (auto c : fallback)
    {
        EXPECT_FALSE (body.holds (c)) << std::hex << (int) c;
        const int ink = inkOf (juce::String::charToString (c));
        EXPECT_GT (ink, 0) << std::hex << (int) c;
        EXPECT_NE (ink, box) << std::hex << (int) c;
    }
}
