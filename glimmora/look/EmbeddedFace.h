#pragma once

#include <juce_graphics/juce_graphics.h>

namespace oska::glimmora
{
// An embedded font file as a typeface whose missing characters fall through to the
// framework's fallback face. A face read by the platform's font engine draws its
// "no such glyph" box for a character it lacks; this one hands such characters on,
// so that a symbol or a letter of another script still reads.
class EmbeddedFace : public juce::CustomTypeface
{
public:
    EmbeddedFace (const void* data, size_t size);

    // Whether the font file itself draws the character.
    bool holds (juce::juce_wchar character);

protected:
    bool loadGlyphIfPossible (juce::juce_wchar character) override;

private:
    juce::Typeface::Ptr file;
    juce::Path missing;
};
}
