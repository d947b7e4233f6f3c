/*
 * Checks the word layer that turns a frame and its inputs into a phrase, a layout and a painted
 * image. A draw with a new bar may choose a new phrase, while repeated draws of one bar keep it
 * and change only how its letters look, so many tests draw the same bar twice with different
 * inputs. Tests about layouts first search for a bar that gives the wanted one, then draw it with
 * fresh objects, since phrase and history live on in a Descifre from draw to draw. Images are
 * judged by counting lit pixels or by comparing bytes.
 */
#include "glimmora/screen/Descifre.h"
#include "screen/ScreenRig.h"

#include <gtest/gtest.h>

#include <array>

using namespace oska::glimmora;

namespace
{
// The bar is what the tests vary to get a new key; with the defaults, two frames of the same bar
// have the same key.
Frame frameAt (int bar, int cuts = 0, int words = 0)
{
    Frame f;
    f.bar = bar;
    f.cuts = cuts;
    f.words = words;
    return f;
}

int litPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    int lit = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (data.getPixelColour (x, y).getBrightness() > 0.15f)
                ++lit;
    return lit;
}

// Size and pixel stride are taken from a alone, so both images must share size and format. Rows
// are compared one by one because a line may end in padding bytes that are not part of the
// picture.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
            return false;
    return true;
}

// The first bar at or after `from` whose key draws the given layout.
int barOfLayout (int layout, int from = 0)
{
    // Each bar gets a fresh probe, so no earlier phrase can influence the answer. The probe uses
    // default inputs, and callers draw the bar found with other moods and words: they rely on the
    // layout not depending on those. With no match in 400 bars the result is -1, which callers
    // must check before use.
    for (int bar = from; bar < from + 400; ++bar)
    {
        Descifre probe;
        Descifre::Inputs in;
        probe.draw (frameAt (bar), 0.0f, in);
        if (probe.getLayout() == layout)
            return bar;
    }
    return -1;
}
}

TEST (Descifre, BankPhrasesKeepAtMostFourTokensAndHistoryStaysDistinctAndShort)
{
    Descifre d;
    Descifre::Inputs in;
    in.memory = 1.0f;   // weave whenever the hash allows
    in.remembered = std::make_shared<const juce::StringArray> (juce::StringArray { "uno", "dos", "tres" });
    for (int bar = 0; bar < 300; ++bar)
    {
        // Mood 8 shows the user's words whole and may pass four tokens, so bars ending in 8 use
        // mood 0 instead. The values drawn are 0 to 7 and 9.
        in.mood = (float) (bar % 10 == 8 ? 0 : bar % 10);   // every bank and FOLLOW
        in.clock = (float) bar;
        in.drive.hit = (bar % 2 == 0) ? 0.95f : 0.0f;      // a rising edge every other bar
        d.draw (frameAt (bar), 0.0f, in);
        const auto tokens = juce::StringArray::fromTokens (d.getPhrase(), " ", "");
        ASSERT_LE (tokens.size(), 4) << d.getPhrase();
        ASSERT_GE (tokens.size(), 1);
        ASSERT_LE (d.getHistory().size(), 12);
    }
    // Works on a copy, and false means that case counts: two entries that differ only in case
    // would stay distinct.
    juce::StringArray unique (d.getHistory());
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), d.getHistory().size());

    // With MEMORY at 0 no remembered word is woven and strong hits only gather history.
    Descifre plain;
    // The remembered words stay set in the same inputs, so their absence from the phrases below is
    // owed to MEMORY alone.
    in.memory = 0.0f;
    in.mood = 2.0f;
    bool grew = false;
    for (int bar = 0; bar < 200; ++bar)
    {
        // Each bar is drawn twice, with the hit up and then down. The fall lets the next bar bring
        // a rising edge again, and since the key is the same the phrase must not change between
        // the two draws.
        in.drive.hit = 0.95f;
        plain.draw (frameAt (bar), 0.0f, in);
        const auto before = plain.getPhrase();
        in.drive.hit = 0.0f;
        plain.draw (frameAt (bar), 0.0f, in);
        EXPECT_EQ (plain.getPhrase(), before);
        for (auto* w : { "UNO", "DOS", "TRES" })
            ASSERT_FALSE (juce::StringArray::fromTokens (plain.getPhrase(), " ", "").contains (w)) << plain.getPhrase();
        // Reaching 12 once is enough: it shows that hits do fill the history up to its limit even
        // when nothing is woven from memory.
        grew = grew || plain.getHistory().size() == 12;
    }
    EXPECT_TRUE (grew);
}

