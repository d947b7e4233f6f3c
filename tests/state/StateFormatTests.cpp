/*
 * Checks how saved state is written, read back and repaired. writeBlock wraps XML text in a binary
 * block and blockText takes it out again; planRestore sorts a state tree into its parts, and
 * presetValues turns a preset's XML into a full value set. The tests build small trees, elements
 * and byte blocks by hand, many of them damaged, because numbers from a file may be missing, not
 * finite or far too large. Such numbers must end as a fallback, an empty place or a value inside
 * the row's range.
 */
#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/LockTable.h"
#include "glimmora/state/PresetValues.h"
#include "glimmora/state/StateBlock.h"
#include "glimmora/state/StateElements.h"
#include "glimmora/state/StateRestore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace oska::glimmora;
using namespace oska::glimmora::state;

namespace
{
// Indexes into a value set. In files the same rows go by the ids "speed" and "glow".
constexpr int kSpeed = 6;
constexpr int kGlow = 52;

// The values keep their juce::var type, so a test can give a number as 20 or as the text "1e30"
// and reach both ways of reading it.
juce::ValueTree withProps (const char* type, std::initializer_list<std::pair<const char*, juce::var>> props)
{
    juce::ValueTree tree (type);
    for (const auto& [name, value] : props)
        tree.setProperty (name, value, nullptr);
    return tree;
}

// The id test handed to planRestore. It takes any id that is not empty, so the restore tests do
// not hang on a list of known ids.
bool anyId (const juce::String& id)
{
    return id.isNotEmpty();
}

// strlen stops at the first zero byte, so a part cannot carry one; zeros can only follow the
// parts, through extraZeros.
juce::MemoryBlock bytesOf (std::initializer_list<const char*> parts, size_t extraZeros = 0)
{
    juce::MemoryBlock block;
    for (const auto* part : parts)
        block.append (part, std::strlen (part));
    for (size_t i = 0; i < extraZeros; ++i)
        block.append ("", 1);
    return block;
}
}

TEST (StateBlock, LayoutIsMagicLengthOneLineOfXmlAndAZero)
{
    juce::XmlElement root ("OSKA_GLIMMORA");
    root.setAttribute ("presetName", juce::String::fromUTF8 ("Travesía"));
    root.createNewChildElement ("LOCKS");

    juce::MemoryBlock block;
    // Old content must be replaced, not added to, or the magic would not stand at byte 0.
    block.append ("stale", 5);
    writeBlock (root, block);

    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    // Four bytes of magic, four of length and the closing zero make nine. The test stops here if
    // there are fewer, since the reads below would run past the end.
    ASSERT_GE (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // The length counts the text alone, without header or closing zero: 100 bytes of text make a
    // block of 109.
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ ((size_t) length + 9, block.getSize());
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) length);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <OSKA_GLIMMORA"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    juce::String read, why;
    ASSERT_TRUE (blockText (block.getData(), block.getSize(), read, why));
    EXPECT_EQ (read, text);
    EXPECT_TRUE (read.contains ("Traves&#237;a")); // the framework writes accents as character references
}

