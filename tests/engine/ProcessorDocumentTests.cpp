/*
 * Checks what the processor keeps, drops and refuses when its document is saved, restored, loaded
 * from presets and undone. fillDocument puts recognisable values into the saved parts, stateOf
 * saves them, restore feeds a block back, and the tests compare bytes or read single parts through
 * probe(). blockOf wraps hand-written XML in the same binary form, so broken, foreign and older
 * documents take the road of a real one. Other tests cover undo steps, preset files, restores
 * beside a running audio thread and texts with characters XML can't hold.
 */
#include "ProcessorRig.h"
#include "common/DoorEar.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/FactoryPresets.h"
#include "glimmora/state/StepNames.h"
#include "glimmora/state/StateBlock.h"
#include "oska/xml/SafeXml.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <thread>

using namespace oska::glimmora;

namespace
{
// Makes a fresh save at each call, so comparing two results compares the documents byte for byte.
juce::MemoryBlock stateOf (OskaGlimmoraProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (OskaGlimmoraProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Builds the block JUCE uses for XML state: four magic bytes, the length as a little-endian 32-bit
// number, the UTF-8 text and one zero. The length counts neither header nor zero: "not xml at all"
// gives 14, in a block of 23 bytes.
juce::MemoryBlock blockOf (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    const auto utf8 = xmlText.toUTF8();
    const auto length = (juce::uint32) utf8.sizeInBytes() - 1;
    block.append ("VC2!", 4);
    const juce::uint32 le = juce::ByteOrder::swapIfBigEndian (length);
    block.append (&le, 4);
    block.append (utf8.getAddress(), length);
    block.append ("", 1);
    return block;
}

juce::String lastStep (OskaGlimmoraProcessor& processor)
{
    return stepLabel (probe (processor).getUndoManager ().getUndoDescription());
}

// A processor with something in every part the state carries.
void fillDocument (OskaGlimmoraProcessor& processor)
{
    setRow (processor, 42, 0.33f);
    setRow (processor, rows::generator, 5.0f);

    auto table = emptyLocks();
    // Two different steps and rows with two different values, so a lock read into the wrong place
    // shows.
    table.steps[3][42] = 0.75f;
    table.steps[31][316] = 1.0f;
    probe (processor).getLocks ().replace (table);

    OskaGlimmoraProcessor::ShoreSet shores;
    Shores::Shore shore;
    shore.name = "LEJOS";
    // NaN marks a row the shore does not hold; only the two rows set below carry a value. The lock
    // table uses the same mark.
    shore.values.fill (std::numeric_limits<float>::quiet_NaN());
    shore.values[42] = 0.5f;
    shore.values[rows::generator] = 3.0f;
    shores[2] = shore;
    processor.putShores (shores);

    probe (processor).getWords ().setText ("HOLA MUNDO");
    probe (processor).getSync ().setNudge (-12);
    probe (processor).getSync ().setStart (2);
    processor.setHeld ({ "Cometa", 7 });
    processor.getMidiSettings().setReceiveChannel (5);
    // Neither file need exist: the pool has to carry their paths through save and restore as they
    // are.
    probe (processor).getPool ().setFiles ({ juce::File ("/nowhere/a.png"), juce::File ("/nowhere/b.mov") });
    (void) processor.getParameterState().copyState(); // as the framework's timer would
}
}

TEST (ProcessorDocument, TheBlockIsMagicLengthOneLineOfXmlAndOneZero)
{
    auto processor = makeProcessor (false);
    const auto block = stateOf (*processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // Nine bytes are the frame alone: four of magic, four of length and the closing zero.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (0, std::memcmp (bytes, "VC2!", 4));
    const juce::uint32 length = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ ((size_t) length + 9, block.getSize());
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 ((const char*) bytes + 8), (size_t) length);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <OSKA_GLIMMORA"));
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_FALSE (text.containsChar ('\r'));

    juce::String why;
    const auto xml = oska::xml::parse (text, why);
    ASSERT_NE (xml, nullptr) << why;
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "INIT");
    EXPECT_EQ (xml->getStringAttribute ("factory"), "0");
    EXPECT_EQ (xml->getStringAttribute ("version"), "0.28.2");

    // The parameters first, then the seven parts in their order, each even when empty.
    juce::StringArray tail;
    int params = 0;
    for (auto* child : xml->getChildIterator())
    {
        // PAD is counted neither as a parameter nor among the parts, so the test leaves its place
        // open.
        if (child->hasTagName ("PARAM"))
            ++params;
        else if (! child->hasTagName ("PAD"))
            tail.add (child->getTagName());
    }
    EXPECT_EQ (params, OskaGlimmoraProcessor::kHostParameters);
    EXPECT_EQ (tail.joinIntoString (" "), "LOCKS MIDI_MAP MIDI_SETTINGS VAIVEN POOL WORDS SYNC");
    // An empty part still has its element; under a foreign root a missing one would mean that the
    // part is left as it was.
    EXPECT_EQ (xml->getChildByName ("LOCKS")->getNumChildElements(), 0);
    EXPECT_EQ (xml->getChildByName ("VAIVEN")->getNumChildElements(), 0);
}

TEST (ProcessorDocument, AStateRestoresToTheSameBytes)
{
    auto first = makeProcessor (false);
    fillDocument (*first);
    const auto block = stateOf (*first);

    auto second = makeProcessor (false);
    restore (*second, block);
    // Equal bytes alone would also come from a part that both saves leave out, so the parts are
    // read one by one afterwards.
    EXPECT_EQ (stateOf (*second), block);

    EXPECT_EQ (second->getHeld().name, "Cometa");
    EXPECT_EQ (second->getHeld().factoryIndex, 7);
    EXPECT_EQ (second->locksOn (3), 1);
    EXPECT_EQ (second->locksOn (31), 1);
    EXPECT_EQ (probe (*second).getWords ().text(), "HOLA MUNDO");
    EXPECT_EQ (probe (*second).getSync ().nudge(), -12);
    EXPECT_EQ (probe (*second).getSync ().start(), 2);
    EXPECT_EQ (second->getMidiSettings().receiveChannel(), 5);
    EXPECT_EQ (probe (*second).getPool ().getFiles().size(), 2);
    ASSERT_TRUE (probe (*second).getShores ()[2].has_value());
    EXPECT_EQ (probe (*second).getShores ()[2]->name, "LEJOS");
    EXPECT_FLOAT_EQ (probe (*second).getShores ()[2]->values[42], 0.5f);
    EXPECT_NEAR (second->getRawValue (42), 0.33f, 1e-6f);
    // 1200 samples are 25 ms at 48 kHz.
    EXPECT_EQ (second->getLatencySamples(), 1200); // TIGHT in a host before the rate is known
}

TEST (ProcessorDocument, ARandomParameterSetSurvivesARoundTrip)
{
    auto processor = makeProcessor (false);
    auto other = makeProcessor (false);
    juce::Random random (17);

    for (int set = 0; set < 1000; ++set)
    {
        // Sets the row by its normalised value from 0 to 1; what the parameter makes of it, range
        // and steps included, is read back below as the wanted value.
        for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
            processor->getRowParameter (row)->setValueNotifyingHost (random.nextFloat());
        const auto wanted = processor->knobs();
        // The same second processor takes all thousand sets, so a row that a restore missed would
        // still hold the value of the set before.
        restore (*other, stateOf (*processor));
        const auto got = other->knobs();
        // The tolerance grows with the value: 1e-6 up to 1, but 5e-4 for a value of 500, as a
        // float holds about seven digits.
        for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
            ASSERT_NEAR (got[(size_t) row], wanted[(size_t) row], 1e-6 * std::max (1.0f, std::abs (wanted[(size_t) row])))
                << "set " << set << " row " << row;
    }
}

TEST (ProcessorDocument, AnUnreadableBlockChangesNothing)
{
    auto processor = makeProcessor (false);
    fillDocument (*processor);
    // The reference for the whole test. The one processor meets all the blocks in turn, so damage
    // from one would also show after the next.
    const auto before = stateOf (*processor);

    std::vector<juce::MemoryBlock> blocks;
    blocks.emplace_back();                                       // empty
    // Four bytes of magic and only two of the length.
    blocks.emplace_back (before.getData(), 6);                   // truncated inside the header
    blocks.emplace_back (before.getData(), before.getSize() / 2); // truncated inside the XML
    {
        auto junk = juce::MemoryBlock (4096);
        juce::Random r (3);
        for (size_t i = 0; i < junk.getSize(); ++i)
            junk[i] = (char) r.nextInt (256);
        blocks.push_back (junk);
        auto magicJunk = junk;
        // With the right magic the random bytes after it are read as a length and as text, so the
        // refusal has to come later than the first check.
        std::memcpy (magicJunk.getData(), "VC2!", 4);
        blocks.push_back (magicJunk);
    }
    {
        auto lying = before;                                     // a length far beyond the block
        // 2147483647, the largest signed 32-bit number: adding the header to it in an int would
        // overflow.
        const juce::uint32 big = 0x7fffffff;
        std::memcpy (static_cast<char*> (lying.getData()) + 4, &big, 4);
        lying.setSize (lying.getSize() - 300);
        blocks.push_back (lying);
        // Loses the zero and the last 40 bytes of XML, so the length claims more than is there.
        auto noZero = before;
        noZero.setSize (noZero.getSize() - 1);
        noZero.setSize (noZero.getSize() - 40);
        blocks.push_back (noZero);
    }
    {
        // Five thousand open elements, none closed: a parser that calls itself for each level must
        // stop before the stack runs out.
        juce::String deep;
        for (int i = 0; i < 5000; ++i)
            deep << "<OSKA_GLIMMORA>";
        blocks.push_back (blockOf (deep));
        juce::String huge = "<?xml version=\"1.0\"?><OSKA_GLIMMORA>";
        const juce::String param ("<PARAM id=\"x\" value=\"1\"/>");
        juce::String chunk;
        for (int i = 0; i < 4000; ++i)
            chunk << param;
        // length() walks the whole string, so the text grows by chunks of 100000 characters, 25
        // for each element: 525 rounds instead of two million.
        while (huge.length() < 50 * 1024 * 1024)
            huge << chunk;
        huge << "</OSKA_GLIMMORA>";
        blocks.push_back (blockOf (huge));
        // An entity from a document type would be expanded into the name; the whole document is to
        // be refused instead.
        blocks.push_back (blockOf ("<!DOCTYPE a [<!ENTITY e \"x\">]><OSKA_GLIMMORA presetName=\"&e;\"/>"));
        blocks.push_back (blockOf ("not xml at all"));
    }

    juce::String said;
    DoorEar ear (*processor);
    ear.onSay = [&said] (const juce::String& text) { said = text; };
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        said.clear();
        restore (*processor, blocks[i]);
        EXPECT_TRUE (stateOf (*processor) == before) << "block " << i;
        if (blocks[i].getSize() > 0)  // no bytes at all is no state, not a broken one
        {
            // The prefix is 22 characters long, so a longer text means that a reason follows it.
            EXPECT_TRUE (said.startsWith ("SAVED STATE NOT READ: ") && said.length() > 22) << "block " << i << ": " << said;
        }
    }
    // A null pointer with a length that claims data must not be read.
    processor->setStateInformation (nullptr, 100);
    EXPECT_TRUE (stateOf (*processor) == before);
}

