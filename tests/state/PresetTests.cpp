/*
 * Holds the factory preset table against hand-written expectations, so a changed value, name or
 * position has to be changed here too. getFactoryPresets supplies the presets, each a full row of
 * catalogue values, and the helpers read them back as a step pattern or by a row's id. The checks
 * go from order and names, through ranges and INIT, to the exact rows of chosen presets and the
 * rows that presets leave alone. The last test drives Builder directly with step patterns that are
 * too long, empty or contain unknown letters.
 */
#include "glimmora/catalogue/Palettes.h"
#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/FactoryPresets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace oska::glimmora;

namespace
{
// Names with accented bytes must come through here, because juce::String's plain char constructor
// expects ASCII.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// Turns the 32 step rows into text, so a mismatch prints as a pattern that can be read. A letter's
// place in kLetters is the stored value: 0 gives a dot for HOLD, 1 gives C and 5 gives B.
juce::String stepsOf (const Preset& p)
{
    static const char kLetters[] = ".CSRFB";
    juce::String s;
    for (int i = 0; i < 32; ++i)
    {
        // The steps lie in two separate blocks of rows: i = 15 gives row 23, i = 16 jumps to row
        // 268, and i = 31 gives row 283.
        const int row = i < 16 ? 8 + i : 252 + i;
        const int v = (int) p.values[(size_t) row];
        // A value outside 0 to 5 becomes a question mark, which matches no expected pattern and
        // keeps the index inside kLetters.
        s << juce::String::charToString ((juce::juce_wchar) (v >= 0 && v < 6 ? kLetters[v] : '?'));
    }
    return s;
}

float valueOf (const Preset& p, const char* id)
{
    const int row = rowOfCatalogueId (id);
    // An ASSERT cannot be used in a function that returns a value, so an unknown id is reported
    // here and then yields NAN. That equals nothing, so the caller's comparison fails too, without
    // a negative index.
    EXPECT_GE (row, 0) << id;
    return row >= 0 ? p.values[(size_t) row] : NAN;
}
}

TEST (FactoryPresets, TableHasSixtyEightInCategoryOrderBuiltOnce)
{
    const auto& presets = getFactoryPresets();
    // This has to stop the test, because the loops below index the table by the expected counts.
    ASSERT_EQ (presets.size(), 68u);
    // The same address on a second call shows that the table is not rebuilt.
    EXPECT_EQ (&presets, &getFactoryPresets());

    // Category runs in table order (REACT comes twice).
    const std::vector<std::pair<const char*, int>> runs = {
        { "INIT", 1 }, { "CUT", 2 }, { "NOCHE", 7 }, { "DISTORT", 6 }, { "COLOR", 7 }, { "LISTEN", 3 },
        { "EFX", 14 }, { "REACT", 3 }, { "STEPS", 4 }, { "SALTO", 3 }, { "SHOW", 4 }, { "CALMA", 4 },
        { "REACT", 2 }, { "MOOD", 8 } };

    // The index carries on from one run to the next, so a wrong count shifts all later categories.
    // The counts add up to 68, which puts the final MOOD run at presets 60 to 67.
    size_t index = 0;
    for (const auto& [category, count] : runs)
        for (int k = 0; k < count; ++k, ++index)
            EXPECT_EQ (presets[index].category, category) << "preset " << index;

    // Every name in factory order: the index is the program number a host or a MIDI
    // program change chooses.
    const char* const names[] = {
        "INIT", "Barajar", "R\xc3\xa1" "faga", "Se\xc3\xb1" "al Muerta", "Sinusoide", "Fosfeno",
        "L\xc3\xa1ser", "Interferencia", "Rejilla", "N\xc3\xbamero", "Goma", "Hueso", "Barrido", "Derretir",
        "Tic", "Desgarro", "Talavera", "Rosa Mexicano", "Veladoras", "Mercado", "Cantera",
        "Z\xc3\xb3" "calo", "Entre Dos", "Turnos", "Solo Platillos", "Todo Junto", "Mosh", "Pliegue",
        "Cinta", "Cristal", "Bloque", "Remolino", "Deshielo", "Falla", "Pozo", "Vaho", "Neblina", "Estela",
        "Rastro", "Cometa", "Latido", "Golpe", "Semilla", "Relevo", "Cuatro", "Trueque", "Maquinaria",
        "Salto", "Traves\xc3\xad" "a", "Brinco", "Estadio", "Faro", "Tormenta", "Muro", "Marea", "Bruma",
        "Vigilia", "Ceniza", "Chispa", "Pulso", "Brasa", "Fiordo", "Retablo", "Ne\xc3\xb3n", "Veneno",
        "Luto", "Jacaranda", "Ocre"
    };
    ASSERT_EQ (std::size (names), presets.size());

    for (size_t i = 0; i < presets.size(); ++i)
        EXPECT_EQ (presets[i].name, utf8 (names[i])) << "preset " << i;

    std::set<juce::String> unique;
    for (const auto& p : presets)
        unique.insert (p.name);
    EXPECT_EQ (unique.size(), presets.size()) << "two presets share a name";
}

