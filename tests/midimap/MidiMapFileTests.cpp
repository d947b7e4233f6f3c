/*
 * Checks how a MIDI map turns its links into a tree and back, and how it keeps that tree in its
 * default file. Links enter through the rig or a tree built by hand, pass through toTree and
 * fromTree or saveDefault and loadDefault, and are compared as the list from getLinks. Several
 * tests read with a second rig, so what it holds can only have come from the tree or file. The
 * default file's folder is shared by the whole run, so tests that write it hold a FileRig. The
 * later tests feed damaged, oversized and out-of-range input.
 */
#include "MapRig.h"

#include "common/PeakMemory.h"
#include "oska/folders/UserFolders.h"
#include "oska/xml/SafeXml.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

using oska::MidiMap;

namespace
{
// Builds one LINK element as a map file would hold it. The numbers go in unchecked, so a test can
// hand over channel 0 or cc 300, and a null param leaves the property out altogether instead of
// writing an empty name.
juce::ValueTree link (int channel, int cc, const char* param)
{
    juce::ValueTree t ("LINK");
    t.setProperty ("channel", channel, nullptr).setProperty ("cc", cc, nullptr);
    if (param != nullptr)
        t.setProperty ("param", param, nullptr);
    return t;
}

// Fresh files for every test: the test home is shared by the whole run.
struct FileRig : MapRig
{
    // The base is complete before this body runs, so the map can already name its file. Deleting
    // here drops whatever an earlier run left behind.
    FileRig() { map->defaultFile().deleteFile(); }
    // A failed ASSERT returns from the test, so this runs then too. The map is still alive here
    // because the base is destroyed after this body.
    ~FileRig() { map->defaultFile().deleteFile(); }
};
}

TEST (MidiMapFile, EmptyMapAndLearnedLinksWriteOnlyWhatTheyHold)
{
    FileRig rig;
    const auto empty = rig.map->toTree();
    EXPECT_TRUE (empty.hasType ("MIDI_MAP"));
    EXPECT_EQ ((int) empty.getProperty ("version"), 2);
    EXPECT_EQ (empty.getNumProperties(), 1);
    EXPECT_EQ (empty.getNumChildren(), 0);

    rig.map->linkUser (MidiMap::CC, 3, 20, MapRig::kKnob);
    // An action target is the base plus the action's number, while the file holds the number
    // alone: base + 5 is written below as action 5.
    rig.map->linkUser (MidiMap::NOTE, 10, 36, MidiMap::kActionBase + 5);
    const auto tree = rig.map->toTree();
    ASSERT_EQ (tree.getNumChildren(), 2);

    const auto cc = tree.getChild (0);
    EXPECT_TRUE (cc.hasType ("LINK"));
    // Channel, cc and param are all that a learned link writes. Mode, flags and range are left
    // out, so a reader has to fill them in when they are missing.
    EXPECT_EQ (cc.getNumProperties(), 3);
    EXPECT_EQ ((int) cc.getProperty ("channel"), 3);
    EXPECT_EQ ((int) cc.getProperty ("cc"), 20);
    EXPECT_EQ (cc.getProperty ("param").toString(), "knob");

    // Note links are gathered in a NOTES group behind the CC links. The group already says where
    // they come from, which is why its children carry no source.
    const auto notes = tree.getChild (1);
    EXPECT_TRUE (notes.hasType ("NOTES"));
    ASSERT_EQ (notes.getNumChildren(), 1);
    EXPECT_EQ ((int) notes.getChild (0).getProperty ("action"), 5);
    EXPECT_FALSE (notes.getChild (0).hasProperty ("source"));
}