TEST (Descifre, YoursShowsTheWordsWholeOrAsksForThem)
{
    struct Case { const char* words; const char* expected; };
    const Case cases[] = {
        { "", "WRITE YOUR WORDS" },
        { "   \n\t\n  ", "WRITE YOUR WORDS" },
        { "  uno dos tres cuatro cinco seis  ", "UNO DOS TRES CUATRO CINCO SEIS" },
        { "\n\n  la noche  \n\n", "LA NOCHE" },
    };
    for (const auto& c : cases)
    {
        Descifre d;
        Descifre::Inputs in;
        in.mood = 8.0f;
        // Full memory with a remembered word shows that this mood weaves nothing in: the phrase
        // must equal the user's words exactly.
        in.memory = 1.0f;
        in.remembered = std::make_shared<const juce::StringArray> (juce::StringArray { "never" });
        d.draw (frameAt (3), 0.0f, in);
        EXPECT_EQ (d.getPhrase(), "WRITE YOUR WORDS");
        EXPECT_TRUE (d.getPreviousPhrase().isEmpty());
        in.words = c.words;
        d.draw (frameAt (3), 0.0f, in);   // same key: the phrase holds
        EXPECT_EQ (d.getPhrase(), "WRITE YOUR WORDS");
        // The new words are taken up only when the bar moves from 3 to 4. The prompt then becomes
        // the previous phrase, even in the blank cases, where the new phrase is the same prompt.
        d.draw (frameAt (4), 0.0f, in);
        EXPECT_EQ (d.getPhrase(), c.expected) << c.words;
        EXPECT_EQ (d.getPreviousPhrase(), "WRITE YOUR WORDS");
    }
}

TEST (Descifre, FollowNamesTheMoodAndOtherMoodsNameNone)
{
    Descifre d;
    Descifre::Inputs in;
    in.mood = 9.0f;
    auto f = frameAt (1);
    f.tilt = 0.2f;   // calm and bright: LUZ, NIEVE or MAR
    f.drive = 0.1f;
    d.draw (f, 0.0f, in);
    EXPECT_TRUE (juce::StringArray ({ "LUZ", "NIEVE", "MAR" }).contains (d.getFollowedMood())) << d.getFollowedMood();
    in.mood = 3.0f;
    d.draw (frameAt (2), 0.0f, in);
    EXPECT_TRUE (d.getFollowedMood().isEmpty());
}

TEST (Descifre, TheSameKeyAndClockDrawTheSameImage)
{
    Descifre::Inputs in;
    in.clock = 0.1f;   // half deciphered
    in.drive.hit = 0.5f;
    in.drive.hats = 0.5f;
    for (int layout = 0; layout < 5; ++layout)
    {
        const int bar = barOfLayout (layout);
        ASSERT_GE (bar, 0) << layout;
        // Two separate objects must agree, so nothing in the drawing may depend on chance or on
        // the instance. The count of lit pixels keeps two blank images from passing as equal.
        Descifre a, b;
        a.draw (frameAt (bar), 2.0f, in);
        b.draw (frameAt (bar), 2.0f, in);
        EXPECT_TRUE (sameImage (a.image(), b.image())) << layout;
        EXPECT_GT (litPixels (a.image(), a.image().getBounds()), 100) << layout;

        auto later = in;
        later.clock = 0.3f;   // other ticks scramble other letters
        b.draw (frameAt (bar), 2.0f, later);
        EXPECT_FALSE (sameImage (a.image(), b.image())) << layout;
    }
}

TEST (Descifre, TheImageIsPaintedAgainOnlyWhenItsLettersChange)
{
    Descifre::Inputs start, in;
    in.clock = 20.0f;   // every letter resolved, nothing hits
    for (int layout = 0; layout < 5; ++layout)
    {
        const int bar = barOfLayout (layout);
        ASSERT_GE (bar, 0) << layout;
        Descifre a, b;
        // The first draw paints a new phrase, the second its settled letters, so both report a
        // change. Only the third, with identical inputs, may return false and leave the version
        // alone.
        EXPECT_TRUE (a.draw (frameAt (bar), 0.0f, start)) << layout;
        EXPECT_TRUE (a.draw (frameAt (bar), 0.0f, in)) << layout;
        ASSERT_EQ (a.getLayout(), layout);
        const auto version = a.imageVersion();
        EXPECT_FALSE (a.draw (frameAt (bar), 0.0f, in)) << layout;
        EXPECT_EQ (a.imageVersion(), version) << layout;

        // 30 ms later, within one tick: the still layouts show the same letters, the rows
        // and the tickers have moved on.
        auto soon = in;
        soon.clock = 20.03f;
        const bool moves = layout == 2 || layout == 3;
        EXPECT_EQ (a.draw (frameAt (bar), 0.0f, soon), moves) << layout;

        // A hit shakes the letters: painted again, and whole, as a fresh drawing of it.
        auto hit = soon;
        hit.drive.hit = 0.7f;
        EXPECT_TRUE (a.draw (frameAt (bar), 0.0f, hit)) << layout;
        EXPECT_GT (a.imageVersion(), version) << layout;
        // b goes straight from the start to the hit, without the draws at 20 and 20.03 that a has
        // been through. Equal images show that a repaint leaves no remains of earlier ones.
        b.draw (frameAt (bar), 0.0f, start);
        b.draw (frameAt (bar), 0.0f, hit);
        EXPECT_TRUE (sameImage (a.image(), b.image())) << layout;
    }
}