TEST (FactoryPresets, EveryValueLiesInRangeAndIsWholeWhereTheRowIs)
{
    for (const auto& p : getFactoryPresets())
    {
        ASSERT_EQ (p.values.size(), (size_t) kParamCount);

        for (int row = 0; row < kParamCount; ++row)
        {
            const auto& spec = getParamSpec (row);
            const float v = p.values[(size_t) row];
            // Stops at the first NaN or infinity and names its row, before the range checks.
            ASSERT_TRUE (std::isfinite (v)) << p.name << " row " << row;
            EXPECT_GE (v, spec.min) << p.name << " " << spec.id;
            EXPECT_LE (v, spec.max) << p.name << " " << spec.id;

            // Values are stored as floats for every kind of row, so a row of another kind must be
            // equal to its own floor.
            if (spec.kind != kindReal)
            {
                EXPECT_EQ (v, std::floor (v)) << p.name << " " << spec.id;
            }
        }
    }
}

TEST (FactoryPresets, InitIsTheCatalogueDefaultsWithoutStepsRolesOrMutate)
{
    const auto& init = getFactoryPresets().front();
    EXPECT_EQ (init.category, "INIT");
    EXPECT_FALSE (init.ownGenerator);

    for (int row = 0; row < kParamCount; ++row)
    {
        const auto& spec = getParamSpec (row);
        const bool step = (row >= 8 && row <= 23) || (row >= 268 && row <= 283);
        const bool role = row >= 95 && row <= 102;

        // INIT departs from the defaults in three places: the 32 step rows are 0, the role rows 95
        // to 102 are 8, and mutate is 0.
        const float expected = step ? 0.0f : role ? 8.0f /* NONE */ : spec.id == "mutate" ? 0.0f : spec.def;
        EXPECT_EQ (init.values[(size_t) row], expected) << spec.id;
    }

    // The defaults put CUT on steps 1, 9, 17 and 25; INIT holds them all.
    EXPECT_EQ (getParamSpec (8).def, 1.0f);
    EXPECT_EQ (stepsOf (init), juce::String::repeatedString (".", 32));
}