TEST (MidiMapFile, TreesRoundTripEveryField)
{
    FileRig rig;
    // Mode 2, both flags and a range narrower than 0 to 1 stand apart from a plain link, so a
    // field lost on the way through the tree shows up in the checks below.
    rig.linkCc (2, 7, MapRig::kKnob2, MidiMap::packWord (2, true, true, 0.25, 0.75));
    // 9000 lies beyond the 0 to 127 of a CC, so this link also shows that an NRPN number is not
    // cut to seven bits.
    rig.map->linkUser (MidiMap::NRPN, 4, 9000, MapRig::kKnob);
    rig.map->addLink (MidiMap::MAP, MidiMap::NOTE, 1, 60, MapRig::kSwitch, 0);

    juce::ValueTree withMap = rig.map->toTree();
    // A controller map needs a name to be written; give it one by reading it back.
    juce::ValueTree controllerMap ("CONTROLLER_MAP");
    controllerMap.setProperty ("name", "PADS 16", nullptr);
    auto noteLink = link (1, 60, "sw");
    // A LINK without a source is read as a CC, as the first link of this tree is; without this
    // property the 60 would come back as a controller number instead of a note.
    noteLink.setProperty ("source", "note", nullptr);
    controllerMap.appendChild (noteLink, nullptr);
    withMap.appendChild (controllerMap, nullptr);

    MapRig other;
    other.map->fromTree (withMap, false);
    EXPECT_EQ (other.map->getMapName(), "PADS 16");
    EXPECT_EQ (other.map->getNrpnLinks(), 1);

    const auto links = other.map->getLinks();
    ASSERT_EQ (links.size(), 3u);
    EXPECT_EQ (links[0].source, MidiMap::CC);
    EXPECT_EQ (links[0].target, MapRig::kKnob2);
    EXPECT_EQ (links[0].mode, 2);
    EXPECT_TRUE (links[0].invert && links[0].pickup);
    // The word holds the mode in its lowest bits (2), the two flags as 8 and 16, min from bit 8
    // and max from bit 20. Each end of the range becomes twelve bits: 0.25 * 4095 = 1023.75 rounds
    // to 1024, and 0.75 * 4095 = 3071.25 rounds to 3071.
    EXPECT_EQ (other.map->getWord (MidiMap::USER, MidiMap::CC, 2, 7),
               (3071u << 20) | (1024u << 8) | 16u | 8u | 2u);
    EXPECT_EQ (links[1].source, MidiMap::NRPN);
    EXPECT_EQ (links[1].channel, 4);
    EXPECT_EQ (links[1].number, 9000);
    EXPECT_TRUE (links[2].fromMap);
    EXPECT_EQ (links[2].source, MidiMap::NOTE);

    // Written again, the tree is the same.
    EXPECT_TRUE (other.map->toTree().isEquivalentTo (withMap));
}