TEST (ProcessorDocument, OddValuesNeverLeaveTheirRanges)
{
    auto processor = makeProcessor (false);
    const auto ids = [] (int row) { return getParamSpec (row).id; };

    // Each value goes into number fields of many kinds: infinities, no number, a text, nothing,
    // and 1e308, which a double holds and a float does not.
    for (const char* value : { "nan", "inf", "-inf", "-0", "1e308", "-1e308", "abc", "" })
    {
        juce::String xml = "<OSKA_GLIMMORA presetName=\"X\" factory=\"" + juce::String (value) + "\" version=\""
                           + juce::String (value) + "\">";
        for (int row : { 4, 42, rows::speed, rows::generator, 316 })
            xml << "<PARAM id=\"" << ids (row) << "\" value=\"" << value << "\"/>";
        // Follows the odd value for the same row, so row 42 has a known result however the first
        // is read.
        xml << "<PARAM id=\"" << ids (42) << "\" value=\"0.5\"/>"; // a duplicate
        xml << "<PARAM id=\"noSuchRow\" value=\"3\"/>";
        xml << "<LOCKS><LOCK step=\"2\" id=\"" << ids (42) << "\" value=\"" << value << "\"/>"
            << "<LOCK step=\"" << value << "\" id=\"" << ids (43) << "\" value=\"1\"/></LOCKS>";
        xml << "<VAIVEN><SHORE index=\"1\" rides=\"3\" name=\"N\" values=\"" << ids (42) << "=" << value << " "
            << ids (rows::generator) << "=" << value << "\"/></VAIVEN>";
        xml << "<SYNC mode=\"" << value << "\" nudge=\"" << value << "\" start=\"" << value << "\"/>";
        xml << "<MIDI_SETTINGS channel=\"" << value << "\" outChannel=\"" << value << "\"/>";
        xml << "</OSKA_GLIMMORA>";
        restore (*processor, blockOf (xml));

        for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
        {
            const float v = processor->getRawValue (row);
            const auto& spec = getParamSpec (row);
            ASSERT_TRUE (std::isfinite (v) && v >= spec.min && v <= spec.max) << value << " row " << row;
        }
        const auto table = probe (*processor).getLocks ().copy();
        for (const auto& step : table.steps)
            for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
            {
                // NaN here means no lock, so it is a legal entry and not a number to be checked.
                if (! std::isnan (step[(size_t) row]))
                {
                    ASSERT_TRUE (step[(size_t) row] >= getParamSpec (row).min && step[(size_t) row] <= getParamSpec (row).max);
                }
            }
        // The shore may be absent or hold only some rows; what it holds has to be finite, and its
        // range isn't checked here.
        if (const auto& shore = probe (*processor).getShores ()[1])
            for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
            {
                if (! std::isnan (shore->values[(size_t) row]))
                {
                    ASSERT_TRUE (std::isfinite (shore->values[(size_t) row]));
                }
            }
        EXPECT_GE (processor->getHeld().factoryIndex, 0);
        EXPECT_LT (processor->getHeld().factoryIndex, 68);
        EXPECT_GE (probe (*processor).getSync ().nudge(), -80);
        EXPECT_LE (probe (*processor).getSync ().nudge(), 80);
        EXPECT_GE (processor->getMidiSettings().receiveChannel(), 0);
        EXPECT_LE (processor->getMidiSettings().receiveChannel(), 16);
        EXPECT_NEAR (processor->getRawValue (42), 0.5f, 1e-6f);  // the later duplicate wins
        if (juce::String (value) == "nan")
        {
            EXPECT_NEAR (processor->getRawValue (rows::speed), getParamSpec (rows::speed).def, 1e-5f) << "no number reads as the default";
        }
    }
}