TEST (FactoryPresets, CutSidesAndTellingRows)
{
    const auto& presets = getFactoryPresets();

    // The cut side of every preset: steps 1..16 (17..32 always HOLD), STEP as its
    // choice index (2 = 1/16, 4 = 1/8, 6 = 1/4, 7 = 1/2, 8 = 1 BAR) and LENGTH.
    struct Cut { const char* steps; int rate; int length; std::vector<int> presets; };
    // Each line is one distinct cut side with all the presets that share it. The index lists
    // together must cover the table exactly once, so a preset added to the table needs a place
    // here as well.
    const Cut cuts[] = {
        { "", 6, 16, { 0 } },
        { "CCCCCCCCCCCCCCCC", 2, 16, { 1, 9 } },
        { "C.C.CSSSC.C.CRCC", 4, 16, { 2 } },
        { "C...............", 8, 4, { 3, 12, 18, 24, 27, 31, 36, 56, 57 } },
        { "C...C...C...C...", 6, 16, { 4, 6, 17, 23, 28, 33, 43, 44, 50, 63 } },
        { "C.......F.......", 7, 16, { 5 } },
        { "C..S..C.C..S..SS", 4, 16, { 7 } },
        { "C.......C..B..C.", 7, 16, { 8 } },
        { "C.S.C.S.C.S.CSSS", 4, 16, { 10 } },
        { "C.......R.......", 7, 16, { 11, 22 } },
        { "C.......C.......", 7, 16, { 13, 16, 20, 25, 26, 29, 32, 35, 52, 60, 65, 66, 67 } },
        { "C.S.S.C.SSS.C.R.", 2, 16, { 14 } },
        { "C..B..C.C..B..C.", 6, 16, { 15 } },
        { "C..C..C.C..C..C.", 6, 16, { 19 } },
        { "CCCCCCCCCCCCCCCC", 4, 16, { 21 } },
        { "C..C..C.C..C..C.", 4, 16, { 30 } },
        { "C.......S.......", 7, 16, { 34 } },
        { "C...............", 8, 8, { 37, 55 } },
        { "C...............", 8, 16, { 38, 39, 40, 41, 42, 47, 48, 49, 51, 54, 58, 59, 61 } },
        { "C.C.C.C.C.C.C.C.", 4, 16, { 45, 53, 64 } },
        { "C...C.C.C...C.CC", 4, 16, { 46 } },
        { "C.......C.......", 8, 16, { 62 } },
    };

    std::set<int> seen;
    for (const auto& c : cuts)
        for (int index : c.presets)
        {
            // insert reports false for an index already seen. With no repeats allowed, the size
            // check after the loop then proves that no preset was left out.
            EXPECT_TRUE (seen.insert (index).second) << "preset " << index << " listed twice";
            const auto& p = presets[(size_t) index];
            // Padding with 32 dots and cutting to 32 fills any shorter pattern: 16 letters get 16
            // dots behind them, and the empty pattern of INIT becomes all dots.
            EXPECT_EQ (stepsOf (p), (juce::String (c.steps) + juce::String::repeatedString (".", 32)).substring (0, 32)) << p.name;
            EXPECT_EQ (valueOf (p, "cutRate"), (float) c.rate) << p.name;
            EXPECT_EQ (valueOf (p, "cutLength"), (float) c.length) << p.name;
        }
    EXPECT_EQ (seen.size(), presets.size());

    // The rows that the telling presets set away from their defaults.
    struct Telling { int index; std::vector<std::pair<const char*, float>> rows; };
    // Only the listed rows are checked, so a preset may differ from the defaults elsewhere without
    // failing. The entry at position 7 is used again further down as the model for two other
    // presets, so an entry inserted before it moves that position.
    const Telling telling[] = {
        { 1, { { "cutRate", 2.0f }, { "order", 1.0f }, { "glow", 0.25f }, { "flash", 0.4f },
                { "nightAccent", 1.0f } } },
        { 3, { { "cutRate", 8.0f }, { "cutLength", 4.0f }, { "stretch", 0.1f }, { "tear", 0.2f },
                { "scan", 0.8f }, { "edges", 0.4f }, { "wave", 0.6f }, { "grid", 0.3f }, { "glow", 0.5f },
                { "flash", 0.4f }, { "nightAccent", 1.0f } } },
        { 21, { { "cutRate", 4.0f }, { "glow", 0.3f }, { "flash", 0.95f }, { "papelOn", 1.0f },
                { "pattern", 2.0f }, { "paper", 0.4f }, { "flutter", 0.8f }, { "color", 1.0f },
                { "colorPalette", 3.0f }, { "bloom", 0.7f } } },
        { 23, { { "stretch", 0.5f }, { "melt", 0.3f }, { "tear", 0.6f }, { "nightAccent", 1.0f },
                { "ear1Role", 0.0f }, { "escuchaOn", 1.0f }, { "escucha1", 3.0f }, { "escucha2", 4.0f },
                { "escucha4", 9.0f } } },
        { 39, { { "cutOn", 0.0f }, { "cutRate", 8.0f }, { "glow", 0.3f }, { "flash", 0.2f },
                { "nightAccent", 1.0f }, { "genMotion", 0.75f }, { "fx1Type", 21.0f }, { "fx1Amount", 0.95f },
                { "fx1Shape", 0.12f }, { "fx1Follow", 0.0f }, { "genSource", 1.0f }, { "genType", 5.0f } } },
        { 40, { { "cutRate", 8.0f }, { "glow", 0.45f }, { "ear1Role", 9.0f }, { "ear2Role", 1.0f },
                { "ear1DoB", 11.0f }, { "ear2DoB", 13.0f }, { "ear3DoB", 12.0f }, { "ear4DoB", 14.0f },
                { "ear1AmountA", 0.35f }, { "ear2AmountA", 0.8f }, { "ear3AmountA", 0.5f },
                { "ear1AmountB", 0.6f }, { "ear2AmountB", 0.9f }, { "ear3AmountB", 0.35f },
                { "ear4AmountB", 0.7f }, { "ear2ChanceB", 0.35f }, { "ear3ChanceB", 0.6f },
                { "ear4ChanceB", 0.5f } } },
        { 45, { { "cutRate", 4.0f }, { "nightAccent", 1.0f }, { "morphWay", 7.0f }, { "stepPic1", 1.0f },
                { "stepPic3", 84.0f }, { "stepPic5", 2.0f }, { "stepPic7", 82.0f }, { "stepPic9", 3.0f },
                { "stepPic11", 85.0f }, { "stepPic13", 4.0f }, { "stepPic15", 70.0f } } },
        { 47, { { "cutOn", 0.0f }, { "cutRate", 8.0f }, { "carneOn", 0.0f }, { "glow", 0.35f },
                { "flash", 0.25f }, { "nightAccent", 1.0f }, { "ear1Role", 8.0f }, { "ear2Role", 8.0f },
                { "ear3Role", 8.0f }, { "ear4Role", 8.0f }, { "grain", 0.08f }, { "genDensity", 0.6f },
                { "genMotion", 0.6f }, { "genSource", 1.0f }, { "genType", 21.0f }, { "mutate", 0.0f },
                { "genGrow", 4.0f } } },
        { 54, { { "cutRate", 8.0f }, { "morph", 1.0f }, { "glow", 0.7f }, { "flash", 0.1f },
                { "ear1Role", 5.0f }, { "morphWay", 1.0f }, { "drift", 0.9f } } },
    };

    for (const auto& t : telling)
        for (const auto& [id, value] : t.rows)
            EXPECT_FLOAT_EQ (valueOf (presets[(size_t) t.index], id), value) << presets[(size_t) t.index].name << " " << id;

    // Travesía and Brinco repeat Salto's rows but for their own density, motion,
    // detail and GROW, and Brinco has no accent.
    const auto& salto = telling[7];
    // Stops if the entry fetched by position is no longer preset 47, since the comparison below
    // would then use another preset's rows.
    ASSERT_EQ (salto.index, 47);
    for (size_t index : { (size_t) 48, (size_t) 49 })
        for (const auto& [id, value] : salto.rows)
        {
            const juce::String row (id);
            // These rows are skipped because the presets set their own values. Of Salto's 17
            // listed rows, 14 are compared for preset 48 and 13 for preset 49, whose accent is
            // skipped too.
            if (row.startsWith ("genD") || row == "genMotion" || row == "genGrow" || (index == 49 && row == "nightAccent"))
                continue;
            EXPECT_FLOAT_EQ (valueOf (presets[index], id), value) << presets[index].name << " " << id;
        }
    // The skipped rows get their exact values here, so they do not go unchecked. genDetail is
    // added, as Salto's list does not contain it.
    EXPECT_FLOAT_EQ (valueOf (presets[48], "genDensity"), 0.75f);
    EXPECT_FLOAT_EQ (valueOf (presets[48], "genMotion"), 0.45f);
    EXPECT_FLOAT_EQ (valueOf (presets[48], "genDetail"), 0.85f);
    EXPECT_EQ (valueOf (presets[48], "genGrow"), 6.0f);
    EXPECT_FLOAT_EQ (valueOf (presets[49], "genMotion"), 0.9f);
    EXPECT_FLOAT_EQ (valueOf (presets[49], "genDetail"), 0.3f);

    const auto& brinco = presets[49];
    EXPECT_FLOAT_EQ (valueOf (brinco, "genDensity"), 0.8f);
    EXPECT_EQ (valueOf (brinco, "genGrow"), 2.0f);
    // The left side finds its row by id and the right side by number, so the 60 has to follow if
    // the catalogue's rows are renumbered.
    EXPECT_EQ (valueOf (brinco, "nightAccent"), getParamSpec (60).def);   // Brinco has no accent
    EXPECT_EQ (valueOf (presets[48], "nightAccent"), 1.0f);

    // The MOOD presets 60..67: colour mood, palette, grain, glow, burn, drift, morph way,
    // morph; each one's bloom comes from its colour mood.
    struct Mood { int colourMood, palette; float grain, glow, burn, drift; int morphWay; float morph; };
    // The order of the lines matters: line k describes preset 60 + k, so the fifth, with colour
    // mood 14 and palette 54, is preset 64.
    const Mood moods[] = {
        { 9, 39, 0.25f, 0.6f, 0.5f, 0.5f, 8, 0.5f },  { 3, 21, 0.15f, 0.5f, 0.0f, 0.7f, 1, 0.9f },
        { 10, 42, 0.3f, 0.7f, 0.2f, 0.5f, 3, 0.7f },  { 5, 27, 0.1f, 0.5f, 0.0f, 0.3f, 7, 0.2f },
        { 14, 54, 0.2f, 0.4f, 0.1f, 0.4f, 2, 0.1f },  { 15, 56, 0.4f, 0.3f, 0.3f, 0.6f, 5, 0.4f },
        { 12, 48, 0.1f, 0.5f, 0.0f, 0.6f, 6, 0.6f },  { 11, 45, 0.3f, 0.4f, 0.2f, 0.5f, 4, 0.5f } };

    for (size_t k = 0; k < std::size (moods); ++k)
    {
        const auto& p = presets[60 + k];
        const auto& m = moods[k];
        EXPECT_EQ (valueOf (p, "colorMood"), (float) m.colourMood) << p.name;
        EXPECT_EQ (valueOf (p, "colorPalette"), (float) m.palette) << p.name;
        // The expected bloom is computed by moodBloom, so this checks the link between mood and
        // bloom and not a fixed number. A change to moodBloom alone moves the expectation with it.
        EXPECT_FLOAT_EQ (valueOf (p, "bloom"), moodBloom (m.colourMood)) << p.name;
        // color, paletteTurn and flash are the same in all eight presets, so they are written as
        // constants and have no column in the table.
        EXPECT_FLOAT_EQ (valueOf (p, "color"), 0.85f) << p.name;
        EXPECT_EQ (valueOf (p, "paletteTurn"), 3.0f) << p.name;
        EXPECT_FLOAT_EQ (valueOf (p, "grain"), m.grain) << p.name;
        EXPECT_FLOAT_EQ (valueOf (p, "glow"), m.glow) << p.name;
        EXPECT_FLOAT_EQ (valueOf (p, "burn"), m.burn) << p.name;
        EXPECT_FLOAT_EQ (valueOf (p, "flash"), 0.4f) << p.name;
        EXPECT_FLOAT_EQ (valueOf (p, "drift"), m.drift) << p.name;
        EXPECT_EQ (valueOf (p, "morphWay"), (float) m.morphWay) << p.name;
        EXPECT_FLOAT_EQ (valueOf (p, "morph"), m.morph) << p.name;
    }

    std::vector<juce::String> own;
    for (const auto& p : presets)
        if (p.ownGenerator)
            own.push_back (p.name);
    // The names come in table order: presets 39, 47, 48 and 49. The literal is split before its
    // last letter because a hex escape takes in every hex digit after it, and a is one.
    EXPECT_EQ (own, (std::vector<juce::String> { "Cometa", "Salto", utf8 ("Traves\xc3\xad" "a"), "Brinco" }));
}