TEST (Descifre, HostileWordsDrawWhatTheyCanInEveryLayout)
{
    // One unbroken token of 10,000 letters, blanks alone, punctuation alone, control characters,
    // characters outside ASCII and 9,000 characters of spaced slashes.
    const juce::String cases[] = {
        juce::String::repeatedString ("ABCDEFGHIJ", 1000),
        "          ",
        "!!!...,,,;;;?!?///",
        juce::String::charToString (1) + "A" + juce::String::charToString (7) + "\tB" + juce::String::charToString (0x1b),
        juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x94\xa5 FUEGO \xf0\x9f\x8c\x8a")),
        juce::String (juce::CharPointer_UTF8 ("A\xcc\x81\xcc\x81 E\xcc\x88 N\xcc\x83")),
        juce::String::repeatedString (" / ", 3000),
    };
    for (int layout = 0; layout < 5; ++layout)
    {
        const int bar = barOfLayout (layout);
        ASSERT_GE (bar, 0);
        for (const auto& words : cases)
        {
            Descifre d;
            Descifre::Inputs in;
            in.mood = 8.0f;
            in.words = words;
            in.clock = 5.0f;
            d.draw (frameAt (bar), 0.0f, in);
            EXPECT_EQ (d.getLayout(), layout);
            // The phrase keeps the trimmed, upper-cased text in full, however little of it can be
            // drawn. Only the case made of blanks falls back to the prompt.
            if (words.containsNonWhitespaceChars())
                EXPECT_EQ (d.getPhrase(), words.trim().toUpperCase());
            else
                EXPECT_EQ (d.getPhrase(), "WRITE YOUR WORDS");
        }
    }
}

TEST (Descifre, EachLayoutDrawsWhereItBelongs)
{
    // OSKA_TEST_SHOTS keeps the pictures for a look after the run.
    const auto kept = juce::SystemStats::getEnvironmentVariable ("OSKA_TEST_SHOTS", {});
    const auto folder = kept.isNotEmpty() ? juce::File (kept) : screentest::freshFolder ("descifre-layouts");
    folder.createDirectory();
    Descifre::Inputs in;
    in.mood = 3.0f;
    const juce::Rectangle<int> left (0, 0, 640, 720), right (640, 0, 640, 720);
    for (int layout = 0; layout < 5; ++layout)
    {
        // A phrase of two tokens at least, so that the stack and the scatter show their shape.
        int bar = -1;
        // barOfLayout looks at the layout only, so the phrase is checked here with this test's
        // mood, and the search resumes one bar after a phrase of a single token. Should it pass
        // bar 2000, the last bar found is used as it is.
        for (int from = 0; from < 2000; from = bar + 1)
        {
            bar = barOfLayout (layout, from);
            ASSERT_GE (bar, 0);
            Descifre probe;
            probe.draw (frameAt (bar), 0.0f, in);
            if (probe.getPhrase().contains (" "))
                break;
        }
        Descifre d;
        d.draw (frameAt (bar), 0.0f, in);
        auto resolved = in;
        resolved.clock = 20.0f;   // every letter has found itself
        d.draw (frameAt (bar), 0.0f, resolved);
        const auto& image = d.image();
        juce::PNGImageFormat png;
        const auto file = folder.getChildFile ("descifre_" + juce::String (layout) + ".png");
        // FileOutputStream appends to a file that exists, so a picture kept from an earlier run
        // must go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        png.writeImageToStream (image, out);

        const int l = litPixels (image, left), r = litPixels (image, right);
        // Both bands are 240 rows high, so l + r - top - bottom is the middle third of the image.
        const int top = litPixels (image, { 0, 0, 1280, 240 }), bottom = litPixels (image, { 0, 480, 1280, 240 });
        switch (layout)
        {
            case 0:   // one centred line across the middle
                // The left half may hold from 38 to 62 percent of the lit pixels: 400 against 600
                // gives 0.4 and passes. An empty image gives 0 / 0, which is not a number and
                // fails.
                EXPECT_NEAR ((float) l / (float) (l + r), 0.5f, 0.12f) << d.getPhrase();
                EXPECT_LT (top + bottom, l + r - top - bottom) << d.getPhrase();
                break;
            case 1:   // stacked from the left
                EXPECT_GT (l, 2 * r) << d.getPhrase();
                break;
            case 2:   // rows from top to bottom, across
            case 3:   // tickers across
                EXPECT_GT (top, 500) << d.getPhrase();
                EXPECT_GT (bottom, 500) << d.getPhrase();
                EXPECT_GT (r, 500) << d.getPhrase();
                break;
            default:  // letters scattered: several apart
                EXPECT_GT (l + r, 500) << d.getPhrase();
                break;
        }
    }
}