// A root of another name is read for its parts but not for its parameters. A part it carries
// replaces the present one, even when empty, and a part it lacks is left alone; the undo history
// stays.
TEST (ProcessorDocument, AForeignRootKeepsParametersAndHistoryAndWhatItDoesNotCarry)
{
    auto processor = makeProcessor (false);
    fillDocument (*processor);
    probe (*processor).getUndoManager ().beginNewTransaction ("STEP");
    setRow (*processor, 43, 0.2f);
    (void) processor->getParameterState().copyState();
    // JUCE writes parameter changes to its tree, and so to the undo manager, only when they are
    // flushed. copyState() does that at once; without it the step might not yet be there.
    ASSERT_TRUE (probe (*processor).getUndoManager ().canUndo());

    restore (*processor, blockOf ("<OTHER_PRODUCT><PARAM id=\"" + getParamSpec (42).id + "\" value=\"0.9\"/>"
                                  "<SYNC nudge=\"30\"/></OTHER_PRODUCT>"));

    EXPECT_NEAR (processor->getRawValue (42), 0.33f, 1e-6f);
    EXPECT_TRUE (probe (*processor).getUndoManager ().canUndo());
    EXPECT_EQ (processor->getHeld().name, "Cometa");
    EXPECT_EQ (processor->locksOn (3), 1);
    EXPECT_EQ (probe (*processor).getSync ().nudge(), 30);
    // Not carried: left as they were.
    EXPECT_EQ (probe (*processor).getWords ().text(), "HOLA MUNDO");
    EXPECT_EQ (probe (*processor).getPool ().getFiles().size(), 2);
    EXPECT_TRUE (probe (*processor).getShores ()[2].has_value());

    // Carried: replaced.
    restore (*processor, blockOf ("<OTHER_PRODUCT><WORDS text=\"OTRA\"/><POOL/><VAIVEN/></OTHER_PRODUCT>"));
    EXPECT_EQ (probe (*processor).getWords ().text(), "OTRA");
    EXPECT_EQ (probe (*processor).getPool ().getFiles().size(), 0);
    EXPECT_FALSE (probe (*processor).getShores ()[2].has_value());
    EXPECT_NEAR (processor->getRawValue (42), 0.33f, 1e-6f);
}

