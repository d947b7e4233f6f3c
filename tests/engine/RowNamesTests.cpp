/*
 * Checks hand-written tables of constants against the live catalogue, without building a processor
 * or running audio. Ids are checked in both directions, from row to id through getParamSpec and
 * back through rowOfCatalogueId, first for the named constants and then for every row index. Enum
 * values are checked as positions in a row's list of choices, after which list lengths and list
 * equality extend the result to whole families of rows. The tests share no state and can run in
 * any order.
 */
#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/engine/Engine.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;

// Code names rows by constant and choices by enum; files and menus name them by id and
// choice text. Every constant and every enum value is tied here to what the catalogue
// says, so a row moved or a choice reordered on one side shows at once.

TEST (RowNames, EveryRowConstantNamesTheRowWithItsId)
{
    struct Case { int row; const char* id; };
    // Offsets count from 0 while ids count from 1, so earNote + 7 is ear8Note. The ear and step
    // families are entered at both ends, which catches a row slipped in between them because the
    // last member would move. Steps 17 to 32 have base constants of their own and are not reached
    // by adding 16 to the first block. The LFO rows repeat at a stride of lfoRows: two strides
    // from lfoOn is lfo3On, and 4 more is lfo3Depth.
    const Case cases[] = {
        { rows::cutOn, "cutOn" },           { rows::step, "cutRate" },
        { rows::length, "cutLength" },      { rows::morph, "morph" },
        { rows::order, "order" },           { rows::videoLock, "videoLock" },
        { rows::speed, "speed" },           { rows::stutterSize, "stutterSize" },
        { rows::stepAction, "step1" },      { rows::stepAction + 15, "step16" },
        { rows::stepChance, "chance1" },    { rows::stepChance + 15, "chance16" },
        { rows::quieto, "quieto" },         { rows::flash, "flash" },
        { rows::earSource, "ear1Source" },  { rows::earSource + 7, "ear8Source" },
        { rows::earBand, "ear1Band" },      { rows::earBand + 7, "ear8Band" },
        { rows::earChannel, "ear1Channel" }, { rows::earChannel + 7, "ear8Channel" },
        { rows::earNote, "ear1Note" },      { rows::earNote + 7, "ear8Note" },
        { rows::earRoleA, "ear1Role" },     { rows::earRoleA + 7, "ear8Role" },
        { rows::earSens, "ear1Sens" },      { rows::earSens + 7, "ear8Sens" },
        { rows::listenOn, "escuchaOn" },    { rows::listenBars, "escuchaLength" },
        { rows::listenBar, "escucha1" },    { rows::listenBar + 7, "escucha8" },
        { rows::notesPick, "pickChannel" },
        { rows::vaivenOn, "vaivenOn" },     { rows::vaivenPosition, "vaivenPos" },
        { rows::vaivenRoute, "vaivenRoute" }, { rows::vaivenTide, "vaivenTide" },
        { rows::vaivenTideRate, "vaivenTideRate" }, { rows::vaivenTideShape, "vaivenTideShape" },
        { rows::vaivenCrossing, "vaivenCrossing" }, { rows::tempo, "tempo" },
        { rows::vaivenPad, "vaivenPad" },   { rows::vaivenPadX, "vaivenPadX" },
        { rows::vaivenPadY, "vaivenPadY" }, { rows::mixLock, "mixLock" },
        { rows::lfoOn, "lfo1On" },          { rows::lfoOn + rows::lfoRows, "lfo2On" },
        { rows::lfoOn + 2 * rows::lfoRows, "lfo3On" }, { rows::lfoOn + 2 * rows::lfoRows + 4, "lfo3Depth" },
        { rows::generator, "genType" },     { rows::morphWay, "morphWay" },
        { rows::earRoleB, "ear1DoB" },      { rows::earRoleB + 7, "ear8DoB" },
        { rows::earRoleC, "ear1DoC" },      { rows::earRoleC + 7, "ear8DoC" },
        { rows::earAmountA, "ear1AmountA" }, { rows::earAmountA + 7, "ear8AmountA" },
        { rows::earAmountB, "ear1AmountB" }, { rows::earAmountB + 7, "ear8AmountB" },
        { rows::earAmountC, "ear1AmountC" }, { rows::earAmountC + 7, "ear8AmountC" },
        { rows::earChanceA, "ear1ChanceA" }, { rows::earChanceA + 7, "ear8ChanceA" },
        { rows::earChanceB, "ear1ChanceB" }, { rows::earChanceB + 7, "ear8ChanceB" },
        { rows::earChanceC, "ear1ChanceC" }, { rows::earChanceC + 7, "ear8ChanceC" },
        { rows::stepPicture, "stepPic1" },  { rows::stepPicture + 15, "stepPic16" },
        { rows::show, "showPic" },          { rows::scrub, "scrub" },
        { rows::chaos, "chaos" },
        { rows::stepAction17, "step17" },   { rows::stepAction17 + 15, "step32" },
        { rows::stepChance17, "chance17" }, { rows::stepChance17 + 15, "chance32" },
        { rows::stepPicture17, "stepPic17" }, { rows::stepPicture17 + 15, "stepPic32" },
        { rows::distort, "carneOn" },       { rows::stretch, "stretch" },
        { rows::slit, "slit" },             { rows::melt, "melt" },
        { rows::tear, "tear" },             { rows::beam, "hazOn" },
        { rows::scan, "scan" },             { rows::edges, "edges" },
        { rows::wave, "wave" },             { rows::grid, "grid" },
        { rows::afterglow, "fosforoOn" },   { rows::glow, "glow" },
        { rows::burn, "burn" },             { rows::paperOn, "papelOn" },
        { rows::pattern, "pattern" },       { rows::paper, "paper" },
        { rows::flutter, "flutter" },       { rows::color, "color" },
        { rows::nightAccent, "nightAccent" }, { rows::colorPalette, "colorPalette" },
        { rows::bloom, "bloom" },           { rows::bright, "bright" },
        { rows::contrast, "contrast" },     { rows::grain, "grain" },
        { rows::zoom, "zoom" },             { rows::genDensity, "genDensity" },
        { rows::genMotion, "genMotion" },   { rows::genDetail, "genDetail" },
        { rows::efxOn, "efxOn" },           { rows::fxType, "fx1Type" },
        { rows::fxType + 3, "fx4Type" },    { rows::fxAmount, "fx1Amount" },
        { rows::fxShape, "fx1Shape" },      { rows::fxFollow, "fx1Follow" },
        { rows::fxFollow + 3, "fx4Follow" }, { rows::react, "react" },
        { rows::genSource, "genSource" },   { rows::genCycle, "genCycle" },
        { rows::mutate, "mutate" },         { rows::wordsMood, "wordsMood" },
        { rows::wordsMemory, "wordsMemory" }, { rows::genGrow, "genGrow" },
        { rows::drift, "drift" },           { rows::paletteTurn, "paletteTurn" },
        { rows::colorMood, "colorMood" },   { rows::genDimension, "genDimension" },
    };

    // The checks in this loop do not stop at a failure, so one run lists every constant that
    // disagrees with the catalogue.
    for (const auto& c : cases)
    {
        EXPECT_EQ (getParamSpec (c.row).id, c.id) << "row " << c.row;
        // The way back is a check of its own: a lookup that found another row with the same id
        // would fail here although the line above passed.
        EXPECT_EQ (rowOfCatalogueId (c.id), c.row) << c.id;
    }
}

