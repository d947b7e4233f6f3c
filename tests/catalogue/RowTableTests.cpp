/*
 * Pins the parameter table that getParamSpec serves, the ranges getRange derives from it, and the
 * real() builder. Some tests walk every row for rules that hold by kind; others compare picked
 * rows, texts and defaults with literal values. Row numbers are part of what is pinned, because
 * ids, steps, ears, LFOs and effect slots are all found by arithmetic on them. The last test lets
 * two threads ask for the table at once in a process of its own and expects both to get the same,
 * fully built one.
 */
#include <gtest/gtest.h>
#include "glimmora/catalogue/ParamSpec.h"

#include <cmath>
#include <limits>
#include <set>
#include <thread>

using namespace oska::glimmora;

namespace
{
// Decodes the bytes as UTF-8. The plain juce::String constructor is meant for ASCII, so accented
// literals have to come through here.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

bool isWhole (float v) { return v == std::floor (v); }
}

TEST (CatalogueRows, KindCounts)
{
    int counts[4] = {};
    for (int row = 0; row < kParamCount; ++row)
    {
        const int kind = getParamSpec (row).kind;
        // The kind is used as an index into counts on the next line, so a value outside 0 to 3 has
        // to end the test here.
        ASSERT_TRUE (kind >= 0 && kind <= 3) << row;
        ++counts[kind];
    }
    // The four counts add up to 133 + 27 + 16 + 141 = 317, the number of rows. A row that changes
    // kind therefore breaks two of them.
    EXPECT_EQ (counts[kindReal], 133);
    EXPECT_EQ (counts[kindWhole], 27);
    EXPECT_EQ (counts[kindSwitch], 16);
    EXPECT_EQ (counts[kindChoice], 141);
}

TEST (CatalogueRows, IdsAreUniqueCamelCaseAscii)
{
    std::set<juce::String> seen;
    for (int row = 0; row < kParamCount; ++row)
    {
        const auto& id = getParamSpec (row).id;
        // An empty id would pass containsOnly, so it is ruled out first.
        ASSERT_TRUE (id.isNotEmpty()) << row;
        EXPECT_TRUE (id.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) << row;
        EXPECT_TRUE (juce::CharacterFunctions::isLowerCase (id[0])) << row;
        // Ids are compared in lower case: two that differ only in capitals count as duplicates.
        // insert reports false in second when the id was already there.
        EXPECT_TRUE (seen.insert (id.toLowerCase()).second) << "duplicate id " << id << " at row " << row;
        EXPECT_TRUE (getParamSpec (row).name.isNotEmpty()) << row;
    }
}

TEST (CatalogueRows, EveryRowKeepsTheInvariantsOfItsKind)
{
    // The rows whose centre field is set. Zero stands for no centre here, so a row that joins or
    // leaves this set has to be changed in both places.
    const std::set<int> centred { 6, 122, 123, 133, 173 };
    const std::set<juce::String> units { "", "x", "BPM", "%" };
    for (int row = 0; row < kParamCount; ++row)
    {
        SCOPED_TRACE (row);
        const auto& s = getParamSpec (row);
        EXPECT_LT (s.min, s.max);
        EXPECT_GE (s.def, s.min);
        EXPECT_LE (s.def, s.max);
        EXPECT_FALSE (s.symmetricSkew);
        EXPECT_EQ (s.centre != 0.0f, centred.count (row) == 1);
        EXPECT_EQ (units.count (s.unit), 1u) << s.unit;
        // Choice rows must have texts and rows of the other kinds must have none, so an empty list
        // tells the two apart.
        EXPECT_EQ (s.choices.isEmpty(), s.kind != kindChoice);
        EXPECT_EQ (s.name, s.name.toUpperCase());
        switch (s.kind)
        {
            case kindSwitch:
                EXPECT_EQ (s.min, 0.0f);
                EXPECT_EQ (s.max, 1.0f);
                EXPECT_TRUE (s.def == 0.0f || s.def == 1.0f);
                break;
            case kindChoice:
                EXPECT_EQ (s.min, 0.0f);
                // A choice row's value is an index into its texts, so its maximum is the last
                // index: row 1 has 11 texts and runs from 0 to 10.
                EXPECT_EQ (s.max + 1.0f, (float) s.choices.size());
                EXPECT_TRUE (isWhole (s.def));
                for (const auto& text : s.choices)
                    EXPECT_TRUE (text.isNotEmpty());
                break;
            case kindWhole:
                // The limits must be whole as well as the default. Whole rows may start below
                // zero: the note rows 87 and 94 run from -1 to 127.
                EXPECT_TRUE (isWhole (s.min) && isWhole (s.max) && isWhole (s.def));
                break;
            default:
                break;
        }
    }
}

