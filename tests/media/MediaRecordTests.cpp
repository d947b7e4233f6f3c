/*
 * Checks how generator entries are named and recorded, which extensions count as pictures or
 * videos, and how thumbnails are scaled. A generator is addressed by a File that need not exist:
 * generatorFile builds it, isGeneratorFile recognises it and makeGeneratorEntry turns it into a
 * record with a drawn card. The pictures are made in memory and the calls are made directly, so no
 * test here needs the message loop.
 */
#include "glimmora/catalogue/NameLists.h"
#include "glimmora/media/Media.h"
#include "media/MediaFixtures.h"

#include <gtest/gtest.h>

namespace oska::glimmora
{
namespace
{
TEST (MediaGeneratorFile, NamesTheEntryInsideTheGeneratorRoot)
{
    EXPECT_EQ (media::generatorFile ("SINE", 3).getFullPathName(), "/GLIMMORA GENERATOR/SINE 3");
    // The number is appended as it is, sign included.
    EXPECT_EQ (media::generatorFile ("TEST CARD", -2).getFullPathName(), "/GLIMMORA GENERATOR/TEST CARD -2");
    EXPECT_TRUE (media::isGeneratorFile (media::generatorFile ("SINE", 3)));
}

TEST (MediaGeneratorFile, EveryGeneratorRoundTrips)
{
    // Whoever draws an entry finds its generator by the start of the entry's name.
    const auto names = getGeneratorNames();
    // Fixes the length of the list first; with an empty list the loop would pass without checking
    // anything.
    ASSERT_EQ (names.size(), 22);
    for (int g = 0; g < names.size(); ++g)
    {
        const auto file = media::generatorFile (names[g], g + 1);
        ASSERT_TRUE (media::isGeneratorFile (file)) << names[g];
        const auto entry = media::makeGeneratorEntry (file);
        EXPECT_EQ (entry->name, names[g] + " " + juce::String (g + 1));
        EXPECT_EQ (entry->path, file.getFullPathName());
    }
}

TEST (MediaGeneratorFile, IsRecognisedByItsFolderNameExactly)
{
    const auto root = testing::freshFolder ("generator-folders");
    // The folder was never created, so the name of the parent folder alone decides, wherever that
    // folder lies. The folder itself is no entry, since its own parent is named differently.
    EXPECT_TRUE (media::isGeneratorFile (root.getChildFile ("GLIMMORA GENERATOR/TRAZO 1")));
    EXPECT_FALSE (media::isGeneratorFile (root.getChildFile ("glimmora generator/TRAZO 1")));
    EXPECT_FALSE (media::isGeneratorFile (root.getChildFile ("GLIMMORA GENERATOR")));
    EXPECT_FALSE (media::isGeneratorFile (juce::File()));
    root.deleteRecursively();
}

TEST (MediaExtensions, PicturesAndVideosIgnoringCase)
{
    struct Case { const char* name; bool pictureOrVideo; bool video; };
    // Capitals make no difference. "movie.avi" is outside the accepted kinds, and "jpg" without a
    // dot is a bare name with no extension.
    const Case cases[] = {
        { "a.jpg", true, false },  { "A.JPEG", true, false }, { "b.Png", true, false }, { "c.gif", true, false },
        { "d.HEIC", true, false }, { "e.heif", true, false }, { "f.tif", true, false }, { "g.tiff", true, false },
        { "h.bmp", true, false },  { "i.webp", true, false }, { "j.mov", true, true },   { "k.MP4", true, true },
        { "l.m4v", true, true },   { "photo.txt", false, false }, { "movie.avi", false, false }, { "jpg", false, false },
    };
    for (const auto& c : cases)
    {
        const auto file = juce::File ("/tmp").getChildFile (c.name);
        EXPECT_EQ (media::isPictureOrVideo (file), c.pictureOrVideo) << c.name;
        EXPECT_EQ (media::isVideo (file), c.video) << c.name;
    }
}

TEST (MediaThumbnail, LongSideBecomes160)
{
    struct Case { int w, h, tw, th; };
    // 1920 x 1080 shrinks by 12 to 160 x 90. For 1 x 1000 the short side would be 0.16, so it is
    // held at 1. The 100 x 50 picture is enlarged by 1.6.
    const Case cases[] = {
        { 1920, 1080, 160, 90 }, { 1080, 1920, 90, 160 }, { 1, 1000, 1, 160 }, { 100, 50, 160, 80 }, { 4000, 3000, 160, 120 },
    };
    for (const auto& c : cases)
    {
        const juce::Image picture (juce::Image::ARGB, c.w, c.h, true, juce::SoftwareImageType());
        const auto thumb = media::thumbnailOf (picture);
        EXPECT_EQ (thumb.getWidth(), c.tw) << c.w << " x " << c.h;
        EXPECT_EQ (thumb.getHeight(), c.th) << c.w << " x " << c.h;
        EXPECT_EQ (thumb.getFormat(), juce::Image::ARGB);
    }

    const juce::Image exact (juce::Image::RGB, 160, 40, true, juce::SoftwareImageType());
    // Image comparison asks whether both share the same pixel data, so a picture whose long side
    // is already 160 must come back itself, still RGB, not as an ARGB copy.
    EXPECT_TRUE (media::thumbnailOf (exact) == exact);   // the same pixels
    EXPECT_FALSE (media::thumbnailOf (juce::Image()).isValid());
}

TEST (MediaThumbnail, ShowsThePicture)
{
    juce::Image picture (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    picture.clear (picture.getBounds(), juce::Colours::red);
    picture.clear ({ 960, 0, 960, 1080 }, juce::Colours::blue);

    const auto thumb = media::thumbnailOf (picture);
    // The colours meet at x = 960, which is x = 80 in the thumbnail. Both samples lie 70 pixels
    // from there, so smoothing at the edge cannot tint them and exact colours can be expected.
    EXPECT_EQ (thumb.getPixelAt (10, 45).getARGB(), juce::Colours::red.getARGB());
    EXPECT_EQ (thumb.getPixelAt (150, 45).getARGB(), juce::Colours::blue.getARGB());
}

TEST (MediaGeneratorEntry, RecordAndCard)
{
    const auto entry = media::makeGeneratorEntry (media::generatorFile ("SINE", 3));
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->kind, Media::kindGenerator);
    EXPECT_EQ (entry->path, "/GLIMMORA GENERATOR/SINE 3");
    EXPECT_EQ (entry->name, "SINE 3");
    EXPECT_FALSE (entry->picture.isValid());
    EXPECT_TRUE (entry->frames.empty());
    EXPECT_EQ (entry->fps, 24.0);
    EXPECT_EQ (entry->seconds, 0.0);
    EXPECT_EQ (entry->width, 1280);
    EXPECT_EQ (entry->height, 720);

    const auto& card = entry->thumbnail;
    ASSERT_EQ (card.getWidth(), 160);
    ASSERT_EQ (card.getHeight(), 90);
    EXPECT_EQ (card.getFormat(), juce::Image::ARGB);

    // Opaque near black everywhere, with the name drawn bright in the middle.
    int bright = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
        {
            const auto c = card.getPixelAt (x, y);
            ASSERT_EQ (c.getAlpha(), 255) << x << "," << y;
            // The background's brightest channel is 7 of 255, about 0.03, so only lettering can
            // pass 0.6. Asking for more than 20 such pixels shows that a name was drawn without
            // depending on the exact shape of the font.
            if (c.getBrightness() > 0.6f)
                ++bright;
        }
    EXPECT_EQ (card.getPixelAt (0, 0).getARGB(), 0xFF050607u);
    EXPECT_GT (bright, 20);
}

TEST (MediaGeneratorEntry, LongNameStaysInsideTheCard)
{
    // Shortened with an ellipsis: nothing of the name reaches the card's side margins.
    const auto blank = media::generatorCard ("");
    const auto card = media::generatorCard ("MADRUGADA MADRUGADA MADRUGADA MADRUGADA 12345");
    // Compares the three outermost columns on each side with a card that has no name, so any
    // difference there would have to come from the lettering.
    for (int y = 0; y < 90; ++y)
        for (int x : { 0, 1, 2, 157, 158, 159 })
            ASSERT_EQ (card.getPixelAt (x, y).getARGB(), blank.getPixelAt (x, y).getARGB()) << x << "," << y;
}
}
}
