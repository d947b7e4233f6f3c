#pragma once

#include <juce_graphics/juce_graphics.h>

namespace oska::glimmora
{
// An embedded font file as a typeface whose missing characters fall through to a
// fallback face. A face read by the platform's font engine draws its "no such glyph" box
// for a character it lacks; this one hands such characters on, so that a symbol or a
// letter of another script still reads.
//
// The framework adds each letter's outline to a face the first time the letter is drawn,
// without a lock, so a face may be used by one thread only. Without a fallback of its own
// the face hands missing characters to the framework's fallback face, which every thread
// shares: such a face belongs on the message thread. A face for another thread is given a
// fallback of its own (fallbackCopy), and then never reaches a face another thread uses.
class EmbeddedFace : public juce::CustomTypeface
{
public:
    EmbeddedFace (const void* data, size_t size, juce::Typeface::Ptr ownFallback = nullptr);
    // The same around a face of the platform's made for this one alone.
    EmbeddedFace (juce::Typeface::Ptr face, juce::Typeface::Ptr ownFallback);

    // Whether the font file itself draws the character.
    bool holds (juce::juce_wchar character);

    // A face of the framework's fallback font that no one else holds. Message thread: the
    // platform's font engine makes faces one at a time.
    static juce::Typeface::Ptr fallbackCopy();

protected:
    bool loadGlyphIfPossible (juce::juce_wchar character) override;

private:
    juce::Typeface::Ptr file, fallback;
    juce::Path missing;
};
}