// Reading replaces the links the map had, limits a channel or number that is out of range, and
// drops a link whose target cannot be found. Eight links go in here and three come out.
TEST (MidiMapFile, ReadingLimitsAndDrops)
{
    FileRig rig;
    rig.linkCc (16, 1, MapRig::kKnob2, MidiMap::kLearnedWord);   // replaced by the tree

    juce::ValueTree tree ("MIDI_MAP");
    tree.appendChild (link (0, 300, "knob"), nullptr);          // channel 1, cc 127
    tree.appendChild (link (20, -4, "choice"), nullptr);        // channel 16, cc 0
    tree.appendChild (link (5, 5, "noSuchParam"), nullptr);     // dropped
    tree.appendChild (link (5, 6, nullptr), nullptr);           // names nothing: dropped
    // Action numbers that make no action target: one that would land on a parameter, one
    // that would overflow.
    for (const juce::int64 action : { (juce::int64) MapRig::kKnob - MidiMap::kActionBase, (juce::int64) 2147483647 })
    {
        // The two bad links get different numbers, 7 and 8, so neither can take the other's place
        // and hide it. The negative action plus the base gives exactly kKnob, which would turn a
        // broken action into a working knob link.
        auto badAction = link (7, action < 0 ? 7 : 8, nullptr);    // dropped
        badAction.setProperty ("action", action, nullptr);
        tree.appendChild (badAction, nullptr);
    }
    auto modeLink = link (6, 6, "sw");
    // Mode texts are trimmed and their letter case is ignored, so this reads as relative-offset,
    // which is mode 2.
    modeLink.setProperty ("mode", "  Relative-OFFSET ", nullptr);
    tree.appendChild (modeLink, nullptr);
    juce::ValueTree foreign ("CONTROLLER_MAP");
    foreign.setProperty ("name", "NOBODY'S", nullptr);
    foreign.appendChild (link (1, 1, "notOurs"), nullptr);
    tree.appendChild (foreign, nullptr);
    tree.appendChild (juce::ValueTree ("SOMETHING"), nullptr);

    const int generation = rig.map->getGeneration();
    // One read counts as one change however many links it takes or drops, so the generation rises
    // by exactly 1.
    rig.map->fromTree (tree, false);
    EXPECT_EQ (rig.map->getGeneration(), generation + 1);
    EXPECT_TRUE (rig.map->getMapName().isEmpty()) << "a controller map whose links all failed has no name";

    // The list is ordered by channel, not by place in the tree: the links went in on channels 1,
    // 16 and 6 and come out as 1, 6 and 16.
    const auto links = rig.map->getLinks();
    ASSERT_EQ (links.size(), 3u);
    EXPECT_EQ (links[0].channel, 1);
    EXPECT_EQ (links[0].number, 127);
    EXPECT_EQ (links[1].channel, 6);
    EXPECT_EQ (links[1].mode, 2);
    EXPECT_EQ (links[2].channel, 16);
    EXPECT_EQ (links[2].number, 0);
    EXPECT_EQ (links[2].target, MapRig::kChoice);
    EXPECT_FALSE (rig.map->defaultFile().exists()) << "reading without save writes nothing";

    // A tree of another type changes nothing.
    rig.map->fromTree (juce::ValueTree ("PAD"), false);
    EXPECT_EQ (rig.map->getLinks().size(), 3u);
    EXPECT_EQ (rig.map->getGeneration(), generation + 1);
}

// Several spellings lead to one mode: 1 for twos, 2 for offset, 3 for sign bit, 4 for 14 bit. An
// empty or unknown text gives 0, the same as absolute, so a misspelt mode does not cost the link.
TEST (MidiMapFile, ParsesModeTexts)
{
    const std::pair<const char*, int> cases[] = {
        { "relative", 1 }, { "relative-twos", 1 }, { "twos", 1 }, { "relative-offset", 2 }, { "offset", 2 },
        { "binoffset", 2 }, { "relative-signbit", 3 }, { "signbit", 3 }, { "signed", 3 }, { "14bit", 4 },
        { "14-bit", 4 }, { " FINE ", 4 }, { "absolute", 0 }, { "", 0 }, { "sideways", 0 } };

    for (const auto& [text, mode] : cases)
        EXPECT_EQ (MidiMap::parseMode (text), mode) << "'" << text << "'";
}

TEST (MidiMapFile, SavesAndLoadsTheMapFile)
{
    FileRig rig;
    const auto file = rig.map->defaultFile();
    EXPECT_EQ (file, oska::folders::music().getChildFile ("Ombrel Works").getChildFile ("OSKA TEST")
                         .getChildFile ("MIDI Map.xml"));
    // This folder sits beside the product's own folder and not inside it, and it is asked of the
    // class, so it does not depend on any one map.
    EXPECT_EQ (MidiMap::controllersFolder(), oska::folders::music().getChildFile ("Ombrel Works").getChildFile ("Controllers"));

    rig.map->linkUser (MidiMap::CC, 1, 7, MapRig::kKnob);
    rig.map->forget (MapRig::kKnob2);   // forgetting nothing still snapshots and saves
    EXPECT_TRUE (rig.map->getUndoSnapshot().isValid());
    ASSERT_TRUE (file.existsAsFile());

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (text.contains ("\r\n"));
    // The contains check above would pass with a single CR LF. Taking out all the pairs first
    // means that any LF still found stood alone.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n')) << "every line ends in CR LF";

    MapRig fresh;
    juce::String why;
    EXPECT_TRUE (fresh.map->loadDefault (why));
    EXPECT_TRUE (why.isEmpty());
    ASSERT_EQ (fresh.map->getLinks().size(), 1u);

    // There is no saveDefault here: forget has to write the file itself, or the next rig would
    // still read the link.
    rig.map->forget (MapRig::kKnob);
    MapRig afterForget;
    EXPECT_TRUE (afterForget.map->loadDefault (why));
    EXPECT_TRUE (afterForget.map->getLinks().empty());

    // A map that keeps no files writes none.
    file.deleteFile();
    // The file was deleted just before, so its absence at the end proves that neither linkUser nor
    // saveDefault wrote one.
    rig.map->setPersistent (false);
    rig.map->linkUser (MidiMap::CC, 1, 8, MapRig::kKnob);
    EXPECT_FALSE (rig.map->saveDefault());
    EXPECT_FALSE (file.exists());
}

