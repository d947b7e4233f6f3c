/*
 * Turns a key mixed from the frame into a phrase and a picture of it. draw works in a fixed order:
 * a changed key picks a new phrase, a hit may bring back an old one, layOut turns the phrase into
 * placed letters in laid, and paint runs when those differ from shown, which the image holds.
 * Choices come from hashes of key, letter index, layer and clock tick, with no random generator,
 * so equal inputs and history give equal pictures. phraseStart, set wherever the phrase changes,
 * is the zero of the deciphering and of the fading caption.
 */
#include "glimmora/screen/Descifre.h"

#include "glimmora/catalogue/NameLists.h"
#include "glimmora/catalogue/WordBanks.h"
#include "glimmora/look/EmbeddedFace.h"
#include "glimmora/screen/ScreenMaths.h"

#include "GlimmoraFonts.h"

#include <cmath>

namespace oska::glimmora
{
namespace
{
using u32 = std::uint32_t;

constexpr int kFollow = 9, kYours = 8;

const juce::String& noiseLetters()
{
    static const juce::String kNoise ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#%&/<>[]{}=+*");
    return kNoise;
}

const juce::String& middleDot()
{
    static const juce::String kDot (juce::CharPointer_UTF8 ("\xc2\xb7"));
    return kDot;
}

bool blank (const juce::String& s) { return ! s.containsNonWhitespaceChars(); }

// Split at every single space, keeping only the tokens that hold something.
juce::StringArray tokensOf (const juce::String& text, bool withoutMarks)
{
    juce::StringArray out;
    int start = 0;
    const int n = text.length();
    for (int i = 0; i <= n; ++i)
    {
        if (i < n && text[i] != ' ')
            continue;
        const auto t = text.substring (start, i);
        start = i + 1;
        if (blank (t) || (withoutMarks && (t == "/" || t == middleDot())))
            continue;
        out.add (t);
    }
    return out;
}

std::vector<juce::juce_wchar> codePoints (const juce::String& text)
{
    std::vector<juce::juce_wchar> out;
    out.reserve ((size_t) text.length());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        out.push_back (p.getAndAdvance());
    return out;
}

// The pieces between every space and every slash, empty ones kept.
juce::StringArray stackPieces (const juce::String& text)
{
    juce::StringArray out;
    juce::String piece;
    for (auto c : codePoints (text))
    {
        if (c == ' ' || c == '/')
        {
            out.add (piece);
            piece.clear();
        }
        else
            piece += juce::String::charToString (c);
    }
    // "A / B" gives four pieces, A, two empty ones and B, so the stack keeps two empty rows where
    // the slash stood.
    out.add (piece);
    return out;
}
}

Descifre::Faces Descifre::Faces::make()
{
    const auto fallback = EmbeddedFace::fallbackCopy();
    const juce::Font mono (juce::Font::getDefaultMonospacedFontName(), 10.0f, juce::Font::plain);
    return { new EmbeddedFace (BinaryData::SyncopateBold_ttf, (size_t) BinaryData::SyncopateBold_ttfSize, fallback),
             new EmbeddedFace (BinaryData::SairaCondensedSemiBold_ttf, (size_t) BinaryData::SairaCondensedSemiBold_ttfSize, fallback),
             new EmbeddedFace (juce::Font::getDefaultTypefaceForFont (mono), fallback) };
}

Descifre::Descifre() : Descifre (Faces::make()) {}

Descifre::Descifre (const Faces& f) : faces (f) {}

// Xoring the low 24 bits with the 16 high ones stays within 24 bits, so the result reaches from 0
// to exactly 1, both included. Callers that scale it to an index must clamp: 49 * 1.0 would be one
// past the last noise letter.
float Descifre::unit (u32 x) noexcept
{
    x ^= x >> 13;
    x *= 1274126177u;
    return (float) ((x & 0xFFFFFFu) ^ (x >> 16)) / 16777215.0f;
}

// Sums wrap as unsigned. With a whole seed of 2, cuts 3, bar 5 and words 1 the key is 2 * 7919 + 9
// = 15847.
u32 Descifre::keyOf (const Frame& frame, float seed) noexcept
{
    return screen::wholeSeed (seed) * 7919u + (u32) frame.cuts + (u32) frame.bar + (u32) frame.words;
}

juce::String Descifre::getFollowedMood() const
{
    const juce::SpinLock::ScopedLockType hold (followedMoodLock);
    return followedMood;
}

void Descifre::choosePhrase (const Frame& frame, u32 key, const Inputs& in)
{
    phraseKey = (int) key;
    previousPhrase = phrase;
    juce::String followed;

    int mood = (int) in.mood;
    if (mood == kFollow)
    {
        mood = moodFromSound (frame.tilt, frame.drive, key);
        const auto names = getMoodNames();
        if (mood < names.size())
            followed = names[mood];
    }

    if (mood == kYours)
    {
        juce::StringArray lines;
        for (const auto& line : juce::StringArray::fromLines (in.words))
            if (! blank (line))
                lines.add (line.trim());
        phrase = lines.isEmpty() ? juce::String ("WRITE YOUR WORDS")
                                 : lines[(int) (key % (u32) lines.size())].toUpperCase();
    }
    else
    {
        auto tokens = tokensOf (moodPhrase (juce::jlimit (0, 7, mood), key), false);

        u32 w = key * 747796405u + 2891336453u;
        w ^= w >> 16;
        w *= 73244475u;
        const u32 p = w ^ (w >> 16);

        static const juce::StringArray kNone;
        const auto& r = in.remembered != nullptr ? *in.remembered : kNone;
        // The draw lies in 0 to 0.999, so a memory of 0 never weaves a word in and a memory of 1
        // does so for every key.
        if (! r.isEmpty() && in.memory > (float) (p % 1000u) / 1000.0f)
        {
            const auto word = r[(int) ((p >> 10) % (u32) r.size())].toUpperCase();
            // Swapping needs two tokens at least, so that one of the bank's own is left; otherwise
            // the word goes in at one of size + 1 places, 0 to 3 for three tokens.
            if ((w & 0x100000u) != 0 && tokens.size() >= 2)
                tokens.set ((int) ((w >> 21) % (u32) tokens.size()), word);
            else
                tokens.insert ((int) ((w >> 21) % (u32) (tokens.size() + 1)), word);
        }

        // phrase is still the outgoing one here. Half the values of p carry one of its words,
        // marks left out, over to the front of the new phrase, unless that already has the word.
        // This local hides the member shown.
        const auto shown = tokensOf (phrase, true);
        if (! shown.isEmpty() && (p & 0x10u) == 0)
        {
            const auto echo = shown[(int) ((p >> 6) % (u32) shown.size())];
            if (! tokens.contains (echo))
            {
                if (tokens.isEmpty())
                    tokens.add (echo);
                else
                    tokens.set (0, echo);
            }
        }

        while (tokens.size() > kMaxTokens)
            tokens.remove (tokens.size() - 1);
        phrase = tokens.joinIntoString (" ");
    }

    phraseStart = in.clock;
    const juce::SpinLock::ScopedLockType hold (followedMoodLock);
    followedMood = followed;
}

// A hit either brings back a phrase from the history or files the current one there. It must jump
// from below 0.6 to above 0.85 between two drawings: 0.5 then 0.9 counts, 0.5, 0.7, 0.9 does not.
void Descifre::recall (u32 key, const Inputs& in)
{
    const float hit = in.drive.hit;
    if (hit > 0.85f && lastHit < 0.6f && phrase.isNotEmpty())
    {
        // Tenths of a second enter the hash so that hits under one key draw anew. Memory 1 recalls
        // on about half of them, memory 0 on none.
        const u32 tenths = (u32) std::floor (in.clock * 10.0f);
        const int n = phraseHistory.size();
        if (n > 0 && in.memory * 0.5f > unit (tenths * 668265263u + key * 374761393u + 2147483597u))
        {
            previousPhrase = phrase;
            // The clamp catches unit at exactly 1. phraseKey is left alone, so the recalled phrase
            // stands until another recall or the next key.
            const int pick = juce::jmin (n - 1, (int) std::floor ((float) n * unit (key * 374761393u + 382889493u)));
            phrase = phraseHistory[pick];
            phraseStart = in.clock;
        }
        else if (! phraseHistory.contains (phrase))
        {
            phraseHistory.add (phrase);
            while (phraseHistory.size() > kHistory)
                phraseHistory.remove (0);
        }
    }
    lastHit = hit;
}

void Descifre::Picture::clear()
{
    fonts.clear();
    marks.clear();
    caption.clear();
    captionColour = {};
    captionFont = -1;
}

bool Descifre::Picture::operator== (const Picture& o) const
{
    return marks == o.marks && fonts == o.fonts && caption == o.caption && captionColour == o.captionColour
        && captionFont == o.captionFont;
}

bool Descifre::draw (const Frame& frame, float seed, const Inputs& in)
{
    const u32 key = keyOf (frame, seed);
    if ((int) key != phraseKey)
        choosePhrase (frame, key, in);
    recall (key, in);

    laid.clear();
    layOut (key, in);
    // Painting 1280 x 720 of letters in software costs far more than laying them out.
    if (wordImage.isValid() && laid == shown)
        return false;
    // shown now describes what the image is about to hold; laid takes the old vectors, whose
    // storage the next clear keeps for reuse.
    std::swap (laid, shown);

    if (! wordImage.isValid())
        wordImage = juce::Image (juce::Image::ARGB, kWidth, kHeight, false, juce::SoftwareImageType());
    wordImage.clear (wordImage.getBounds(), juce::Colour (0xFF000000));
    juce::Graphics g (wordImage);
    paint (g);
    ++version;
    return true;
}

int Descifre::fontIndex (const juce::Font& font)
{
    auto& fonts = laid.fonts;
    if (fonts.empty() || ! (fonts.back() == font))
        fonts.push_back (font);
    return (int) fonts.size() - 1;
}

// The reference holds until a later call empties the map, so use it before asking for another
// glyph. Letter spacing is not in the key, as it moves the pen and leaves the outline alone.
const Descifre::GlyphMask& Descifre::maskOf (const juce::Font& font, int glyph)
{
    const auto face = font.getTypefacePtr();
    const auto key = std::make_tuple (face.get(), font.getHeight(), font.getHorizontalScale(), glyph);
    if (const auto found = masks.find (key); found != masks.end())
        return found->second;

    // Sizes follow the sound, so new ones keep coming: the oldest all go at once.
    if (masks.size() >= kMostMasks)
        masks.clear();

    // Painted as the framework paints a glyph: its outline at the font's size, in the
    // smallest whole rectangle around it and one pixel wider on each side.
    GlyphMask mask;
    juce::Path outline;
    if (face != nullptr && face->getOutlineForGlyph (glyph, outline) && ! outline.isEmpty())
    {
        // Outlines come at a height of 1, hence the scaling by the font's height. Bounds from 1.4
        // to 20.2 across become 1 to 21, then 0 to 22; a top at -30.5 gives dy = -31, so a
        // baseline at 400 puts the mask at 369.
        const auto t = juce::AffineTransform::scale (font.getHeight() * font.getHorizontalScale(), font.getHeight());
        const auto area = outline.getBoundsTransformed (t).getSmallestIntegerContainer().expanded (1, 0);
        if (! area.isEmpty() && area.getWidth() <= 4 * kWidth && area.getHeight() <= 4 * kHeight)
        {
            mask.coverage = juce::Image (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true,
                                         juce::SoftwareImageType());
            juce::Graphics paint (mask.coverage);
            paint.setColour (juce::Colours::white);
            paint.fillPath (outline, t.translated ((float) -area.getX(), (float) -area.getY()));
            mask.dx = area.getX();
            mask.dy = area.getY();
        }
    }
    // A glyph with no outline, or one larger than 5120 x 2880, is stored with an invalid image:
    // drawGlyph skips it and the outline is not fetched again.
    return masks.emplace (key, std::move (mask)).first->second;
}

void Descifre::drawGlyph (juce::Graphics& g, const juce::Font& font, int glyph, int x, int y)
{
    const auto& mask = maskOf (font, glyph);
    if (mask.coverage.isValid())
        g.drawImageAt (mask.coverage, x + mask.dx, y + mask.dy, true);
}

void Descifre::paint (juce::Graphics& g)
{
    // Each letter's glyphs straight onto the picture, as a single line of it would place
    // them: the framework's shared cache of laid-out lines would only churn through
    // thousands of one-letter lines a picture.
    for (const auto& m : shown.marks)
    {
        if (m.x > kWidth || juce::CharacterFunctions::isWhitespace (m.letter))
            continue;
        const auto& f = shown.fonts[(size_t) m.font];
        g.setColour (juce::Colour ((juce::uint8) 255, (juce::uint8) 255, (juce::uint8) 255, m.alpha));
        glyphs.clearQuick();
        offsets.clearQuick();
        f.getGlyphPositions (juce::String::charToString (m.letter), glyphs, offsets);
        for (int i = 0; i < glyphs.size(); ++i)
            drawGlyph (g, f, glyphs.getUnchecked (i), juce::roundToInt ((float) m.x + offsets.getUnchecked (i)), m.y);
    }
    if (shown.captionFont >= 0)
        paintCaption (g);
}

void Descifre::paintCaption (juce::Graphics& g)
{
    // One line centred both ways in the box (0, 600, 1280, 80), as the framework lays out a
    // line of text in a box, cut with an ellipsis when it does not fit.
    const auto& f = shown.fonts[(size_t) shown.captionFont];
    const auto letters = codePoints (shown.caption);
    auto text = shown.caption;
    glyphs.clearQuick();
    offsets.clearQuick();
    f.getGlyphPositions (text, glyphs, offsets);
    if (! offsets.isEmpty() && offsets.getLast() > 1280.0f)
    {
        // Letters go from the end until the rest and the dots fit in 1280, taking one glyph a
        // letter; if none fits, the dots stand alone.
        const float dots = f.getStringWidthFloat ("...");
        int keep = (int) letters.size();
        while (keep > 0 && offsets[keep] + dots > 1280.0f)
            --keep;
        text = juce::String();
        for (int i = 0; i < keep; ++i)
            text += juce::String::charToString (letters[(size_t) i]);
        text += "...";
        glyphs.clearQuick();
        offsets.clearQuick();
        f.getGlyphPositions (text, glyphs, offsets);
    }
    if (glyphs.isEmpty())
        return;

    const float x = 0.5f * (1280.0f - (offsets.getLast() - offsets.getFirst()));
    const float baseline = 600.0f + 0.5f * (80.0f - f.getHeight()) + f.getAscent();
    const auto shownLetters = codePoints (text);
    g.setColour (shown.captionColour);
    for (int i = 0; i < glyphs.size(); ++i)
        if (i >= (int) shownLetters.size() || ! juce::CharacterFunctions::isWhitespace (shownLetters[(size_t) i]))
            drawGlyph (g, f, glyphs.getUnchecked (i), juce::roundToInt (x + offsets.getUnchecked (i)), juce::roundToInt (baseline));
}

// Fills laid and paints nothing. lifeEnvelope scales density and detail but not motion, so a low
// one thins and shrinks the words while their speed stays.
void Descifre::layOut (u32 key, const Inputs& in)
{
    const float density = in.density * in.lifeEnvelope;
    const float motion = in.motion;
    const float detail = in.detail * in.lifeEnvelope;
    const float clock = in.clock;
    const auto& d = in.drive;

    const float age = clock - phraseStart;
    const float speed = 2.4f * motion + 0.6f;
    const u32 tick = (u32) std::floor (juce::jmax (0.0f, clock) * 30.0f);
    const float scale = 1.0f + 0.25f * d.swell;
    const float shake = 14.0f * d.hit;

    const auto wideFont = [&] (float size)
    {
        return juce::Font (faces.wide).withHeight (scale * size).withExtraKerningFactor (0.25f * detail + 0.08f);
    };

    const auto& noise = noiseLetters();
    const auto drawDeciphering = [&] (const juce::String& text, const juce::Font& font, float x, float y,
                                      float alpha, int layer, bool centred)
    {
        const int fontAt = fontIndex (font);
        const auto letters = codePoints (text);
        juce::String shown;
        shown.preallocateBytes (letters.size() * 4);
        std::vector<bool> resolved (letters.size(), true);
        for (size_t i = 0; i < letters.size(); ++i)
        {
            const auto c = letters[i];
            if (c == ' ')
            {
                shown += juce::String::charToString (c);
                continue;
            }
            const u32 ui = (u32) i, ul = (u32) layer;
            // When letter i turns readable; no tick enters, so it holds still from drawing to
            // drawing. At motion 0.5 speed is 1.8, so letter 10 settles between 0.6 / 1.8 = 0.33 s
            // and 0.95 / 1.8 = 0.53 s.
            const float threshold = (0.06f * (float) i + 0.35f * unit (key * 2147483647u + ui * 374761393u + ul * 668265263u)) / speed;
            const u32 b = ui * 374761393u + ul * 2147483647u + tick * 668265263u;
            // A settled letter still flips back to noise under hits and hats: with both at 1 the
            // bar is 0.47, so nearly half of the ticks show noise.
            if (age > threshold && unit (b + 2147483643u) > 0.35f * d.hit + 0.12f * d.hats)
                shown += juce::String::charToString (c);
            else
            {
                shown += juce::String::charToString (noise[juce::jmin (48, (int) std::floor (49.0f * unit (b)))]);
                resolved[i] = false;
            }
        }

        // Measured on the letters as shown, noise included, so the line stays centred while its
        // width changes.
        if (centred)
            x -= 0.5f * font.getStringWidthFloat (shown);

        const auto shownLetters = codePoints (shown);
        for (size_t i = 0; i < shownLetters.size(); ++i)
        {
            // Nothing further right can show; a very long text ends here.
            if (x > (float) kWidth)
                break;
            const auto q = shownLetters[i];
            const auto one = juce::String::charToString (q);
            const float a = (resolved[i] ? 1.0f : 0.55f) * alpha;
            // Whole pixels and whole alpha steps let two pictures compare equal when nothing
            // visible moved, which saves the repaint.
            const auto byte = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (a * 255.0f));
            // Hashing the letter itself makes equal letters of a layer jump together, at most 7
            // pixels either way at hit 1.
            const float jitter = unit ((u32) q * 374761393u + (u32) layer * 2147483647u + (tick / 2u) * 668265263u) - 0.5f;
            laid.marks.push_back ({ q, fontAt, juce::roundToInt (x), juce::roundToInt (y + shake * jitter), byte });
            x += font.getStringWidthFloat (one);
        }
    };

