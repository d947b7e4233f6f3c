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

EmbeddedFace::EmbeddedFace (const void* data, size_t size, juce::Typeface::Ptr ownFallback)
    : EmbeddedFace (juce::Typeface::createSystemTypefaceFor (data, size), std::move (ownFallback))
{
}

EmbeddedFace::EmbeddedFace (juce::Typeface::Ptr face, juce::Typeface::Ptr ownFallback)
    : file (std::move (face)), fallback (std::move (ownFallback))
{
    setCharacteristics (file->getName(), file->getStyle(), file->getAscent(), L' ');

    // The first private-use character is in no font of ours: what the file draws for
    // it is its box for missing glyphs.
    float advance = 0;
    outlineOf (*file, 0xE000, missing, advance);
}

juce::Typeface::Ptr EmbeddedFace::fallbackCopy()
{
    return juce::Font::getDefaultTypefaceForFont (juce::Font (juce::Font::getFallbackFontName(),
                                                              juce::Font::getFallbackFontStyle(), 10.0f));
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
    if (outlineOf (*file, c, path, advance) && (missing.isEmpty() || ! (path == missing)))
    {
        addGlyph (c, path, advance);
        return true;
    }

    if (fallback == nullptr)
        return false;

    // From the face's own fallback; a character that one lacks too draws nothing, as it
    // would from the shared one.
    path.clear();
    advance = 0;
    if (! outlineOf (*fallback, c, path, advance))
        path.clear(), advance = 0;
    addGlyph (c, path, advance);
    return true;
}
}