// A file can fail by being cut off, by having another root, by having the right root in the wrong
// letter case, or by not being XML at all. In each case loadDefault returns false with a reason,
// the generation stays as it was, and the file keeps its bytes until the next save.
TEST (MidiMapFile, ABrokenOrForeignFileLeavesTheMapEmptyAndTheFileAsItWas)
{
    FileRig rig;
    const auto file = rig.map->defaultFile();
    juce::String why;

    // No file: nothing to read, no fault.
    EXPECT_TRUE (rig.map->loadDefault (why));
    EXPECT_TRUE (rig.map->getLinks().empty());

    const std::pair<const char*, const char*> files[] = {
        { "not xml", "<MIDI_MAP version=\"2\"><LINK channel=\"1\" cc=" },
        { "foreign root", "<?xml version=\"1.0\"?>\n<PADTEMPLATES><LINK channel=\"1\" cc=\"7\" param=\"knob\"/></PADTEMPLATES>" },
        { "root in other letter case", "<midi_map version=\"2\"><LINK channel=\"1\" cc=\"7\" param=\"knob\"/></midi_map>" },
        { "binary", "\x01\x02\x03 garbage" } };

    for (const auto& [what, content] : files)
    {
        // The folder may not exist yet, and creating one that is already there succeeds as well.
        // The strlen below is enough because none of the contents holds a zero byte.
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (content, strlen (content)));

        MapRig fresh;
        const int generation = fresh.map->getGeneration();
        EXPECT_FALSE (fresh.map->loadDefault (why)) << what;
        EXPECT_TRUE (why.startsWith ("MIDI MAP  |  ")) << what;
        EXPECT_EQ (why, why.toUpperCase()) << what;
        EXPECT_TRUE (fresh.map->getLinks().empty()) << what;
        EXPECT_EQ (fresh.map->getGeneration(), generation) << what;
        juce::MemoryBlock kept;
        ASSERT_TRUE (file.loadFileAsData (kept));
        EXPECT_EQ (kept.toString(), juce::String (content)) << what << ": the file is kept";

        // The first save copies the unreadable file aside before it writes the map.
        const auto aside = file.getSiblingFile ("MIDI Map.xml.unreadable");
        aside.deleteFile();
        fresh.map->linkUser (MidiMap::CC, 1, 7, MapRig::kKnob);
        EXPECT_TRUE (fresh.map->saveDefault()) << what;
        juce::MemoryBlock asideData;
        ASSERT_TRUE (aside.loadFileAsData (asideData)) << what;
        EXPECT_EQ (asideData.toString(), juce::String (content)) << what;
        // By now the file holds the map from the first save and can be read again, so a second
        // save has nothing to put aside and the count stays at one.
        EXPECT_TRUE (fresh.map->saveDefault());
        EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*.unreadable"), 1)
            << what << ": copied once";

        MapRig reread;
        EXPECT_TRUE (reread.map->loadDefault (why));
        EXPECT_EQ (reread.map->getLinks().size(), 1u);
        // Each case has to start without a copy, and the count of 0 after the loop depends on this
        // as well.
        aside.deleteFile();
    }

    // A good file is never copied aside.
    MapRig good;
    good.map->linkUser (MidiMap::CC, 1, 9, MapRig::kKnob);
    EXPECT_TRUE (good.map->loadDefault (why));
    EXPECT_TRUE (good.map->saveDefault());
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*.unreadable"), 0);
}