// A restore under the program's own root, unlike a foreign one, ends an open lock edit and empties
// the undo history.
TEST (ProcessorDocument, AnOldStateHearsTheHitsAndARestoreEndsTheLockEditAndEmptiesHistory)
{
    auto processor = makeProcessor (false);
    probe (*processor).getUndoManager ().beginNewTransaction ("STEP");
    setRow (*processor, 43, 0.2f);
    (void) processor->getParameterState().copyState();
    probe (*processor).setLockEditStep (4);

    // factory 99 lies beyond the last preset and is held at 67; with no presetName the name falls
    // back to INIT.
    juce::String xml = "<OSKA_GLIMMORA version=\"0.8.3\" factory=\"99\">";
    const int bands[] = { 1, 2, 3, 1 };
    for (int ear = 0; ear < 4; ++ear)
        xml << "<PARAM id=\"" << getParamSpec (rows::earSource + ear).id << "\" value=\"0\"/>"
            << "<PARAM id=\"" << getParamSpec (rows::earBand + ear).id << "\" value=\"" << bands[ear] << "\"/>";
    xml << "</OSKA_GLIMMORA>";
    restore (*processor, blockOf (xml));

    // With source 0 in a document of version 0.8.3 the ears get bands 4, 5, 6 and 7, whatever band
    // was stored: ear 3 stored 1 and reads 7.
    for (int ear = 0; ear < 4; ++ear)
        EXPECT_EQ ((int) processor->getRawValue (rows::earBand + ear), 4 + ear);
    EXPECT_EQ (processor->getHeld().factoryIndex, 67);
    EXPECT_EQ (processor->getHeld().name, "INIT");
    EXPECT_EQ (processor->getLockEditStep(), -1);
    EXPECT_FALSE (probe (*processor).getUndoManager ().canUndo());
    EXPECT_FALSE (probe (*processor).getShores ()[2].has_value());
}

TEST (ProcessorDocument, EveryFactoryPresetLoadsAsOneStepThatUndoes)
{
    auto processor = makeProcessor (false);
    const auto& presets = getFactoryPresets();
    ASSERT_EQ (presets.size(), 68u);

    // A lock that every load removes within its own step.
    auto table = emptyLocks();
    table.steps[0][42] = 0.1f;

    // INIT goes last, so it is loaded over a processor that another preset has changed.
    std::vector<int> order;
    for (int i = 1; i < 68; ++i)
        order.push_back (i);
    order.push_back (0);

    for (int index : order)
    {
        // Put back for each preset, since the redo at the end of the round before removed it
        // again.
        probe (*processor).getLocks ().replace (table);
        const auto knobsBefore = processor->knobs();
        const auto heldBefore = processor->getHeld();

        // The expected knobs are worked out before the load, because keepPerformer copies rows
        // from the present ones. INIT takes its own values for all rows, so nothing is kept for
        // it; for the others the generator is kept unless the preset brings its own.
        auto wanted = presets[(size_t) index].values;
        if (index != 0)
            processor->keepPerformer (wanted, ! presets[(size_t) index].ownGenerator);

        processor->setCurrentProgram (index);
        EXPECT_EQ (lastStep (*processor), "PRESET  " + presets[(size_t) index].name);
        EXPECT_EQ (processor->getCurrentProgram(), index);
        EXPECT_EQ (processor->locksOn (0), 0);
        const auto got = processor->knobs();
        for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
            ASSERT_NEAR (got[(size_t) row], wanted[(size_t) row], 1e-4f) << presets[(size_t) index].name << " row " << row;

        // One undo takes the whole load back; redo brings it again.
        ASSERT_TRUE (probe (*processor).getUndoManager ().undo());
        EXPECT_EQ (processor->getHeld().factoryIndex, heldBefore.factoryIndex);
        EXPECT_EQ (processor->locksOn (0), 1);
        const auto back = processor->knobs();
        for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
            ASSERT_NEAR (back[(size_t) row], knobsBefore[(size_t) row], 1e-4f) << presets[(size_t) index].name << " row " << row;
        // Leaves the preset loaded, so the next one starts from it and not from the same knobs
        // again.
        ASSERT_TRUE (probe (*processor).getUndoManager ().redo());
        EXPECT_EQ (processor->getHeld().factoryIndex, index);
    }
}

