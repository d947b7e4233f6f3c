/*
 * Checks the phrase and mood functions and the fixed tables that random choices draw from. The
 * functions take a seed as an argument, so each result can be pinned by its inputs; the tables are
 * checked against the limits and texts of the rows whose values they hold.
 */
#include <gtest/gtest.h>
#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/RandomTables.h"
#include "glimmora/catalogue/WordBanks.h"

#include <cstring>
#include <set>

using namespace oska::glimmora;

TEST (MoodPhrase, WorkedExamplesAndEveryForm)
{
    struct Case { int mood; unsigned seed; const char* phrase; };
    const Case cases[] = {
        { 0, 12345, "SOMBRA QUIETA" },              // noun and qualifier
        { 3, 999, "ASFALTO SIN DORMIR" },
        { 7, 2, "PAZ \xc2\xb7 QUE LLEGA" },         // joined by a middle dot
        { 0, 0, "NOCHE" },                          // noun alone
        { 4, 4, "ETERNA" },                         // qualifier alone
        { 0, 8, "ECO / CENIZA" },                   // two nouns
        { 3, 35, "CALLE CROMO" },                   // two nouns that are one: noun and qualifier
        { 2, 2, "CIRCUITO \xc2\xb7 MACHINE" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (moodPhrase (c.mood, c.seed), juce::String::fromUTF8 (c.phrase)) << c.mood << " / " << c.seed;
}

TEST (MoodPhrase, MoodsAreClampedAndNoWordShowsTwice)
{
    for (unsigned seed = 0; seed < 3000; ++seed)
    {
        // Moods run from 0 to 7, so 9 must give the phrases of 7 and -2 those of 0.
        EXPECT_EQ (moodPhrase (9, seed), moodPhrase (7, seed));
        EXPECT_EQ (moodPhrase (-2, seed), moodPhrase (0, seed));
        const auto phrase = moodPhrase ((int) (seed % 8), seed);
        ASSERT_TRUE (phrase.isNotEmpty());
        if (phrase.contains (" / "))
        {
            EXPECT_NE (phrase.upToFirstOccurrenceOf (" / ", false, false),
                       phrase.fromFirstOccurrenceOf (" / ", false, false)) << seed;
        }
    }
}

TEST (MoodFromSound, WeatherRowsAndColumns)
{
    // Indexed by seed, 0 to 5. A value exactly on a threshold belongs to the upper side.
    const int atEdges[] = { 0, 0, 6, 0, 2, 0 };   // tilt 0.55 and drive 0.35 are bright and busy
    const int calmDark[] = { 7, 7, 1, 7, 4, 7 };
    for (unsigned seed = 0; seed < 6; ++seed)
    {
        EXPECT_EQ (moodFromSound (0.55f, 0.35f, seed), atEdges[seed]) << seed;
        EXPECT_EQ (moodFromSound (0.2f, 0.1f, seed), calmDark[seed]) << seed;
    }
    // The moods each kind of weather may give, in the order of tilts and drives below. Whole sets
    // are compared, so a missing mood fails as well as a foreign one.
    const std::set<int> rows[4] = { { 0, 2, 6 }, { 1, 4, 0 }, { 3, 5, 6 }, { 7, 4, 1 } };
    const float tilts[4] = { 0.9f, 0.9f, 0.1f, 0.1f }, drives[4] = { 0.9f, 0.1f, 0.9f, 0.1f };
    for (int r = 0; r < 4; ++r)
    {
        std::set<int> seen;
        for (unsigned seed = 0; seed < 200; ++seed)
            seen.insert (moodFromSound (tilts[r], drives[r], seed));
        EXPECT_EQ (seen, rows[r]) << r;
    }
}

TEST (RandomTables, EntriesAreValidRowValues)
{
    for (const char* pattern : kCutPatterns)
    {
        ASSERT_EQ (std::strlen (pattern), 16u);
        // Removing the allowed characters must leave nothing, so any other character shows up in
        // the failure message.
        EXPECT_EQ (juce::String (pattern).removeCharacters (".CSRFB"), "") << pattern;
        EXPECT_EQ (pattern[0], 'C');
    }
    EXPECT_STREQ (kCutPatterns[6], "C.S.C.S.C.S.CSSS");
    const auto efxTypes = getParamSpec (157).choices;
    for (const auto& [first, second] : kEfxPairs)
    {
        // Index 0 is OFF in the effect list. The first of a pair must be a real effect, while the
        // second may be OFF, as in pair 9 below.
        EXPECT_TRUE (first >= 1 && first < efxTypes.size());
        EXPECT_TRUE (second >= 0 && second < efxTypes.size());
    }
    EXPECT_EQ (efxTypes[kEfxPairs[10].first], "LLUVIA");
    EXPECT_EQ (efxTypes[kEfxPairs[10].second], "NIEBLA");
    EXPECT_EQ (kEfxPairs[9].second, 0);
    EXPECT_EQ (kLeads, (std::array<int, 8> { 3, 4, 255, 9, 6, 1, 16, 7 }));
    // The limits come from row 113, so narrowing that row makes a lead that no longer fits fail
    // here.
    for (int lead : kLeads)
        EXPECT_TRUE (lead >= getParamSpec (113).min && lead <= getParamSpec (113).max);
}
