/*
 * Builds the table of factory presets, each a full set of parameter values with a name and a
 * category. A Builder starts from the catalogue's defaults and then overwrites rows by id, so a
 * preset spells out just its own choices and a later write to the same row wins. The helpers
 * named, earA, earB and efx write groups of related rows through that Builder. The build function
 * runs once, on the first call of getFactoryPresets, and its order fixes each preset's index.
 */
#include "glimmora/state/FactoryPresets.h"

#include "glimmora/catalogue/Palettes.h"
#include "glimmora/catalogue/Rows.h"

#include <algorithm>
#include <cstring>

namespace oska::glimmora
{
namespace
{
// STEP choices (row 1).
constexpr int k16th = 2, k8th = 4, kQuarter = 6, kHalf = 7, kBar = 8;

// NOCHE accents (row 60).
constexpr int kVerde = 0, kHielo = 1, kSenal = 2, kNoAccent = -1;

// Reactions (ROLE and DO B / DO C rows).
constexpr int kCut = 0, kFlash = 1, kStretch = 2, kTear = 3, kMelt = 4, kBloom = 5, kPaper = 6,
              kNone = 8, kMorph = 9, kPunch = 11, kShake = 12, kInvert = 13, kInk = 14,
              kStrobe = 15, kBlack = 16, kFreeze = 17, kReverse = 18, kStutter = 19, kGrow = 20;

// EFX types (rows 157..160).
constexpr int kDatamosh = 1, kSort = 2, kBlocks = 3, kRgbSplit = 4, kTracking = 5, kCrush = 6,
              kFold = 7, kRepeat = 8, kPolar = 9, kWarp = 10, kSwirl = 11, kRipple = 13,
              kTime = 14, kFlow = 15, kStrips = 16, kFeedback = 17, kFault = 18, kLluvia = 19,
              kNiebla = 20, kEstela = 21;

// Step patterns shared by many presets.
const char* const kAllCuts = "CCCCCCCCCCCCCCCC";
// A dot becomes 0 in stepValue. The text carries neither rate nor length; named stores those apart
// in cutRate and cutLength, so one pattern serves presets that differ in both.
const char* const kOnePerBar = "C...............";
const char* const kQuarters = "C...C...C...C...";
const char* const kHalves = "C.......C.......";
const char* const kEighths = "C.C.C.C.C.C.C.C.";

// One line of the mood table: the values in which the MOOD presets differ. The loop near the end
// of build turns each line into a preset and adds the values they share, such as flash at 0.4.
struct MoodPreset
{
    const char* name;
    // Stored unchanged in colorMood; only the argument of moodBloom is clamped to 0..15.
    int colourMood;
    int palette;
    float grain, glow, burn, drift;
    int morphWay;
    // Uses the same numbers as the STEP constants above: 4 is k8th, 6 kQuarter, 7 kHalf and 8
    // kBar.
    unsigned int cutRate;
    // Must not be null: its length is measured to give cutLength, so sixteen letters make a length
    // of 16.
    const char* steps;
    float morph;
};

const std::vector<MoodPreset>& getMoodPresets()
{
    // The values follow the order of the fields, so a field added or moved changes the meaning of
    // every line. Brasa reads as colourMood 9, palette 39, grain 0.25, glow 0.6, burn 0.5, drift
    // 0.5, morphWay 8, cutRate 7, its steps and morph 0.5.
    static const std::vector<MoodPreset> kMoodPresets = {
        { "Brasa",         9, 39, 0.25f, 0.6f, 0.5f, 0.5f, 8, 7, "C.......C.......", 0.5f },
        { "Fiordo",        3, 21, 0.15f, 0.5f, 0.0f, 0.7f, 1, 8, "C...............", 0.9f },
        { "Retablo",      10, 42, 0.3f,  0.7f, 0.2f, 0.5f, 3, 8, "C.......C.......", 0.7f },
        { "Ne\xc3\xb3n",   5, 27, 0.1f,  0.5f, 0.0f, 0.3f, 7, 6, "C...C...C...C...", 0.2f },
        { "Veneno",       14, 54, 0.2f,  0.4f, 0.1f, 0.4f, 2, 4, "C.C.C.C.C.C.C.C.", 0.1f },
        { "Luto",         15, 56, 0.4f,  0.3f, 0.3f, 0.6f, 5, 7, "C.......C.......", 0.4f },
        { "Jacaranda",    12, 48, 0.1f,  0.5f, 0.0f, 0.6f, 6, 7, "C.......C.......", 0.6f },
        { "Ocre",         11, 45, 0.3f,  0.4f, 0.2f, 0.5f, 4, 7, "C.......C.......", 0.5f },
    };
    return kMoodPresets;
}

// The number a step row stores for a pattern letter. Matching is by exact upper case: a dot, a
// lower-case letter or a mistyped one becomes 0 without any notice.
int stepValue (char letter)
{
    switch (letter)
    {
        case 'C': return 1;
        case 'S': return 2;
        case 'R': return 3;
        case 'F': return 4;
        case 'B': return 5;
        default:  return 0;
    }
}

// A named preset's cut side, colour and accent; its own rows follow.
Builder named (const char* name, const char* category, int rate, int length, float morph,
               const char* pattern, float color, int accent)
{
    Builder b (name, category);
    // All letters of the pattern are written whatever the length says; cutLength is a row of its
    // own and does not shorten the text.
    b.set ("cutRate", (float) rate).set ("cutLength", (float) length).set ("morph", morph).steps (pattern);
    b.set ("color", color);
    // kNoAccent is negative and must not reach the row, so nightAccent then keeps the catalogue's
    // default.
    if (accent >= 0)
        b.set ("nightAccent", (float) accent);
    return b;
}

// The ROLE, amount and chance of reaction A of ear e (1..8).
void earA (Builder& b, int ear, int role, float amount, float chance = 1.0f)
{
    // The ear's number becomes part of the id: ear 3 gives ear3Role, ear3AmountA and ear3ChanceA.
    // The temporary joined string lives until the end of the statement, long enough for set to
    // read its characters.
    const juce::String e (ear);
    b.set (("ear" + e + "Role").toRawUTF8(), (float) role);
    b.set (("ear" + e + "AmountA").toRawUTF8(), amount);
    // Written even when the caller leaves it out, so the row becomes 1 whatever the catalogue's
    // default is.
    b.set (("ear" + e + "ChanceA").toRawUTF8(), chance);
}

// Reaction B of ear e with its amount and chance.
void earB (Builder& b, int ear, int reaction, float amount, float chance = 1.0f)
{
    // These rows are separate from those of earA, so one ear can take both calls in either order.
    // Golpe gives ear 1 a Role of 11 (kPunch) and a DoB of 1 (kFlash).
    const juce::String e (ear);
    b.set (("ear" + e + "DoB").toRawUTF8(), (float) reaction);
    b.set (("ear" + e + "AmountB").toRawUTF8(), amount);
    b.set (("ear" + e + "ChanceB").toRawUTF8(), chance);
}

// EFX slot s (1..4): type, amount, shape and (optionally) its follow.
void efx (Builder& b, int slot, int type, float amount, float shape, int follow = -1)
{
    const juce::String s (slot);
    b.set (("fx" + s + "Type").toRawUTF8(), (float) type);
    b.set (("fx" + s + "Amount").toRawUTF8(), amount);
    b.set (("fx" + s + "Shape").toRawUTF8(), shape);
    // Zero is a choice that can be stored, so only a negative follow means leaving the row at its
    // default.
    if (follow >= 0)
        b.set (("fx" + s + "Follow").toRawUTF8(), (float) follow);
}
}

//==============================================================================

Builder::Builder (const char* name, const char* category)
{
    // Names hold UTF-8 bytes beyond ASCII, as in the accented o of the fourth mood, so they need
    // the explicit conversion; the categories are plain ASCII.
    preset.name = juce::String::fromUTF8 (name);
    preset.category = juce::String (category);

    // Filling every row first means that a row no later call names still holds its default. Since
    // set and steps run after this, their values win.
    for (int row = 0; row < kParamCount; ++row)
        preset.values[(size_t) row] = getParamSpec (row).def;
}

Builder& Builder::set (const char* id, float value)
{
    // The value is stored as given, without clamping or rounding, so the caller must keep to the
    // row's own range and units.
    const int row = rowOfCatalogueId (id);
    jassert (row >= 0);   // a preset names a row the catalogue does not have

    // Where assertions are compiled out, an unknown id is skipped and the chain carries on with
    // the other rows.
    if (row >= 0)
        preset.values[(size_t) row] = value;

    return *this;
}

Builder& Builder::steps (const char* pattern)
{
    // A null pattern counts as one without letters, which clears all the steps.
    const size_t letters = pattern != nullptr ? std::strlen (pattern) : 0;

    // All 32 steps are written each time, so a short pattern also clears the steps after its end,
    // whatever their defaults were. Letters past the 32nd are ignored.
    for (size_t i = 0; i < 32; ++i)
    {
        // The steps lie in two separate runs of rows: the first sixteen in 8..23 and the others in
        // 268..283. Index 15 gives row 23, index 16 gives row 268 and index 31 gives row 283.
        const int row = i < 16 ? 8 + (int) i : 268 + (int) i - 16;
        // The length test comes first, so pattern is not read past its end: with sixteen letters,
        // indices 16 to 31 store 0.
        preset.values[(size_t) row] = (float) (i < letters ? stepValue (pattern[i]) : 0);
    }

    return *this;
}

Builder& Builder::ownGenerator (bool own)
{
    // The flag is kept beside the values, not in a row, so comparing two value sets does not show
    // it.
    preset.ownGenerator = own;
    return *this;
}

const std::vector<Preset>& getFactoryPresets()
{
    // Initialising a local static is thread-safe: one caller builds the table while others wait.
    // Each call then returns the same constant vector, so references into it stay valid.
    static const std::vector<Preset> kPresets = build();
    return kPresets;
}

// The order of the blocks is the order of the table: INIT is 0, the CUT presets are 1 and 2, and
// the MOOD presets close it at 60 to 67. Inserting a preset in the middle moves the index of each
// one after it.
std::vector<Preset> build()
{
    std::vector<Preset> table;
    // The same count as in the assertion at the end; change both when a preset is added or
    // removed.
    table.reserve (68);
    // Taking a const reference lets it accept a named local as well as the temporary that salto
    // returns.
    auto add = [&table] (const Builder& b) { table.push_back (b.get()); };

    // 0: the plain instrument.
    {
        Builder b ("INIT", "INIT");
        b.steps ("");
        for (int ear = 1; ear <= 8; ++ear)
        {
            const juce::String e (ear);
            // The first reaction of an ear is chosen by its Role, so Role, DoB and DoC are all set
            // to kNone. The ears' amounts and chances stay at their defaults.
            b.set (("ear" + e + "Role").toRawUTF8(), (float) kNone);
            b.set (("ear" + e + "DoB").toRawUTF8(), (float) kNone);
            b.set (("ear" + e + "DoC").toRawUTF8(), (float) kNone);
        }
        b.set ("mutate", 0.0f);
        add (b);
    }

    // CUT
    {
        auto b = named ("Barajar", "CUT", k16th, 16, 0.0f, kAllCuts, 0.0f, kHielo);
        // Choices and switches are floats in the value set like any other row, so whole numbers
        // convert on the way in.
        b.set ("order", 1).set ("glow", 0.25f).set ("flash", 0.4f);
        add (b);
    }
    {
        // The name is split after the escape because a hex escape swallows every hex digit that
        // follows, and f is one. Later names are split before a or c for the same reason; the one
        // ending in mero needs no split, as m is not a hex digit.
        auto b = named ("R\xc3\xa1""faga", "CUT", k8th, 16, 0.1f, "C.C.CSSSC.C.CRCC", 0.2f, kSenal);
        // The pattern above is stored as 1 0 1 0 1 2 2 2 1 0 1 0 1 3 1 1, S being 2 and R being 3.
        b.set ("stutterSize", 2).set ("glow", 0.3f).set ("flash", 0.6f).set ("order", 1);
        add (b);
    }

    // NOCHE: the BEAM
    {
        // The length is 4 although the pattern has sixteen letters; steps 5 to 16 are dots and
        // store 0.
        auto b = named ("Se\xc3\xb1""al Muerta", "NOCHE", kBar, 4, 0.0f, kOnePerBar, 0.0f, kHielo);
        b.set ("stretch", 0.1f).set ("tear", 0.2f).set ("scan", 0.8f).set ("edges", 0.4f)
         .set ("wave", 0.6f).set ("grid", 0.3f).set ("glow", 0.5f).set ("flash", 0.4f);
        add (b);
    }
    {
        auto b = named ("Sinusoide", "NOCHE", kQuarter, 16, 0.3f, kQuarters, 0.0f, kVerde);
        b.set ("scan", 0.5f).set ("wave", 0.85f).set ("edges", 0.2f).set ("glow", 0.5f);
        add (b);
    }
    {
        // Step 9 holds an F, stored as 4, where kHalves would have a second C.
        auto b = named ("Fosfeno", "NOCHE", kHalf, 16, 0.4f, "C.......F.......", 0.0f, kVerde);
        b.set ("scan", 0.4f).set ("edges", 0.6f).set ("glow", 0.75f).set ("burn", 0.3f);
        add (b);
    }
    {
        auto b = named ("L\xc3\xa1""ser", "NOCHE", kQuarter, 16, 0.0f, kQuarters, 0.0f, kSenal);
        b.set ("edges", 0.9f).set ("scan", 0.3f).set ("grid", 0.2f).set ("flash", 0.7f);
        add (b);
    }
    {
        auto b = named ("Interferencia", "NOCHE", k8th, 16, 0.0f, "C..S..C.C..S..SS", 0.0f, kHielo);
        b.set ("scan", 0.9f).set ("wave", 0.5f).set ("grid", 0.5f).set ("tear", 0.5f);
        add (b);
    }
    {
        auto b = named ("Rejilla", "NOCHE", kHalf, 16, 0.2f, "C.......C..B..C.", 0.0f, kVerde);
        b.set ("grid", 0.9f).set ("edges", 0.3f).set ("scan", 0.2f).set ("glow", 0.35f);
        add (b);
    }
    {
        auto b = named ("N\xc3\xbamero", "NOCHE", k16th, 16, 0.0f, kAllCuts, 0.0f, kSenal);
        b.set ("grid", 0.6f).set ("edges", 0.5f).set ("scan", 0.6f).set ("flash", 0.3f);
        add (b);
    }

    // DISTORT
    {
        auto b = named ("Goma", "DISTORT", k8th, 16, 0.1f, "C.S.C.S.C.S.CSSS", 0.3f, kVerde);
        b.set ("stretch", 0.85f).set ("melt", 0.2f).set ("tear", 0.1f);
        add (b);
    }
    {
        auto b = named ("Hueso", "DISTORT", kHalf, 16, 0.3f, "C.......R.......", 0.0f, kHielo);
        // Rows have their own ranges: contrast goes above 1 here, and set does not limit it.
        b.set ("stretch", 0.3f).set ("slit", 0.6f).set ("tear", 0.4f).set ("contrast", 1.3f);
        add (b);
    }
    {
        auto b = named ("Barrido", "DISTORT", kBar, 4, 0.5f, kOnePerBar, 0.2f, kVerde);
        b.set ("stretch", 0.2f).set ("slit", 0.85f).set ("melt", 0.3f);
        add (b);
    }
    {
        auto b = named ("Derretir", "DISTORT", kHalf, 16, 0.6f, kHalves, 0.4f, kVerde);
        b.set ("melt", 0.9f).set ("stretch", 0.2f).set ("tear", 0.0f).set ("glow", 0.5f);
        add (b);
    }
    {
        auto b = named ("Tic", "DISTORT", k16th, 16, 0.0f, "C.S.S.C.SSS.C.R.", 0.0f, kSenal);
        b.set ("stretch", 0.4f).set ("tear", 0.7f).set ("stutterSize", 0);
        add (b);
    }
    {
        auto b = named ("Desgarro", "DISTORT", kQuarter, 16, 0.1f, "C..B..C.C..B..C.", 0.1f, kHielo);
        b.set ("tear", 0.95f).set ("slit", 0.3f).set ("stretch", 0.4f);
        add (b);
    }

    // COLOR: the PAPER and COLOR rows
    {
        auto b = named ("Talavera", "COLOR", kHalf, 16, 0.4f, kHalves, 0.9f, kVerde);
        // The pattern row set here by id is unrelated to the step pattern, which goes through
        // steps.
        b.set ("colorPalette", 0).set ("bloom", 0.5f).set ("papelOn", 1).set ("pattern", 0).set ("paper", 0.5f);
        add (b);
    }
    {
        auto b = named ("Rosa Mexicano", "COLOR", kQuarter, 16, 0.3f, kQuarters, 1.0f, kSenal);
        b.set ("colorPalette", 1).set ("bloom", 0.6f).set ("flash", 0.6f);
        add (b);
    }
    {
        auto b = named ("Veladoras", "COLOR", kBar, 4, 0.7f, kOnePerBar, 0.8f, kVerde);
        b.set ("colorPalette", 2).set ("bloom", 0.75f).set ("glow", 0.6f).set ("burn", 0.2f);
        add (b);
    }
    {
        auto b = named ("Mercado", "COLOR", kQuarter, 16, 0.2f, "C..C..C.C..C..C.", 1.0f, kVerde);
        b.set ("colorPalette", 3).set ("papelOn", 1).set ("pattern", 1).set ("paper", 0.6f).set ("flutter", 0.6f);
        add (b);
    }
    {
        auto b = named ("Cantera", "COLOR", kHalf, 16, 0.5f, kHalves, 0.6f, kHielo);
        b.set ("colorPalette", 4).set ("bloom", 0.3f).set ("grain", 0.25f);
        add (b);
    }
    {
        // The same step text as Barajar but at k8th instead of k16th, so only cutRate tells the
        // two rhythms apart.
        auto b = named ("Z\xc3\xb3""calo", "COLOR", k8th, 16, 0.0f, kAllCuts, 1.0f, kVerde);
        b.set ("glow", 0.3f).set ("flash", 0.95f).set ("papelOn", 1).set ("pattern", 2)
         .set ("paper", 0.4f).set ("flutter", 0.8f).set ("colorPalette", 3).set ("bloom", 0.7f);
        add (b);
    }
    {
        auto b = named ("Entre Dos", "COLOR", kHalf, 16, 0.5f, "C.......R.......", 0.7f, kHielo);
        b.set ("colorPalette", 6).set ("bloom", 0.4f).set ("paletteTurn", 2);
        add (b);
    }

    // LISTEN: the LISTEN bars
    {
        auto b = named ("Turnos", "LISTEN", kQuarter, 16, 0.0f, kQuarters, 0.0f, kHielo);
        b.set ("stretch", 0.5f).set ("melt", 0.3f).set ("tear", 0.6f);
        earA (b, 1, kCut, 1.0f);
        // escucha3 and escuchaLength are not named, so both keep their defaults beside the three
        // values set here.
        b.set ("escuchaOn", 1).set ("escucha1", 3).set ("escucha2", 4).set ("escucha4", 9);
        add (b);
    }
    {
        auto b = named ("Solo Platillos", "LISTEN", kBar, 4, 0.2f, kOnePerBar, 0.2f, kVerde);
        b.set ("escuchaOn", 1).set ("escuchaLength", 2).set ("escucha1", 4).set ("escucha2", 4);
        add (b);
    }
    {
        auto b = named ("Todo Junto", "LISTEN", kHalf, 16, 0.3f, kHalves, 0.3f, kVerde);
        b.set ("escuchaOn", 1).set ("escuchaLength", 4).set ("escucha1", 255).set ("escucha2", 3)
         .set ("escucha3", 255).set ("escucha4", 12);
        add (b);
    }

    // EFX: the four slots
    {
        auto b = named ("Mosh", "EFX", kHalf, 16, 0.2f, kHalves, 0.2f, kSenal);
        // Slot 1 alone is written, and without a follow; its follow row and slots 2 to 4 keep
        // their defaults.
        efx (b, 1, kDatamosh, 0.8f, 0.5f);
        add (b);
    }
    {
        auto b = named ("Pliegue", "EFX", kBar, 4, 0.4f, kOnePerBar, 0.3f, kVerde);
        efx (b, 1, kFold, 0.7f, 0.4f);
        efx (b, 2, kPolar, 0.4f, 0.5f);
        add (b);
    }
    {
        auto b = named ("Cinta", "EFX", kQuarter, 16, 0.1f, kQuarters, 0.2f, kHielo);
        efx (b, 1, kTracking, 0.7f, 0.6f);
        efx (b, 2, kRgbSplit, 0.4f, 0.3f);
        add (b);
    }
    {
        auto b = named ("Cristal", "EFX", kHalf, 16, 0.3f, kHalves, 0.5f, kHielo);
        efx (b, 1, kRepeat, 0.6f, 0.5f);
        efx (b, 2, kRipple, 0.3f, 0.4f);
        add (b);
    }
    {
        auto b = named ("Bloque", "EFX", k8th, 16, 0.0f, "C..C..C.C..C..C.", 0.2f, kSenal);
        efx (b, 1, kBlocks, 0.8f, 0.5f);
        efx (b, 2, kCrush, 0.5f, 0.5f);
        add (b);
    }
    {
        auto b = named ("Remolino", "EFX", kBar, 4, 0.6f, kOnePerBar, 0.4f, kVerde);
        efx (b, 1, kSwirl, 0.8f, 0.6f);
        add (b);
    }
    {
        auto b = named ("Deshielo", "EFX", kHalf, 16, 0.5f, kHalves, 0.3f, kHielo);
        efx (b, 1, kFlow, 0.7f, 0.5f);
        efx (b, 2, kWarp, 0.3f, 0.5f);
        add (b);
    }
    {
        auto b = named ("Falla", "EFX", kQuarter, 16, 0.0f, kQuarters, 0.1f, kSenal);
        efx (b, 1, kFault, 0.8f, 0.5f);
        efx (b, 2, kSort, 0.4f, 0.3f);
        add (b);
    }
    {
        auto b = named ("Pozo", "EFX", kHalf, 16, 0.4f, "C.......S.......", 0.2f, kVerde);
        efx (b, 1, kFeedback, 0.7f, 0.5f);
        efx (b, 2, kPolar, 0.5f, 0.7f);
        add (b);
    }
    {
        auto b = named ("Vaho", "EFX", kHalf, 16, 0.6f, kHalves, 0.3f, kHielo);
        efx (b, 1, kNiebla, 0.7f, 0.5f);
        add (b);
    }
    {
        auto b = named ("Neblina", "EFX", kBar, 4, 0.7f, kOnePerBar, 0.2f, kHielo);
        efx (b, 1, kNiebla, 0.9f, 0.7f);
        efx (b, 2, kTime, 0.4f, 0.5f);
        add (b);
    }
    {
        auto b = named ("Estela", "EFX", kBar, 8, 0.5f, kOnePerBar, 0.3f, kVerde);
        efx (b, 1, kEstela, 0.8f, 0.4f);
        add (b);
    }
    {
        auto b = named ("Rastro", "EFX", kBar, 16, 0.4f, kOnePerBar, 0.2f, kVerde);
        efx (b, 1, kEstela, 0.6f, 0.3f);
        efx (b, 2, kLluvia, 0.4f, 0.5f);
        efx (b, 3, kStrips, 0.3f, 0.5f);
        add (b);
    }
    {
        auto b = named ("Cometa", "EFX", kBar, 16, 0.0f, kOnePerBar, 0.0f, kHielo);
        // cutOn is 0, yet named has already written the rate, length and steps, and they are
        // stored with the preset all the same.
        b.set ("cutOn", 0).set ("glow", 0.3f).set ("flash", 0.2f).set ("genMotion", 0.75f);
        // The one call that passes a follow: 0 is not negative, so it is written to fx1Follow.
        efx (b, 1, kEstela, 0.95f, 0.12f, 0);
        b.set ("genSource", 1).set ("genType", 5).ownGenerator();
        add (b);
    }

    // REACT: the ears' reactions, amounts and chances
    {
        auto b = named ("Latido", "REACT", kBar, 16, 0.0f, kOnePerBar, 0.0f, kNoAccent);
        b.set ("glow", 0.45f);
        // Setting ids directly leaves the unnamed rows at their defaults, such as ear1ChanceB and
        // the Roles of ears 3 and 4. The helpers earA and earB would write a chance of 1 where
        // none is given.
        b.set ("ear1Role", kMorph).set ("ear2Role", kFlash);
        b.set ("ear1DoB", kPunch).set ("ear2DoB", kInvert).set ("ear3DoB", kShake).set ("ear4DoB", kInk);
        b.set ("ear1AmountA", 0.35f).set ("ear2AmountA", 0.8f).set ("ear3AmountA", 0.5f);
        b.set ("ear1AmountB", 0.6f).set ("ear2AmountB", 0.9f).set ("ear3AmountB", 0.35f).set ("ear4AmountB", 0.7f);
        b.set ("ear2ChanceB", 0.35f).set ("ear3ChanceB", 0.6f).set ("ear4ChanceB", 0.5f);
        add (b);
    }
    {
        auto b = named ("Golpe", "REACT", kBar, 16, 0.1f, kOnePerBar, 0.2f, kSenal);
        earA (b, 1, kPunch, 0.9f);
        earA (b, 2, kShake, 0.7f);
        earB (b, 1, kFlash, 0.6f, 0.5f);
        add (b);
    }
    {
        auto b = named ("Semilla", "REACT", kBar, 16, 0.3f, kOnePerBar, 0.3f, kVerde);
        earA (b, 1, kGrow, 0.8f);
        earA (b, 2, kBloom, 0.6f);
        // Ear 3 gets a second reaction without a call of earA, so its Role, first amount and first
        // chance stay at their defaults.
        earB (b, 3, kInk, 0.4f, 0.5f);
        add (b);
    }

    // STEPS: the step pictures
    {
        auto b = named ("Relevo", "STEPS", kQuarter, 16, 0.2f, kQuarters, 0.2f, kVerde);
        // The pictures sit on steps 1, 5, 9 and 13, the steps where kQuarters has its C; moving
        // one without the other separates picture and cut.
        b.set ("stepPic1", 1).set ("stepPic5", 2).set ("stepPic9", 3).set ("stepPic13", 4);
        add (b);
    }
    {
        auto b = named ("Cuatro", "STEPS", kQuarter, 16, 0.0f, kQuarters, 0.1f, kHielo);
        b.set ("stepPic1", 1).set ("stepPic5", 1).set ("stepPic9", 2).set ("stepPic13", 2);
        add (b);
    }
    {
        auto b = named ("Trueque", "STEPS", k8th, 16, 0.0f, kEighths, 0.0f, kHielo);
        b.set ("morphWay", 7);
        // Each odd step from 1 to 15 gets a picture, matching the C letters of kEighths one for
        // one.
        b.set ("stepPic1", 1).set ("stepPic3", 84).set ("stepPic5", 2).set ("stepPic7", 82)
         .set ("stepPic9", 3).set ("stepPic11", 85).set ("stepPic13", 4).set ("stepPic15", 70);
        add (b);
    }
    {
        auto b = named ("Maquinaria", "STEPS", k8th, 16, 0.0f, "C...C.C.C...C.CC", 0.1f, kSenal);
        // The pattern also has a C on steps 15 and 16, but their pictures are not named and keep
        // their defaults.
        b.set ("stepPic1", 80).set ("stepPic5", 71).set ("stepPic7", 1).set ("stepPic9", 80).set ("stepPic13", 2);
        add (b);
    }

    // SALTO: the generator takes the picture
    auto salto = [] (const char* name, float density, float motion, float detail, int grow, bool accent)
    {
        // Without the accent, kNoAccent makes named leave nightAccent alone, which is not the same
        // as storing a fixed colour.
        auto b = named (name, "SALTO", kBar, 16, 0.0f, kOnePerBar, 0.0f, accent ? kHielo : kNoAccent);
        b.set ("cutOn", 0).set ("carneOn", 0).set ("glow", 0.35f).set ("flash", 0.25f);
        // Unlike INIT, this changes only the Role of ears 1 to 4; their DoB and DoC rows, and ears
        // 5 to 8, keep their defaults.
        for (int ear = 1; ear <= 4; ++ear)
            b.set (("ear" + juce::String (ear) + "Role").toRawUTF8(), (float) kNone);
        b.set ("grain", 0.08f).set ("genDensity", density).set ("genMotion", motion);
        // A negative detail means that genDetail keeps its default.
        if (detail >= 0.0f)
            b.set ("genDetail", detail);
        b.set ("genSource", 1).set ("genType", 21).set ("mutate", 0.0f).set ("genGrow", (float) grow);
        b.ownGenerator();
        return b;
    };
    // Stores genDensity 0.6, genMotion 0.6, genGrow 4 and nightAccent 1 (kHielo); the detail of -1
    // is not stored.
    add (salto ("Salto", 0.6f, 0.6f, -1.0f, 4, true));
    add (salto ("Traves\xc3\xad""a", 0.75f, 0.45f, 0.85f, 6, true));
    add (salto ("Brinco", 0.8f, 0.9f, 0.3f, 2, false));

    // SHOW: big reactions for a stage
    {
        auto b = named ("Estadio", "SHOW", kQuarter, 16, 0.0f, kQuarters, 0.9f, kSenal);
        earA (b, 1, kStrobe, 0.8f);
        earA (b, 2, kFlash, 1.0f);
        earB (b, 1, kPunch, 0.7f);
        add (b);
    }
    {
        auto b = named ("Faro", "SHOW", kBar, 16, 0.3f, kOnePerBar, 0.4f, kHielo);
        earA (b, 1, kFlash, 0.9f);
        // Amount comes before chance: ear 3 gets an amount of 0.5 and a chance of 0.3. Both are
        // plain floats, so swapping them compiles without complaint.
        earA (b, 3, kBlack, 0.5f, 0.3f);
        b.set ("scan", 0.7f);
        add (b);
    }
    {
        auto b = named ("Tormenta", "SHOW", kHalf, 16, 0.1f, kHalves, 0.3f, kSenal);
        earA (b, 1, kStrobe, 1.0f);
        earA (b, 2, kTear, 0.9f);
        // Ear 2 has both reactions: its first keeps the helper's chance of 1, while this one is
        // given 0.4.
        earB (b, 2, kReverse, 0.5f, 0.4f);
        add (b);
    }
    {
        auto b = named ("Muro", "SHOW", k8th, 16, 0.0f, kEighths, 0.5f, kVerde);
        earA (b, 1, kCut, 1.0f);
        earA (b, 2, kStutter, 0.7f, 0.6f);
        earB (b, 1, kFreeze, 0.5f, 0.25f);
        add (b);
    }

    // CALMA: long morphs
    {
        auto b = named ("Marea", "CALMA", kBar, 16, 1.0f, kOnePerBar, 0.0f, kNoAccent);
        // Only the Role of ear 1 is changed here; its amount and chance stay at the catalogue's
        // defaults, which earA would overwrite.
        b.set ("glow", 0.7f).set ("flash", 0.1f).set ("ear1Role", kBloom).set ("morphWay", 1).set ("drift", 0.9f);
        add (b);
    }
    {
        auto b = named ("Bruma", "CALMA", kBar, 8, 0.9f, kOnePerBar, 0.3f, kHielo);
        b.set ("glow", 0.6f).set ("flash", 0.1f).set ("morphWay", 3).set ("drift", 0.8f);
        add (b);
    }
    {
        auto b = named ("Vigilia", "CALMA", kBar, 4, 0.8f, kOnePerBar, 0.2f, kVerde);
        b.set ("glow", 0.5f).set ("flash", 0.15f).set ("morphWay", 4).set ("drift", 0.7f);
        add (b);
    }
    {
        auto b = named ("Ceniza", "CALMA", kBar, 4, 0.85f, kOnePerBar, 0.1f, kNoAccent);
        b.set ("glow", 0.4f).set ("burn", 0.4f).set ("flash", 0.1f).set ("morphWay", 8).set ("grain", 0.3f);
        add (b);
    }

    // REACT, again
    {
        auto b = named ("Chispa", "REACT", kBar, 16, 0.1f, kOnePerBar, 0.4f, kSenal);
        earA (b, 3, kFlash, 0.8f, 0.7f);
        earB (b, 1, kStretch, 0.6f);
        add (b);
    }
    {
        auto b = named ("Pulso", "REACT", kBar, 16, 0.2f, kOnePerBar, 0.2f, kVerde);
        earA (b, 1, kMelt, 0.7f);
        earA (b, 4, kPaper, 0.6f);
        earB (b, 2, kFlash, 0.5f, 0.5f);
        add (b);
    }

    // MOOD: one colour mood each
    for (const auto& mood : getMoodPresets())
    {
        // Built without named, so nightAccent is not touched and keeps its default for every mood.
        Builder b (mood.name, "MOOD");
        // The length is taken from the pattern and held to 1..32, 32 being as many letters as
        // steps stores. Brasa ends up with colorPalette 39, cutRate 7 and cutLength 16, and its
        // bloom comes from moodBloom (9).
        b.set ("color", 0.85f)
         .set ("colorPalette", (float) mood.palette)
         .set ("bloom", moodBloom (std::clamp (mood.colourMood, 0, 15)))
         .set ("colorMood", (float) mood.colourMood)
         .set ("paletteTurn", 3)
         .set ("grain", mood.grain)
         .set ("glow", mood.glow)
         .set ("burn", mood.burn)
         .set ("flash", 0.4f)
         .set ("drift", mood.drift)
         .set ("morphWay", (float) mood.morphWay)
         .set ("cutRate", (float) mood.cutRate)
         .set ("morph", mood.morph)
         .set ("cutLength", (float) std::clamp ((int) std::strlen (mood.steps), 1, 32))
         .steps (mood.steps);
        add (b);
    }

    // Counts the blocks in order: 1 + 2 + 7 + 6 + 7 + 3 + 14 + 3 + 4 + 3 + 4 + 4 + 2 + 8 = 68. It
    // stops a debug build when a preset was added or dropped without changing the number.
    jassert (table.size() == 68);
    return table;
}
}