TEST (ProcessorDocument, InitBringsBackPadPoolShoresAndTheBesideValuesInOneStep)
{
    auto processor = makeProcessor (false);
    fillDocument (*processor);
    // These values differ from what INIT sets, so both the load and its undo can be seen.
    processor->setPaused (true);
    processor->setSyncMode (0);
    processor->getPadEngine()->setAxis (2, 0.8f);
    (void) processor->getParameterState().copyState();
    // With the history empty before the load, an undo that leaves nothing more to undo shows that
    // the load was one step.
    probe (*processor).getUndoManager ().clearUndoHistory();

    processor->loadFactoryPreset (0);
    EXPECT_EQ (lastStep (*processor), "PRESET  INIT");
    EXPECT_EQ (probe (*processor).getPool ().getFiles().size(), 0);
    for (const auto& shore : probe (*processor).getShores ())
        EXPECT_FALSE (shore.has_value());
    EXPECT_EQ (probe (*processor).getWords ().text(), "");
    EXPECT_FALSE (processor->isPaused());
    EXPECT_EQ (probe (*processor).getSync ().mode(), 1);
    EXPECT_EQ (probe (*processor).getSync ().nudge(), 0);
    EXPECT_EQ (probe (*processor).getSync ().start(), 0);
    EXPECT_NEAR (processor->getPadEngine()->getAxis (2)->getValue(), 0.0f, 1e-6f);
    EXPECT_EQ (processor->getHeld().name, "INIT");
    EXPECT_NEAR (processor->getRawValue (42), getFactoryPresets()[0].values[42], 1e-6f);

    ASSERT_TRUE (probe (*processor).getUndoManager ().undo());
    EXPECT_FALSE (probe (*processor).getUndoManager ().canUndo());
    EXPECT_EQ (probe (*processor).getPool ().getFiles().size(), 2);
    EXPECT_TRUE (probe (*processor).getShores ()[2].has_value());
    EXPECT_EQ (probe (*processor).getWords ().text(), "HOLA MUNDO");
    EXPECT_TRUE (processor->isPaused());
    EXPECT_EQ (probe (*processor).getSync ().mode(), 0);
    EXPECT_EQ (probe (*processor).getSync ().nudge(), -12);
    EXPECT_EQ (probe (*processor).getSync ().start(), 2);
    EXPECT_EQ (processor->getHeld().name, "Cometa");
    EXPECT_NEAR (processor->getRawValue (42), 0.33f, 1e-6f);
    EXPECT_NEAR (processor->getPadEngine()->getAxis (2)->getValue(), 0.8f, 1e-6f);
}

TEST (ProcessorDocument, ValuesWithinAMillionthMoveNoParameter)
{
    // Counts only the starts of gestures, as a gesture is what a host sees as an edit, and
    // applyValues has to open none for a value that is already there.
    struct Gestures : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { count += starting ? 1 : 0; }
        int count = 0;
    } gestures;

    auto processor = makeProcessor (false);
    for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
        processor->getRowParameter (row)->addListener (&gestures);

    auto values = processor->knobs();
    // Adds 5e-7 where that stays within a millionth and nothing for larger values: 0.5 becomes
    // 0.5000005, while 10 would give 5e-6 in the comparison and is left as it is.
    for (auto& v : values)
        v += 5e-7f * std::max (1.0f, std::abs (v)) > 1e-6f ? 0.0f : 5e-7f;
    // NaN counts as the row's default. Row 3 still stands on it, so this opens no gesture either.
    values[3] = std::numeric_limits<float>::quiet_NaN();
    processor->applyValues (values);
    EXPECT_EQ (gestures.count, 0);

    values[42] += 0.1f;
    processor->applyValues (values);
    EXPECT_EQ (gestures.count, 1);
    EXPECT_NEAR (processor->getRawValue (3), getParamSpec (3).def, 1e-6f);

    for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
        processor->getRowParameter (row)->removeListener (&gestures);
}

TEST (ProcessorDocument, KeepPerformerFollowsScreenLock)
{
    auto processor = makeProcessor (false);
    for (const bool screenLock : { false, true })
    {
        setRow (*processor, rows::mixLock, screenLock ? 1.0f : 0.0f);
        const auto knobs = processor->knobs();
        for (const bool keepGenerator : { false, true })
        {
            ValueSet values {};
            // A mark unlike the knobs, so a row that keepPerformer leaves alone is told from one
            // it fills.
            values.fill (-12345.0f);
            processor->keepPerformer (values, keepGenerator);
            for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
            {
                // The rows kept whatever the two switches say. Of the others, 122 to 125 are kept
                // only with the screen lock on, and 174 and 175 only when the generator is kept:
                // row 123 with the lock off still holds the mark.
                const bool always = row == 40 || row == 121 || row == 173 || row == 264 || (row >= 63 && row <= 94)
                                    || (row >= 126 && row <= 137);
                const bool kept = always || (screenLock && row >= 122 && row <= 125)
                                  || (keepGenerator && (row == 174 || row == 175));
                EXPECT_EQ (values[(size_t) row], kept ? knobs[(size_t) row] : -12345.0f)
                    << "row " << row << " lock " << screenLock << " gen " << keepGenerator;
            }
        }
    }
}

TEST (ProcessorDocument, QuietoTogglesAsItsOwnNamedStep)
{
    auto processor = makeProcessor (false);
    processor->toggleFreeze();
    EXPECT_EQ (lastStep (*processor), "QUIETO  ON");
    EXPECT_EQ (processor->getRawValue (rows::quieto), 1.0f);
    processor->toggleFreeze();
    EXPECT_EQ (lastStep (*processor), "QUIETO  OFF");
    EXPECT_EQ (processor->getRawValue (rows::quieto), 0.0f);
    // One undo takes back only the second toggle, so the row is on again: the two did not merge
    // into one step.
    ASSERT_TRUE (probe (*processor).getUndoManager ().undo());
    EXPECT_EQ (processor->getRawValue (rows::quieto), 1.0f);
}