TEST (MidiMapJobs, NamesAreTrimmedAndUpperCased)
{
    MapRig rig;
    // Two names may share a number, as VAIVEN and its accented form share 127, but a name leads to
    // one number only. The last entry becomes FREEZE, which already stands for 100003, so its 5
    // cannot be reached by name.
    rig.map->setJobs ({ { "main 1", 173 }, { "VAIVEN", 127 }, { juce::String::fromUTF8 ("VAIV\xc3\x89N"), 127 },
                        { " hielo ", 100003 }, { "FREEZE", 100003 }, { "freeze", 5 } });

    EXPECT_EQ (rig.map->getJobs()[0].name, "MAIN 1");
    EXPECT_EQ (rig.map->getJobs()[3].name, "HIELO");
    EXPECT_EQ (rig.map->findJob ("  freeze "), 100003) << "the first job of a name wins";
    EXPECT_EQ (rig.map->findJob ("vaiven"), 127);
    EXPECT_EQ (rig.map->findJob (juce::String::fromUTF8 (" VAIV\xc3\x89N")), 127);
    // Names are compared whole: MAIN is only the start of MAIN 1 and finds nothing.
    EXPECT_EQ (rig.map->findJob ("MAIN"), -1);
    EXPECT_EQ (rig.map->getProductName(), "OSKA TEST");
    EXPECT_TRUE (rig.map->isPersistent());
}

namespace
{
std::string repeated (const std::string& piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}
}

// Hostile and damaged map files: each loads or is refused with its reason, costs a
// bounded amount of memory, and is left as it was.
TEST (MidiMapFile, HostileFilesLoadOrAreRefusedWithinBounds)
{
    FileRig rig;
    const auto file = rig.map->defaultFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (oska::test::PeakMemory::available());

    std::string attributes = "<MIDI_MAP><LINK";
    // Each attribute gets its own name, a0 to a299999, because XML forbids the same name twice in
    // one element. The file is therefore well formed and can only be refused for the number of its
    // attributes.
    for (int i = 0; i < 300000; ++i)
        attributes += " a" + std::to_string (i) + "=\"1\"";
    attributes += "/></MIDI_MAP>";

    const juce::String kept = "  |  NO LINKS LOADED, THE FILE IS KEPT";
    // An empty why marks a file that has to load; the loop derives the expected return value of
    // loadDefault from it.
    struct Case { const char* what; std::string content; juce::String why; };
    // 9 << 20 is 9437184 spaces, so the last file is well over 9 million bytes long. The entity
    // file is tiny, and its text would grow to just 8 * 8 = 64 letters: it is the document type
    // itself that gets refused, not the size it would expand to.
    const std::vector<Case> cases {
        { "processing instruction then text", "<MIDI_MAP><?pi x?>x</MIDI_MAP>", "" },
        { "15000 nested", "<MIDI_MAP>" + repeated ("<a>", 15000) + repeated ("</a>", 15000) + "</MIDI_MAP>",
          "MIDI MAP  |  THE MAP FILE IS NESTED TOO DEEP" + kept },
        { "40000 nested", repeated ("<MIDI_MAP>", 40000) + repeated ("</MIDI_MAP>", 40000),
          "MIDI MAP  |  THE MAP FILE IS NESTED TOO DEEP" + kept },
        { "300000 attributes", attributes, "MIDI MAP  |  THE MAP FILE HOLDS TOO MANY ATTRIBUTES" + kept },
        { "entities", "<!DOCTYPE MIDI_MAP [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                      "<MIDI_MAP><LINK param=\"&b;\"/></MIDI_MAP>",
          "MIDI MAP  |  THE MAP FILE HOLDS A DOCUMENT TYPE" + kept },
        { "beyond the size", "<MIDI_MAP>" + repeated (" ", 9 << 20) + "</MIDI_MAP>",
          "MIDI MAP  |  THE MAP FILE IS TOO LARGE" + kept },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithData (c.content.data(), c.content.size()));

        MapRig fresh;
        juce::String why;
        // Set up after the content, the file and the rig exist, directly before the load, so their
        // memory does not count as growth. The bound is 128 << 20 = 134217728 bytes, far above the
        // largest content here.
        oska::test::PeakMemory meter;
        EXPECT_EQ (fresh.map->loadDefault (why), c.why.isEmpty()) << c.what;
        EXPECT_LT (meter.peakGrowthBytes(), 128ll << 20) << c.what;
        EXPECT_EQ (why, c.why) << c.what;
        EXPECT_TRUE (fresh.map->getLinks().empty()) << c.what;
        EXPECT_EQ ((size_t) file.getSize(), c.content.size()) << c.what << ": the file is kept";
    }
    // mkfifo fails on a path that already exists, so the file of the last case has to go first.
    file.deleteFile();

    // A FIFO where the map belongs is neither read nor written: both would wait for ever.
    ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    MapRig fifo;
    juce::String why;
    EXPECT_FALSE (fifo.map->loadDefault (why));
    EXPECT_EQ (why, "MIDI MAP  |  THE MAP FILE IS NOT A FILE" + kept);
    fifo.map->linkUser (MidiMap::CC, 1, 7, MapRig::kKnob);
    EXPECT_FALSE (fifo.map->saveDefault());
    file.deleteFile();
}

