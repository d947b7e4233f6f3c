/*
 * Sorts files by name alone and makes the small images and records that need no decoder. Both
 * extension tests go through one helper that reads the path's bytes and looks the result up in a
 * constant list. A generator entry lives only as a path: generatorFile builds it, isGeneratorFile
 * knows it again by its parent folder, and makeGeneratorEntry turns it into a finished record with
 * a drawn card. Apart from the two constant lists, no state is kept between calls.
 */
#include "glimmora/media/Media.h"

#include <algorithm>
#include <string>

namespace oska::glimmora::media
{
const juce::String& getPictureExtensions()
{
    static const juce::String kPictureExtensions { "jpg;jpeg;png;gif;heic;heif;tif;tiff;bmp;webp" };
    return kPictureExtensions;
}

const juce::String& getVideoExtensions()
{
    static const juce::String kVideoExtensions { "mov;mp4;m4v" };
    return kVideoExtensions;
}

namespace
{
    // The extension read from the path's own bytes: a name that is not valid UTF-8 (an
    // old Latin-1 name, stray bytes) keeps its bytes in the path, but the text functions
    // would read its extension wrongly. Only an ASCII extension can be one of ours.
    juce::String extensionOf (const juce::File& file)
    {
        const std::string path = file.getFullPathName().toRawUTF8();
        // Searching bytes is enough, because a slash or dot is plain ASCII and never occurs inside
        // a multi-byte UTF-8 character.
        const auto slash = path.find_last_of ('/');
        const auto dot = path.find_last_of ('.');
        // A dot before the last slash belongs to a folder, so /a.b/clip has no extension.
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            return {};
        const auto extension = path.substr (dot + 1);
        if (std::any_of (extension.begin(), extension.end(), [] (char c) { return (unsigned char) c >= 0x80; }))
            return {};
        return juce::String (extension).toLowerCase();
    }

    bool hasExtensionIn (const juce::File& file, const juce::String& list)
    {
        const auto extension = extensionOf (file);
        // The list is split into whole entries, so "jp" does not match "jpg" as it would in a
        // substring search. A name ending in a dot gives an empty extension and matches nothing.
        return extension.isNotEmpty() && juce::StringArray::fromTokens (list, ";", {}).contains (extension);
    }
}

bool isVideo (const juce::File& file)
{
    return hasExtensionIn (file, getVideoExtensions());
}

bool isPictureOrVideo (const juce::File& file)
{
    return hasExtensionIn (file, getPictureExtensions()) || isVideo (file);
}

juce::File generatorFile (const juce::String& name, int n)
{
    return juce::File ("/GLIMMORA GENERATOR").getChildFile (name + " " + juce::String (n));
}

bool isGeneratorFile (const juce::File& file)
{
    // Case-sensitive on purpose: a folder called "glimmora generator" is an ordinary folder.
    return file.getFullPathName().isNotEmpty()
        && file.getParentDirectory().getFileName() == "GLIMMORA GENERATOR";
}

juce::Image thumbnailOf (const juce::Image& picture)
{
    if (! picture.isValid())
        return {};

    const int w = picture.getWidth();
    const int h = picture.getHeight();
    // Single precision, so that the sides come out as the views expect (1 x 1000 gives 1 x 160).
    const float s = 160.0f / (float) std::max (w, h);
    // The cast cuts the fraction off: 1920 x 1080 gives 160 x 90, but 1000 x 3 would give a height
    // of 0 (from 0.48) without the lower bound of 1.
    const int tw = std::max (1, (int) ((float) w * s));
    const int th = std::max (1, (int) ((float) h * s));

    // The returned image shares its pixels with the picture, so a caller that goes on drawing into
    // the picture has to copy it first.
    if (tw == w && th == h)
        return picture;

    const auto format = picture.getFormat();
    // Formats other than RGB start cleared, because drawing blends onto the pixels already there.
    juce::Image thumb (format, tw, th, format != juce::Image::RGB, juce::SoftwareImageType());
    juce::Graphics g (thumb);
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    // Each axis has its own factor so that the picture fills the truncated size: 1000 x 3 becomes
    // 160 x 1 with factors 0.16 and 0.333.
    g.drawImageTransformed (picture, juce::AffineTransform::scale ((float) tw / (float) w,
                                                                   (float) th / (float) h));
    return thumb;
}

juce::Image generatorCard (const juce::String& name)
{
    juce::Image card (juce::Image::ARGB, 160, 90, true, juce::SoftwareImageType());
    juce::Graphics g (card);
    g.fillAll (juce::Colour (0xFF050607));

    g.setColour (juce::Colour (0x47FFFFFF));
    g.drawEllipse (52.0f, 17.0f, 56.0f, 56.0f, 0.6f);
    // Nine rules from y 22 to y 70, within the circle's height of 17 to 73.
    for (int i = 0; i < 9; ++i)
        g.fillRect (juce::Rectangle<float> (0.0f, 22.0f + 6.0f * (float) i, 160.0f, 0.4f));

    g.setColour (juce::Colour (0xE6FFFFFF));
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 13.0f, juce::Font::plain));
    g.drawText (name, juce::Rectangle<int> (4, 4, 152, 82), juce::Justification::centred, true);
    return card;
}

std::shared_ptr<const Media> makeGeneratorEntry (const juce::File& pseudoFile)
{
    auto entry = std::make_shared<Media>();
    entry->kind = Media::kindGenerator;
    entry->path = pseudoFile.getFullPathName();
    // The whole file name is kept, so a dot in a generator's name is not taken for an extension.
    entry->name = pseudoFile.getFileName();
    entry->fps = 24.0;
    entry->seconds = 0.0;
    entry->width = 1280;
    entry->height = 720;
    entry->thumbnail = generatorCard (entry->name);
    return entry;
}
}