TEST (StateBlock, BytesThatAreNoBlockGiveTheirReason)
{
    juce::XmlElement root ("OSKA_GLIMMORA");
    juce::MemoryBlock good;
    writeBlock (root, good);
    // The text starts after the 8 header bytes and ends before the closing zero, hence the 9 bytes
    // less.
    const auto goodText = juce::String::fromUTF8 ((const char*) good.getData() + 8, (int) good.getSize() - 9);

    // The length claims far more than there is: what is there is read.
    juce::MemoryBlock lying (good);
    // The largest signed 32-bit number. The reader has to cut it down to the bytes present, and
    // the closing zero must still stay out of the text, as the result is compared with goodText.
    const juce::uint32 huge = 0x7fffffff;
    std::memcpy (static_cast<char*> (lying.getData()) + 4, &huge, 4);

    // No closing zero: the text runs to the end.
    juce::MemoryBlock open (good.getData(), good.getSize() - 1);

    struct Case { const char* name; juce::MemoryBlock bytes; bool ok; const char* why; };
    // "VC2!" with 4 zeros is 8 bytes, one short of the smallest block; with 5 zeros it is long
    // enough but its length reads 0. The UTF-8 case uses length bytes without a zero because
    // bytesOf would cut the part there, and its \xc3 opens a two-byte character that \x28 cannot
    // finish. "\x7f" stands apart from "ELF" because the E would otherwise be read as a further
    // hex digit.
    const Case cases[] = {
        { "empty", {}, false, "THE STATE IS TOO SHORT" },
        { "eight bytes", bytesOf ({ "VC2!" }, 4), false, "THE STATE IS TOO SHORT" },
        { "another magic", bytesOf ({ "VC3!xxxx<a/>" }, 1), false, "THIS IS NOT A SAVED STATE" },
        { "binary junk", bytesOf ({ "\x7f" "ELF\x02\x01\x01 junk junk" }), false, "THIS IS NOT A SAVED STATE" },
        { "zero length", bytesOf ({ "VC2!" }, 5), false, "THE STATE HOLDS NO TEXT" },
        { "not UTF-8", bytesOf ({ "VC2!\x10\x01\x01\x01<a x=\"\xc3\x28\"/>" }, 1), false, "THE STATE IS NOT UTF-8 TEXT" },
        { "lying length", lying, true, "" },
        { "no zero", open, true, "" },
    };

    for (const auto& c : cases)
    {
        juce::String text, why;
        EXPECT_EQ (blockText (c.bytes.getData(), c.bytes.getSize(), text, why), c.ok) << c.name;
        if (c.ok)
            EXPECT_EQ (text, goodText) << c.name;
        else
            EXPECT_EQ (why, c.why) << c.name;
    }

    juce::String text, why;
    // A null pointer is refused whatever size comes with it.
    EXPECT_FALSE (blockText (nullptr, 100, text, why));
}