TEST (ProcessorDocument, UserPresetFilesGiveTheirValuesOrNone)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("glimmora-presets");
    folder.deleteRecursively();
    folder.createDirectory();
    const auto write = [&folder] (const char* name, const juce::String& text)
    {
        auto file = folder.getChildFile (name);
        file.replaceWithText (text);
        return file;
    };
    const auto speed = getParamSpec (rows::speed);

    EXPECT_FALSE (OskaGlimmoraProcessor::filePresetValues (write ("map.glimmora", "<MIDI_MAP/>")).has_value());
    EXPECT_FALSE (OskaGlimmoraProcessor::filePresetValues (write ("text.glimmora", "hello")).has_value());
    EXPECT_FALSE (OskaGlimmoraProcessor::filePresetValues (folder.getChildFile ("missing.glimmora")).has_value());

    // Four cases in one file: 9 ends at the speed row's maximum, padX is no row and is passed
    // over, nan reads as the default, and the rows not named take their defaults.
    const auto values = OskaGlimmoraProcessor::filePresetValues (write ("one.glimmora",
        "<?xml version=\"1.0\"?>\r\n<OSKA_GLIMMORA>\r\n<PARAM id=\"" + speed.id + "\" value=\"9\"/>\r\n"
        "<PARAM id=\"padX\" value=\"0.1\"/>\r\n<PARAM id=\"" + getParamSpec (42).id + "\" value=\"nan\"/></OSKA_GLIMMORA>"));
    ASSERT_TRUE (values.has_value());
    for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
        EXPECT_EQ ((*values)[(size_t) row], row == rows::speed ? speed.max : getParamSpec (row).def) << row;

    // A saved tree reads back to the knobs.
    auto processor = makeProcessor (false);
    setRow (*processor, 42, 0.61f);
    auto file = folder.getChildFile ("saved.glimmora");
    ASSERT_TRUE (processor->makeStateTree().createXml()->writeTo (file));
    const auto back = OskaGlimmoraProcessor::filePresetValues (file);
    ASSERT_TRUE (back.has_value());
    EXPECT_NEAR ((*back)[42], 0.61f, 1e-6f);
    EXPECT_TRUE (OskaGlimmoraProcessor::getUserPresetFolder().getFullPathName().endsWith ("Ombrel Works/OSKA GLIMMORA/Presets"));
    folder.deleteRecursively();
}

TEST (ProcessorDocument, TheAudioThreadRunsOnThroughRestores)
{
    auto processor = makeProcessor (false);
    processor->prepareToPlay (48000.0, 256);
    fillDocument (*processor);
    // A lock in every lockable row of every step makes the saved document, and so the restore, as
    // large as locks can make it. The defaults are used so that the values are in range.
    auto table = emptyLocks();
    for (auto& step : table.steps)
        for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
            if (isLockable (row))
                step[(size_t) row] = getParamSpec (row).def;
    probe (*processor).getLocks ().replace (table);
    const auto block = stateOf (*processor);

    std::atomic<bool> running { true };
    std::atomic<int> restoring { 0 };
    std::atomic<long> blocksDuringRestores { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (running.load())
        {
            buffer.clear();
            // A block counts only if a restore was under way at its start and again at its end, so
            // blocks run between restores are left out.
            const bool during = restoring.load() > 0;
            processor->processBlock (buffer, midi);
            if (during && restoring.load() > 0)
                ++blocksDuringRestores;
        }
    });

    for (int i = 0; i < 200; ++i)
    {
        ++restoring;
        restore (*processor, block);
        --restoring;
    }
    // The thread holds references to locals of this test, so it has to end before they go, and
    // before the last save is compared.
    running = false;
    audio.join();

    // Blocks ran to their end while restores were under way: the audio thread was
    // never held until a restore finished.
    EXPECT_GT (blocksDuringRestores.load(), 200);
    EXPECT_EQ (stateOf (*processor), block);
}

namespace
{
// What the writers are expected to keep, worked out on its own here: tab, line feed, carriage
// return and everything from 0x20 up but for 0xfffe and 0xffff. A vertical tab between LINE ONE
// and LINE TWO is dropped and gives LINE ONELINE TWO; 0x7f stays.
juce::String lessWhatXmlCannotHold (const juce::String& text)
{
    juce::String kept;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = (juce::uint32) *p;
        if (c == 9 || c == 10 || c == 13 || (c >= 0x20 && c != 0xfffe && c != 0xffff))
            kept += juce::String::charToString (*p);
    }
    return kept;
}

// Gives an empty text when the file can't be read; the caller's check of the content stops the
// test then.
juce::String fixture (const char* name)
{
    return juce::File (OSKA_ENGINE_FIXTURES).getChildFile (name).loadFileAsString();
}
}