TEST (RowNames, TheIdLookupFindsEveryRowAndNothingElse)
{
    // A round trip for every row also proves that the ids are unique, since the lookup gives one
    // answer per id and two rows sharing an id could not both get their own index back. The
    // assertion stops at the first bad row, so one shift in the catalogue does not report every
    // row after it.
    for (int row = 0; row < kParamCount; ++row)
        ASSERT_EQ (rowOfCatalogueId (getParamSpec (row).id), row);

    // A miss must give -1, because 0 is a valid row. The near misses show that the match is exact:
    // other capitals, a trailing space, a shortened form of vaivenPadX, and a step one past the
    // last, step32.
    for (const char* id : { "", "CUTON", "cutOn ", "padX", "step33" })
        EXPECT_EQ (rowOfCatalogueId (id), -1) << "'" << id << "'";
}

TEST (RowNames, EveryEngineEnumFollowsItsRowsChoiceTexts)
{
    // The value is a plain int so that enumerators of the order, action and role enums can share
    // one column. They convert without a cast, which scoped enums would not do.
    struct Case { int row; int value; const char* text; };
    // The order of the lines does not matter, since each one carries its own position. Only the
    // first step row and the first ear role row stand here for their families; the loops at the
    // end cover the other rows. A new enumerator needs a line here, as the length checks alone
    // would not show that its text is right.
    const Case cases[] = {
        { rows::order, Engine::orderInOrder, "IN ORDER" },
        { rows::order, Engine::orderRandom, "RANDOM" },
        { rows::order, Engine::orderPingPong, "PING PONG" },
        { rows::order, Engine::orderNotesOnly, "NOTES ONLY" },
        { rows::stepAction, Engine::actionHold, "HOLD" },
        { rows::stepAction, Engine::actionCut, "CUT" },
        { rows::stepAction, Engine::actionStutter, "STUTTER" },
        { rows::stepAction, Engine::actionReverse, "REVERSE" },
        { rows::stepAction, Engine::actionFlash, "FLASH" },
        { rows::stepAction, Engine::actionBlack, "BLACK" },
        { rows::earRoleA, Engine::roleCut, "CUT" },
        { rows::earRoleA, Engine::roleFlash, "FLASH" },
        { rows::earRoleA, Engine::roleStretch, "STRETCH" },
        { rows::earRoleA, Engine::roleTear, "TEAR" },
        { rows::earRoleA, Engine::roleMelt, "MELT" },
        { rows::earRoleA, Engine::roleBloom, "BLOOM" },
        { rows::earRoleA, Engine::rolePaper, "PAPER" },
        { rows::earRoleA, Engine::roleAll, "ALL" },
        { rows::earRoleA, Engine::roleNone, "NONE" },
        { rows::earRoleA, Engine::roleMorph, "MORPH" },
        { rows::earRoleA, Engine::roleReplace, "REPLACE" },
        { rows::earRoleA, Engine::rolePunch, "PUNCH" },
        { rows::earRoleA, Engine::roleShake, "SHAKE" },
        { rows::earRoleA, Engine::roleInvert, "INVERT" },
        { rows::earRoleA, Engine::roleInk, "INK" },
        { rows::earRoleA, Engine::roleStrobe, "STROBE" },
        { rows::earRoleA, Engine::roleBlack, "BLACK" },
        { rows::earRoleA, Engine::roleFreeze, "FREEZE" },
        { rows::earRoleA, Engine::roleReverse, "REVERSE" },
        { rows::earRoleA, Engine::roleStutter, "STUTTER" },
        { rows::earRoleA, Engine::roleGrow, "GROW" },
        { rows::earRoleA, Engine::roleNextGen, "NEXT GEN" },
        { rows::earRoleA, Engine::roleWord, "WORD" },
    };

    // The enum value is used directly as an index: actionStutter must land on the entry reading
    // STUTTER. Swapping two choices in the catalogue without swapping the enumerators fails on
    // both of their lines.
    for (const auto& c : cases)
        EXPECT_EQ (getParamSpec (c.row).choices[c.value], c.text) << "row " << c.row << ", choice " << c.value;

    // Each enum covers its rows' whole list, and every row of a family shares the list.
    EXPECT_EQ (getParamSpec (rows::order).choices.size(), Engine::orderNotesOnly + 1);
    // Positions start at 0, so the last enumerator plus one is the length. A choice added at the
    // end of the list without an enumerator passes every text check above and is caught here. An
    // action added after actionBlack has to take its place in this line.
    EXPECT_EQ (getParamSpec (rows::stepAction).choices.size(), Engine::actionBlack + 1);
    // The roles carry their own count, so a role added at the end has to raise kRoleCount along
    // with the list.
    EXPECT_EQ (getParamSpec (rows::earRoleA).choices.size(), Engine::kRoleCount);
    // One index walks both blocks of 16 steps, covering all 32 action rows against the first row's
    // list. The text checks made on that single row therefore hold for each step.
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ (getParamSpec (rows::stepAction + k).choices, getParamSpec (rows::stepAction).choices);
        EXPECT_EQ (getParamSpec (rows::stepAction17 + k).choices, getParamSpec (rows::stepAction).choices);
    }
    // Each ear has three role rows, one in each family, and all must offer the same list for one
    // set of role values to serve them. With e at 7 and first at earRoleC, for example, the row
    // compared is ear8DoC.
    for (int e = 0; e < Engine::kEars; ++e)
        for (int first : { rows::earRoleA, rows::earRoleB, rows::earRoleC })
            EXPECT_EQ (getParamSpec (first + e).choices, getParamSpec (rows::earRoleA).choices);
}