TEST (StateElements, NumbersFromFilesNeverLeaveTheirRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { juce::var value; int whole; };
    // The fallback is 7 and the range -100 to 100. A missing, empty or non-finite value gives 7,
    // while text without a number gives 0. Fractions are cut toward zero, so "-3.9" gives -3.
    // "-1e308" is still finite and is clamped to -100, but "-1e999" is beyond a double and falls
    // back to 7. Reading stops at the first character that does not fit: "0x10" gives 0 and "
    // 12abc" gives 12.
    const Case cases[] = {
        { juce::var(), 7 }, { "", 7 }, { "abc", 0 }, { "3.9", 3 }, { "-3.9", -3 }, { "-0", 0 },
        { "1e308", 100 }, { "-1e308", -100 }, { "inf", 7 }, { "nan", 7 }, { nan, 7 }, { 1e30, 100 },
        { 42, 42 }, { true, 1 }, { "1e4000000000", 7 }, { "-1e999", 7 }, { "0x10", 0 }, { " 12abc", 12 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (readWhole (c.value, 7, -100, 100), c.whole) << c.value.toString();

    // readNumber takes a fallback but no range, so its callers must clamp for themselves.
    EXPECT_EQ (readNumber ("0.25", 1.0), 0.25);
    EXPECT_EQ (readNumber ("inf", 1.0), 1.0);
    EXPECT_EQ (readNumber ("1e4000000000", 1.0), 1.0); // an exponent too long for any number
    EXPECT_EQ (readNumber ("-NaN", 1.0), 1.0);
    EXPECT_EQ (readNumber ("2.5e-3", 1.0), 0.0025);
    EXPECT_EQ (readNumber (juce::var(), -2.0), -2.0);
}

TEST (StateElements, MidiSettingsAndSyncReadWithDefaultsAndClamps)
{
    // An invalid tree, as when the element is absent, reads as the default settings.
    EXPECT_TRUE (readMidiSettings ({}) == MidiSettings {});
    EXPECT_TRUE (readSync ({}) == SyncSettings {});

    // Channels run from 1 to 16, so 20 comes down to 16 and 0 goes up to 1. The two switches are
    // not given and take their defaults.
    const auto midi = readMidiSettings (withProps ("MIDI_SETTINGS", { { "channel", 20 }, { "outChannel", 0 } }));
    EXPECT_EQ (midi.channel, 16);
    EXPECT_EQ (midi.outChannel, 1);
    EXPECT_TRUE (midi.programChange);
    EXPECT_FALSE (midi.thru);

    const MidiSettings set { 5, false, true, 9 };
    EXPECT_TRUE (readMidiSettings (writeMidiSettings (set)) == set);

    struct Case { juce::var mode, nudge, start; SyncSettings expected; };
    // Mode ends in 0 to 1, nudge in -80 to 80 and start in 0 to 2. A missing mode gives 1, but the
    // text "abc" gives 0: it counts as a number read, not as a missing one.
    const Case cases[] = {
        { 7, 200, 5, { 1, 80, 2 } },
        { -3, -200, -1, { 0, -80, 0 } },
        { "abc", "1e308", "nan", { 0, 80, 0 } },
        { juce::var(), juce::var(), juce::var(), { 1, 0, 0 } },
        { 0, -25, 1, { 0, -25, 1 } },
    };
    for (const auto& c : cases)
    {
        juce::ValueTree sync ("SYNC");
        // A void entry leaves the property out altogether, so the case tests a missing property
        // and not one set to void.
        if (! c.mode.isVoid()) sync.setProperty ("mode", c.mode, nullptr);
        if (! c.nudge.isVoid()) sync.setProperty ("nudge", c.nudge, nullptr);
        if (! c.start.isVoid()) sync.setProperty ("start", c.start, nullptr);
        EXPECT_TRUE (readSync (sync) == c.expected) << c.mode.toString() << " " << c.nudge.toString();
    }
}

TEST (StateElements, ShoreValuesAreWrittenInSixDigitsAndReadWithinTheirRows)
{
    EXPECT_EQ (shoreValueText (0.25f), "0.25");
    EXPECT_EQ (shoreValueText (1.0f), "1");
    EXPECT_EQ (shoreValueText (0.00001f), "1e-05");
    // Six digits in all, not six decimals: 1234567 is written as 1.23457e+06 and would come back
    // as 1234570.
    EXPECT_EQ (shoreValueText (1234567.0f), "1.23457e+06");
    EXPECT_EQ (shoreValueText (-0.5f), "-0.5");

    StoredShores shores;
    StoredShore shore;
    shore.name = juce::String::fromUTF8 ("Orilla ñ");
    // NaN marks a row the shore holds no value for. It never equals itself, so such rows have to
    // be tested with isnan and not with EXPECT_EQ.
    shore.values.fill (std::numeric_limits<float>::quiet_NaN());
    shore.values[kSpeed] = 2.5f;
    shore.values[40] = 1.0f;   // QUIETO never travels with a shore
    shore.values[kGlow] = 0.125f;
    shores[3] = shore;

    const auto tree = writeShores (shores);
    // Empty slots write no element, so one stored shore gives one child.
    ASSERT_EQ (tree.getNumChildren(), 1);
    // Rows go by id, in row order; row 40 and the NaN rows are left out.
    EXPECT_EQ (tree.getChild (0).getProperty ("values").toString(), "speed=2.5 glow=0.125");
    // The count matters when reading back: below three rides the rows without a value would be
    // filled from the catalogue, and the empty ones would be lost.
    EXPECT_EQ ((int) tree.getChild (0).getProperty ("rides"), 3);

    const auto back = readShores (tree);
    ASSERT_TRUE (back[3].has_value());
    EXPECT_EQ (back[3]->name, shore.name);
    for (int row = 0; row < kParamCount; ++row)
    {
        // Row 40 was set to 1 but never written, so it comes back empty.
        const float expected = row == 40 ? std::numeric_limits<float>::quiet_NaN() : shore.values[(size_t) row];
        if (std::isnan (expected))
            EXPECT_TRUE (std::isnan (back[3]->values[(size_t) row])) << row;
        else
            EXPECT_FLOAT_EQ (back[3]->values[(size_t) row], expected) << row;
    }
}

TEST (StateElements, ShoresReadFromAFileFollowTheirRules)
{
    juce::ValueTree vaiven ("VAIVEN");
    vaiven.appendChild (withProps ("SHORE", { { "index", 0 }, { "rides", 3 }, { "values", "speed=2" } }), nullptr);
    vaiven.appendChild (withProps ("SHORE", { { "index", 8 }, { "rides", 3 }, { "values", "speed=2" } }), nullptr);
    vaiven.appendChild (withProps ("SHORE", { { "index", 3 }, { "rides", 3 }, { "name", "first" } }), nullptr);
    // Index 3 comes twice and the later element wins, even though it holds no values.
    vaiven.appendChild (withProps ("SHORE", { { "index", 3 }, { "rides", 3 }, { "name", "second" }, { "values", "" } }), nullptr);
    vaiven.appendChild (withProps ("SHORE", { { "index", 2 }, { "values", "speed=9" } }), nullptr);
    // 1e308 fits a double but not a float, so it has to be clamped to the row before it is
    // narrowed. An unknown id and a word without "=" are passed over, and the other entries still
    // count.
    vaiven.appendChild (withProps ("SHORE", { { "index", 5 }, { "rides", 3 },
                                              { "values", "speed=inf glow=nan bright=1e308 zoom=-1e308 noSuchRow=1 junk" } }), nullptr);
    vaiven.appendChild (withProps ("NOT_A_SHORE", { { "index", 4 }, { "rides", 3 } }), nullptr);

    const auto shores = readShores (vaiven);
    // Slot 0 stays empty even though the file gives a shore for it; slot 4 stays empty because its
    // element has another type.
    EXPECT_FALSE (shores[0].has_value());
    EXPECT_FALSE (shores[4].has_value());

    ASSERT_TRUE (shores[3].has_value());
    EXPECT_EQ (shores[3]->name, "second");
    for (float v : shores[3]->values)
        EXPECT_TRUE (std::isnan (v));

    // Fewer than three rides: catalogue defaults, the one value clamped into SPEED's range,
    // and no routing rows.
    ASSERT_TRUE (shores[2].has_value());
    EXPECT_EQ (shores[2]->values[kSpeed], 4.0f);
    EXPECT_EQ (shores[2]->values[kGlow], getParamSpec (kGlow).def);
    // The rows left empty must be exactly those takenShoreLeavesEmpty names: neither a gap
    // elsewhere nor a value in one of them will pass.
    for (int row = 0; row < kParamCount; ++row)
        EXPECT_EQ (std::isnan (shores[2]->values[(size_t) row]), takenShoreLeavesEmpty (row)) << row;

    // Values that are not finite hold nothing; huge ones stay within the row.
    ASSERT_TRUE (shores[5].has_value());
    EXPECT_TRUE (std::isnan (shores[5]->values[kSpeed]));
    EXPECT_TRUE (std::isnan (shores[5]->values[kGlow]));
    EXPECT_EQ (shores[5]->values[122], getParamSpec (122).max);
    EXPECT_EQ (shores[5]->values[125], getParamSpec (125).min);
}

TEST (StateElements, VersionsCompareByTheirNumbers)
{
    // Parts are compared as numbers: "0.28.2" is later than "0.9" because 28 is more than 9,
    // though as text it would sort first. An equal version is not before, and an empty one counts
    // as older than 0.9.
    const std::pair<const char*, bool> cases[] = {
        { "0.8.3", true }, { "0.28.2", false }, { "0.9", false }, { "0.0", true }, { "", true },
        { "0.9.0.0.0.1", false }, { "0.10", false }, { "0.8.99", true },
    };
    for (const auto& [version, before] : cases)
        EXPECT_EQ (versionBefore (version, "0.9"), before) << version;
}

TEST (StateElements, OldEarBandsBecomeTheDrumsOnlyWhenAllEightMatch)
{
    // Builds the old layout: source 0 for all four ears (rows 63 to 66) and bands 1, 2, 3, 1 (rows
    // 71 to 74). ear3Source changes the source of the third ear, and dropOne leaves out the band
    // of the fourth, so each spoils one of the eight values.
    auto rootWith = [] (int ear3Source, bool dropOne)
    {
        juce::ValueTree root ("OSKA_GLIMMORA");
        const int bands[4] = { 1, 2, 3, 1 };
        for (int ear = 0; ear < 4; ++ear)
        {
            root.appendChild (withProps ("PARAM", { { "id", getParamSpec (63 + ear).id }, { "value", ear == 2 ? ear3Source : 0 } }), nullptr);
            if (! (dropOne && ear == 3))
                root.appendChild (withProps ("PARAM", { { "id", getParamSpec (71 + ear).id }, { "value", bands[ear] } }), nullptr);
        }
        return root;
    };

    auto old = rootWith (0, false);
    EXPECT_TRUE (updateOldEarBands (old));
    // The tree is changed in place, and the four bands become 4, 5, 6 and 7.
    for (int ear = 0; ear < 4; ++ear)
        EXPECT_EQ ((int) old.getChildWithProperty ("id", getParamSpec (71 + ear).id).getProperty ("value"), 4 + ear);

    auto elsewhere = rootWith (1, false);
    EXPECT_FALSE (updateOldEarBands (elsewhere));
    // A refused update leaves the bands as they were.
    EXPECT_EQ ((int) elsewhere.getChildWithProperty ("id", getParamSpec (71).id).getProperty ("value"), 1);

    // A missing row counts as no match; it is not taken to hold the old value.
    auto missing = rootWith (0, true);
    EXPECT_FALSE (updateOldEarBands (missing));
}

TEST (StateRestore, OwnRootReadsEveryPartAndFillsWhatIsMissing)
{
    juce::ValueTree root ("OSKA_GLIMMORA");
    root.setProperty ("factory", 99, nullptr).setProperty ("version", "0.28.2", nullptr);
    root.appendChild (withProps ("PARAM", { { "id", "speed" }, { "value", 2 } }), nullptr);
    juce::ValueTree locks ("LOCKS");
    locks.appendChild (withProps ("LOCK", { { "step", 4 }, { "id", "glow" }, { "value", 0.5 } }), nullptr);
    root.appendChild (locks, nullptr);
    root.appendChild (withProps ("SYNC", { { "nudge", 200 } }), nullptr);

    const auto plan = planRestore (root, 68, anyId);
    EXPECT_TRUE (plan.ownProduct);
    EXPECT_EQ (plan.heldName, "INIT");
    // 99 is clamped to the last of the 68 presets, counted from 0. The name was not given and
    // falls back to INIT.
    EXPECT_EQ (plan.heldFactory, 67);
    EXPECT_EQ (plan.sync.nudge, 80);
    EXPECT_FLOAT_EQ (plan.locks.steps[4][kGlow], 0.5f);
    // The locks have their own place in the plan, so they are taken out of the parameter tree.
    EXPECT_FALSE (plan.parameters.getChildWithName ("LOCKS").isValid());
    EXPECT_TRUE (plan.parameters.getChildWithProperty ("id", "speed").isValid());
    // Unlike the parts below, a missing MIDI map stays without a value even in a state of our own.
    EXPECT_FALSE (plan.midiMap.has_value());

    // A saved state of ours always carries these; missing, they are emptied.
    ASSERT_TRUE (plan.words && plan.pool && plan.shores);
    EXPECT_TRUE (plan.words->isEmpty());
    EXPECT_TRUE (plan.pool->isEmpty());
    for (const auto& shore : *plan.shores)
        EXPECT_FALSE (shore.has_value());

    root.setProperty ("factory", -1, nullptr);
    EXPECT_EQ (planRestore (root, 68, anyId).heldFactory, 0);
}

TEST (StateRestore, ForeignRootKeepsWhatItsFileDoesNotCarry)
{
    juce::ValueTree foreign ("SOMETHING_ELSE");
    foreign.appendChild (withProps ("PARAM", { { "id", "speed" }, { "value", 2 } }), nullptr);
    foreign.appendChild (withProps ("WORDS", { { "text", "hola" } }), nullptr);
    juce::ValueTree map ("MIDI_MAP");
    foreign.appendChild (map, nullptr);

    const auto plan = planRestore (foreign, 68, anyId);
    EXPECT_FALSE (plan.ownProduct);
    // The PARAM element of a foreign root is not taken up: the plan has no parameter tree to
    // apply.
    EXPECT_FALSE (plan.parameters.isValid());
    ASSERT_TRUE (plan.words.has_value());
    EXPECT_EQ (*plan.words, "hola");
    // An empty map element still counts as carried, so the plan holds a map.
    EXPECT_TRUE (plan.midiMap.has_value());
    // No value means the file said nothing about this part, which differs from the emptied pool
    // and shores of our own root.
    EXPECT_FALSE (plan.pool.has_value());
    EXPECT_FALSE (plan.shores.has_value());
}

TEST (StateRestore, LocksFromFilesStayWithinTheirRows)
{
    juce::ValueTree locks ("LOCKS");
    locks.appendChild (withProps ("LOCK", { { "step", 0 }, { "id", "speed" }, { "value", "1e30" } }), nullptr);
    locks.appendChild (withProps ("LOCK", { { "step", 1 }, { "id", "speed" }, { "value", "inf" } }), nullptr);
    locks.appendChild (withProps ("LOCK", { { "step", 2 }, { "id", "speed" }, { "value", "nan" } }), nullptr);
    // A step far out of range must drop the lock. Clamping it would put a lock on the last step,
    // and the total below would be 4.
    locks.appendChild (withProps ("LOCK", { { "step", "1e30" }, { "id", "speed" }, { "value", 1 } }), nullptr);
    locks.appendChild (withProps ("LOCK", { { "step", 3 }, { "id", "genDimension" }, { "value", -1e300 } }), nullptr);
    locks.appendChild (withProps ("LOCK", { { "step", 4 }, { "id", "speed" } }), nullptr);

    const auto table = locksFromTree (locks);
    EXPECT_EQ (table.steps[0][kSpeed], 4.0f);
    EXPECT_EQ (table.locksOn (1), 0);
    EXPECT_EQ (table.locksOn (2), 0);
    // Row 316 is "genDimension", and -1e300 lands on the lowest value of that row.
    EXPECT_EQ (table.steps[3][316], getParamSpec (316).min);
    EXPECT_EQ (table.steps[4][kSpeed], 0.25f); // a missing value locks at 0, within SPEED's range
    int total = 0;
    for (int step = 0; step < LockTable::kSteps; ++step)
        total += table.locksOn (step);
    // The three are steps 0, 3 and 4; the two values that are not finite and the impossible step
    // add none.
    EXPECT_EQ (total, 3);
}

TEST (PresetValues, UserPresetValuesStartAtTheDefaults)
{
    juce::XmlElement map ("MIDI_MAP");
    EXPECT_FALSE (presetValues (map).has_value());
    juce::XmlElement lowerCase ("oska_glimmora");
    EXPECT_FALSE (presetValues (lowerCase).has_value()) << "roots are compared as written";

    juce::XmlElement root ("OSKA_GLIMMORA");
    auto* speed = root.createNewChildElement ("PARAM");
    speed->setAttribute ("id", "speed");
    speed->setAttribute ("value", "2");
    // Entries are found by their id and value, not by the element's name, and the later one wins:
    // speed ends at 3, not 2.
    auto* later = root.createNewChildElement ("OTHER");
    later->setAttribute ("id", "speed");
    later->setAttribute ("value", "3");
    auto* pad = root.createNewChildElement ("PARAM");
    pad->setAttribute ("id", "padX");
    pad->setAttribute ("value", "0.9");
    auto* huge = root.createNewChildElement ("PARAM");
    huge->setAttribute ("id", "bright");
    huge->setAttribute ("value", "1e308");
    auto* notFinite = root.createNewChildElement ("PARAM");
    notFinite->setAttribute ("id", "glow");
    notFinite->setAttribute ("value", "inf");
    root.createNewChildElement ("LOCKS");

    const auto values = presetValues (root);
    ASSERT_TRUE (values.has_value());
    // Just speed and bright may leave their defaults, so neither the 0.9 for padX nor the inf for
    // glow may get through.
    for (int row = 0; row < kParamCount; ++row)
    {
        if (row == kSpeed)
            EXPECT_EQ ((*values)[(size_t) row], 3.0f);
        else if (row == 122)
            EXPECT_EQ ((*values)[(size_t) row], getParamSpec (122).max);
        else
            EXPECT_EQ ((*values)[(size_t) row], getParamSpec (row).def) << row;
    }
}

TEST (PresetValues, KeepPerformerProtectsTheRowsOfTheStage)
{
    ValueSet current {}, incoming {};
    // Current rows hold 100 and more and incoming rows -1, so a row that is not -1 afterwards was
    // kept from the current set. The values ignore the rows' ranges on purpose.
    for (int row = 0; row < kParamCount; ++row)
    {
        current[(size_t) row] = 100.0f + (float) row;
        incoming[(size_t) row] = -1.0f;
    }

    auto kept = [&] (bool screenLock, bool keepGenerator)
    {
        auto now = current;
        // Row 137 is the screen lock, read from the current values and not from the incoming ones.
        // Its 0 or 1 still differs from -1, so the row shows up as kept either way.
        now[137] = screenLock ? 1.0f : 0.0f;
        auto values = incoming;
        keepPerformer (values, now, keepGenerator);
        std::vector<int> rows;
        for (int row = 0; row < kParamCount; ++row)
            if (values[(size_t) row] != -1.0f)
                rows.push_back (row);
        return rows;
    };

    // kept lists rows in rising order and vectors compare in order, so this list has to rise too.
    std::vector<int> always { 40 };
    for (int row = 63; row <= 94; ++row) always.push_back (row);
    always.push_back (121);
    for (int row = 126; row <= 137; ++row) always.push_back (row);
    always.push_back (173);
    always.push_back (264);

    EXPECT_EQ (kept (false, false), always);

    auto withScreen = always;
    // Row 40, the 32 rows from 63 to 94 and row 121 are 34 entries, so the screen rows go in
    // between 121 and 126.
    withScreen.insert (withScreen.begin() + 34, { 122, 123, 124, 125 });
    EXPECT_EQ (kept (true, false), withScreen);

    auto withGenerator = always;
    // Goes in before the last entry, 264, and so after 173.
    withGenerator.insert (withGenerator.end() - 1, { 174, 175 });
    EXPECT_EQ (kept (false, true), withGenerator);
}