// Texts with every character XML can't hold, and the ones it holds only as references,
// through the saved state, a user preset, the MIDI map file and the pad templates: what
// comes back is what went in less the characters XML can't hold, and nothing else is lost.
TEST (ProcessorDocument, TextsComeBackLessWhatXmlCannotHold)
{
    std::vector<juce::String> texts;
    for (juce::juce_wchar c = 1; c < 32; ++c)
        texts.push_back ("TAB" + juce::String::charToString (c) + "NAME");
    for (juce::juce_wchar c : { 0x7f, 0xfffe, 0xffff })
        texts.push_back ("TAB" + juce::String::charToString (c) + "NAME");
    texts.push_back (juce::String ("LINE ONE") + juce::String::charToString (0x0b) + "LINE TWO");

    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("texts");
    for (const auto& text : texts)
    {
        // The text as hex bytes, because control characters would not show in a failure message.
        SCOPED_TRACE (juce::String::toHexString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()).toStdString());
        const auto expected = lessWhatXmlCannotHold (text);
        // Emptied for each text, so that no file of the text before is taken for one of this.
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());

        auto processor = makeProcessor (false);
        const auto picture = folder.getChildFile ("pic " + text + ".png");
        ASSERT_TRUE (picture.replaceWithText ("not a picture"));
        processor->addMedia ({ picture });
        processor->setWords (text);
        // A number and a lock beside the texts: if a bad character cost the rest of the document,
        // these would be lost with it.
        setRow (*processor, rows::stretch, 0.25f);
        auto table = emptyLocks();
        table.steps[4][rows::glow] = 0.5f;
        probe (*processor).getLocks ().replace (table);

        juce::ValueTree map ("MIDI_MAP");
        juce::ValueTree controllerMap ("CONTROLLER_MAP");
        controllerMap.setProperty ("name", text, nullptr);
        juce::ValueTree link ("LINK");
        link.setProperty ("channel", 1, nullptr).setProperty ("cc", 7, nullptr).setProperty ("param", "glow", nullptr);
        controllerMap.appendChild (link, nullptr);
        map.appendChild (controllerMap, nullptr);
        processor->getMidiMap()->fromTree (map, true);
        // The map goes to its file as it is read in, and an empty problem text means that the
        // writing worked.
        ASSERT_TRUE (processor->getMidiMap()->getSaveProblem().isEmpty());

        juce::String why;
        ASSERT_TRUE (processor->getPadEngine()->saveUserTemplate ("T " + text, why)) << why;
        const auto preset = folder.getChildFile ("P " + text + ".glimmora");
        ASSERT_TRUE (processor->saveUserPreset (preset, why)) << why;
        // Set after the preset is saved, so the state taken next holds this text whatever the
        // saving made of the held name.
        processor->setHeld ({ text, 3 });

        // The saved state, into a processor that starts from the files written above.
        const auto block = stateOf (*processor);
        // Made only now, because it reads the map and the templates from their files as it starts.
        auto again = makeProcessor (false);
        EXPECT_EQ (again->getMidiMap()->getMapName(), expected) << "the MIDI map file";
        bool templateBack = false;
        for (const auto& t : again->getPadEngine()->userTemplates())
            templateBack = templateBack || t.name == lessWhatXmlCannotHold (("T " + text).trim().toUpperCase());
        EXPECT_TRUE (templateBack) << "the pad templates";

        juce::String said;
        DoorEar ear (*again);
        ear.onSay = [&said] (const juce::String& s) { said = s; };
        restore (*again, block);
        EXPECT_TRUE (said.isEmpty()) << said;
        EXPECT_EQ (probe (*again).getWords ().text(), expected);
        EXPECT_EQ (again->getHeld().name, expected);
        EXPECT_EQ (again->getHeld().factoryIndex, 3);
        ASSERT_EQ (probe (*again).getPool ().getFiles().size(), 1);
        // The path loses the characters too, so for most of these texts it no longer names the
        // file written above; the entry stays in the pool all the same.
        EXPECT_EQ (probe (*again).getPool ().getFiles()[0].getFullPathName(), lessWhatXmlCannotHold (picture.getFullPathName()));
        EXPECT_EQ (again->getMidiMap()->getMapName(), expected);
        EXPECT_NEAR (again->getRawValue (rows::stretch), 0.25f, 1e-6f);
        EXPECT_FLOAT_EQ (probe (*again).getLocks ().copy().steps[4][rows::glow], 0.5f);

        // The user preset reads back and holds its name less the same characters.
        ASSERT_TRUE (OskaGlimmoraProcessor::filePresetValues (preset).has_value()) << preset.loadFileAsString();
        const auto xml = oska::xml::read (preset, why);
        ASSERT_NE (xml, nullptr) << why;
        EXPECT_EQ (xml->getStringAttribute ("presetName"), lessWhatXmlCannotHold (preset.getFileNameWithoutExtension()));
        setRow (*again, rows::stretch, 0.9f);
        ASSERT_TRUE (again->loadUserPreset (preset));
        EXPECT_NEAR (again->getRawValue (rows::stretch), 0.25f, 1e-6f);
    }
    folder.deleteRecursively();
}

