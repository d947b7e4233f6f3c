/*
 * Builds the table that describes the instrument's parameters: id, display name, kind, range,
 * default and, for lists, the choice names. The lists that several rows share are gathered first,
 * partly from the other catalogue headers, and then each row is placed at its fixed index. Small
 * helpers turn plain arguments into entries, with range and default held as floats even for
 * switches, whole numbers and choices. A choice's value is an index into its list, so the order of
 * a list matters as much as the row numbers: moving a name changes what a value or a default
 * selects. Nothing is cached here, so each call makes a new table.
 */
#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/LfoShapes.h"
#include "glimmora/catalogue/NameLists.h"
#include "glimmora/catalogue/Palettes.h"

// The 317 rows in row order. Row numbers are the parameters' internal names and the
// ids are what every file stores, so neither may change once released.

namespace oska::glimmora
{
namespace
{
// JUCE's plain char constructor expects ASCII, so accented text such as SEÑAL or VAIVÉN has to be
// decoded explicitly or it comes out garbled. The plain ASCII names further down are passed as
// bare literals.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// Keeps the items in the order given, because an item's position becomes its choice value. Each
// one goes through utf8, so a list may mix plain and accented words, as the one for NOCHE does.
juce::StringArray texts (std::initializer_list<const char*> items)
{
    juce::StringArray result;
    for (auto* item : items)
        result.add (utf8 (item));
    return result;
}

// A switch is a float limited to 0 and 1, with the bool default mapped onto those two ends. The
// choices list is left as ParamSpec makes it.
ParamSpec onOff (const char* id, const juce::String& name, bool on)
{
    ParamSpec entry;
    entry.id = id;
    entry.name = name;
    entry.kind = kindSwitch;
    entry.min = 0.0f;
    entry.max = 1.0f;
    entry.def = on ? 1.0f : 0.0f;
    return entry;
}

// The ints convert to float without loss, as the ranges used here stay within -1 to 255. Nothing
// compares def with min and max, so a new row has to keep its default inside its own range.
ParamSpec whole (const char* id, const juce::String& name, int min, int max, int def)
{
    ParamSpec entry;
    entry.id = id;
    entry.name = name;
    entry.kind = kindWhole;
    entry.min = (float) min;
    entry.max = (float) max;
    entry.def = (float) def;
    return entry;
}

// The default is given as an index, not as a name, and is not checked against the list. After
// inserting or removing a name, recount the default of every row that uses that list.
ParamSpec choice (const char* id, const juce::String& name, const juce::StringArray& choices, int def)
{
    ParamSpec entry;
    entry.id = id;
    entry.name = name;
    entry.kind = kindChoice;
    entry.min = 0.0f;
    // Indices start at 0, so the top value is one less than the count: the eleven lengths of STEP
    // give a range of 0 to 10. An empty list would give -1, a maximum below the minimum, so each
    // list needs at least one name.
    entry.max = (float) (choices.size() - 1);
    entry.def = (float) def;
    entry.choices = choices;
    return entry;
}
}

// Returns the whole table by value, with a row's number as its position. Code that looks up a spec
// by row depends on that, so an entry must never be shifted to make the listing neater.
std::vector<ParamSpec> buildTable()
{
    // Choice lists that several rows share.
    const auto stepActions = texts ({ "HOLD", "CUT", "STUTTER", "REVERSE", "FLASH", "BLACK" });
    // After THE MIX at 0, index n stands for input n + 1: 1 is IN 2 and 7 is IN 8. MIDI comes
    // last, at 8.
    const auto earSources = texts ({ "THE MIX", "IN 2", "IN 3", "IN 4", "IN 5", "IN 6", "IN 7", "IN 8", "MIDI" });
    const auto earBands = texts ({ "FULL", "LOW", "MID", "HIGH", "KICK", "SNARE", "HATS", "BASS" });
    // NONE sits at index 8, in the middle of the list, not at 0. A row that should start without a
    // reaction therefore needs the default 8, since 0 would select CUT.
    const auto reactions = texts ({ "CUT", "FLASH", "STRETCH", "TEAR", "MELT", "BLOOM", "PAPER", "ALL", "NONE", "MORPH", "REPLACE", "PUNCH", "SHAKE", "INVERT", "INK", "STROBE", "BLACK", "FREEZE", "REVERSE", "STUTTER", "GROW", "NEXT GEN", "WORD" });
    const auto lfoWaves = texts ({ "SINE", "TRIANGLE", "SQUARE", "SAW", "RAMP", "RANDOM", "DRIFT" });
    const auto lfoRates = texts ({ "1/32", "1/16", "1/8T", "1/8", "1/4T", "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS" });
    // The targets come from a list kept elsewhere, yet the three LFO rows below give their
    // defaults as bare positions in it. Reordering that list silently changes what each LFO starts
    // on.
    const auto lfoTargets = getLfoTargetNames();
    // OFF has to stay first, because the four effect slots all default to 0.
    const auto efxTypes = texts ({ "OFF", "DATAMOSH", "SORT", "BLOCKS", "RGB SPLIT", "TRACKING", "CRUSH", "FOLD", "REPEAT", "POLAR", "WARP", "SWIRL", "OSKA", "RIPPLE", "TIME", "FLOW", "STRIPS", "FEEDBACK", "FAULT", "LLUVIA", "NIEBLA", "ESTELA" });
    const auto stepPictures = getStepPictureNames();
    const auto generators = getGeneratorNames();
    const auto palettes = getColorPaletteNames();
    // There are two separate mood lists: this one serves the MOOD row at 178, and the next serves
    // COLOR MOOD at 267. Their indices are not interchangeable.
    const auto wordMoods = getMoodNames();
    const auto colourMoods = getColorMoodNames();

    // NONE takes index 0 and pushes the ears up by one, while getEarName counts from 0. Value 1 is
    // therefore the first ear and value 8 the last, giving nine choices in all.
    juce::StringArray efxFollows ("NONE");
    for (int ear = 0; ear < 8; ++ear)
        efxFollows.add (getEarName (ear));

    // SHOW can also hand the picture to SCRUB, listed just before the last generator.
    auto showPictures = stepPictures;
    // This works on a copy, so the per-step lists don't gain SCRUB. With names A, B and C the
    // result is A, B, SCRUB, C: A and B keep their step picture indices, but C moves from 2 to 3.
    // The last generator thus has a different value in SHOW than in a STEP PICTURE row, and an
    // index can't be carried from one to the other unchanged.
    showPictures.insert (showPictures.size() - 1, "SCRUB");

    // All slots exist before any is filled, and the assignments below use unchecked indexing.
    // kParamCount must therefore cover index 316; a smaller count would write past the end, and a
    // larger one would leave default-made entries at the tail.
    std::vector<ParamSpec> table ((size_t) kParamCount);
    table[0] = onOff ("cutOn", "CUT", true);
    // The default 6 is 1/4, counting 1/32 as 0. The triplet lengths sit between the straight ones,
    // so the list runs from shortest to longest and a higher value means a longer step.
    table[1] = choice ("cutRate", "STEP", texts ({ "1/32", "1/16T", "1/16", "1/8T", "1/8", "1/4T", "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS" }), 6);
    // The upper limit of 32 matches the 32 step rows, which are split into two blocks: steps 1 to
    // 16 start at row 8 and steps 17 to 32 at row 268. Raising the limit would need more action,
    // chance and picture rows too.
    table[2] = whole ("cutLength", "LENGTH", 1, 32, 16);
    // For real rows the arguments after the name are minimum, maximum and default, then a unit
    // text or nullptr, then one more number. That last number is not a second default: SLIT and
    // STRETCH both pass 0 there, though STRETCH starts at 0.25.
    table[3] = real ("morph", "MORPH", 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    table[4] = choice ("order", "ORDER", texts ({ "IN ORDER", "RANDOM", "PING PONG", "NOTES ONLY" }), 0);
    table[5] = choice ("videoLock", "VIDEO LOCK", texts ({ "FREE", "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS" }), 0);
    // The range runs from a quarter to four times, so the default 1 is the middle by ratio, not by
    // distance: the arithmetic midpoint would be 2.125.
    table[6] = real ("speed", "SPEED", 0.25f, 4.0f, 1.0f, "x", 1.0f);
    table[7] = choice ("stutterSize", "STUTTER", texts ({ "1/64", "1/32", "1/16", "1/8" }), 1);
    // Action of step n is at row 7 + n for steps 1 to 16. Steps 1 and 9 default to 1, CUT, and the
    // others to 0, HOLD, which puts a cut at the start of each group of eight.
    table[8] = choice ("step1", "STEP 1", stepActions, 1);
    table[9] = choice ("step2", "STEP 2", stepActions, 0);
    table[10] = choice ("step3", "STEP 3", stepActions, 0);
    table[11] = choice ("step4", "STEP 4", stepActions, 0);
    table[12] = choice ("step5", "STEP 5", stepActions, 0);
    table[13] = choice ("step6", "STEP 6", stepActions, 0);
    table[14] = choice ("step7", "STEP 7", stepActions, 0);
    table[15] = choice ("step8", "STEP 8", stepActions, 0);
    table[16] = choice ("step9", "STEP 9", stepActions, 1);
    table[17] = choice ("step10", "STEP 10", stepActions, 0);
    table[18] = choice ("step11", "STEP 11", stepActions, 0);
    table[19] = choice ("step12", "STEP 12", stepActions, 0);
    table[20] = choice ("step13", "STEP 13", stepActions, 0);
    table[21] = choice ("step14", "STEP 14", stepActions, 0);
    table[22] = choice ("step15", "STEP 15", stepActions, 0);
    table[23] = choice ("step16", "STEP 16", stepActions, 0);
    // Chance of step n is at row 23 + n for steps 1 to 16, so step 16 is row 39. All start at 1,
    // the top of the range.
    table[24] = real ("chance1", "CHANCE 1", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[25] = real ("chance2", "CHANCE 2", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[26] = real ("chance3", "CHANCE 3", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[27] = real ("chance4", "CHANCE 4", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[28] = real ("chance5", "CHANCE 5", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[29] = real ("chance6", "CHANCE 6", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[30] = real ("chance7", "CHANCE 7", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[31] = real ("chance8", "CHANCE 8", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[32] = real ("chance9", "CHANCE 9", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[33] = real ("chance10", "CHANCE 10", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[34] = real ("chance11", "CHANCE 11", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[35] = real ("chance12", "CHANCE 12", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[36] = real ("chance13", "CHANCE 13", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[37] = real ("chance14", "CHANCE 14", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[38] = real ("chance15", "CHANCE 15", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[39] = real ("chance16", "CHANCE 16", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[40] = onOff ("quieto", "QUIETO", false);
    // Ids and display names can differ completely: carneOn is shown as DISTORT, hazOn as BEAM and
    // fosforoOn as AFTERGLOW. Look a parameter up by id or row, never by the label on screen.
    table[41] = onOff ("carneOn", "DISTORT", true);
    table[42] = real ("stretch", "STRETCH", 0.0f, 1.0f, 0.25f, nullptr, 0.0f);
    table[43] = real ("slit", "SLIT", 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    table[44] = real ("melt", "MELT", 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    table[45] = real ("tear", "TEAR", 0.0f, 1.0f, 0.3f, nullptr, 0.0f);
    table[46] = onOff ("hazOn", "BEAM", true);
    table[47] = real ("scan", "SCAN", 0.0f, 1.0f, 0.35f, nullptr, 0.0f);
    table[48] = real ("edges", "EDGES", 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    table[49] = real ("wave", "WAVE", 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    table[50] = real ("grid", "GRID", 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    table[51] = onOff ("fosforoOn", "AFTERGLOW", true);
    table[52] = real ("glow", "GLOW", 0.0f, 1.0f, 0.4f, nullptr, 0.0f);
    table[53] = real ("burn", "BURN", 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    table[54] = real ("flash", "FLASH", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    // Two rows are shown as PAPER, this switch and the amount at row 57. Display names are
    // therefore not unique, and only the ids papelOn and paper tell them apart.
    table[55] = onOff ("papelOn", "PAPER", false);
    table[56] = choice ("pattern", "PATTERN", texts ({ "REJA", "ESTRELLA", "ROMBO" }), 0);
    table[57] = real ("paper", "PAPER", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[58] = real ("flutter", "FLUTTER", 0.0f, 1.0f, 0.4f, nullptr, 0.0f);
    table[59] = real ("color", "COLOR", 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    // SEÑAL is the accented entry that needs the UTF-8 decoding in texts.
    table[60] = choice ("nightAccent", "NOCHE", texts ({ "VERDE", "HIELO", "SEÑAL" }), 0);
    table[61] = choice ("colorPalette", "PALETTE", palettes, 0);
    table[62] = real ("bloom", "BLOOM", 0.0f, 1.0f, 0.3f, nullptr, 0.0f);
    // From here to row 110 the ear settings come in blocks of eight, one row per ear, so a setting
    // of ear e is the block's first row plus e - 1. The source of ear 6 is 63 + 5 = 68. By default
    // ears 1 to 5 hear THE MIX, ear 6 hears IN 2, and ears 7 and 8 take MIDI.
    table[63] = choice ("ear1Source", "EAR 1 SOURCE", earSources, 0);
    table[64] = choice ("ear2Source", "EAR 2 SOURCE", earSources, 0);
    table[65] = choice ("ear3Source", "EAR 3 SOURCE", earSources, 0);
    table[66] = choice ("ear4Source", "EAR 4 SOURCE", earSources, 0);
    table[67] = choice ("ear5Source", "EAR 5 SOURCE", earSources, 0);
    table[68] = choice ("ear6Source", "EAR 6 SOURCE", earSources, 1);
    table[69] = choice ("ear7Source", "EAR 7 SOURCE", earSources, 8);
    table[70] = choice ("ear8Source", "EAR 8 SOURCE", earSources, 8);
    // The first four ears start on KICK, SNARE, HATS and BASS, indices 4 to 7 of the band list;
    // the rest start on FULL.
    table[71] = choice ("ear1Band", "EAR 1 BAND", earBands, 4);
    table[72] = choice ("ear2Band", "EAR 2 BAND", earBands, 5);
    table[73] = choice ("ear3Band", "EAR 3 BAND", earBands, 6);
    table[74] = choice ("ear4Band", "EAR 4 BAND", earBands, 7);
    table[75] = choice ("ear5Band", "EAR 5 BAND", earBands, 0);
    table[76] = choice ("ear6Band", "EAR 6 BAND", earBands, 0);
    table[77] = choice ("ear7Band", "EAR 7 BAND", earBands, 0);
    table[78] = choice ("ear8Band", "EAR 8 BAND", earBands, 0);
    // MIDI channels are numbered 1 to 16, so 0 is an extra value that names no single channel.
    // Ears 7 and 8, the two whose source is MIDI, start on channel 10, the drum channel in General
    // MIDI.
    table[79] = whole ("ear1Channel", "EAR 1 CHANNEL", 0, 16, 0);
    table[80] = whole ("ear2Channel", "EAR 2 CHANNEL", 0, 16, 0);
    table[81] = whole ("ear3Channel", "EAR 3 CHANNEL", 0, 16, 0);
    table[82] = whole ("ear4Channel", "EAR 4 CHANNEL", 0, 16, 0);
    table[83] = whole ("ear5Channel", "EAR 5 CHANNEL", 0, 16, 0);
    table[84] = whole ("ear6Channel", "EAR 6 CHANNEL", 0, 16, 0);
    table[85] = whole ("ear7Channel", "EAR 7 CHANNEL", 0, 16, 10);
    table[86] = whole ("ear8Channel", "EAR 8 CHANNEL", 0, 16, 10);
    // MIDI notes run from 0 to 127, which leaves -1 as a value that is no real note. It can't be
    // replaced by 0, since that is a playable note. Ears 7 and 8 start on 36 and 38, a bass drum
    // and a snare in the General MIDI drum map.
    table[87] = whole ("ear1Note", "EAR 1 NOTE", -1, 127, -1);
    table[88] = whole ("ear2Note", "EAR 2 NOTE", -1, 127, -1);
    table[89] = whole ("ear3Note", "EAR 3 NOTE", -1, 127, -1);
    table[90] = whole ("ear4Note", "EAR 4 NOTE", -1, 127, -1);
    table[91] = whole ("ear5Note", "EAR 5 NOTE", -1, 127, -1);
    table[92] = whole ("ear6Note", "EAR 6 NOTE", -1, 127, -1);
    table[93] = whole ("ear7Note", "EAR 7 NOTE", -1, 127, 36);
    table[94] = whole ("ear8Note", "EAR 8 NOTE", -1, 127, 38);
    // The first of three reactions per ear, called ROLE here and DO B and DO C at rows 184 and
    // 192. Reading the defaults through the reactions list gives FLASH, TEAR, PAPER, STRETCH,
    // MELT, BLOOM, CUT and FLASH for ears 1 to 8.
    table[95] = choice ("ear1Role", "EAR 1 ROLE", reactions, 1);
    table[96] = choice ("ear2Role", "EAR 2 ROLE", reactions, 3);
    table[97] = choice ("ear3Role", "EAR 3 ROLE", reactions, 6);
    table[98] = choice ("ear4Role", "EAR 4 ROLE", reactions, 2);
    table[99] = choice ("ear5Role", "EAR 5 ROLE", reactions, 4);
    table[100] = choice ("ear6Role", "EAR 6 ROLE", reactions, 5);
    table[101] = choice ("ear7Role", "EAR 7 ROLE", reactions, 0);
    table[102] = choice ("ear8Role", "EAR 8 ROLE", reactions, 1);
    table[103] = real ("ear1Sens", "EAR 1 SENS", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[104] = real ("ear2Sens", "EAR 2 SENS", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[105] = real ("ear3Sens", "EAR 3 SENS", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[106] = real ("ear4Sens", "EAR 4 SENS", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[107] = real ("ear5Sens", "EAR 5 SENS", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[108] = real ("ear6Sens", "EAR 6 SENS", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[109] = real ("ear7Sens", "EAR 7 SENS", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[110] = real ("ear8Sens", "EAR 8 SENS", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[111] = onOff ("escuchaOn", "LISTEN", false);
    table[112] = whole ("escuchaLength", "LISTEN BARS", 1, 8, 4);
    // There are always eight bar rows, whatever LISTEN BARS says; its default of 4 does not remove
    // the later ones. Each holds a whole number that fits in eight bits and starts at the largest,
    // 255.
    table[113] = whole ("escucha1", "LISTEN BAR 1", 0, 255, 255);
    table[114] = whole ("escucha2", "LISTEN BAR 2", 0, 255, 255);
    table[115] = whole ("escucha3", "LISTEN BAR 3", 0, 255, 255);
    table[116] = whole ("escucha4", "LISTEN BAR 4", 0, 255, 255);
    table[117] = whole ("escucha5", "LISTEN BAR 5", 0, 255, 255);
    table[118] = whole ("escucha6", "LISTEN BAR 6", 0, 255, 255);
    table[119] = whole ("escucha7", "LISTEN BAR 7", 0, 255, 255);
    table[120] = whole ("escucha8", "LISTEN BAR 8", 0, 255, 255);
    table[121] = whole ("pickChannel", "NOTES PICK", 0, 16, 16);
    // BRIGHT and CONTRAST start at 1, halfway along a 0 to 2 range, so both can move the same
    // distance either way.
    table[122] = real ("bright", "BRIGHT", 0.0f, 2.0f, 1.0f, nullptr, 1.0f);
    table[123] = real ("contrast", "CONTRAST", 0.0f, 2.0f, 1.0f, nullptr, 1.0f);
    table[124] = real ("grain", "GRAIN", 0.0f, 1.0f, 0.12f, nullptr, 0.0f);
    // The default equals the minimum, so this knob can only go up from where it starts.
    table[125] = real ("zoom", "ZOOM", 1.0f, 2.0f, 1.0f, "x", 0.0f);
    // These two names are built with utf8 by hand because, unlike list items, a name doesn't pass
    // through texts.
    table[126] = onOff ("vaivenOn", utf8 ("VAIVÉN"), false);
    table[127] = real ("vaivenPos", utf8 ("VAIVÉN POSITION"), 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    // The count of shores is the value plus 2: 0 means 2 SHORES and 6 means 8 SHORES.
    table[128] = choice ("vaivenRoute", "ROUTE", texts ({ "2 SHORES", "3 SHORES", "4 SHORES", "5 SHORES", "6 SHORES", "7 SHORES", "8 SHORES" }), 0);
    table[129] = onOff ("vaivenTide", "TIDE", false);
    table[130] = choice ("vaivenTideRate", "TIDE RATE", texts ({ "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS", "32 BARS", "64 BARS" }), 4);
    table[131] = choice ("vaivenTideShape", "TIDE SHAPE", texts ({ "SINE", "RAMP", "STEP", "HOLD" }), 0);
    // The default 4 is 1 BAR here, while the same 4 in TIDE RATE above is 4 BARS. The two lists
    // look alike but hold different steps, so their indices must not be shared.
    table[132] = choice ("vaivenCrossing", "CROSSING", texts ({ "CUT", "1/16", "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS" }), 4);
    table[133] = real ("tempo", "TEMPO", 40.0f, 240.0f, 120.0f, "BPM", 120.0f);
    table[134] = onOff ("vaivenPad", "PAD", false);
    table[135] = real ("vaivenPadX", "PAD X", 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    table[136] = real ("vaivenPadY", "PAD Y", 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    table[137] = onOff ("mixLock", "SCREEN LOCK", false);
    // Each LFO takes five rows in a fixed order: switch, wave, rate, target, depth. LFO n starts
    // at row 138 + 5 * (n - 1), which puts LFO 3 at 148. This differs from the ears, where all
    // rows of one setting sit together.
    table[138] = onOff ("lfo1On", "LFO 1", false);
    table[139] = choice ("lfo1Wave", "LFO 1 WAVE", lfoWaves, 0);
    table[140] = choice ("lfo1Rate", "LFO 1 RATE", lfoRates, 8);
    table[141] = choice ("lfo1Target", "LFO 1 TARGET", lfoTargets, 0);
    // Depth has a sign, so its range centres on 0 and -1 is as strong as 1. Values stay fractions
    // even though the unit text is a percent sign.
    table[142] = real ("lfo1Depth", "LFO 1 DEPTH", -1.0f, 1.0f, 0.3f, "%", 0.0f);
    table[143] = onOff ("lfo2On", "LFO 2", false);
    table[144] = choice ("lfo2Wave", "LFO 2 WAVE", lfoWaves, 6);
    table[145] = choice ("lfo2Rate", "LFO 2 RATE", lfoRates, 9);
    table[146] = choice ("lfo2Target", "LFO 2 TARGET", lfoTargets, 8);
    table[147] = real ("lfo2Depth", "LFO 2 DEPTH", -1.0f, 1.0f, 0.3f, "%", 0.0f);
    table[148] = onOff ("lfo3On", "LFO 3", false);
    table[149] = choice ("lfo3Wave", "LFO 3 WAVE", lfoWaves, 1);
    table[150] = choice ("lfo3Rate", "LFO 3 RATE", lfoRates, 7);
    table[151] = choice ("lfo3Target", "LFO 3 TARGET", lfoTargets, 4);
    table[152] = real ("lfo3Depth", "LFO 3 DEPTH", -1.0f, 1.0f, 0.3f, "%", 0.0f);
    table[153] = real ("genDensity", "DENSITY", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[154] = real ("genMotion", "MOTION", 0.0f, 1.0f, 0.4f, nullptr, 0.0f);
    table[155] = real ("genDetail", "DETAIL", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[156] = onOff ("efxOn", "EFX", true);
    // The effect settings run in blocks of four, one row per slot: type from 157, amount from 161,
    // shape from 165 and follow from 169. Amount and shape start at 0.5 while each type starts at
    // OFF.
    table[157] = choice ("fx1Type", "EFX 1", efxTypes, 0);
    table[158] = choice ("fx2Type", "EFX 2", efxTypes, 0);
    table[159] = choice ("fx3Type", "EFX 3", efxTypes, 0);
    table[160] = choice ("fx4Type", "EFX 4", efxTypes, 0);
    table[161] = real ("fx1Amount", "EFX 1 AMOUNT", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[162] = real ("fx2Amount", "EFX 2 AMOUNT", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[163] = real ("fx3Amount", "EFX 3 AMOUNT", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[164] = real ("fx4Amount", "EFX 4 AMOUNT", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[165] = real ("fx1Shape", "EFX 1 SHAPE", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[166] = real ("fx2Shape", "EFX 2 SHAPE", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[167] = real ("fx3Shape", "EFX 3 SHAPE", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    table[168] = real ("fx4Shape", "EFX 4 SHAPE", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    // With NONE at 0, the defaults 1 to 4 pair each effect slot with the ear of the same number.
    table[169] = choice ("fx1Follow", "EFX 1 FOLLOW", efxFollows, 1);
    table[170] = choice ("fx2Follow", "EFX 2 FOLLOW", efxFollows, 2);
    table[171] = choice ("fx3Follow", "EFX 3 FOLLOW", efxFollows, 3);
    table[172] = choice ("fx4Follow", "EFX 4 FOLLOW", efxFollows, 4);
    table[173] = real ("react", "REACT", 0.0f, 2.0f, 1.0f, "%", 1.0f);
    table[174] = choice ("genSource", "SOURCE", texts ({ "YOURS", "GENERATOR", "BOTH" }), 0);
    // The default 14 is a position in the list from getGeneratorNames, so a name inserted before
    // it there would make new setups start on a different generator. MOOD, three rows down,
    // depends on position 9 of its list in the same way.
    table[175] = choice ("genType", "GENERATOR", generators, 14);
    table[176] = onOff ("genCycle", "CYCLE", false);
    table[177] = real ("mutate", "MUTATE", 0.0f, 1.0f, 0.3f, nullptr, 0.0f);
    table[178] = choice ("wordsMood", "MOOD", wordMoods, 9);
    table[179] = real ("wordsMemory", "MEMORY", 0.0f, 1.0f, 0.35f, nullptr, 0.0f);
    // The default 5 is 16 BARS: OFF takes 0, and each later entry doubles the length, from 1 BAR
    // at 1 to 64 BARS at 7.
    table[180] = choice ("genGrow", "GROW", texts ({ "OFF", "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS", "32 BARS", "64 BARS" }), 5);
    table[181] = choice ("morphWay", "MORPH WAY", texts ({ "EVERY CUT NEW", "FLOW", "SHATTER", "MELT", "SWIRL", "BLOCKS", "RIPPLE", "SLICES", "BURN" }), 0);
    table[182] = real ("drift", "DRIFT", 0.0f, 1.0f, 0.4f, nullptr, 0.0f);
    table[183] = choice ("paletteTurn", "PALETTE TURNS", texts ({ "HOLD", "EVERY CUT", "EVERY BAR", "EVERY 4 BARS", "EVERY 16 BARS" }), 0);
    // Second reactions start at 8, which is NONE, so out of the box each ear has only its ROLE
    // set. The third reactions from row 192 follow the same rule.
    table[184] = choice ("ear1DoB", "EAR 1 DO B", reactions, 8);
    table[185] = choice ("ear2DoB", "EAR 2 DO B", reactions, 8);
    table[186] = choice ("ear3DoB", "EAR 3 DO B", reactions, 8);
    table[187] = choice ("ear4DoB", "EAR 4 DO B", reactions, 8);
    table[188] = choice ("ear5DoB", "EAR 5 DO B", reactions, 8);
    table[189] = choice ("ear6DoB", "EAR 6 DO B", reactions, 8);
    table[190] = choice ("ear7DoB", "EAR 7 DO B", reactions, 8);
    table[191] = choice ("ear8DoB", "EAR 8 DO B", reactions, 8);
    table[192] = choice ("ear1DoC", "EAR 1 DO C", reactions, 8);
    table[193] = choice ("ear2DoC", "EAR 2 DO C", reactions, 8);
    table[194] = choice ("ear3DoC", "EAR 3 DO C", reactions, 8);
    table[195] = choice ("ear4DoC", "EAR 4 DO C", reactions, 8);
    table[196] = choice ("ear5DoC", "EAR 5 DO C", reactions, 8);
    table[197] = choice ("ear6DoC", "EAR 6 DO C", reactions, 8);
    table[198] = choice ("ear7DoC", "EAR 7 DO C", reactions, 8);
    table[199] = choice ("ear8DoC", "EAR 8 DO C", reactions, 8);
    // Amounts for the three reactions follow one formula: row 200 + 8 * s + (e - 1), with s as 0,
    // 1 or 2 for A, B or C and e as the ear. Ear 3, amount C is 200 + 16 + 2 = 218. A belongs to
    // the ROLE rows, as those have no letter of their own.
    table[200] = real ("ear1AmountA", "EAR 1 AMOUNT A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[201] = real ("ear2AmountA", "EAR 2 AMOUNT A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[202] = real ("ear3AmountA", "EAR 3 AMOUNT A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[203] = real ("ear4AmountA", "EAR 4 AMOUNT A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[204] = real ("ear5AmountA", "EAR 5 AMOUNT A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[205] = real ("ear6AmountA", "EAR 6 AMOUNT A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[206] = real ("ear7AmountA", "EAR 7 AMOUNT A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[207] = real ("ear8AmountA", "EAR 8 AMOUNT A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[208] = real ("ear1AmountB", "EAR 1 AMOUNT B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[209] = real ("ear2AmountB", "EAR 2 AMOUNT B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[210] = real ("ear3AmountB", "EAR 3 AMOUNT B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[211] = real ("ear4AmountB", "EAR 4 AMOUNT B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[212] = real ("ear5AmountB", "EAR 5 AMOUNT B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[213] = real ("ear6AmountB", "EAR 6 AMOUNT B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[214] = real ("ear7AmountB", "EAR 7 AMOUNT B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[215] = real ("ear8AmountB", "EAR 8 AMOUNT B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[216] = real ("ear1AmountC", "EAR 1 AMOUNT C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[217] = real ("ear2AmountC", "EAR 2 AMOUNT C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[218] = real ("ear3AmountC", "EAR 3 AMOUNT C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[219] = real ("ear4AmountC", "EAR 4 AMOUNT C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[220] = real ("ear5AmountC", "EAR 5 AMOUNT C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[221] = real ("ear6AmountC", "EAR 6 AMOUNT C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[222] = real ("ear7AmountC", "EAR 7 AMOUNT C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[223] = real ("ear8AmountC", "EAR 8 AMOUNT C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    // Chances repeat the amount layout 24 rows further on, so ear 3, chance C is 218 + 24 = 242.
    // Since everything starts at 1, the B and C rows need no change when a reaction is first
    // chosen for them.
    table[224] = real ("ear1ChanceA", "EAR 1 CHANCE A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[225] = real ("ear2ChanceA", "EAR 2 CHANCE A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[226] = real ("ear3ChanceA", "EAR 3 CHANCE A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[227] = real ("ear4ChanceA", "EAR 4 CHANCE A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[228] = real ("ear5ChanceA", "EAR 5 CHANCE A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[229] = real ("ear6ChanceA", "EAR 6 CHANCE A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[230] = real ("ear7ChanceA", "EAR 7 CHANCE A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[231] = real ("ear8ChanceA", "EAR 8 CHANCE A", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[232] = real ("ear1ChanceB", "EAR 1 CHANCE B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[233] = real ("ear2ChanceB", "EAR 2 CHANCE B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[234] = real ("ear3ChanceB", "EAR 3 CHANCE B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[235] = real ("ear4ChanceB", "EAR 4 CHANCE B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[236] = real ("ear5ChanceB", "EAR 5 CHANCE B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[237] = real ("ear6ChanceB", "EAR 6 CHANCE B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[238] = real ("ear7ChanceB", "EAR 7 CHANCE B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[239] = real ("ear8ChanceB", "EAR 8 CHANCE B", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[240] = real ("ear1ChanceC", "EAR 1 CHANCE C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[241] = real ("ear2ChanceC", "EAR 2 CHANCE C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[242] = real ("ear3ChanceC", "EAR 3 CHANCE C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[243] = real ("ear4ChanceC", "EAR 4 CHANCE C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[244] = real ("ear5ChanceC", "EAR 5 CHANCE C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[245] = real ("ear6ChanceC", "EAR 6 CHANCE C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[246] = real ("ear7ChanceC", "EAR 7 CHANCE C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[247] = real ("ear8ChanceC", "EAR 8 CHANCE C", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    // Picture of step n is at row 247 + n for steps 1 to 16. These use the plain picture list,
    // without SCRUB.
    table[248] = choice ("stepPic1", "STEP 1 PICTURE", stepPictures, 0);
    table[249] = choice ("stepPic2", "STEP 2 PICTURE", stepPictures, 0);
    table[250] = choice ("stepPic3", "STEP 3 PICTURE", stepPictures, 0);
    table[251] = choice ("stepPic4", "STEP 4 PICTURE", stepPictures, 0);
    table[252] = choice ("stepPic5", "STEP 5 PICTURE", stepPictures, 0);
    table[253] = choice ("stepPic6", "STEP 6 PICTURE", stepPictures, 0);
    table[254] = choice ("stepPic7", "STEP 7 PICTURE", stepPictures, 0);
    table[255] = choice ("stepPic8", "STEP 8 PICTURE", stepPictures, 0);
    table[256] = choice ("stepPic9", "STEP 9 PICTURE", stepPictures, 0);
    table[257] = choice ("stepPic10", "STEP 10 PICTURE", stepPictures, 0);
    table[258] = choice ("stepPic11", "STEP 11 PICTURE", stepPictures, 0);
    table[259] = choice ("stepPic12", "STEP 12 PICTURE", stepPictures, 0);
    table[260] = choice ("stepPic13", "STEP 13 PICTURE", stepPictures, 0);
    table[261] = choice ("stepPic14", "STEP 14 PICTURE", stepPictures, 0);
    table[262] = choice ("stepPic15", "STEP 15 PICTURE", stepPictures, 0);
    table[263] = choice ("stepPic16", "STEP 16 PICTURE", stepPictures, 0);
    // The one row built on the extended list, so its maximum is one higher than that of the step
    // picture rows.
    table[264] = choice ("showPic", "SHOW", showPictures, 0);
    table[265] = real ("scrub", "SCRUB", 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    table[266] = real ("chaos", "CHAOS", 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    table[267] = choice ("colorMood", "COLOR MOOD", colourMoods, 0);
    // The second half of the steps starts here, apart from the first because rows can't move. For
    // n from 17 to 32 the action is at row 251 + n; using the first half's 7 + n would land on row
    // 24, a chance. Steps 17 and 25 default to CUT, continuing the every-eight pattern.
    table[268] = choice ("step17", "STEP 17", stepActions, 1);
    table[269] = choice ("step18", "STEP 18", stepActions, 0);
    table[270] = choice ("step19", "STEP 19", stepActions, 0);
    table[271] = choice ("step20", "STEP 20", stepActions, 0);
    table[272] = choice ("step21", "STEP 21", stepActions, 0);
    table[273] = choice ("step22", "STEP 22", stepActions, 0);
    table[274] = choice ("step23", "STEP 23", stepActions, 0);
    table[275] = choice ("step24", "STEP 24", stepActions, 0);
    table[276] = choice ("step25", "STEP 25", stepActions, 1);
    table[277] = choice ("step26", "STEP 26", stepActions, 0);
    table[278] = choice ("step27", "STEP 27", stepActions, 0);
    table[279] = choice ("step28", "STEP 28", stepActions, 0);
    table[280] = choice ("step29", "STEP 29", stepActions, 0);
    table[281] = choice ("step30", "STEP 30", stepActions, 0);
    table[282] = choice ("step31", "STEP 31", stepActions, 0);
    table[283] = choice ("step32", "STEP 32", stepActions, 0);
    // For steps 17 to 32 the chance is at row 267 + n, so step 32 is row 299.
    table[284] = real ("chance17", "CHANCE 17", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[285] = real ("chance18", "CHANCE 18", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[286] = real ("chance19", "CHANCE 19", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[287] = real ("chance20", "CHANCE 20", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[288] = real ("chance21", "CHANCE 21", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[289] = real ("chance22", "CHANCE 22", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[290] = real ("chance23", "CHANCE 23", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[291] = real ("chance24", "CHANCE 24", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[292] = real ("chance25", "CHANCE 25", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[293] = real ("chance26", "CHANCE 26", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[294] = real ("chance27", "CHANCE 27", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[295] = real ("chance28", "CHANCE 28", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[296] = real ("chance29", "CHANCE 29", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[297] = real ("chance30", "CHANCE 30", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[298] = real ("chance31", "CHANCE 31", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    table[299] = real ("chance32", "CHANCE 32", 0.0f, 1.0f, 1.0f, nullptr, 0.0f);
    // For steps 17 to 32 the picture is at row 283 + n. Any code that walks all 32 steps must
    // switch offsets after step 16 for actions, chances and pictures alike.
    table[300] = choice ("stepPic17", "STEP 17 PICTURE", stepPictures, 0);
    table[301] = choice ("stepPic18", "STEP 18 PICTURE", stepPictures, 0);
    table[302] = choice ("stepPic19", "STEP 19 PICTURE", stepPictures, 0);
    table[303] = choice ("stepPic20", "STEP 20 PICTURE", stepPictures, 0);
    table[304] = choice ("stepPic21", "STEP 21 PICTURE", stepPictures, 0);
    table[305] = choice ("stepPic22", "STEP 22 PICTURE", stepPictures, 0);
    table[306] = choice ("stepPic23", "STEP 23 PICTURE", stepPictures, 0);
    table[307] = choice ("stepPic24", "STEP 24 PICTURE", stepPictures, 0);
    table[308] = choice ("stepPic25", "STEP 25 PICTURE", stepPictures, 0);
    table[309] = choice ("stepPic26", "STEP 26 PICTURE", stepPictures, 0);
    table[310] = choice ("stepPic27", "STEP 27 PICTURE", stepPictures, 0);
    table[311] = choice ("stepPic28", "STEP 28 PICTURE", stepPictures, 0);
    table[312] = choice ("stepPic29", "STEP 29 PICTURE", stepPictures, 0);
    table[313] = choice ("stepPic30", "STEP 30 PICTURE", stepPictures, 0);
    table[314] = choice ("stepPic31", "STEP 31 PICTURE", stepPictures, 0);
    table[315] = choice ("stepPic32", "STEP 32 PICTURE", stepPictures, 0);
    // The value is one less than the number shown, so the default 2 is 3D. This is the last row,
    // at index 316; a further parameter would go after it, together with a larger kParamCount.
    table[316] = choice ("genDimension", "DIMENSION", texts ({ "1D", "2D", "3D", "4D", "5D" }), 2);
    return table;
}
}