// A range is limited to 0..1 while it is a double: as twelve bits first, min="600000"
// wrapped round to 0 and min="1100000" to 1 (the two map files of the fixtures).
TEST (MidiMapFile, RangesAreLimitedBeforeTheyBecomeTwelveBits)
{
    struct Case { const char* what; const char* min; const char* max; float wantMin, wantMax; };
    // A null max leaves the property out, and the range then ends at 1. Values inside the range
    // come back as the nearest of 4095 steps: 0.25 is stored as 1024 and read as 1024 / 4095,
    // which is slightly more than 0.25.
    const Case cases[] = {
        { "600000", "600000", nullptr, 1.0f, 1.0f },
        { "1100000", "1100000", nullptr, 1.0f, 1.0f },
        { "plus and minus 1e308", "1e308", "-1e308", 1.0f, 0.0f },
        { "minus and plus 1e308", "-1e308", "1e308", 0.0f, 1.0f },
        { "not a number", "nan", "NaN", 0.0f, 1.0f },   // the defaults
        { "40 digits", "1234567890123456789012345678901234567890", "-1234567890123456789012345678901234567890", 1.0f, 0.0f },
        { "in range", "0.25", "0.75", 1024.0f / 4095.0f, 3071.0f / 4095.0f },
    };

    for (const auto& c : cases)
    {
        MapRig rig;
        // The link names neither channel nor cc and is still taken, since its target is known. The
        // range values are set as text, the form in which a file's attributes arrive.
        juce::ValueTree link ("LINK");
        link.setProperty ("param", "knob", nullptr).setProperty ("min", c.min, nullptr);
        if (c.max != nullptr)
            link.setProperty ("max", c.max, nullptr);
        juce::ValueTree tree ("MIDI_MAP");
        tree.appendChild (link, nullptr);
        rig.map->fromTree (tree, false);
        const auto links = rig.map->getLinks();
        ASSERT_EQ (links.size(), 1u) << c.what;
        EXPECT_FLOAT_EQ (links[0].min, c.wantMin) << c.what;
        EXPECT_FLOAT_EQ (links[0].max, c.wantMax) << c.what;
    }

    // The same limit again, this time through loadDefault and a real file. The FileRig is made
    // anew for each name, so one fixture's copy is gone before the next is put in place.
    for (const char* name : { "range-min-600000.xml", "range-min-1100000.xml" })
    {
        FileRig rig;
        const auto file = rig.map->defaultFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (juce::File (juce::String (OSKA_MIDIMAP_FIXTURES) + "/" + name).copyFileTo (file)) << name;
        juce::String why;
        ASSERT_TRUE (rig.map->loadDefault (why)) << why;
        const auto links = rig.map->getLinks();
        ASSERT_EQ (links.size(), 1u) << name;
        EXPECT_EQ (links[0].min, 1.0f) << name;
        EXPECT_EQ (links[0].max, 1.0f) << name;
    }
}

