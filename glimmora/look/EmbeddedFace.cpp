#include "glimmora/look/EmbeddedFace.h"

namespace oska::glimmora
{
namespace
{
bool outlineOf (juce::Typeface& face, juce::juce_wchar c, juce::Path& path, float& advance)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
    if (glyphs.isEmpty() || offsets.size() < 2)
        return false;

    advance = offsets[1];
    return face.getOutlineForGlyph (glyphs.getFirst(), path);
}
}

EmbeddedFace::EmbeddedFace (const void* data, size_t size)
    : file (juce::Typeface::createSystemTypefaceFor (data, size))
{
    setCharacteristics (file->getName(), file->getStyle(), file->getAscent(), L' ');

    // The first private-use character is in no font of ours: what the file draws for
    // it is its box for missing glyphs.
    float advance = 0;
    outlineOf (*file, 0xE000, missing, advance);
}

bool EmbeddedFace::holds (juce::juce_wchar c)
{
    juce::Path path;
    float advance = 0;
    if (! outlineOf (*file, c, path, advance))
        return false;
    return missing.isEmpty() || ! (path == missing);
}

bool EmbeddedFace::loadGlyphIfPossible (juce::juce_wchar c)
{
    juce::Path path;
    float advance = 0;
    if (! outlineOf (*file, c, path, advance) || (! missing.isEmpty() && path == missing))
        return false;

    addGlyph (c, path, advance);
    return true;
}
}