TEST (FactoryPresets, NoPresetTouchesRoutingTempoShowOrVaiven)
{
    for (const auto& p : getFactoryPresets())
        for (int row = 0; row < kParamCount; ++row)
        {
            // A finished preset shows only its values, so a builder that wrote the default into
            // one of these rows would pass as well.
            if ((row >= 63 && row <= 94) || (row >= 126 && row <= 137) || row == 264)
            {
                EXPECT_EQ (p.values[(size_t) row], getParamSpec (row).def) << p.name << " " << getParamSpec (row).id;
            }
        }
}

TEST (FactoryPresets, BuilderStepPatternsAreCutToThirtyTwo)
{
    Builder longOne ("X", "MOOD");
    longOne.steps ("CSRFB.CSRFB.CSRFB.CSRFB.CSRFB.CS" "CCCCCCCC");   // 40 letters
    // Five groups of six letters and CS make 32. The eight further C letters must be dropped: a
    // 33rd step would fall on row 284, which belongs to no step.
    EXPECT_EQ (stepsOf (longOne.get()), "CSRFB.CSRFB.CSRFB.CSRFB.CSRFB.CS");

    Builder empty ("Y", "MOOD");
    empty.steps ("");
    // An empty pattern still writes all the steps. Step 1 must end as HOLD although its catalogue
    // default is 1, a CUT.
    EXPECT_EQ (stepsOf (empty.get()), juce::String::repeatedString (".", 32));

    Builder odd ("Z", "MOOD");
    odd.steps ("cX?C");   // anything but the six letters holds
    // Letters are case-sensitive, so c, X and the question mark all become HOLD but keep their
    // places. The C therefore lands on step 4, and step 5, past the end of the pattern, holds too.
    EXPECT_TRUE (stepsOf (odd.get()).startsWith ("...C."));
}