// Numbers beyond int's range are limited, never wrapped into range; a range of 0 to 0
// stays 0 to 0 through the file.
TEST (MidiMapFile, NumbersAreLimitedBeforeTheyBecomeIntegers)
{
    struct Case { const char* channel; const char* cc; int wantChannel; int wantNumber; };
    // The second pair would wrap to 1 and 7. Its channel is 1 whether limited or wrapped, so it is
    // the number, 0 instead of 7, that tells the two apart.
    const Case cases[] = {
        { "4294967297", "4294967303", 16, 127 },   // wrapped, these would read as 1 and 7
        { "-4294967295", "-4294967289", 1, 0 },
        { "1e300", "-1e300", 16, 0 },
        { "nan", "inf", 1, 0 },                    // no finite number: the defaults
        { "1e4000000000", "-1e4000000000", 1, 0 }, // an exponent no reader may overflow on
        { " 3 ", "20", 3, 20 },
    };

    for (const auto& c : cases)
    {
        MapRig rig;
        juce::ValueTree tree ("MIDI_MAP");
        tree.appendChild (juce::ValueTree ("LINK").setProperty ("channel", c.channel, nullptr)
                                                  .setProperty ("cc", c.cc, nullptr)
                                                  .setProperty ("param", "knob", nullptr), nullptr);
        rig.map->fromTree (tree, false);
        const auto links = rig.map->getLinks();
        ASSERT_EQ (links.size(), 1u) << c.channel;
        EXPECT_EQ (links[0].channel, c.wantChannel) << c.channel;
        EXPECT_EQ (links[0].number, c.wantNumber) << c.cc;
    }

    // A bad action is dropped where a bad channel is limited, because a limited number would name
    // some other action. 4294967296 is 2 to the power of 32 and would wrap to action 0.
    for (const char* action : { "4294967296", "1e30", "-1", "nan" })
    {
        MapRig rig;
        juce::ValueTree tree ("MIDI_MAP");
        tree.appendChild (juce::ValueTree ("LINK").setProperty ("action", action, nullptr), nullptr);
        rig.map->fromTree (tree, false);
        EXPECT_TRUE (rig.map->getLinks().empty()) << action;
    }

    // Flags too: long digits are a number other than 0, not an int that wrapped to 0.
    {
        MapRig rig;
        juce::ValueTree tree ("MIDI_MAP");
        tree.appendChild (juce::ValueTree ("LINK").setProperty ("param", "knob", nullptr)
                                                  .setProperty ("invert", "4294967296", nullptr)
                                                  .setProperty ("pickup", "0", nullptr), nullptr);
        rig.map->fromTree (tree, false);
        const auto links = rig.map->getLinks();
        ASSERT_EQ (links.size(), 1u);
        EXPECT_TRUE (links[0].invert);
        EXPECT_FALSE (links[0].pickup);
    }

    MapRig rig;
    // A max of 0 has to be written out. A missing max is read as 1, as in the 600000 case of the
    // range test, so a writer that skipped zeros would open this range to 0 to 1 again.
    rig.linkCc (1, 7, MapRig::kKnob, MidiMap::packWord (0, false, false, 0.0, 0.0));
    const auto xml = rig.map->toTree().createXml();
    juce::String why;
    const auto back = oska::xml::parse (xml->toString(), why);
    ASSERT_NE (back, nullptr) << why;
    MapRig other;
    other.map->fromTree (juce::ValueTree::fromXml (*back), false);
    const auto links = other.map->getLinks();
    ASSERT_EQ (links.size(), 1u);
    EXPECT_EQ (links[0].min, 0.0f);
    EXPECT_EQ (links[0].max, 0.0f);
    EXPECT_EQ (MidiMap::decodeWord (other.map->getWord (MidiMap::USER, MidiMap::CC, 1, 7)).max, 0.0f);
}
