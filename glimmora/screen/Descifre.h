#pragma once

#include "glimmora/door/Frame.h"
#include "glimmora/generators/Drive.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace oska::glimmora
{
// The text generator's phrase and its word image: chooses a phrase from the word banks,
// the performer's words or the sound's mood, weaves in remembered words and draws it
// letter by letter as it deciphers. Runs on one thread, its view's word painter; each view
// keeps its own phrase. Only the followed mood's name is read from another thread.
class Descifre
{
public:
    // The faces one thread draws the words with. The framework adds a letter's outline to
    // a face the first time it is drawn, without a lock, so no two threads may share one:
    // each thread that draws words has a set of its own, each face with its own fallback.
    // Made on the message thread (the platform's font engine makes faces one at a time)
    // before the thread that uses them starts.
    struct Faces
    {
        juce::Typeface::Ptr wide, narrow, mono;
        static Faces make();
    };

    // What one drawing reads of the view and its source.
    struct Inputs
    {
        Drive drive;
        float density = 0.5f, motion = 0.5f, detail = 0.5f, mood = 0.0f, memory = 0.0f;
        float lifeEnvelope = 1.0f;
        float clock = 0.0f;          // the view clock, seconds
        juce::String words;          // the performer's WORDS text
        std::shared_ptr<const juce::StringArray> remembered;   // none when null
    };

    // Draws with faces of its own, made on the calling thread.
    Descifre();
    explicit Descifre (const Faces& faces);

    // Draws one picture of the phrase into the word image (opaque, 1280 x 720). The
    // letters are laid out first; the image is painted again only when they differ from
    // the ones it shows. True when it was painted.
    bool draw (const Frame& frame, float seed, const Inputs& in);

    const juce::Image& image() const noexcept { return wordImage; }
    // Grows by one each time the word image is painted.
    std::uint32_t imageVersion() const noexcept { return version; }
    juce::String getPhrase() const { return phrase; }
    juce::String getPreviousPhrase() const { return previousPhrase; }
    const juce::StringArray& getHistory() const noexcept { return phraseHistory; }
    // The layout 0..4 of the current key: single line, stack, rows, tickers, scatter.
    int getLayout() const noexcept { return layout; }
    // The mood that FOLLOW chose for the phrase; empty when MOOD is not FOLLOW.
    juce::String getFollowedMood() const;

    // The key of one drawing: the slot seed, the cuts, the bar and the WORD reactions.
    static std::uint32_t keyOf (const Frame& frame, float seed) noexcept;
    // The stateless hash's finish as a number 0..1.
    static float unit (std::uint32_t x) noexcept;

    static constexpr int kWidth = 1280, kHeight = 720;
    static constexpr int kHistory = 12, kMaxTokens = 4;

private:
    // One letter as painted: its font (an index into the picture's fonts), where and how bright.
    struct Mark
    {
        juce::juce_wchar letter;
        int font, x, y;
        juce::uint8 alpha;

        bool operator== (const Mark& o) const noexcept
        {
            return letter == o.letter && font == o.font && x == o.x && y == o.y && alpha == o.alpha;
        }
    };

    // Everything one word image shows, in painting order.
    struct Picture
    {
        std::vector<juce::Font> fonts;
        std::vector<Mark> marks;
        juce::String caption;
        juce::Colour captionColour;
        int captionFont = -1;

        void clear();
        bool operator== (const Picture& o) const;
    };

    // One glyph of one face at one size, painted once: its coverage, and where its top left
    // stands from the pen. The framework's own glyph cache is shared by every thread that
    // draws text and is not safe for that (it stamps each use outside its lock), so the
    // words keep their own, one per thread like the faces.
    struct GlyphMask
    {
        juce::Image coverage;
        int dx = 0, dy = 0;
    };
    const GlyphMask& maskOf (const juce::Font& font, int glyph);
    void drawGlyph (juce::Graphics& g, const juce::Font& font, int glyph, int x, int y);
    void paintCaption (juce::Graphics& g);
    static constexpr std::size_t kMostMasks = 4096;

    void choosePhrase (const Frame& frame, std::uint32_t key, const Inputs& in);
    void recall (std::uint32_t key, const Inputs& in);
    void layOut (std::uint32_t key, const Inputs& in);
    int fontIndex (const juce::Font& font);
    void paint (juce::Graphics& g);

    Faces faces;
    std::map<std::tuple<const juce::Typeface*, float, float, int>, GlyphMask> masks;
    Picture laid, shown;
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    std::uint32_t version = 0;
    juce::Image wordImage;
    juce::String phrase, previousPhrase;
    int phraseKey = -1;
    float phraseStart = 0.0f;
    juce::StringArray phraseHistory;
    float lastHit = 0.0f;
    juce::String followedMood;
    mutable juce::SpinLock followedMoodLock;
    int layout = 0;

    JUCE_DECLARE_NON_COPYABLE (Descifre)
};
}