// A state this program wrote before its writers were mended, with characters XML can't
// hold written as references, restores whole: those characters are dropped, everything
// else comes back.
TEST (ProcessorDocument, AStateWrittenBeforeTheMendRestoresWhole)
{
    const auto text = fixture ("state-with-control-characters.xml");
    // Makes sure the fixture was found and still holds the vertical tab as a reference; without it
    // the test would prove nothing.
    ASSERT_TRUE (text.contains ("&#11;"));

    auto processor = makeProcessor (false);
    juce::String said;
    DoorEar ear (*processor);
    ear.onSay = [&said] (const juce::String& s) { said = s; };
    restore (*processor, blockOf (text));

    EXPECT_TRUE (said.isEmpty()) << said;
    // The vertical tab is gone, while tab, carriage return and line feed stay, as XML can hold
    // them.
    EXPECT_EQ (probe (*processor).getWords ().text(), "LINE ONELINE TWO\t\r\nEND");
    EXPECT_EQ (processor->getHeld().name, "Derretir");
    EXPECT_EQ (processor->getHeld().factoryIndex, 13);
    EXPECT_NEAR (processor->getRawValue (rows::stretch), 0.1f, 1e-6f);
    EXPECT_NEAR (processor->getRawValue (rows::glow), 0.75f, 1e-6f);
    EXPECT_FLOAT_EQ (probe (*processor).getLocks ().copy().steps[2][rows::melt], 0.5f);
    EXPECT_EQ (processor->getMidiMap()->getMapName(), "NANOKONTROL");
    EXPECT_EQ (processor->getMidiMap()->getLinks().size(), 2u);
    EXPECT_EQ (processor->getMidiSettings().receiveChannel(), 3);
    EXPECT_FALSE (processor->getMidiSettings().programChange());
    ASSERT_TRUE (probe (*processor).getShores ()[2].has_value());
    EXPECT_EQ (probe (*processor).getShores ()[2]->name, "LEJOS");
    EXPECT_NEAR (probe (*processor).getShores ()[2]->values[rows::stretch], 0.9f, 1e-6f);
    ASSERT_EQ (probe (*processor).getPool ().getFiles().size(), 2);
    EXPECT_EQ (probe (*processor).getPool ().getFiles()[0].getFullPathName(), "/media/pictures/noche.png");
    // The literal is split after the two bytes of the accented letter because a hex escape runs on
    // through hex digits, and the a that follows is one.
    EXPECT_EQ (probe (*processor).getPool ().getFiles()[1].getFullPathName(), juce::String::fromUTF8 ("/media/pictures/d\xc3\xad" "a.mov"));
    EXPECT_EQ (probe (*processor).getSync ().nudge(), 12);
    EXPECT_EQ (probe (*processor).getSync ().start(), 1);
    EXPECT_EQ (probe (*processor).getSync ().mode(), 0);
}

// A restored state keeps only what it reads: the first of each element, one of each
// parameter, none of what it does not know; the next save holds one of each and nothing
// else.
TEST (ProcessorDocument, ARestoreKeepsOneOfEachElementAndNothingUnknown)
{
    auto source = makeProcessor (false);
    fillDocument (*source);
    auto xml = juce::AudioProcessor::getXmlFromBinary (stateOf (*source).getData(), (int) stateOf (*source).getSize());
    ASSERT_NE (xml, nullptr);

    // A second of each element, which would override the first at every later restore.
    juce::StringArray types;
    for (const auto* child : xml->getChildIterator())
        if (child->getTagName() != "PARAM")
            types.add (child->getTagName());
    for (const auto& type : types)
    {
        // The document takes ownership of the copy at addChildElement, so it isn't deleted here.
        auto* twin = new juce::XmlElement (*xml->getChildByName (type));
        // Only this twin differs from its first, which makes it plain which of the two is read.
        if (type == "WORDS")
            twin->setAttribute ("text", "THE SECOND WORDS");
        xml->addChildElement (twin);
    }
    // Parameters go the other way from parts: of two with one id the later counts, so 0.125 wins.
    auto* twinParam = xml->createNewChildElement ("PARAM");
    twinParam->setAttribute ("id", getParamSpec (rows::stretch).id);
    twinParam->setAttribute ("value", 0.125);
    // Hidden one level down, where a check of the root's children alone would pass it by.
    xml->getChildByName ("PARAM")->createNewChildElement ("INSIDE");
    for (int i = 0; i < 20000; ++i)
        xml->createNewChildElement ("SOMETHING_ELSE")->setAttribute ("n", i);
    xml->setAttribute ("unknownAttribute", "x");

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    auto processor = makeProcessor (false);
    restore (*processor, block);

    EXPECT_EQ (probe (*processor).getWords ().text(), "HOLA MUNDO") << "the first is read";
    EXPECT_NEAR (processor->getRawValue (rows::stretch), 0.125f, 1e-6f) << "of two PARAMs the later, as always";
    // The other parts must not stay in JUCE's tree after a restore, or the save would write them
    // beside the present ones.
    EXPECT_EQ (processor->getParameterState().state.getNumChildren(), OskaGlimmoraProcessor::kHostParameters + 1)
        << "every parameter and the pad";

    // An edit after the restore shows that the save writes the present words and not those left
    // from the document read.
    probe (*processor).getWords ().setText ("EDITED LATER");
    const auto saved = juce::AudioProcessor::getXmlFromBinary (stateOf (*processor).getData(), (int) stateOf (*processor).getSize());
    ASSERT_NE (saved, nullptr);
    std::map<juce::String, int> counts;
    for (const auto* child : saved->getChildIterator())
    {
        counts[child->getTagName()] += 1;
        EXPECT_EQ (child->getChildByName ("INSIDE"), nullptr);
    }
    for (const auto& type : types)
        EXPECT_EQ (counts[type], 1) << type;
    EXPECT_EQ (counts["PARAM"], OskaGlimmoraProcessor::kHostParameters);
    EXPECT_EQ (counts["SOMETHING_ELSE"], 0);
    EXPECT_FALSE (saved->hasAttribute ("unknownAttribute"));
    EXPECT_EQ (saved->getChildByName ("WORDS")->getStringAttribute ("text"), "EDITED LATER");

    // And it stays so across another round.
    auto third = makeProcessor (false);
    restore (*third, stateOf (*processor));
    EXPECT_EQ (probe (*third).getWords ().text(), "EDITED LATER");
    EXPECT_EQ (stateOf (*third), stateOf (*processor));
}