    layout = (int) std::floor (5.0f * unit (key * 374761393u + 4152279428u));
    const int n = (int) codePoints (phrase).size();

    if (layout == 0)
    {
        // Counting at least 4 letters also keeps an empty phrase from dividing by zero. Ten
        // letters at detail 0.5 give 1.0 * 1150 / 10 = 115; four would give 287.5 and stop at 220.
        const float size = juce::jlimit (60.0f, 220.0f, (0.6f * detail + 0.7f) * 1150.0f / (float) juce::jmax (n, 4));
        drawDeciphering (phrase, wideFont (size), 640.0f, 360.0f + 0.35f * size, 1.0f, 1, true);
    }
    else if (layout == 1)
    {
        const auto pieces = stackPieces (phrase);
        const int m = juce::jmax (1, pieces.size());
        const float size = juce::jmin (600.0f / (float) m, 260.0f);
        const float line = 0.85f * size;
        const auto font = juce::Font (faces.narrow).withHeight (scale * size);
        for (int i = 0; i < m; ++i)
        {
            const float y = 70.0f + (float) (i + 1) * line;
            if (y - size > (float) kHeight)
                break;
            drawDeciphering (pieces[i], font, 70.0f, y, i == 0 ? 1.0f : 0.8f, 10 + i, false);
        }
    }
    else if (layout == 2)
    {
        const int rows = juce::jmax (1, (int) std::floor (24.0f * density) + 6);
        const float rowHeight = 720.0f / (float) rows;
        const u32 six = tick / 6u;
        const int lit = (int) std::floor ((float) rows * unit (six * 374761393u + key * 2147483647u + 668265263u));
        const float rowSpeed = 120.0f * motion + 20.0f;
        // The three spaces make even an empty phrase grow, so the loop ends, at 160 letters or
        // more.
        juce::String text = phrase + "   ";
        while (text.length() <= 159)
            text += phrase + "   ";
        const auto font = juce::Font (faces.mono).withHeight (0.62f * rowHeight);
        for (int r = 0; r < rows; ++r)
        {
            const float s = (r % 2 == 0) ? 1.0f : -0.6f;
            // fmod keeps the sign of its first operand: even rows run left from 0 towards -400,
            // odd ones right from 0 towards 400 at 0.6 of the speed.
            const float x = -std::fmod (clock * rowSpeed * s, 400.0f);
            drawDeciphering (text, font, x, ((float) r + 0.8f) * rowHeight, r == lit ? 1.0f : 0.28f, 20 + r, false);
        }
    }
    else if (layout == 3)
    {
        const int lines = juce::jmax (1, (int) std::floor (5.0f * density) + 2);
        const float tickerSpeed = 260.0f * motion + 40.0f;
        const auto gap = juce::String ("     ");
        const auto text = phrase + gap + phrase + gap + phrase;
        for (int i = 0; i < lines; ++i)
        {
            // s leaves the key out: line i keeps its speed factor (0.4 to 1.4) and brightness over
            // a change of phrase, while its size is drawn anew.
            const u32 s = (u32) i * 374761393u + 4152279434u;
            const float size = 40.0f + 90.0f * unit (key * 668265263u + s + 142687858u);
            const auto font = wideFont (size);
            const float period = font.getStringWidthFloat (phrase + gap);
            // x wraps after one phrase and its gap, where the next copy stands just as the first
            // did, so at a steady size settled letters show no jump. jmax keeps fmod off a zero
            // divisor.
            const float x = -std::fmod ((unit (s + 1479218386u) + 0.4f) * clock * tickerSpeed, juce::jmax (period, 1.0f));
            const float y = ((float) i + 0.75f) * 720.0f / (float) lines;
            drawDeciphering (text, font, x, y, 0.4f + 0.6f * unit (s), 30 + i, false);
        }
    }
    else
    {
        int i = 0;
        for (auto c : codePoints (phrase))
        {
            if (c == ' ' || c == '/')
                continue;
            // i counts drawn letters, not spaces or slashes. Each goes out as a text of its own,
            // at index 0, so it settles within 0.35 / speed seconds, and the layer 40 + i keeps
            // their noise apart.
            const u32 a = key * 668265263u + (u32) i * 374761393u;
            const float x = 60.0f + 1080.0f * unit (a - 8u);
            const float y = 120.0f + 560.0f * unit (a + 2147483639u);
            const float size = (detail + 0.5f) * 200.0f * unit (a + 2147483641u) + 50.0f;
            const float alpha = 0.5f + 0.5f * unit ((u32) i * 374761393u + 2815748910u);
            drawDeciphering (juce::String::charToString (c), wideFont (size), x, y, alpha, 40 + i, false);
            ++i;
        }
    }

    // The outgoing phrase fades near the bottom: at motion 0.5 for 0.8 / 1.8 = 0.44 s, from alpha
    // 0.25 down to 0.
    if (previousPhrase.isNotEmpty() && age < 0.8f / speed)
    {
        laid.caption = previousPhrase;
        laid.captionColour = juce::Colours::white.withAlpha (0.25f * (1.0f - age * speed / 0.8f));
        laid.captionFont = fontIndex (wideFont (48.0f));
    }
}
}