// The first and last row of every family and the rows with their own ranges or units.
TEST (CatalogueRows, RowsHoldTheirIdsRangesAndDefaults)
{
    // choices is the number of texts, 0 for rows that are not choices, and centre is 0 where the
    // row has none. The floats are compared exactly, so a literal such as 0.3f must be the same
    // float that the table holds.
    struct Case { int row; const char* id; const char* name; int kind; float min, max, def; int choices; const char* unit; float centre; };
    const Case cases[] = {
        { 0, "cutOn", "CUT", kindSwitch, 0, 1, 1, 0, "", 0 },
        { 1, "cutRate", "STEP", kindChoice, 0, 10, 6, 11, "", 0 },
        { 2, "cutLength", "LENGTH", kindWhole, 1, 32, 16, 0, "", 0 },
        { 6, "speed", "SPEED", kindReal, 0.25f, 4, 1, 0, "x", 1 },
        { 7, "stutterSize", "STUTTER", kindChoice, 0, 3, 1, 4, "", 0 },
        { 8, "step1", "STEP 1", kindChoice, 0, 5, 1, 6, "", 0 },
        { 16, "step9", "STEP 9", kindChoice, 0, 5, 1, 6, "", 0 },
        { 23, "step16", "STEP 16", kindChoice, 0, 5, 0, 6, "", 0 },
        { 24, "chance1", "CHANCE 1", kindReal, 0, 1, 1, 0, "", 0 },
        { 39, "chance16", "CHANCE 16", kindReal, 0, 1, 1, 0, "", 0 },
        { 40, "quieto", "QUIETO", kindSwitch, 0, 1, 0, 0, "", 0 },
        { 45, "tear", "TEAR", kindReal, 0, 1, 0.3f, 0, "", 0 },
        { 55, "papelOn", "PAPER", kindSwitch, 0, 1, 0, 0, "", 0 },
        { 57, "paper", "PAPER", kindReal, 0, 1, 0.5f, 0, "", 0 },
        { 61, "colorPalette", "PALETTE", kindChoice, 0, 59, 0, 60, "", 0 },
        { 63, "ear1Source", "EAR 1 SOURCE", kindChoice, 0, 8, 0, 9, "", 0 },
        { 70, "ear8Source", "EAR 8 SOURCE", kindChoice, 0, 8, 8, 9, "", 0 },
        { 78, "ear8Band", "EAR 8 BAND", kindChoice, 0, 7, 0, 8, "", 0 },
        { 86, "ear8Channel", "EAR 8 CHANNEL", kindWhole, 0, 16, 10, 0, "", 0 },
        { 87, "ear1Note", "EAR 1 NOTE", kindWhole, -1, 127, -1, 0, "", 0 },
        { 94, "ear8Note", "EAR 8 NOTE", kindWhole, -1, 127, 38, 0, "", 0 },
        { 102, "ear8Role", "EAR 8 ROLE", kindChoice, 0, 22, 1, 23, "", 0 },
        { 110, "ear8Sens", "EAR 8 SENS", kindReal, 0, 1, 0.5f, 0, "", 0 },
        { 112, "escuchaLength", "LISTEN BARS", kindWhole, 1, 8, 4, 0, "", 0 },
        { 120, "escucha8", "LISTEN BAR 8", kindWhole, 0, 255, 255, 0, "", 0 },
        { 121, "pickChannel", "NOTES PICK", kindWhole, 0, 16, 16, 0, "", 0 },
        { 122, "bright", "BRIGHT", kindReal, 0, 2, 1, 0, "", 1 },
        { 125, "zoom", "ZOOM", kindReal, 1, 2, 1, 0, "x", 0 },
        { 130, "vaivenTideRate", "TIDE RATE", kindChoice, 0, 8, 4, 9, "", 0 },
        { 133, "tempo", "TEMPO", kindReal, 40, 240, 120, 0, "BPM", 120 },
        { 137, "mixLock", "SCREEN LOCK", kindSwitch, 0, 1, 0, 0, "", 0 },
        { 140, "lfo1Rate", "LFO 1 RATE", kindChoice, 0, 11, 8, 12, "", 0 },
        { 141, "lfo1Target", "LFO 1 TARGET", kindChoice, 0, 26, 0, 27, "", 0 },
        { 152, "lfo3Depth", "LFO 3 DEPTH", kindReal, -1, 1, 0.3f, 0, "%", 0 },
        { 156, "efxOn", "EFX", kindSwitch, 0, 1, 1, 0, "", 0 },
        { 160, "fx4Type", "EFX 4", kindChoice, 0, 21, 0, 22, "", 0 },
        { 168, "fx4Shape", "EFX 4 SHAPE", kindReal, 0, 1, 0.5f, 0, "", 0 },
        { 172, "fx4Follow", "EFX 4 FOLLOW", kindChoice, 0, 8, 4, 9, "", 0 },
        { 173, "react", "REACT", kindReal, 0, 2, 1, 0, "%", 1 },
        { 175, "genType", "GENERATOR", kindChoice, 0, 21, 14, 22, "", 0 },
        { 178, "wordsMood", "MOOD", kindChoice, 0, 9, 9, 10, "", 0 },
        { 180, "genGrow", "GROW", kindChoice, 0, 7, 5, 8, "", 0 },
        { 181, "morphWay", "MORPH WAY", kindChoice, 0, 8, 0, 9, "", 0 },
        { 183, "paletteTurn", "PALETTE TURNS", kindChoice, 0, 4, 0, 5, "", 0 },
        { 184, "ear1DoB", "EAR 1 DO B", kindChoice, 0, 22, 8, 23, "", 0 },
        { 199, "ear8DoC", "EAR 8 DO C", kindChoice, 0, 22, 8, 23, "", 0 },
        { 247, "ear8ChanceC", "EAR 8 CHANCE C", kindReal, 0, 1, 1, 0, "", 0 },
        { 248, "stepPic1", "STEP 1 PICTURE", kindChoice, 0, 86, 0, 87, "", 0 },
        { 264, "showPic", "SHOW", kindChoice, 0, 87, 0, 88, "", 0 },
        { 267, "colorMood", "COLOR MOOD", kindChoice, 0, 15, 0, 16, "", 0 },
        { 268, "step17", "STEP 17", kindChoice, 0, 5, 1, 6, "", 0 },
        { 276, "step25", "STEP 25", kindChoice, 0, 5, 1, 6, "", 0 },
        { 283, "step32", "STEP 32", kindChoice, 0, 5, 0, 6, "", 0 },
        { 299, "chance32", "CHANCE 32", kindReal, 0, 1, 1, 0, "", 0 },
        { 315, "stepPic32", "STEP 32 PICTURE", kindChoice, 0, 86, 0, 87, "", 0 },
        { 316, "genDimension", "DIMENSION", kindChoice, 0, 4, 2, 5, "", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        const auto& s = getParamSpec (c.row);
        EXPECT_EQ (s.id, c.id);
        EXPECT_EQ (s.name, c.name);
        EXPECT_EQ (s.kind, c.kind);
        EXPECT_EQ (s.min, c.min);
        EXPECT_EQ (s.max, c.max);
        EXPECT_EQ (s.def, c.def);
        EXPECT_EQ (s.choices.size(), c.choices);
        EXPECT_EQ (s.unit, c.unit);
        EXPECT_EQ (s.centre, c.centre);
    }
}

TEST (CatalogueRows, AccentedTextsAreUtf8)
{
    EXPECT_EQ (getParamSpec (126).name, utf8 ("VAIV\xc3\x89N"));
    EXPECT_EQ (getParamSpec (127).name, utf8 ("VAIV\xc3\x89N POSITION"));
    // The literal is split because a hex escape takes every hex digit that follows it: without the
    // break, the A of AL would be read as part of \x91.
    EXPECT_EQ (getParamSpec (60).choices[2], utf8 ("SE\xc3\x91" "AL"));
    // These two compare the encoded bytes, where the lines above compare decoded strings.
    EXPECT_STREQ (getParamSpec (175).choices[1].toRawUTF8(), "MOIR\xc3\x89");
    EXPECT_STREQ (getParamSpec (175).choices[17].toRawUTF8(), "RA\xc3\x8dZ");
}

TEST (CatalogueRows, ChoiceTextsComeFromTheSharedLists)
{
    // index is the value a row stores for that text. Inserting a text in the middle of a list
    // shifts the meaning of every later value, which is why first, last and inner entries are
    // pinned.
    struct Case { int row; int index; const char* text; };
    // Picture lists start with one extra entry, so PICTURE 64 sits at index 64. In row 315 the
    // generator names follow from 65, and SALTO, 21 in row 175, becomes 65 + 21 = 86. Row 264 has
    // SCRUB before SALTO, which moves SALTO to 87 there.
    const Case cases[] = {
        { 1, 0, "1/32" }, { 1, 6, "1/4" }, { 1, 10, "4 BARS" },
        { 4, 3, "NOTES ONLY" }, { 5, 5, "16 BARS" }, { 56, 1, "ESTRELLA" },
        { 8, 0, "HOLD" }, { 283, 5, "BLACK" },
        { 63, 0, "THE MIX" }, { 70, 8, "MIDI" }, { 71, 4, "KICK" }, { 78, 7, "BASS" },
        { 95, 0, "CUT" }, { 95, 22, "WORD" }, { 199, 8, "NONE" },
        { 139, 6, "DRIFT" }, { 140, 2, "1/8T" }, { 150, 11, "16 BARS" },
        { 141, 0, "STRETCH" }, { 146, 8, "GLOW" }, { 151, 19, "EFX 1" }, { 151, 26, "MUTATE" },
        { 157, 0, "OFF" }, { 160, 12, "OSKA" }, { 157, 21, "ESTELA" },
        { 169, 0, "NONE" }, { 169, 1, "KICK" }, { 172, 6, "IN 2" }, { 172, 8, "MIDI B" },
        { 61, 0, "TALAVERA" }, { 61, 59, "LIMA" },
        { 175, 0, "TEST CARD" }, { 175, 14, "ESTALLIDO" }, { 175, 21, "SALTO" },
        { 178, 8, "YOURS" }, { 178, 9, "FOLLOW" }, { 267, 0, "ALL" }, { 267, 15, "LUTO" },
        { 248, 0, "FOLLOW" }, { 248, 1, "PICTURE 1" }, { 315, 64, "PICTURE 64" },
        { 315, 65, "TEST CARD" }, { 315, 86, "SALTO" },
        { 264, 64, "PICTURE 64" }, { 264, 85, "MADRUGADA" }, { 264, 86, "SCRUB" }, { 264, 87, "SALTO" },
        { 128, 6, "8 SHORES" }, { 132, 0, "CUT" }, { 132, 4, "1 BAR" }, { 131, 3, "HOLD" },
        { 174, 2, "BOTH" }, { 181, 8, "BURN" }, { 183, 4, "EVERY 16 BARS" }, { 316, 2, "3D" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (getParamSpec (c.row).choices[c.index], utf8 (c.text)) << c.row << " / " << c.index;
}

// Other subsystems reach rows by these sums, so the families must sit exactly there.
TEST (CatalogueRows, RowGroupsSitWhereTheirArithmeticPoints)
{
    for (int n = 1; n <= 32; ++n)
    {
        // Each step family is split in two blocks, and steps 17 to 32 live far from the first
        // sixteen. For actions, step 16 is row 7 + 16 = 23 and step 17 is row 251 + 17 = 268.
        // Changing one block alone breaks the jump between them.
        const int action = n <= 16 ? 7 + n : 251 + n;
        const int chance = n <= 16 ? 23 + n : 267 + n;
        const int picture = n <= 16 ? 247 + n : 283 + n;
        EXPECT_EQ (getParamSpec (action).id, "step" + juce::String (n));
        EXPECT_EQ (getParamSpec (chance).id, "chance" + juce::String (n));
        EXPECT_EQ (getParamSpec (picture).id, "stepPic" + juce::String (n));
        EXPECT_EQ (getParamSpec (picture).name, "STEP " + juce::String (n) + " PICTURE");
        // Steps 1, 9, 17 and 25 start with action 1, and the others with 0, which is HOLD.
        EXPECT_EQ (getParamSpec (action).def, (n - 1) % 8 == 0 ? 1.0f : 0.0f) << n;
    }
    const char* earFields[] = { "Source", "Band", "Channel", "Note", "Role", "Sens", "DoB", "DoC",
                                "AmountA", "AmountB", "AmountC", "ChanceA", "ChanceB", "ChanceC" };
    // The first row of each ear field, in the order of earFields; the ear's index is added to it.
    // AmountA of ear 3 is 200 + 2 = 202. The first six fields fill rows 63 to 110 and the other
    // eight fill 184 to 247.
    const int earRows[] = { 63, 71, 79, 87, 95, 103, 184, 192, 200, 208, 216, 224, 232, 240 };
    for (int e = 0; e < 8; ++e)
        for (size_t f = 0; f < std::size (earRows); ++f)
            EXPECT_EQ (getParamSpec (earRows[f] + e).id, "ear" + juce::String (e + 1) + earFields[f]);
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ (getParamSpec (113 + b).id, "escucha" + juce::String (b + 1));
    // LFO rows are grouped by LFO, five fields in a row, so the target of LFO 2 is 138 + 5 + 3 =
    // 146.
    const char* lfoFields[] = { "On", "Wave", "Rate", "Target", "Depth" };
    for (int k = 0; k < 3; ++k)
        for (int f = 0; f < 5; ++f)
            EXPECT_EQ (getParamSpec (138 + 5 * k + f).id, "lfo" + juce::String (k + 1) + lfoFields[f]);
    // Effect rows are grouped the other way round, by field with the four slots side by side. The
    // shape of slot 2 is 157 + 4 * 2 + 1 = 166. Mixing up the two layouts gives valid rows that
    // belong to something else.
    const char* efxFields[] = { "Type", "Amount", "Shape", "Follow" };
    for (int s = 0; s < 4; ++s)
        for (int f = 0; f < 4; ++f)
            EXPECT_EQ (getParamSpec (157 + 4 * f + s).id, "fx" + juce::String (s + 1) + efxFields[f]);
}

TEST (CatalogueRows, DefaultEars)
{
    struct Ear { int source, band, channel, note, reaction; };
    // The first six ears listen to sound: source 0 is THE MIX, and a note of -1 is the lowest
    // value the row allows. The last two have source 8, MIDI, on channel 10 with notes 36 and 38.
    const Ear ears[8] = { { 0, 4, 0, -1, 1 }, { 0, 5, 0, -1, 3 }, { 0, 6, 0, -1, 6 }, { 0, 7, 0, -1, 2 },
                          { 0, 0, 0, -1, 4 }, { 1, 0, 0, -1, 5 }, { 8, 0, 10, 36, 0 }, { 8, 0, 10, 38, 1 } };
    for (int e = 0; e < 8; ++e)
    {
        SCOPED_TRACE (e);
        EXPECT_EQ (getParamSpec (63 + e).def, (float) ears[e].source);
        EXPECT_EQ (getParamSpec (71 + e).def, (float) ears[e].band);
        EXPECT_EQ (getParamSpec (79 + e).def, (float) ears[e].channel);
        EXPECT_EQ (getParamSpec (87 + e).def, (float) ears[e].note);
        EXPECT_EQ (getParamSpec (95 + e).def, (float) ears[e].reaction);
        // Reactions B and C start at index 8, which reads NONE in row 199, so an ear starts with
        // its first reaction only.
        EXPECT_EQ (getParamSpec (184 + e).def, 8.0f);
        EXPECT_EQ (getParamSpec (192 + e).def, 8.0f);
        EXPECT_EQ (getParamSpec (103 + e).def, 0.5f);
        // Six groups of eight rows, 200 to 247: the three amounts and then the three chances, all
        // starting at 1.
        for (int group = 200; group <= 240; group += 8)
            EXPECT_EQ (getParamSpec (group + e).def, 1.0f);
    }
    // The texts are compared because the two lists number the bands differently: KICK is 1 in row
    // 169 but 4 in row 71. Slot 1 must start out following KICK, and slot 4 the band at index 7.
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ (getParamSpec (169 + s).choices[(int) getParamSpec (169 + s).def], getParamSpec (71 + s).choices[4 + s]);
}

TEST (CatalogueRows, RowsOutsideTheTableAreClamped)
{
    EXPECT_EQ (getParamSpec (-1).id, "cutOn");
    // Comparing addresses shows that a row below the table gives the first row itself, not an
    // equal copy.
    EXPECT_EQ (&getParamSpec (-5), &getParamSpec (0));
    EXPECT_EQ (getParamSpec (317).id, "genDimension");
    EXPECT_EQ (&getParamSpec (1000), &getParamSpec (316));
    EXPECT_EQ (&getParamSpec (std::numeric_limits<int>::min()), &getParamSpec (0));
}

TEST (CatalogueRange, SkewPutsTheCentreAtMidTravel)
{
    // The skew is log 0.5 / log p, where p is how far along the range the centre lies. For row 6,
    // p = (1 - 0.25) / 3.75 = 0.2, which gives 0.4307; for row 133, p = 80 / 200 = 0.4, which
    // gives 0.7565.
    EXPECT_FLOAT_EQ (getRange (6).skew, 0.43067655f);
    EXPECT_FLOAT_EQ (getRange (133).skew, 0.7564708f);
    // The centre field of row 87 is 0, yet its range is skewed around the value 0: that lies 1 /
    // 128 of the way from -1 to 127, and log 0.5 / log (1 / 128) = 1 / 7.
    EXPECT_FLOAT_EQ (getRange (87).skew, 0.14285715f);
    // A centre of 1 is exactly halfway between 0 and 2, so rows 122 and 173 stay linear although
    // they have one.
    EXPECT_EQ (getRange (122).skew, 1.0f);
    EXPECT_EQ (getRange (173).skew, 1.0f);
    EXPECT_EQ (getRange (142).skew, 1.0f);
    EXPECT_EQ (getRange (0).skew, 1.0f);
    EXPECT_NEAR (getRange (6).convertFrom0to1 (0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR (getRange (133).convertFrom0to1 (0.5f), 120.0f, 1e-3f);

    // getRange clamps rows as getParamSpec does: -2 gives the range of row 0, and 318 that of row
    // 316, which ends at 4.
    const auto low = getRange (-2);
    EXPECT_EQ (low.start, 0.0f);
    EXPECT_EQ (low.end, 1.0f);
    const auto high = getRange (318);
    EXPECT_EQ (high.start, 0.0f);
    EXPECT_EQ (high.end, 4.0f);
    EXPECT_EQ (high.skew, 1.0f);

    for (int row = 0; row < kParamCount; ++row)
    {
        const auto range = getRange (row);
        // An interval of zero means that the range does not snap values, so whole and choice rows
        // get no rounding from it.
        EXPECT_EQ (range.interval, 0.0f) << row;
        EXPECT_FALSE (range.symmetricSkew) << row;
        EXPECT_EQ (range.start, getParamSpec (row).min) << row;
        EXPECT_EQ (range.end, getParamSpec (row).max) << row;
        // Rows 87 to 94 are left out because a centre field of 0 does not mean a linear range for
        // the note rows, as row 87 shows above.
        if (getParamSpec (row).centre == 0.0f && (row < 87 || row > 94))
        {
            EXPECT_EQ (range.skew, 1.0f) << row;
        }
    }
}

TEST (CatalogueReal, UnitBytesAreReadAsLatin1)
{
    // A null unit is accepted and becomes an empty one.
    const auto plain = real ("a", "A", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    EXPECT_TRUE (plain.unit.isEmpty());
    EXPECT_EQ (plain.kind, kindReal);
    EXPECT_TRUE (plain.choices.isEmpty());
    EXPECT_FALSE (plain.symmetricSkew);
    EXPECT_TRUE (real ("a", "A", 0.0f, 1.0f, 0.5f, "", 0.0f).unit.isEmpty());
    EXPECT_EQ (real ("a", "A", 0.0f, 1.0f, 0.5f, "BPM", 0.0f).unit, "BPM");

    // The single byte b5 is the micro sign in Latin-1 and becomes the two bytes c2 b5 in UTF-8.
    // The unit is then two characters long but takes three bytes.
    const auto micro = real ("a", "A", 0.0f, 1.0f, 0.5f, "\xb5s", 0.0f);
    EXPECT_STREQ (micro.unit.toRawUTF8(), "\xc2\xb5s");
    EXPECT_EQ (micro.unit.length(), 2);

    const auto values = real ("t", "T", 40.0f, 240.0f, 120.0f, "x", 120.0f);
    EXPECT_EQ (values.min, 40.0f);
    EXPECT_EQ (values.max, 240.0f);
    EXPECT_EQ (values.def, 120.0f);
    EXPECT_EQ (values.centre, 120.0f);
}

// Runs in a fresh process (threadsafe death-test style re-executes this test alone), so the
// two threads really are the table's first users.
TEST (CatalogueTableDeathTest, ConcurrentFirstUseBuildsOneTable)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            const ParamSpec* seen[2] = {};
            bool complete[2] = {};
            std::thread threads[2];
            for (int t = 0; t < 2; ++t)
                threads[t] = std::thread ([&, t]
                {
                    // Each thread writes only its own element of seen and complete, and the
                    // results are read after both joins, so the arrays need no lock.
                    seen[t] = &getParamSpec (0);
                    // The last row and the full length of a long choice list are checked from
                    // inside the thread, so a table handed out before it was finished would show.
                    complete[t] = getParamSpec (316).id == "genDimension" && getParamSpec (264).choices.size() == 88;
                });
            for (auto& thread : threads)
                thread.join();
            std::exit (seen[0] == seen[1] && complete[0] && complete[1] ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}
